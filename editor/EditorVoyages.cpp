// BITÁCORA: the voyage menu, factory and user voyages, and saving a voyage file.

#include "editor/OrukQuarinEditor.h"
#include "editor/SaveName.h"
#include "model/FileWrite.h"
#include "model/ParamIndex.h"
#include "model/TextFile.h"
#include "model/Voyages.h"
#include "processor/OrukQuarinProcessor.h"

#include <array>
#include <cmath>

namespace pid = oruk::quarin::pid;

namespace
{
/** The ten VAIVÉN parameters a voyage file carries, in file order. */
constexpr std::array<int, 10> kVoyageParams { pid::vaivenOn, pid::vaivenPad, pid::vaivenRoute, pid::vaivenTide, pid::vaivenTideRate, pid::vaivenTideShape, pid::vaivenCrossing, pid::vaivenPos, pid::vaivenPadX, pid::vaivenPadY };

// Menu ids share one number space: factory voyages from 1, the placeholder at 999, user files from
// 1000, and the two commands at 2000 and 2001. For the ids to stay distinct there must be fewer
// than 999 factory voyages and no more than 1000 user files.
constexpr int kSaveId = 2000;
constexpr int kShowFolderId = 2001;
constexpr int kNoneYetId = 999;
constexpr int kUserBase = 1000;

// The literal is split because C is a hex digit: written in one piece, the escape would run on
// into the next letter.
juce::String bitacora() { return juce::String::fromUTF8 ("BIT\xc3\x81"
                                                         "CORA"); }

juce::String voyageTip()
{
    return juce::String::fromUTF8 (
        "BIT\xc3\x81"
        "CORA: VAIV\xc3\x89"
        "N's own TEMPLATES and PRESETS. A voyage is how VAIV\xc3\x89"
        "N moves "
        "(the line or the pad, the route, the crossing, the tide) and what it crosses to. TEMPLATES move your own "
        "pad (the glass, the choir, the vault, EL CLAUSTRO), so they fit any sound; PRESETS cross to QUARIN's own "
        "sounds. The knobs never move, sound presets never change it, and one UNDO takes a voyage back. SAVE "
        "keeps yours.");
}

// A snapshot of every parameter in its own units, not the 0 to 1 form that getValue returns.
// Loading and saving a voyage file both start from it.
OrukQuarinProcessor::Values currentValues (const OrukQuarinProcessor& p)
{
    OrukQuarinProcessor::Values v {};
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
    {
        auto* param = p.params[(size_t) i];
        v[(size_t) i] = param->convertFrom0to1 (param->getValue());
    }
    return v;
}

/** One kind's submenu: the line voyages, then the pad ones, each under its header. */
juce::PopupMenu kindMenu (const juce::String& kind, const juce::String& current)
{
    const auto& voyages = oruk::quarin::voyages::getFactoryVoyages();
    juce::PopupMenu menu;
    for (const bool pad : { false, true })
    {
        // The header waits for the first match, so a kind with no voyages for the line or the pad
        // shows no empty heading.
        bool headed = false;
        for (size_t i = 0; i < voyages.size(); ++i)
        {
            const auto& v = voyages[i];
            if (v.kind != kind || v.pad != pad)
                continue;
            if (! headed)
            {
                menu.addSectionHeader (pad ? "THE PAD" : "THE LINE");
                headed = true;
            }
            // The id is the position in the whole factory list plus one, not the position in this
            // submenu. TEMPLATES and PRESETS can therefore share one lookup in voyageChosen, and 0
            // stays free for a dismissed menu.
            menu.addItem ((int) i + 1, v.name.toUpperCase() + "   " + v.description, true, v.name == current);
        }
    }
    return menu;
}
} // namespace

juce::String OrukQuarinEditor::voyageLabel() const
{
    // The down arrow closes the label in both cases; the voyage's name goes before it only when
    // one is set.
    const auto arrow = juce::String::fromUTF8 ("\xe2\x96\xbe");
    auto text = bitacora() + "  ";
    if (processor.voyageName.isNotEmpty())
        return text + processor.voyageName.toUpperCase() + " " + arrow;
    return text + arrow;
}

void OrukQuarinEditor::setUpVoyageKey()
{
    vaivenPanel.voyageKey.getProperties().set ("style", "pill");
    vaivenPanel.voyageKey.setButtonText (voyageLabel());
    vaivenPanel.voyageKey.setTooltip (voyageTip());
    vaivenPanel.voyageKey.onClick = [this] { showVoyageMenu(); };
}

