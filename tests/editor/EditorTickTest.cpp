// The 33 ms tick: meters, captions, lit keys, the hint line and the heard marks.

#include "tests/editor/OpenEditor.h"

#include "model/Lfo.h"
#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::OpenEditor;

// A juce::String made straight from a char pointer expects plain ASCII, so captions with accented
// letters have to be decoded from their UTF-8 bytes.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Puts meters, heard values and requests straight into the processor and its engine, runs the
// editor's tick by hand, and then reads what the controls show. No audio is processed, so the
// values stay as the test set them.
class EditorTick : public OpenEditor
{
protected:
    void SetUp() override
    {
        OpenEditor::SetUp();
        // 64 silent frames are enough: a sample counts as present when it has frames, not when it
        // is loud.
        loaded.audio.setSize (2, 64);
        loaded.audio.clear();
    }

    // Runs the timer's work directly, so a test decides when each frame happens.
    void tick() { editor->timerCallback(); }

    /** LA VOZ holds a sound, as the engine sees it. */
    void giveSample() { processor.engine.sample.store (&loaded); }

    void freshHeard() { processor.heardAt.store (juce::Time::getMillisecondCounter()); }
    // 400 ms is past the age at which the editor stops trusting heard values. The unsigned
    // subtraction also holds when the counter wraps.
    void staleHeard() { processor.heardAt.store (juce::Time::getMillisecondCounter() - 400); }

    /** Heard values equal to the knobs, so only the ones a test changes differ. */
    void heardAsRaw()
    {
        // Both arrays hold plain values, not normalised ones, so they can be copied across without
        // conversion.
        for (int i = 0; i < oruk::quarin::kNumParams; ++i)
            processor.heardValues[(size_t) i].store (processor.rawValues[(size_t) i]->load());
    }

    template <typename Control>
    static Control* controlOf (std::vector<std::pair<Control*, int>>& list, int index)
    {
        for (auto& [control, i] : list)
            if (i == index)
                return control;
        // Null when no control in the list has that index, so callers assert on the result before
        // using it.
        return nullptr;
    }

    // Gives the position in the target table, which is what an LFO's target parameter stores, and
    // not the parameter index. The result is -1 for a parameter no LFO can reach.
    int lfoTargetOf (int param) const
    {
        for (int t = 0; t < oruk::quarin::kNumLfoTargets; ++t)
            if (oruk::quarin::kLfoTargets[t].index == param)
                return t;
        return -1;
    }

    // The engine holds only a plain pointer to this, so it is a member that lasts for the whole
    // test.
    oruk::quarin::Sample loaded;
};

