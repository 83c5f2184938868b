// The module zones and their right-click menu: the items, and what each result does as
// one undo step.

#include "tests/editor/OpenEditor.h"
#include "tests/support/MenuRows.h"
#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::OpenEditor;

// The names hold accented letters as UTF-8 bytes, which juce::String does not decode from a plain
// char pointer, so they are converted explicitly.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

using oruk::test::rowsOf;

class EditorModules : public OpenEditor
{
protected:
    // Looks the zone up by its exact name and returns a copy. An unknown name marks the test as
    // failed but does not stop it; the caller goes on with an empty zone.
    OrukQuarinEditor::ModuleZone zone (const juce::String& name) const
    {
        for (auto& z : editor->moduleZones())
            if (z.name == name)
                return z;
        ADD_FAILURE() << "no zone " << name;
        return {};
    }

    std::vector<int> paramsOf (const juce::String& name) const
    {
        std::vector<int> params, switches;
        editor->collectModule (zone (name), params, switches);
        return params;
    }

    static bool has (const std::vector<int>& list, int value)
    {
        return std::find (list.begin(), list.end(), value) != list.end();
    }
};

TEST_F (EditorModules, TenZonesNamedAfterTheirModulesOnTheLayoutsPanels)
{
    const auto zones = editor->moduleZones();
    // The order is part of the check, since names, bounds and zones are compared index by index.
    // The literal for LA CELOSÍA is split before its last letter because A is a hex digit and
    // would be read into the escape.
    const juce::StringArray names { "THE MIXER", "LA LUZ", "LA VOZ", "EL VIDRIO", "EL ALIENTO", "EL ESPACIO",
                                    utf8 ("VAIV\xc3\x89N"), utf8 ("LA CELOS\xc3\x8d"
                                                                  "A"),
                                    "EL CLAUSTRO", "LFO" };
    ASSERT_EQ ((int) zones.size(), names.size());
    // Each rectangle is x, y, width, height. THE MIXER runs from x 36 to 612, for example, and LA
    // LUZ starts at 636.
    const std::vector<juce::Rectangle<int>> bounds { { 36, 382, 576, 82 }, { 636, 64, 340, 158 }, { 24, 476, 400, 244 }, { 636, 228, 340, 76 }, { 636, 310, 340, 158 }, { 432, 476, 192, 244 }, { 636, 476, 340, 244 }, { 988, 64, 388, 150 }, { 988, 222, 388, 618 }, { 24, 728, 952, 112 } };
    for (size_t i = 0; i < zones.size(); ++i)
    {
        EXPECT_EQ (zones[i].name, names[(int) i]);
        EXPECT_EQ (zones[i].bounds, bounds[i]) << zones[i].name;
        // Starting at i + 1 tests each pair once. Without overlaps, a point belongs to one zone at
        // most.
        for (size_t j = i + 1; j < zones.size(); ++j)
            EXPECT_FALSE (zones[i].bounds.intersects (zones[j].bounds)) << zones[i].name << " " << zones[j].name;
    }
    EXPECT_EQ (zones[6].switches, (std::vector<int> { 42, 45 }));
    EXPECT_EQ (zones[7].switches, (std::vector<int> { 110 }));
    // These ten are the switches that get the menu ids 100 to 109.
    EXPECT_EQ (zones[8].switches.size(), 10u);
    EXPECT_EQ (zones[9].switches, (std::vector<int> { 54, 59, 64 }));
    EXPECT_TRUE (zones[0].switches.empty());
}