juce::Array<juce::File> OrukQuarinEditor::userVoyageFiles()
{
    // Looks only in the folder itself, not in its subfolders.
    auto files = OrukQuarinProcessor::getVoyageFolder().findChildFiles (juce::File::findFiles, false, "*.voyage");
    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            // Natural order compares runs of digits as numbers, so "Tide 2" comes before "Tide
            // 10". The false makes it ignore case.
            return a.getFileName().compareNatural (b.getFileName(), false);
        }
    } order;
    files.sort (order, true);
    return files;
}

// Builds the menu from a list supplied by the caller. User ids are positions in that list, so the
// very same list must go to voyageChosen with the answer.
juce::PopupMenu OrukQuarinEditor::voyageMenu (const juce::Array<juce::File>& userFiles) const
{
    const auto& current = processor.voyageName;
    juce::PopupMenu menu;
    menu.addSectionHeader (bitacora() + juce::String::fromUTF8 (": HOW VAIV\xc3\x89N MOVES, WHAT IT CROSSES TO"));
    menu.addSubMenu ("TEMPLATES  (FIT ANY SOUND)", kindMenu ("TEMPLATES", current));
    menu.addSubMenu ("PRESETS  (THE FACTORY SOUNDS)", kindMenu ("PRESETS", current));

    juce::PopupMenu mine;
    for (int j = 0; j < userFiles.size(); ++j)
    {
        const auto name = userFiles[j].getFileNameWithoutExtension();
        mine.addItem (kUserBase + j, name.toUpperCase(), true, name == current);
    }
    // The placeholder is disabled, so its id is never returned as a choice; it is there to keep
    // the submenu from being empty.
    if (userFiles.isEmpty())
        mine.addItem (kNoneYetId, "NONE YET: SAVE ONE", false, false);
    menu.addSubMenu ("MY VOYAGES", mine);

    menu.addSeparator();
    menu.addItem (kSaveId, "SAVE THIS VOYAGE ...");
    menu.addItem (kShowFolderId, "SHOW MY VOYAGES IN THE FINDER");
    return menu;
}

void OrukQuarinEditor::showVoyageMenu()
{
    const auto files = userVoyageFiles();
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    // The list is captured by value along with the safe pointer. If a file is added or removed
    // while the menu is open, the chosen id still refers to the file that was shown.
    voyageMenu (files).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&vaivenPanel.voyageKey),
                                      [safe, files] (int result) {
                                          if (result <= 0 || safe == nullptr)
                                              return;
                                          safe->voyageChosen (result, files);
                                      });
}

void OrukQuarinEditor::voyageChosen (int id, const juce::Array<juce::File>& userFiles)
{
    if (id <= 0)
        return;

    const auto& voyages = oruk::quarin::voyages::getFactoryVoyages();
    // Factory ids run from 1 to the size of the list, so id 1 is entry 0. This test comes first
    // and relies on the list ending below the user ids.
    if (id <= (int) voyages.size())
    {
        const auto& v = voyages[(size_t) id - 1];
        // Cleared before the load so that loadVoyage starts without a roll base, and again
        // afterwards so that none set during the load remains.
        processor.rollBase.reset();
        processor.loadVoyage (v);
        processor.voyageName = v.name;
        processor.beforeRoll.reset();
        processor.beforeRollHeld.reset();
        processor.atOriginal = false;
        processor.rollBase.reset();
        say (bitacora() + "  |  " + v.kind + "  |  " + v.name.toUpperCase() + "  |  " + v.description.toUpperCase());
    }
    else if (id >= kUserBase && id - kUserBase < userFiles.size())
    {
        loadVoyageFile (userFiles[id - kUserBase]);
    }
    else if (id == kSaveId)
    {
        saveVoyage();
    }
    else if (id == kShowFolderId)
    {
        const auto folder = OrukQuarinProcessor::getVoyageFolder();
        // The folder may not exist before the first save, and there would be nothing to open.
        folder.createDirectory();
        folder.startAsProcess();
    }

    // Runs after every kind of choice. For a save it runs while the file chooser is still open, as
    // saveVoyage returns at once.
    vaivenPanel.vaivenStrip.repaint();
    layoutContent();
}

