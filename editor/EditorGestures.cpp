// Every mouse or wheel gesture is one undo step, named after what it changed. The editor
// listens to the mouse events of all its children: a press takes a snapshot of the
// parameters and opens an unnamed transaction, a release names it from the difference.
// Right-clicks open the MIDI-learn menu of the control under the mouse, or the module
// menu of the canvas zone under it.

#include "editor/OrukQuarinEditor.h"
#include "controls/HistoryPanel.h"
#include "controls/MidiMenus.h"
#include "controls/RandomDock.h"
#include "pad/panel/PadPanel.h"
#include "processor/OrukQuarinProcessor.h"

#include <cmath>
#include <vector>

namespace
{
float plainValue (const juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }

juce::String valueText (const juce::RangedAudioParameter& p, float plain)
{
    const auto& asParameter = static_cast<const juce::AudioProcessorParameter&> (p);
    return asParameter.getText (p.convertTo0to1 (plain), 24).trim();
}

/** True for presses the gesture naming leaves alone: inside the RANDOM dock, the RESET
    panel and the pad panel, which name their own steps, and on the VAIVÉN strip itself. */
bool ignoredPress (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    if (c == nullptr)
        return false;
    if (dynamic_cast<oruk::pad::Panel*> (c) != nullptr)
        return true;
    for (auto* p = c->getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (dynamic_cast<oruk::quarin::ui::RandomDock*> (p) != nullptr || dynamic_cast<oruk::pad::Panel*> (p) != nullptr)
            return true;
    return dynamic_cast<oruk::quarin::ui::VaivenStrip*> (c) != nullptr;
}

/** A parameter's name, two spaces, its old and its new value text. */
juce::String changeLabel (int index, const juce::RangedAudioParameter& p, float from, float to)
{
    return oruk::quarin::getParamSpec (index).name.toUpperCase() + "  " + valueText (p, from) + " > "
           + valueText (p, to);
}
} // namespace

void OrukQuarinEditor::nameAltReset (const juce::MouseEvent& e)
{
    auto* knob = dynamic_cast<oruk::quarin::edit::Knob*> (e.eventComponent);
    if (knob == nullptr || ! knob->isDoubleClickReturnEnabled()
        || e.mods.withoutMouseButtons() != juce::ModifierKeys (juce::ModifierKeys::altModifier))
        return;
    const int index = (int) knob->getProperties().getWithDefault ("midiTarget", -1);
    if (index < 0 || index >= oruk::quarin::kNumParams)
        return;

    // The parameter state has not recorded the reset yet: its tree still holds the value
    // the knob had before the click.
    const auto& p = *processor.params[(size_t) index];
    const auto entry = processor.apvts.state.getChildWithProperty ("id", p.paramID);
    if (! entry.isValid() || ! entry.hasProperty ("value"))
        return;
    const float before = (float) entry.getProperty ("value");
    const float now = plainValue (p);
    if (std::abs (now - before) <= 1.0e-6f)
        return;

    processor.flushParameterTree();
    auto& undo = processor.undoManager;
    if (undo.getNumActionsInCurrentTransaction() > 0 && undo.getCurrentTransactionName().isEmpty())
        undo.setCurrentTransactionName (oruk::quarin::ui::HistoryPanel::name (changeLabel (index, p, before, now)));
}

void OrukQuarinEditor::gestureStart()
{
    // A release whose late naming is still waiting may have changes the parameter state
    // has not recorded yet: they belong to that release's step, not to this one.
    if (lateNamingFor == gestureCount)
        nameLate (gestureCount);

    for (size_t i = 0; i < gestureSnapshot.size(); ++i)
        gestureSnapshot[i] = plainValue (*processor.params[i]);
    ++gestureCount;
    // Moves of the last gesture that the parameter state has not recorded yet are filed
    // into its step first, so undoing this one never takes them back too.
    processor.flushParameterTree();
    processor.undoManager.beginNewTransaction();
}

void OrukQuarinEditor::mouseDown (const juce::MouseEvent& e)
{
    if (ignoredPress (e))
        return;

    // The toolkit's pop-up click, and ctrl with any button as the learnable controls take it.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
        {
            const auto* target = c->getProperties().getVarPointer ("midiTarget");
            if (target == nullptr)
                continue;
            const int value = static_cast<int> (*target);
            if (value >= 0)
            {
                juce::Component::SafePointer<OrukQuarinEditor> self (this);
                oruk::quarin::ui::showMidiMenu (*processor.midiMap, OrukQuarinProcessor::describeMidiTarget, value,
                                                e.eventComponent,
                                                [self] (const juce::String& text) {
                                                    if (self != nullptr)
                                                        self->say (text);
                                                });
                return;
            }
            break;
        }

        if (e.eventComponent == &content)
        {
            // Left and top edges inside, right and bottom edges outside.
            const auto at = e.getEventRelativeTo (&content).position;
            for (const auto& zone : moduleZones())
            {
                if (zone.bounds.toFloat().contains (at))
                {
                    showModuleMenu (zone);
                    return;
                }
            }
        }
        // A pop-up click that opened nothing counts as a press.
    }