TEST_F (EditorModules, AZoneCollectsItsVisibleControlsOnceAndItsOnSwitches)
{
    std::vector<int> params, switches;
    editor->collectModule (zone ("LA LUZ"), params, switches);
    // LA LUZ holds parameters 0 to 7, and 0 is also its ON switch, so it appears in both lists.
    for (int i = 0; i <= 7; ++i)
        EXPECT_TRUE (has (params, i)) << i;
    EXPECT_EQ (switches, std::vector<int> { 0 });

    // The same two vectors are passed again: collectModule() must replace what they held, or the 0
    // from LA LUZ would still be among the switches.
    editor->collectModule (zone ("EL ESPACIO"), params, switches);
    EXPECT_EQ (switches, std::vector<int> { 32 });
    editor->collectModule (zone ("THE MIXER"), params, switches);
    EXPECT_TRUE (has (params, 41));
    EXPECT_TRUE (has (params, 53));
    EXPECT_TRUE (switches.empty()); // HOLD and MIX LOCK are no ON keys

    // A second control of FORM in the zone adds nothing; a hidden control is left out.
    juce::Component twin, holder, inner;
    // A control names its parameter through this property. The twin's bounds at 700, 100 lie
    // inside LA LUZ, which covers x 636 to 976 and y 64 to 222.
    twin.getProperties().set ("midiTarget", 2);
    twin.setBounds (700, 100, 10, 10);
    inner.getProperties().set ("midiTarget", 5);
    holder.addChildComponent (inner);
    holder.setBounds (720, 100, 10, 10);
    editor->content.addAndMakeVisible (twin);
    editor->content.addAndMakeVisible (holder);
    // With the panel's own knob hidden, parameter 5 can only come through the holder; hiding the
    // holder further down makes it disappear.
    editor->luzPanel.breathKnob.setVisible (false);
    editor->collectModule (zone ("LA LUZ"), params, switches);
    EXPECT_EQ (std::count (params.begin(), params.end(), 2), 1);
    EXPECT_TRUE (has (params, 5)); // found below the holder, which has no target of its own

    holder.setVisible (false);
    editor->collectModule (zone ("LA LUZ"), params, switches);
    EXPECT_FALSE (has (params, 5));
    // The content does not own these two locals, so they are taken out before they go out of
    // scope.
    editor->content.removeChildComponent (&twin);
    editor->content.removeChildComponent (&holder);
}

TEST_F (EditorModules, TheClaustroMenuNamesEachModuleItSwitches)
{
    // Set before the menu is made, because each item's text is chosen from the state of its switch
    // at that moment.
    set (pid::cortejoOn, 1.0f);
    auto m = editor->makeModuleMenu (zone ("EL CLAUSTRO"));
    ASSERT_TRUE (m.onResult);
    const auto items = rowsOf (m.menu);
    // Header, ten switches, RESET, separator and MIDI LEARN: 14 rows.
    ASSERT_EQ (items.size(), 1u + 10u + 1u + 1u + 1u);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, "EL CLAUSTRO");
    // A switch item's id is 100 plus its place in the zone's switches, so the second, CORTEJO, is
    // 101 and the tenth 109.
    EXPECT_EQ (items[1].id, 100);
    EXPECT_EQ (items[1].text, utf8 ("TURN ON E\xc3\x93LICA"));
    EXPECT_EQ (items[2].id, 101);
    EXPECT_EQ (items[2].text, "TURN OFF CORTEJO  (EVERY SETTING STAYS)");
    EXPECT_EQ (items[10].id, 109);
    EXPECT_EQ (items[10].text, "TURN ON VELADORA");
    EXPECT_EQ (items[11].id, 1);
    EXPECT_EQ (items[11].text, "RESET EL CLAUSTRO  (back to the start; UNDO takes it back)");
    EXPECT_TRUE (items[12].separator);
    EXPECT_EQ (items[13].id, 2);
    EXPECT_EQ (items[13].text, "MIDI LEARN ...  (its ON keys)");

    // Names without " ON" stay whole.
    set (pid::lfo2On, 1.0f);
    // The menu is a temporary that is gone after this statement; only the ids and texts of the
    // rows may be used afterwards.
    const auto lfo = rowsOf (editor->makeModuleMenu (zone ("LFO")).menu);
    EXPECT_EQ (lfo[1].text, "TURN ON LFO 1");
    EXPECT_EQ (lfo[2].text, "TURN OFF LFO 2  (EVERY SETTING STAYS)");
}

