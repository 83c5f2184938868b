// The numbered module panels and their right-click menu: switch a module on or off,
// put its controls back to the start, or MIDI-learn its ON keys.

#include "controls/MidiMenus.h"
#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <algorithm>

namespace pid = oruk::quarin::pid;

namespace
{
/** The first MIDI target of 0 or more below c, depth first in child order; -1 for none. */
int targetBelow (const juce::Component& c)
{
    static const juce::Identifier midiTarget ("midiTarget");
    for (auto* child : c.getChildren())
    {
        // A child's own target wins over those of its descendants, which are searched before its
        // next sibling.
        const auto& props = child->getProperties();
        if (props.contains (midiTarget) && (int) props[midiTarget] >= 0)
            return (int) props[midiTarget];
        const int below = targetBelow (*child);
        if (below >= 0)
            return below;
    }
    return -1;
}

/** A switch's name in a menu or a step: upper case, cut before its last " ON". */
juce::String switchName (int index)
{
    // Upper-casing comes first so that the search for " ON" also finds "On": a name "Tide On"
    // becomes "TIDE ON" and is cut to "TIDE". A name without it stays whole.
    auto name = oruk::quarin::getParamSpec (index).name.toUpperCase();
    const int cut = name.lastIndexOf (" ON");
    return cut >= 0 ? name.substring (0, cut) : name;
}

// Reads the parameters in their own units, not as 0 to 1. The module menu changes a few entries of
// such a set and hands the whole of it to setValues, so the rest keep their present values.
OrukQuarinProcessor::Values plainValues (const OrukQuarinProcessor& p)
{
    OrukQuarinProcessor::Values values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = p.params[i]->convertFrom0to1 (p.params[i]->getValue());
    return values;
}

constexpr const char* kStays = "  (EVERY SETTING STAYS)";
} // namespace

// Lists the panels with their current areas, so it must be asked again after a layout change. An
// empty switch list leaves makeModuleMenu to use the switches collectModule finds; a filled one
// replaces them and fixes their order.
std::vector<OrukQuarinEditor::ModuleZone> OrukQuarinEditor::moduleZones() const
{
    std::vector<ModuleZone> zones {
        { mixerPanel.title, mixerPanel.area(), {} },
        { luzPanel.title, luzPanel.area(), {} },
        { vozPanel.title, vozPanel.area(), {} },
        { vidrioPanel.title, vidrioPanel.area(), {} },
        { alientoPanel.title, alientoPanel.area(), {} },
        { espacioPanel.title, espacioPanel.area(), {} },
        { vaivenPanel.title, vaivenPanel.area(), { pid::vaivenOn, pid::vaivenTide } },
        { celosiaPanel.title, celosiaPanel.area(), { pid::celosiaOn } },
        { claustroPanel.title, claustroPanel.area(), { oruk::quarin::edit::ClaustroPanel::kSwitches.begin(), oruk::quarin::edit::ClaustroPanel::kSwitches.end() } },
        { lfoPanel.title, lfoPanel.area(), { pid::lfo1On, pid::lfo2On, pid::lfo3On } },
    };

    // The panels carry their numbers; the menus and steps name the module alone.
    for (auto& zone : zones)
    {
        // A title of the form "07  NAME  |  MORE" becomes "NAME": what follows the first double
        // space, up to the bar. A title that doesn't begin with a digit is kept as it is.
        if (zone.name.isEmpty() || ! juce::CharacterFunctions::isDigit (zone.name[0]))
            continue;
        auto rest = zone.name.fromFirstOccurrenceOf ("  ", false, false);
        if (rest.contains ("  |"))
            rest = rest.upToFirstOccurrenceOf ("  |", false, false);
        zone.name = rest.trim();
    }
    return zones;
}