TEST_F (EditorTick, CopiesTheEngineMetersAndHandsThemToThePicture)
{
    auto& engine = processor.engine;
    engine.pitchClassLevels[3] = 0.7f;
    engine.activeVoices = 5;
    engine.voiceEnergy[1] = 0.25f;
    engine.outputPeak = 0.9f;
    engine.inputLevel = 0.125f;
    engine.playPosition = 0.5f;
    engine.holdWasOn = true;
    engine.takeState = 2;
    engine.sampleRate = 44100.0;
    // 66150 frames at 44100 per second give the 1.5 seconds expected below. The rate is set along
    // with it because the seconds are derived from both.
    engine.takeWritePos = 44100 * 3 / 2;
    engine.meters[18] = 0.75f;
    giveSample();

    tick();

    const auto& m = editor->meterSnapshot;
    EXPECT_FLOAT_EQ (m.levels[3], 0.7f);
    EXPECT_EQ (m.voices, 5);
    EXPECT_FLOAT_EQ (m.energy[1], 0.25f);
    EXPECT_FLOAT_EQ (m.peak, 0.9f);
    EXPECT_FLOAT_EQ (m.input, 0.125f);
    EXPECT_FLOAT_EQ (m.playhead, 0.5f);
    EXPECT_TRUE (m.holdLatched);
    EXPECT_TRUE (m.hasSample);
    EXPECT_EQ (m.recState, 2);
    EXPECT_NEAR (m.recSeconds, 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ (m.claustro[18], 0.75f);

    // The picture takes its own copy; the sample view follows the play position.
    EXPECT_FLOAT_EQ (editor->windowView.pane.meters.levels[3], 0.7f);
    EXPECT_FLOAT_EQ (editor->vozPanel.sampleView.playhead, 0.5f);

    // An empty sample is no sample.
    oruk::quarin::Sample empty;
    // The pointer is not null here; it is the missing frames that make the snapshot report no
    // sample.
    engine.sample.store (&empty);
    tick();
    EXPECT_FALSE (editor->meterSnapshot.hasSample);
    // Taken out of the engine before the local sample goes out of scope.
    engine.sample.store (nullptr);
}

TEST_F (EditorTick, TheSampleViewMovesOnlyWhenThePlayPositionMovesEnough)
{
    processor.engine.playPosition = 0.3f;
    tick();
    ASSERT_FLOAT_EQ (editor->vozPanel.sampleView.playhead, 0.3f);
    // A move of 0.0015 is too small, so the view keeps 0.3.
    processor.engine.playPosition = 0.3015f;
    tick();
    EXPECT_FLOAT_EQ (editor->vozPanel.sampleView.playhead, 0.3f);
    // A position of -1 is handed on as it is and not clamped into 0 to 1.
    processor.engine.playPosition = -1.0f;
    tick();
    EXPECT_FLOAT_EQ (editor->vozPanel.sampleView.playhead, -1.0f);
}

TEST_F (EditorTick, TheRecInKeyFollowsTheTakeRecorder)
{
    struct Case
    {
        int state;
        int frames;
        const char* caption;
        bool lit;
    };
    // The seconds are frames divided by the rate, shown with one decimal: 4410 / 44100 gives 0.1.
    // In state 3 the key goes back to its resting caption although frames have been recorded.
    const Case cases[] = {
        { 1, 0, "WAITING", true },
        { 2, 0, "REC 0.0 S", true },
        { 2, 4410, "REC 0.1 S", true },
        { 2, 44100 * 12, "REC 12.0 S", true },
        { 3, 44100, "REC IN", false },
        { 0, 0, "REC IN", false },
    };
    // Fixed here because the captions depend on the rate as well as on the frame count.
    processor.engine.sampleRate = 44100.0;
    for (const auto& c : cases)
    {
        processor.engine.takeState = c.state;
        processor.engine.takeWritePos = c.frames;
        tick();
        EXPECT_EQ (editor->vozPanel.recInKey.getButtonText(), c.caption) << c.state << " " << c.frames;
        EXPECT_EQ (editor->vozPanel.recInKey.getToggleState(), c.lit) << c.state;
    }
}

TEST_F (EditorTick, KeysLightForMidiLearnAndThePadPlayingByItself)
{
    tick();
    EXPECT_FALSE (editor->midiKey.getToggleState());
    EXPECT_FALSE (editor->padKey.getToggleState());

    processor.midiMap->learnTarget = 12;
    tick();
    EXPECT_TRUE (editor->midiKey.getToggleState());
    // Each change shows only after another tick, since the keys poll these states.
    processor.midiMap->learnTarget = -1;
    tick();
    EXPECT_FALSE (editor->midiKey.getToggleState());

    // The pad lights the key only while it is on and drives or holds.
    processor.pad->setDrive (true);
    tick();
    EXPECT_TRUE (editor->padKey.getToggleState());
    // Drive is still set, so this shows that the on switch alone can put the key out.
    processor.pad->set ("on", false);
    tick();
    EXPECT_FALSE (editor->padKey.getToggleState());
    processor.pad->set ("on", true);
    processor.pad->setDrive (false);
    processor.pad->setHold (true);
    tick();
    EXPECT_TRUE (editor->padKey.getToggleState());
    // The pad is still on here but neither drives nor holds, which is not enough to light the key.
    processor.pad->setHold (false);
    tick();
    EXPECT_FALSE (editor->padKey.getToggleState());
}

TEST_F (EditorTick, ThePresetsKeyFollowsTheHeldPresetAndTheVoyageKeyItsVoyage)
{
    // With deciphering on, the key would pass through scrambled texts first, and the checks right
    // after one tick would fail.
    oruk::descifre::enabled() = false;
    processor.held.presetName = "LUNA LENTA";
    tick();
    EXPECT_EQ (editor->shownPresetName, "LUNA LENTA");
    EXPECT_EQ (editor->presetsKey.getButtonText(), "LUNA LENTA");

    processor.voyageName = "Marea";
    tick();
    EXPECT_EQ (editor->vaivenPanel.voyageKey.getButtonText(), editor->voyageLabel());
    // The label shows the voyage's name in capitals, so "Marea" appears as "MAREA".
    EXPECT_TRUE (editor->vaivenPanel.voyageKey.getButtonText().contains ("MAREA"));
    // The flag is shared with other tests. A failed EXPECT does not leave the test, so this line
    // is reached in that case too.
    oruk::descifre::enabled() = true;
}

TEST_F (EditorTick, ANewPresetNameDeciphersOnThePresetsKey)
{
    oruk::descifre::enabled() = true;
    tick();
    EXPECT_EQ (editor->presetsKey.getButtonText(), "INIT"); // settled from the start

    processor.held.presetName = "LUNA LENTA";
    tick();
    EXPECT_NE (editor->presetsKey.getButtonText(), "LUNA LENTA");
    // The time in milliseconds at which the caption settles, on the same clock as the loop below.
    const double end = editor->presetCaption.end;
    ASSERT_GT (end, juce::Time::getMillisecondCounterHiRes());
    // These two asserts guard the loop: an end in the past would leave it no frames to collect,
    // and one far ahead would keep the test waiting.
    ASSERT_LT (end - juce::Time::getMillisecondCounterHiRes(), 5000.0);

    // Frame by frame until the caption settles, then it stays.
    juce::StringArray seen;
    // Runs 50 ms past the end, so at least one tick falls after the caption has settled.
    while (juce::Time::getMillisecondCounterHiRes() <= end + 50.0)
    {
        tick();
        // Collects only the texts that differ. More than three of them show that the caption
        // changed over several frames and did not jump straight to the name.
        seen.addIfNotAlreadyThere (editor->presetsKey.getButtonText());
        juce::Thread::sleep (33);
    }
    tick();
    EXPECT_EQ (editor->presetsKey.getButtonText(), "LUNA LENTA");
    EXPECT_GT (seen.size(), 3);
}

TEST_F (EditorTick, AMidiRandomActionOpensTheDockAndRollsOnce)
{
    // Written before the dock exists, so the dock finds LUZ selected when the request opens it.
    editor->settings->setValue ("random", "50|LUZ|0");
    const auto before = oruk::test::plainValues (processor);

    // Only a flag is raised here. The tick takes it, clears it and does the roll.
    processor.rollRequest = true;
    tick();
    ASSERT_NE (editor->randomDock, nullptr);
    EXPECT_FALSE (processor.rollRequest);
    EXPECT_TRUE (processor.beforeRoll.has_value());
    // Undo steps carry the names of the parts rolled, which shows that the stored selection was
    // used.
    EXPECT_TRUE (lastStep().startsWith ("RANDOM  LUZ"));
    EXPECT_NE (oruk::test::plainValues (processor), before);

    // With the dock open it rolls again, one more step.
    processor.undoManager.undo();
    // The undo gives a known state to compare with, so a second roll that did nothing would be
    // noticed.
    const auto undone = oruk::test::plainValues (processor);
    processor.rollRequest = true;
    tick();
    EXPECT_FALSE (processor.rollRequest);
    EXPECT_NE (oruk::test::plainValues (processor), undone);
    EXPECT_TRUE (lastStep().startsWith ("RANDOM  LUZ"));

    // Nothing ticked: the request is dropped without a roll.
    editor->randomDock->pick ({});
    const auto still = oruk::test::plainValues (processor);
    processor.rollRequest = true;
    tick();
    EXPECT_FALSE (processor.rollRequest);
    EXPECT_EQ (oruk::test::plainValues (processor), still);
}

TEST_F (EditorTick, TheOriginalKeyFollowsTheRollMemory)
{
    editor->toggleRandomDock();
    ASSERT_NE (editor->randomDock, nullptr);
    EXPECT_FALSE (editor->randomDock->originalKey.isVisible());
    // Called on the processor and not through the dock, so the key can learn of it only from the
    // tick.
    processor.roll ({ "VIDRIO" }, 0.5f);
    tick();
    EXPECT_TRUE (editor->randomDock->originalKey.isVisible());
    // The key depends on the stored state alone: once that is gone, the next tick hides the key
    // again.
    processor.beforeRoll.reset();
    tick();
    EXPECT_FALSE (editor->randomDock->originalKey.isVisible());
}

// One row of the hint table. The values are pairs of parameter index and plain value, set on top
// of the defaults. The flags and the state go straight into the engine, and an empty hint means
// that the line stays blank.
struct HintCase
{
    const char* what;
    std::vector<std::pair<int, float>> values;
    bool sample;
    bool latched;
    int recState;
    juce::String hint;
};

TEST_F (EditorTick, TheHintLineNamesTheFirstReasonNothingIsHeard)
{
    // Turns a parameter index into the float that an LFO's target parameter expects.
    const auto lfoAt = [this] (int param) { return (float) lfoTargetOf (param); };
    // Without these checks, a parameter missing from the target table would put -1 into a case and
    // the hint would fail for the wrong reason.
    ASSERT_GE (lfoTargetOf (37), 0);
    ASSERT_GE (lfoTargetOf (20), 0);
    ASSERT_GE (lfoTargetOf (2), 0);

    // Several rows set up more than one reason, to fix which is named first: OUT at -24 wins over
    // HOLD, and so does a waiting REC IN. In the row for LFO 2, LFO 1 is on as well, but its part
    // is not off, so it is passed over. The last row aims LFO 2 at a part that is off without
    // switching the LFO on, and gets no hint.
    const std::vector<HintCase> cases {
        { "quiet default sound", {}, false, false, 0, {} },
        { "OUT down beats HOLD", { { 40, -24.0f } }, false, true, 0, "OUT IS ALL THE WAY DOWN  |  NOTHING IS HEARD" },
        { "OUT just above", { { 40, -23.8f }, { 38, 0.5f } }, false, true, 0, "HOLD  |  THE NOTES KEEP SOUNDING; PRESS IT (OR ESC) TO LET THEM GO" },
        { "VOZ without sample", { { 0, 0.0f }, { 8, 1.0f } }, false, false, 0, "LA VOZ HAS NO SAMPLE YET  |  LOAD ONE, DROP ONE OR REC IN" },
        { "both off", { { 0, 0.0f }, { 8, 0.0f } }, false, false, 0, "LUZ AND VOZ ARE BOTH SILENT  |  NOTHING IS HEARD" },
        { "LUZ LEVEL 0.01 is silent", { { 38, 0.01f }, { 8, 0.0f } }, false, false, 0, "LUZ AND VOZ ARE BOTH SILENT  |  NOTHING IS HEARD" },
        { "VOZ sounds with its sample", { { 0, 0.0f }, { 8, 1.0f }, { 39, 0.5f } }, true, false, 0, {} },
        { "REC IN waits", {}, false, true, 1, "REC IN IS WAITING FOR SOUND  |  NOTHING COMES IN? CHECK THE INPUT (OR SIDE IN)" },
        { "all space", { { 32, 1.0f }, { 37, 1.0f } }, false, false, 0, "SPACE MIX 100  |  ONLY THE SPACE IS HEARD" },
        { "VAIVEN without shores", { { 42, 1.0f } }, false, false, 0, utf8 ("VAIV\xc3\x89N ON, NO SHORES YET  |  CLICK B TO TAKE A PRESET") },
        { "LFO 2 on a part that is off", { { 54, 1.0f }, { 57, lfoAt (37) }, { 59, 1.0f }, { 62, lfoAt (20) }, { 19, 0.0f } }, false, false, 0, "LFO 2 MOVES TINT  |  VIDRIO IS OFF, SO NOTHING IS HEARD" },
        { "LFO 1 on FORM, LUZ off, VOZ sounding", { { 0, 0.0f }, { 8, 1.0f }, { 39, 0.5f }, { 54, 1.0f }, { 57, lfoAt (2) } }, true, false, 0, "LFO 1 MOVES FORM  |  LUZ IS OFF, SO NOTHING IS HEARD" },
        { "LFO off aims at nothing", { { 19, 0.0f }, { 62, lfoAt (20) } }, false, false, 0, {} },
    };

    // Read once before any case changes a parameter, so each round can start from the same sound.
    const auto defaults = oruk::test::plainValues (processor);
    for (const auto& c : cases)
    {
        for (int i = 0; i < oruk::quarin::kNumParams; ++i)
            set (i, defaults[(size_t) i]);
        // Comes after the defaults and before the case's own values: LUZ is audible unless a row
        // such as the one with LUZ LEVEL 0.01 lowers it again.
        set (pid::luzLevel, 0.8f);
        for (auto [index, value] : c.values)
            set (index, value);
        // The sample, the hold and the take state are written in every round, because they are not
        // parameters and the defaults above do not reset them.
        processor.engine.sample.store (c.sample ? &loaded : nullptr);
        processor.engine.holdWasOn = c.latched;
        processor.engine.takeState = c.recState;
        tick();
        EXPECT_EQ (editor->hintText, c.hint) << c.what;
    }
}

TEST_F (EditorTick, NoVaivenHintWhileAShoreExistsAndNoLfoHintForAnEffect)
{
    set (pid::vaivenOn, 1.0f);
    // One shore is enough to silence the hint; the other one stays empty.
    processor.shores[1] = OrukQuarinProcessor::Shore {};
    tick();
    EXPECT_EQ (editor->hintText, "");

    // CLAUSTRO and CELOSIA have no part switch of their own for the hint.
    for (int t = 0; t < oruk::quarin::kNumLfoTargets; ++t)
    {
        const auto part = oruk::quarin::partOf (oruk::quarin::kLfoTargets[t].index);
        if (part != "CLAUSTRO" && part != "CELOSIA")
            continue;
        set (pid::lfo1On, 1.0f);
        // The target parameter takes the position in the table. VAIVEN stays on with its shore
        // from above, so any text found here would come from the LFO.
        set (pid::lfo1Target, (float) t);
        tick();
        EXPECT_EQ (editor->hintText, "") << oruk::quarin::kLfoTargets[t].name;
    }
}

TEST_F (EditorTick, KnobsAreMarkedWhenTheHeardValueStraysFromTheirOwn)
{
    auto* knob = controlOf (editor->heardKnobs, 2);
    ASSERT_NE (knob, nullptr);
    auto* param = processor.params[pid::form];
    const float own = param->getValue();
    // Takes a normalised value because the thresholds are measured on that scale, and stores it as
    // the plain value that heardValues holds.
    const auto heardAt = [&] (float normalised) { processor.heardValues[pid::form].store (param->convertFrom0to1 (normalised)); };

    // Starts all heard values level with the knobs, so that only FORM differs.
    heardAsRaw();
    freshHeard();
    // The threshold lies between the two offsets tried: 0.003 leaves the knob unmarked and 0.005
    // marks it.
    heardAt (own + 0.003f);
    tick();
    EXPECT_FALSE (knob->getProperties().contains ("heard"));

    heardAt (own + 0.005f);
    tick();
    ASSERT_TRUE (knob->getProperties().contains ("heard"));
    EXPECT_NEAR ((double) knob->getProperties()["heard"], own + 0.005, 1e-5);

    // Small wobbles leave the mark where it is; a larger move takes it along.
    heardAt (own + 0.006f);
    tick();
    EXPECT_NEAR ((double) knob->getProperties()["heard"], own + 0.005, 1e-5);
    heardAt (own + 0.1f);
    tick();
    EXPECT_NEAR ((double) knob->getProperties()["heard"], own + 0.1, 1e-5);

    // Old heard values take every mark away.
    staleHeard();
    tick();
    // The property is removed and not set to the knob's own value; its presence is what makes the
    // mark.
    EXPECT_FALSE (knob->getProperties().contains ("heard"));
}

TEST_F (EditorTick, TogglesAndChoiceBoxesShowWhatWasHeard)
{
    auto* luz = controlOf (editor->heardToggles, 0);
    auto* model = controlOf (editor->heardChoices, 1);
    ASSERT_NE (luz, nullptr);
    ASSERT_NE (model, nullptr);
    set (pid::model, 0.0f);
    const int selected = model->getSelectedId();
    // An id of 0 is JUCE's sign for no selection, which would make the comparisons below
    // meaningless.
    ASSERT_NE (selected, 0);
    const auto& names = oruk::quarin::getParamSpec (pid::model).choices;

    heardAsRaw();
    processor.heardValues[pid::luzOn].store (0.0f);
    processor.heardValues[pid::model].store (3.0f);
    freshHeard();
    tick();
    // Presence and value are checked apart: the property holds the heard state, here off, and a
    // missing property would read as false too.
    ASSERT_TRUE (luz->getProperties().contains ("heard"));
    EXPECT_FALSE ((bool) luz->getProperties()["heard"]);
    EXPECT_TRUE ((bool) model->getProperties()["heard"]);
    // On a choice box the property is only a flag, and the heard choice appears as the box's text.
    EXPECT_EQ (model->getText(), names[3]);
    // getSelectedId() gives 0 while the text differs from the selected item, so the id is read
    // through its Value. It must not change, or the mark would turn into an edit of the parameter.
    EXPECT_EQ ((int) model->getSelectedIdAsValue().getValue(), selected);

    staleHeard();
    tick();
    EXPECT_FALSE (luz->getProperties().contains ("heard"));
    EXPECT_FALSE ((bool) model->getProperties()["heard"]);
    EXPECT_EQ (model->getText(), names[0]);
    // With the box's own text back, getSelectedId() works again and gives the same item as before.
    EXPECT_EQ (model->getSelectedId(), selected);
}

TEST_F (EditorTick, TheVaivenBlockNeverGetsAHeardMark)
{
    // Indices 42 to 52 are the VAIVEN block. Its controls must not be in any of the three lists
    // the tick goes through.
    for (auto* list : { &editor->heardKnobs })
        for (auto& entry : *list)
            EXPECT_TRUE (entry.second < 42 || entry.second > 52) << entry.second;
    for (auto& entry : editor->heardToggles)
        EXPECT_TRUE (entry.second < 42 || entry.second > 52) << entry.second;
    for (auto& entry : editor->heardChoices)
        EXPECT_TRUE (entry.second < 42 || entry.second > 52) << entry.second;

    // Sets the heard values of the block to the top of their ranges, so a control in it that was
    // marked by mistake would most likely show it.
    for (int i = 42; i <= 52; ++i)
        processor.heardValues[(size_t) i].store (processor.params[(size_t) i]->getNormalisableRange().end);
    freshHeard();
    tick();
    EXPECT_FALSE (editor->vaivenPanel.positionKnob.getProperties().contains ("heard"));
    EXPECT_FALSE (editor->vaivenPanel.vaivenToggle.getProperties().contains ("heard"));
    EXPECT_FALSE (editor->vaivenPanel.routeBox.getProperties().contains ("heard"));
}

TEST_F (EditorTick, ScopesTakeTheirLfoAndLightsAndLayoutFollowTheSwitches)
{
    processor.lfoNow[0] = 0.25f;
    processor.lfoNow[1] = -0.5f;
    processor.lfoNow[2] = 1.0f;
    // Read before the tick, because the tick writes at this place and then moves the head on.
    const int head = editor->lfoPanel.lfoScopes[1].head;
    tick();
    for (int k = 0; k < 3; ++k)
    {
        auto& scope = editor->lfoPanel.lfoScopes[(size_t) k];
        // The ring has 60 places, so the head returns to 0 after 59. All three scopes advance
        // together, which is why one starting head serves for each.
        EXPECT_EQ (scope.head, (head + 1) % 60);
        EXPECT_FLOAT_EQ (scope.ring[(size_t) head], processor.lfoNow[(size_t) k].load());
    }
    // Sixty more ticks go once round the ring, so the head ends where the first tick left it.
    for (int i = 0; i < 60; ++i)
        tick();
    EXPECT_EQ (editor->lfoPanel.lfoScopes[0].head, (head + 1) % 60);

    // LUZ, VOZ, VIDRIO, ESPACIO, VAIVEN, HOLD, any LFO and the sample.
    set (pid::luzOn, 1.0f);
    set (pid::vozOn, 0.0f);
    set (pid::glassOn, 1.0f);
    set (pid::spaceOn, 0.0f);
    set (pid::vaivenOn, 1.0f);
    set (pid::hold, 1.0f);
    set (pid::lfo2On, 1.0f);
    tick();
    // In the order named above. LFO 2 alone is enough for the light shared by the LFOs, and the
    // last entry is off because no sample was given to the engine.
    const std::array<bool, 8> lit { true, false, true, false, true, true, true, false };
    EXPECT_EQ (editor->shownLights, lit);
    EXPECT_EQ (editor->shownModel, (int) processor.rawValues[pid::model]->load());

    set (pid::vaivenPad, 1.0f);
    tick();
    // The layout follows the parameter at the next tick, in both directions.
    EXPECT_TRUE (editor->vaivenPanel.padLayout);
    set (pid::vaivenPad, 0.0f);
    tick();
    EXPECT_FALSE (editor->vaivenPanel.padLayout);
}
} // namespace