TEST_F (EditorModules, TurningLuzOffIsOneNamedStepThatSaysEverySettingStays)
{
    // The test relies on LUZ starting on, so that the first choice turns it off.
    ASSERT_FLOAT_EQ (plain (pid::luzOn), 1.0f);
    auto m = editor->makeModuleMenu (zone ("LA LUZ"));
    const auto items = rowsOf (m.menu);
    // Header, one switch, RESET, separator and MIDI LEARN. With a single switch the item needs no
    // module name, and the last row says key, not keys.
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].text, "LA LUZ");
    EXPECT_EQ (items[1].text, "TURN OFF  (EVERY SETTING STAYS)");
    EXPECT_EQ (items[2].text, "RESET LA LUZ  (back to the start; UNDO takes it back)");
    EXPECT_EQ (items[4].text, "MIDI LEARN ...  (its ON key)");

    const auto before = oruk::test::plainValues (processor);
    m.onResult (100);
    EXPECT_FLOAT_EQ (plain (pid::luzOn), 0.0f);
    EXPECT_EQ (lastStep(), "LA LUZ  OFF");
    EXPECT_EQ (editor->getStatus(), "LA LUZ  OFF   (EVERY SETTING STAYS)");
    // Starts at 1 because parameter 0 is the LUZ switch itself, the only value allowed to move.
    for (int i = 1; i < oruk::quarin::kNumParams; ++i)
        EXPECT_EQ (plain (i), before[(size_t) i]) << i;

    // Read afresh: the same zone now offers TURN ON.
    auto again = editor->makeModuleMenu (zone ("LA LUZ"));
    EXPECT_EQ (rowsOf (again.menu)[1].text, "TURN ON");
    again.onResult (100);
    EXPECT_FLOAT_EQ (plain (pid::luzOn), 1.0f);
    EXPECT_EQ (editor->getStatus(), "LA LUZ  ON   (UNDO TAKES IT BACK)");

    // The two choices were two steps, so a single undo goes back to off and not to the state at
    // the start.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain (pid::luzOn), 0.0f);
}

TEST_F (EditorModules, SwitchingOneOfSeveralNamesTheSwitch)
{
    auto m = editor->makeModuleMenu (zone ("EL CLAUSTRO"));
    // With several switches in the zone the step is named after the switch, not after EL CLAUSTRO.
    m.onResult (100);
    EXPECT_FLOAT_EQ (plain (pid::eolicaOn), 1.0f);
    EXPECT_EQ (lastStep(), utf8 ("E\xc3\x93LICA  ON"));
}