// Finds a module's parameters by position: a control belongs to the zone that holds its centre.
// Hidden controls are passed over, so a reset leaves their parameters alone unless a visible
// control shares them.
void OrukQuarinEditor::collectModule (const ModuleZone& zone, std::vector<int>& params,
                                      std::vector<int>& switches) const
{
    static const juce::Identifier midiTarget ("midiTarget");
    params.clear();
    switches.clear();

    const auto& r = zone.bounds;
    for (auto* child : oruk::quarin::edit::controlsOn (content))
    {
        if (! child->isVisible())
            continue;
        const auto b = child->getBounds();
        const int cx = b.getX() + b.getWidth() / 2;
        const int cy = b.getY() + b.getHeight() / 2;
        // The right and bottom edges are excluded, so a centre on the line between two touching
        // panels counts for one of them.
        if (cx < r.getX() || cx >= r.getRight() || cy < r.getY() || cy >= r.getBottom())
            continue;

        const auto& props = child->getProperties();
        // A control without a target of its own is represented by the first one among its
        // children.
        const int target = props.contains (midiTarget) ? (int) props[midiTarget] : targetBelow (*child);
        // What remains is a valid index for getParamSpec and for the value set.
        if (target < 0 || target >= oruk::quarin::kNumParams)
            continue;
        // Two controls may share a parameter; it's listed once.
        if (std::find (params.begin(), params.end(), target) != params.end())
            continue;
        params.push_back (target);

        const auto& spec = oruk::quarin::getParamSpec (target);
        if (spec.kind == 2 && spec.id.endsWith ("On"))
            switches.push_back (target);
    }
}

// Returns the menu together with the handler for its answer. A zone without parameters gives an
// empty handler, which showModuleMenu takes as a sign to show nothing.
OrukQuarinEditor::ModuleMenu OrukQuarinEditor::makeModuleMenu (const ModuleZone& zone)
{
    std::vector<int> params, switches;
    collectModule (zone, params, switches);
    if (! zone.switches.empty())
        switches = zone.switches;

    ModuleMenu result;
    if (params.empty())
        return result;

    // These values serve the labels alone; the handler reads them afresh when the answer comes.
    const auto values = plainValues (processor);
    const bool several = switches.size() > 1;

    auto& menu = result.menu;
    menu.addSectionHeader (zone.name);
    for (size_t i = 0; i < switches.size(); ++i)
    {
        const bool isOn = values[(size_t) switches[i]] >= 0.5f;
        juce::String text = isOn ? "TURN OFF" : "TURN ON";
        if (several)
            text << " " << switchName (switches[i]);
        if (isOn)
            text << kStays;
        // The id is 100 plus the position in switches. The handler keeps its own copy of that
        // list, so the ids still fit when the menu answers.
        menu.addItem (100 + (int) i, text);
    }
    menu.addItem (1, "RESET " + zone.name + "  (back to the start; UNDO takes it back)");
    if (! switches.empty())
    {
        menu.addSeparator();
        menu.addItem (2, juce::String ("MIDI LEARN ...  (its ON key") + (several ? "s" : "") + ")");
    }

    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    result.onResult = [safe, name = zone.name, params, switches] (int chosen) {
        auto* editor = safe.getComponent();
        if (editor == nullptr || chosen == 0)
            return;
        auto& processor = editor->processor;
        // Read now rather than when the menu opened, so changes made meanwhile aren't written back
        // to old values.
        auto values = plainValues (processor);
        juce::String text;

        if (chosen >= 100 && chosen - 100 < (int) switches.size())
        {
            const int s = switches[(size_t) (chosen - 100)];
            const bool turnOff = values[(size_t) s] >= 0.5f;
            values[(size_t) s] = turnOff ? 0.0f : 1.0f;
            text = (switches.size() == 1 ? name : switchName (s)) + (turnOff ? "  OFF" : "  ON");
        }
        else if (chosen == 1)
        {
            for (int p : params)
                values[(size_t) p] = oruk::quarin::getParamSpec (p).def;
            // Set after the defaults, so a reset module ends up switched on whatever its switch's
            // default is. With several switches, this goes for the first.
            if (! switches.empty())
                values[(size_t) switches.front()] = 1.0f;
            text = "RESET  " + name;
        }
        else if (chosen == 2)
        {
            oruk::quarin::ui::showMidiMenuFor (*processor.midiMap, OrukQuarinProcessor::describeMidiTarget,
                                               switches, name, &editor->content,
                                               [safe] (const juce::String& said) {
                                                   if (auto* e = safe.getComponent())
                                                       e->say (said);
                                               });
            return;
        }
        else
        {
            return;
        }

        processor.setValues (values, oruk::quarin::ui::HistoryPanel::name (text));
        // The ending of text picks the remark, so the wording set above must keep "OFF" last when
        // a switch goes off.
        editor->say (text + (text.endsWith ("OFF") ? "   (EVERY SETTING STAYS)" : "   (UNDO TAKES IT BACK)"));
    };
    return result;
}

void OrukQuarinEditor::showModuleMenu (const ModuleZone& zone)
{
    auto m = makeModuleMenu (zone);
    if (! m.onResult)
        return;
    m.menu.showMenuAsync (juce::PopupMenu::Options(), std::move (m.onResult));
}