TEST_F (EditorTick, TheTitleIsPaintedOnceMoreWhenItHasSettled)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    // Starts the caption at the present moment, so the tick that follows falls inside its running
    // time.
    editor->titleCaption.set ("QUARIN", now);
    ASSERT_FALSE (editor->titleCaption.cells.empty());
    tick();
    EXPECT_FALSE (editor->titleCaption.cells.empty()) << "still deciphering";

    // Settled since the last tick: the tick drops the cells, so its repaint draws the word whole.
    editor->titleCaption.set ("QUARIN", now - 60000.0);
    ASSERT_FALSE (editor->titleCaption.cells.empty());
    tick();
    EXPECT_TRUE (editor->titleCaption.cells.empty());
    EXPECT_EQ (editor->titleCaption.shown (juce::Time::getMillisecondCounterHiRes()), "QUARIN");
}

TEST_F (EditorTick, APickFromAChoiceListSurvivesATickBeforeItReachesTheParameter)
{
    set (pid::model, 2.0f); // MODEL: CRISTAL
    settle();
    // Item ids start at 1, so model 2 has id 3 and the pick of id 5 below means model 4.
    ASSERT_EQ (editor->luzPanel.modelBox.getSelectedId(), 3);

    // The list hands the box HALO; the box tells its attachment later, from the message loop.
    editor->luzPanel.modelBox.setSelectedId (5, juce::sendNotificationAsync);
    // The box already differs from the parameter here. If the tick wrote the parameter's text back
    // into it, the box would no longer report the picked item and the late notification would send
    // the wrong model.
    tick(); // a tick that runs before that notification
    // Lets the pending notification arrive, and only then may the parameter be checked.
    settle();

    EXPECT_EQ (juce::roundToInt (processor.rawValues[pid::model]->load()), 4) << "HALO, not the first model";
    EXPECT_EQ (editor->luzPanel.modelBox.getText(), "HALO");
}