void OrukQuarinEditor::loadVoyageFile (const juce::File& file)
{
    juce::ValueTree root;
    // Through the shared text step: JUCE's parser alone can hang, recurse without end or read
    // the file a DOCTYPE names.
    if (auto xml = oruk::quarin::parseXmlFile (file))
        root = juce::ValueTree::fromXml (*xml);

    // One test covers a file that could not be parsed, which leaves the root invalid, and a
    // well-formed file of another kind. Nothing in the processor has been touched yet, so a
    // refused file changes nothing.
    if (! root.isValid() || ! root.hasType ("BITACORA"))
    {
        say (bitacora() + "  |  THAT FILE IS NOT A VOYAGE");
        return;
    }

    processor.rollBase.reset();
    // Starts from the present values, so parameters outside the voyage, and those the file leaves
    // out, keep what they have.
    auto values = currentValues (processor);
    for (const int index : kVoyageParams)
    {
        const auto& spec = oruk::quarin::getParamSpec (index);
        const juce::Identifier id (spec.id);
        if (! root.hasProperty (id))
            continue;
        const auto number = (float) (double) root.getProperty (id);
        // "nan" or "inf" in a damaged file would reach the parameter: keep the current value.
        if (! std::isfinite (number))
            continue;
        // Limits the number to the parameter's own range, so an out-of-range entry lands on the
        // nearest end.
        values[(size_t) index] = juce::jlimit (spec.min, spec.max, number);
    }

    // The name comes from the file name, not from the "name" attribute inside, so a file renamed
    // on disk appears under its new name.
    const auto name = file.getFileNameWithoutExtension();
    processor.setValues (values, oruk::quarin::ui::HistoryPanel::name (bitacora() + "  " + name.toUpperCase()));

    const auto vaiven = root.getChildWithName ("VAIVEN");
    // This runs even when the file has no VAIVEN child; the parser is then given an empty tree.
    processor.changeShores (processor.shoresParsed (vaiven.isValid() ? vaiven : juce::ValueTree()), {});

    processor.voyageName = name;
    processor.beforeRoll.reset();
    processor.beforeRollHeld.reset();
    processor.atOriginal = false;
    processor.rollBase.reset();
    say (bitacora() + "  |  " + name.toUpperCase() + "  |  MY VOYAGES");
}

juce::File OrukQuarinEditor::proposedVoyageFile() const
{
    // An unnamed voyage is offered as "My Voyage". A loaded or saved one proposes its own name, so
    // saving again leads back to the same file.
    const auto name = processor.voyageName.isNotEmpty() ? processor.voyageName : juce::String ("My Voyage");
    return OrukQuarinProcessor::getVoyageFolder().getChildFile (name + ".voyage");
}

void OrukQuarinEditor::saveVoyage()
{
    // Created first so that the chooser has a real folder to open in.
    OrukQuarinProcessor::getVoyageFolder().createDirectory();
    fileChooser = std::make_unique<juce::FileChooser> ("Save this VAIVEN voyage", proposedVoyageFile(), "*.voyage");
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    fileChooser->launchAsync (oruk::quarin::edit::kSaveChooserFlags,
                              [safe] (const juce::FileChooser& chooser) {
                                  if (safe == nullptr)
                                      return;
                                  const auto chosen = chooser.getResult();
                                  // An empty file means that the chooser was cancelled.
                                  if (chosen == juce::File())
                                      return;
                                  // The safe pointer is tested again inside the callback, because
                                  // the editor may have gone between the question and its answer.
                                  oruk::quarin::edit::saveAsking (safe.getComponent(), chosen, "voyage", [safe, chosen] {
                                      if (safe != nullptr)
                                          safe->writeVoyageFile (chosen);
                                  });
                              });
}

// Writes the voyage and returns whether it reached the disk. The processor's voyage name changes
// only on success, so a failed save leaves the previous name on show.
bool OrukQuarinEditor::writeVoyageFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return false;
    // The name is taken from the final file, after savedAs has had its say, so the stored name and
    // the file on disk agree.
    const auto file = oruk::quarin::edit::savedAs (chosen, "voyage");
    const auto name = file.getFileNameWithoutExtension();

    juce::XmlElement root ("BITACORA");
    root.setAttribute ("version", 1);
    root.setAttribute ("product", "ORUK QUARIN");
    root.setAttribute ("quarinVersion", "0.4.7");
    root.setAttribute ("name", name);
    const auto values = currentValues (processor);
    // Values are written in real units under each parameter's id, which is how loadVoyageFile
    // looks them up. Changing an id would make older files lose that setting without a message.
    for (const int index : kVoyageParams)
        root.setAttribute (juce::Identifier (oruk::quarin::getParamSpec (index).id), (double) values[(size_t) index]);

    // The tree becomes a child element of the file. Its type has to be VAIVEN, the name
    // loadVoyageFile searches for.
    auto vaiven = processor.shoresToTree();
    vaiven.removeProperty ("voyage", nullptr);
    // addChildElement takes ownership of the element, hence the release().
    if (auto child = vaiven.createXml())
        root.addChildElement (child.release());

    const auto written = oruk::quarin::writeWholeFile (file, root);
    if (written.failed())
    {
        say (bitacora() + "  |  " + name.toUpperCase() + " NOT SAVED: " + written.getErrorMessage());
        return false;
    }

    processor.voyageName = name;
    say (bitacora() + "  |  SAVED  |  " + name.toUpperCase() + "  |  MY VOYAGES");
    return true;
}