TEST_F (EditorModules, ResetPutsTheZoneBackAndSwitchesItsFirstModuleOn)
{
    // Moves two settings of the zone, one of its switches and one setting of a neighbouring zone,
    // which has to survive the reset.
    set (pid::eolicaRing, 15.0f);
    set (pid::peregrinoFeedback, 0.9f);
    set (pid::celosiaCutoff, 300.0f);
    set (pid::cortejoOn, 1.0f);
    auto m = editor->makeModuleMenu (zone ("EL CLAUSTRO"));
    m.onResult (1);
    EXPECT_EQ (lastStep(), "RESET  EL CLAUSTRO");
    EXPECT_EQ (editor->getStatus(), "RESET  EL CLAUSTRO   (UNDO TAKES IT BACK)");
    EXPECT_FLOAT_EQ (plain (pid::eolicaRing), oruk::quarin::getParamSpec (pid::eolicaRing).def);
    EXPECT_FLOAT_EQ (plain (pid::peregrinoFeedback), oruk::quarin::getParamSpec (pid::peregrinoFeedback).def);
    EXPECT_FLOAT_EQ (plain (pid::cortejoOn), oruk::quarin::getParamSpec (pid::cortejoOn).def);
    // The first switch is the exception to the defaults: it was off and ends on, while CORTEJO, a
    // later one, goes back to its default.
    EXPECT_FLOAT_EQ (plain (pid::eolicaOn), 1.0f);
    EXPECT_FLOAT_EQ (plain (pid::celosiaCutoff), 300.0f); // LA CELOSÍA is a zone of its own

    // Settings and switch come back with one undo, so the reset is a single step.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain (pid::eolicaRing), 15.0f);
    EXPECT_FLOAT_EQ (plain (pid::eolicaOn), 0.0f);

    set (pid::lfo1On, 0.0f);
    set (pid::lfo1Depth, 0.9f);
    editor->makeModuleMenu (zone ("LFO")).onResult (1);
    EXPECT_FLOAT_EQ (plain (pid::lfo1On), 1.0f);
    EXPECT_FLOAT_EQ (plain (pid::lfo1Depth), oruk::quarin::getParamSpec (pid::lfo1Depth).def);

    // THE MIXER has no ON switches, so nothing is turned on here; HOLD and MIX LOCK are reset like
    // other parameters.
    set (pid::hold, 1.0f);
    set (pid::mixLock, 1.0f);
    set (pid::luzLevel, 0.2f);
    editor->makeModuleMenu (zone ("THE MIXER")).onResult (1);
    EXPECT_FLOAT_EQ (plain (pid::hold), 0.0f);
    EXPECT_FLOAT_EQ (plain (pid::mixLock), 0.0f);
    EXPECT_FLOAT_EQ (plain (pid::luzLevel), oruk::quarin::getParamSpec (pid::luzLevel).def);
    EXPECT_EQ (lastStep(), "RESET  THE MIXER");
}

TEST_F (EditorModules, AZoneWithoutOnKeysOffersOnlyReset)
{
    const auto items = rowsOf (editor->makeModuleMenu (zone ("EL ALIENTO")).menu);
    // Header and RESET only: without switches the separator and the MIDI LEARN row are left out
    // too.
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[1].id, 1);
    EXPECT_EQ (items[1].text, "RESET EL ALIENTO  (back to the start; UNDO takes it back)");
}

TEST_F (EditorModules, AZoneWithNoVisibleControlGivesNoMenu)
{
    // Lies below the zones, the lowest of which end at y 840. It names switch 0, but a switch
    // without a visible control is not enough for a menu.
    OrukQuarinEditor::ModuleZone empty { "NOWHERE", { 0, 850, 10, 10 }, { 0 } };
    EXPECT_FALSE (editor->makeModuleMenu (empty).onResult);
    editor->showModuleMenu (empty); // nothing to show, nothing happens
}

TEST_F (EditorModules, UnknownOrDismissedResultsAndAGoneEditorDoNothing)
{
    auto m = editor->makeModuleMenu (zone ("LA LUZ"));
    const auto before = oruk::test::plainValues (processor);
    const bool couldUndo = processor.undoManager.canUndo();
    // 0 is a dismissed menu. LA LUZ has one switch, so 100 is its only switch id and 99 and 101
    // are just off it on both sides; 3 comes right after MIDI LEARN.
    for (int result : { 0, 3, 99, 101, 1000 })
        m.onResult (result);
    EXPECT_EQ (oruk::test::plainValues (processor), before);
    // Catches an empty undo step, which the comparison of values would miss.
    EXPECT_EQ (processor.undoManager.canUndo(), couldUndo);
    EXPECT_TRUE (editor->getStatus().isEmpty());

    // The menu's callback outlives the editor, as it can when a window closes with its menu open,
    // and it must notice that before touching anything.
    editor.reset();
    m.onResult (100);
    EXPECT_EQ (oruk::test::plainValues (processor), before);
}
} // namespace