    // An alt-click has already put a knob back to its default, in the knob's own handler:
    // the snapshot below would no longer see the change.
    nameAltReset (e);
    gestureStart();

    // A choice box's list opens at this press and its pick comes later, through the box.
    pickingBox = nullptr;
    for (auto* c = e.eventComponent; c != nullptr && c != &content; c = c->getParentComponent())
        if (auto* box = dynamic_cast<juce::ComboBox*> (c))
        {
            pickingBox = box;
            pickingGesture = gestureCount;
            break;
        }
}

void OrukQuarinEditor::choicePicked (juce::ComboBox& box)
{
    // Only the pick from the list this gesture opened; the box also follows its parameter
    // when it is moved from elsewhere.
    if (pickingBox.getComponent() != &box || pickingGesture != gestureCount)
        return;
    pickingBox = nullptr;
    processor.flushParameterTree();
    nameGesture();
}

void OrukQuarinEditor::mouseUp (const juce::MouseEvent& e)
{
    if (ignoredPress (e))
        return;

    nameGesture();

    // The parameter state records its changes on its own timer; when it had not yet done
    // so at the release, try once more, unless another gesture has begun by then.
    const int count = gestureCount;
    lateNamingFor = count;
    juce::Component::SafePointer<OrukQuarinEditor> self (this);
    juce::Timer::callAfterDelay (300, [self, count] {
        if (self != nullptr)
            self->nameLate (count);
    });
}

void OrukQuarinEditor::nameLate (int count)
{
    if (gestureCount != count)
        return;
    if (lateNamingFor == count)
        lateNamingFor = -1;
    // The state's timer slows to one pass in 500 ms when idle, later than this naming:
    // record now, so a click is never left as an unnamed step.
    processor.flushParameterTree();
    nameGesture();
}

void OrukQuarinEditor::nameGesture()
{
    auto& undo = processor.undoManager;
    if (undo.getNumActionsInCurrentTransaction() <= 0 || undo.getCurrentTransactionName().isNotEmpty())
        return;

    std::vector<int> changed;
    for (size_t i = 0; i < gestureSnapshot.size(); ++i)
        if (std::abs (plainValue (*processor.params[i]) - gestureSnapshot[i]) > 1.0e-6f)
            changed.push_back ((int) i);

    juce::String label ("CHANGE");
    if (changed.size() == 1)
    {
        const int i = changed.front();
        const auto& p = *processor.params[(size_t) i];
        label = changeLabel (i, p, gestureSnapshot[(size_t) i], plainValue (p));
    }
    else if (changed.size() > 1)
    {
        label = oruk::quarin::getParamSpec (changed.front()).name.toUpperCase() + " + "
                + juce::String ((int) changed.size() - 1) + " MORE";
    }

    undo.setCurrentTransactionName (oruk::quarin::ui::HistoryPanel::name (label));
}

void OrukQuarinEditor::feel (oruk::quarin::edit::Knob& knob, const juce::String&)
{
    knob.onWheelStart = [this] { gestureStart(); };
    knob.onWheelEnd = [this] { nameGesture(); };
}
