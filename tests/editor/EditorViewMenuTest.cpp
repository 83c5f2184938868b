// The View menu and its choices, the font licences, LA VOZ's sample keys and chooser
// answers, and VAIVÉN's KEEP.

#include "editor/OrukQuarinEditor.h"
#include "editor/WindowFit.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/MenuRows.h"
#include "support/ProcessorKnobs.h"
#include "support/Child.h"
#include "support/Scratch.h"

#include "QuarinBinaryData.h"

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::quarin::Skin;
using oruk::test::plainValues;
using oruk::test::setPlain;

using Row = oruk::test::MenuRow;
using oruk::test::rowsOf;

// Headers are passed over, so a header's id cannot be taken for an item's. A missing id records a
// failure and returns an empty row, which lets the caller's remaining checks run.
Row rowWithId (const std::vector<Row>& rows, int id)
{
    for (const auto& row : rows)
        if (! row.header && row.id == id)
            return row;
    ADD_FAILURE() << "no item " << id;
    return {};
}

// Writes a 16-bit stereo sine at half of full scale, 44100 frames a second, so 4410 frames last a
// tenth of a second. Returns an empty File if no writer could be made.
juce::File writeWav (const juce::File& file, int frames)
{
    juce::AudioBuffer<float> audio (2, frames);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, 0.5f * std::sin ((float) i * 0.05f));
    // FileOutputStream appends to a file that already exists, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto* stream = new juce::FileOutputStream (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, 44100.0, 2, 16, {}, 0));
    // The writer owns the stream only if it was created; on failure the stream is still ours to
    // delete.
    if (writer == nullptr)
    {
        delete stream;
        return {};
    }
    // The writer is destroyed on return, which completes the header and closes the stream before
    // the caller opens the file.
    writer->writeFromAudioSampleBuffer (audio, 0, frames);
    return file;
}

class EditorView : public ::testing::Test
{
protected:
    // The settings file, the skin and the takes folder outlive a single test, so they are reset
    // here. This must happen before the editor is built, because its constructor reads the
    // settings file.
    void SetUp() override
    {
        settingsFile().deleteFile();
        oruk::quarin::currentSkin() = Skin::space;
        OrukQuarinProcessor::getTakesFolder().deleteRecursively();
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }

    void TearDown() override
    {
        // The editor goes first, so a settings file written while it closes is deleted as well.
        editor.reset();
        settingsFile().deleteFile();
        oruk::quarin::currentSkin() = Skin::space;
        // Choosing STILL or DESCIFRE changes this global flag, and the next test expects it on.
        oruk::descifre::enabled() = true;
    }

    static juce::File settingsFile() { return OrukQuarinEditor::settingsOptions().getDefaultFile(); }

    // Opens the settings anew on each call, so the tests see what has reached the disk and not
    // what the editor holds in memory.
    std::unique_ptr<juce::PropertiesFile> stored() const
    {
        return std::make_unique<juce::PropertiesFile> (OrukQuarinEditor::settingsOptions());
    }

    float norm (int i) const { return processor.params[(size_t) i]->getValue(); }

    juce::String undoLabel() const
    {
        return oruk::quarin::ui::HistoryPanel::labelOf (processor.undoManager.getUndoDescription());
    }

    // Declared before the editor, which refers to it: members are destroyed in reverse order, so
    // the processor outlives the editor.
    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};

// The two escapes are the UTF-8 bytes of É. The N after them is not a hex digit, so it does not
// run into the second escape.
const juce::String vaiven = juce::String::fromUTF8 ("VAIV\xc3\x89N");
} // namespace

// The limit is the free height less a margin, divided by 864, plus 0.001 of slack so that a scale
// right at the limit still fits. For 800 pixels the margin is 64 with true (736) and 150 with
// false (650).
TEST_F (EditorView, TheSizeLimitFollowsTheFreeArea)
{
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 1280, 800 }, true), 736.0f / 864.0f + 0.001f, 1e-5f);
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 1280, 800 }, false), 650.0f / 864.0f + 0.001f, 1e-5f);
    // 480 - 64 leaves 416, and 416 / 864 is about 0.48, so the lower bound of 0.5 takes over.
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 640, 480 }, true), 0.5f + 0.001f, 1e-5f);
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 2560, 1440 }, false), (1440.0f - 150.0f) / 864.0f + 0.001f,
                 1e-5f);
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 8000, 8000 }, true), 1.751f, 1e-5f);
    // An area with no width or height sets no limit and gives the same answer as a huge screen,
    // the largest scale of 1.75 plus the slack.
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({}, true), 1.751f, 1e-5f);
    EXPECT_NEAR (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 0, 900 }, false), 1.751f, 1e-5f);
}

TEST_F (EditorView, SizeRowsAreDisabledAboveTheLimitAndTickTheCurrentScale)
{
    // 1610 by 994 is 115 % of the 1400 by 864 window, which is the row at position 5.
    editor->setSize (1610, 994);
    const auto rows = rowsOf (editor->makeViewMenu (OrukQuarinEditor::viewSizeLimit ({ 0, 0, 1280, 800 }, true)));
    const char* texts[] { "50 %", "60 %", "70 %", "85 %", "100 %", "115 %", "130 %", "150 %", "175 %" };
    for (int i = 0; i < 9; ++i)
    {
        const auto row = rowWithId (rows, 10 + i);
        // The limit here is about 0.853, so 85 % just fits and 100 % does not. The 115 % row is
        // therefore ticked and disabled at once: the tick follows the window's present size, not
        // what fits.
        const bool fits = i <= 3;
        EXPECT_EQ (row.text, juce::String (texts[i]) + (fits ? "" : "  (BIGGER THAN THIS SCREEN)"));
        EXPECT_EQ (row.enabled, fits) << texts[i];
        EXPECT_EQ (row.ticked, i == 5) << texts[i];
    }

    int headers = 0;
    for (const auto& row : rows)
        headers += row.header ? 1 : 0;
    EXPECT_EQ (headers, 4);
    EXPECT_EQ (rows[0].text, "SKIN");
    EXPECT_EQ (rowWithId (rows, 50).text, "FONT LICENCES...");
}

TEST_F (EditorView, SkinRowsTickTheCurrentSkinAndApplyTheChosenOne)
{
    auto rows = rowsOf (editor->makeViewMenu (1.751f));
    EXPECT_EQ (rowWithId (rows, 1).text, "NOCHE");
    EXPECT_TRUE (rowWithId (rows, 1).ticked);
    EXPECT_FALSE (rowWithId (rows, 2).ticked);

    // The fixture starts on Skin::space, so the first case is a real change and so is each one
    // after it. The ids do not follow the enum: id 2 is Skin::oruk, which is stored as 0.
    const std::pair<int, Skin> cases[] { { 3, Skin::jet }, { 2, Skin::oruk }, { 1, Skin::space } };
    for (auto [id, skin] : cases)
    {
        editor->viewChosen (id);
        EXPECT_EQ (oruk::quarin::currentSkin(), skin) << id;
        EXPECT_EQ (stored()->getIntValue ("skin", -1), (int) skin);
        // The rows are a copy of the menu as it was built, so the menu is made again after each
        // choice.
        rows = rowsOf (editor->makeViewMenu (1.751f));
        for (int other : { 1, 2, 3 })
            EXPECT_EQ (rowWithId (rows, other).ticked, other == id);
    }
}

// Ids 10 to 18 stand for the nine sizes in menu order: 10 is 50 % of 1400, which is 700, and 18 is
// 175 %, which is 2450. The stored scale is the factor, not the percentage.
TEST_F (EditorView, SizeChoicesResizeTheWindow)
{
    editor->viewChosen (10);
    EXPECT_EQ (editor->getWidth(), 700);
    editor->viewChosen (14);
    EXPECT_EQ (editor->getWidth(), 1400);
    editor->viewChosen (18);
    EXPECT_EQ (editor->getWidth(), 2450);
    EXPECT_NEAR (stored()->getDoubleValue ("scale"), 1.75, 1e-6);
    // 19 lies one past the last size and must leave the window as it is.
    editor->viewChosen (19);
    EXPECT_EQ (editor->getWidth(), 2450);
}

TEST_F (EditorView, StillStopsDecipheringAndTheFrameRatesBringTheStoredChoiceBack)
{
    // A reference to the global flag, so each check below reads its present value.
    auto& on = oruk::descifre::enabled();
    ASSERT_TRUE (on);

    editor->viewChosen (42);
    EXPECT_EQ (editor->windowView.pane.animaRate, 2);
    EXPECT_FALSE (on);
    EXPECT_EQ (stored()->getIntValue ("animaRate", -1), 2);
    auto rows = rowsOf (editor->makeViewMenu (1.751f));
    EXPECT_TRUE (rowWithId (rows, 42).ticked);
    // While STILL is chosen the DESCIFRE row can be neither used nor ticked.
    EXPECT_FALSE (rowWithId (rows, 43).enabled);
    EXPECT_FALSE (rowWithId (rows, 43).ticked);

    // No "descifre" stored yet: the frame rates switch deciphering on.
    editor->viewChosen (41);
    EXPECT_EQ (editor->windowView.pane.animaRate, 1);
    EXPECT_TRUE (on);
    EXPECT_EQ (stored()->getIntValue ("animaRate", -1), 1);

    // DESCIFRE flips and is stored; STILL and back keep the stored choice.
    editor->viewChosen (43);
    EXPECT_FALSE (on);
    EXPECT_FALSE (stored()->getBoolValue ("descifre", true));
    // The stored choice is false at this point, so leaving STILL must not switch deciphering on.
    editor->viewChosen (42);
    editor->viewChosen (40);
    EXPECT_FALSE (on);
    editor->viewChosen (43);
    EXPECT_TRUE (on);
    EXPECT_TRUE (stored()->getBoolValue ("descifre", false));
    // STILL clears only the live flag. The stored value stays true, and that is what the next
    // frame rate brings back.
    editor->viewChosen (42);
    EXPECT_FALSE (on);
    EXPECT_TRUE (stored()->getBoolValue ("descifre", false));
    editor->viewChosen (41);
    EXPECT_TRUE (on);
    rows = rowsOf (editor->makeViewMenu (1.751f));
    EXPECT_TRUE (rowWithId (rows, 41).ticked);
    EXPECT_TRUE (rowWithId (rows, 43).enabled);
    EXPECT_TRUE (rowWithId (rows, 43).ticked);
}

TEST_F (EditorView, FontLicencesHoldTheThreeEmbeddedTexts)
{
    const auto text = OrukQuarinEditor::fontLicenceText();
    const auto saira = text.indexOf ("SAIRA CONDENSED (the lettering): SIL Open Font License 1.1\n\n");
    const auto syncopate = text.indexOf ("SYNCOPATE (the name, NOCHE skin): Apache License 2.0\n\n");
    const auto kana = text.indexOf (
        "DESCIFRE KANA (a Noto Sans JP subset, the deciphering names): SIL Open Font License 1.1\n\n");
    // A heading that is not found gives -1. Since the first must stand at 0 and each later one
    // must come after it, this chain catches a missing heading as well as a wrong order.
    EXPECT_EQ (saira, 0);
    EXPECT_GT (syncopate, saira);
    EXPECT_GT (kana, syncopate);
    EXPECT_TRUE (text.contains (
        juce::String::fromUTF8 (BinaryData::SairaCondensedOFL_txt, BinaryData::SairaCondensedOFL_txtSize)));
    EXPECT_TRUE (text.contains (
        juce::String::fromUTF8 (BinaryData::SyncopateApache2_0_txt, BinaryData::SyncopateApache2_0_txtSize)));
    // endsWith, not contains: nothing may follow the last licence.
    EXPECT_TRUE (text.endsWith (
        juce::String::fromUTF8 (BinaryData::OrukDescifreKanaOFL_txt, BinaryData::OrukDescifreKanaOFL_txtSize)));
    // The separator is 44 characters long: two line breaks, forty dashes and two more line breaks.
    EXPECT_EQ (text.substring (syncopate - 44, syncopate),
               "\n\n----------------------------------------\n\n");
}

TEST_F (EditorView, AnOpenLicenceWindowIsOnlyBroughtForward)
{
    juce::Component open;
    editor->content.addChildComponent (open);
    juce::Component later;
    editor->content.addChildComponent (later);
    editor->openDialog = &open;

    editor->viewChosen (50);
    EXPECT_EQ (editor->openDialog.getComponent(), &open);
    EXPECT_EQ (editor->content.getIndexOfChildComponent (&open), editor->content.getNumChildComponents() - 1);
    // The component lives on the stack and is gone before TearDown destroys the editor, so the
    // editor must let go of it here.
    editor->openDialog = nullptr;
}

TEST_F (EditorView, SampleKeysAreBuiltAndRecInArmsTheRecorder)
{
    auto& e = *editor;
    for (auto* key : { &e.vozPanel.loadKey, &e.vozPanel.emptyKey, &e.vozPanel.recInKey, &e.vaivenPanel.keepKey })
    {
        EXPECT_EQ (key->getProperties()["style"].toString(), "pill") << key->getButtonText();
        EXPECT_TRUE (e.content.isParentOf (key)) << key->getButtonText();
        EXPECT_TRUE (key->onClick != nullptr);
    }
    EXPECT_TRUE (e.vozPanel.loadKey.getTooltip().startsWith ("LOAD: a recording (WAV, AIFF, FLAC, MP3) for LA VOZ."));
    EXPECT_EQ (e.vozPanel.emptyKey.getTooltip(), "EMPTY: LA VOZ without a sample (one undo step: UNDO brings it back)");
    EXPECT_TRUE (e.vozPanel.recInKey.getTooltip().startsWith ("REC IN: record what comes in"));
    EXPECT_EQ (e.vaivenPanel.keepKey.getTooltip(),
               "KEEP: the blend you hear becomes the knobs (one undo step); the ferry rests at A");
    EXPECT_EQ (e.vozPanel.sampleView.getTooltip(),
               "YOUR SAMPLE: the lit part is the loop. Drag = START, SHIFT-drag = LENGTH, double-click = LOAD");
    EXPECT_TRUE (e.vozPanel.sampleView.onLoad != nullptr);
    EXPECT_EQ ((int) e.vozPanel.recInKey.getProperties()["midiTarget"], 100005);
    EXPECT_FALSE (e.vozPanel.loadKey.getProperties().contains ("midiTarget"));

    // The callback is called directly, without the button's own click handling. The first call
    // arms the recorder and the second lets it go; no audio runs in between, hence nothing was
    // recorded.
    e.vozPanel.recInKey.onClick();
    EXPECT_FALSE (e.vozPanel.recInKey.getToggleState());
    EXPECT_TRUE (e.getStatus().startsWith ("REC IN  |  WAITING FOR SOUND")) << e.getStatus();
    e.vozPanel.recInKey.onClick();
    EXPECT_EQ (e.getStatus(), "REC IN  |  LET GO  |  NOTHING WAS RECORDED");
}

// The cases build on each other: SetUp removed the takes folder, so Music comes first, then the
// takes folder once it exists, then the folder of the loaded sample, which wins over both.
TEST_F (EditorView, TheChooserStartsBesideTheSampleOrInTheTakesOrInMusic)
{
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    EXPECT_EQ (editor->sampleStartFolder(), music);

    ASSERT_TRUE (OrukQuarinProcessor::getTakesFolder().createDirectory().wasOk());
    EXPECT_EQ (editor->sampleStartFolder(), OrukQuarinProcessor::getTakesFolder());

    const auto folder = oruk::test::scratchFolder ("chooser-sounds");
    const auto wav = writeWav (folder.getChildFile ("bell.wav"), 4410);
    ASSERT_TRUE (wav.existsAsFile());
    editor->sampleChosen (wav);
    ASSERT_NE (processor.sample, nullptr);
    EXPECT_EQ (editor->sampleStartFolder(), folder);

    // A sample whose folder is gone starts in Music.
    processor.sample->path = folder.getChildFile ("gone").getChildFile ("bell.wav").getFullPathName();
    // The takes folder still exists, so a sample whose folder is lost goes straight to Music and
    // not to the takes.
    EXPECT_EQ (editor->sampleStartFolder(), music);
}

// An empty File, a folder and a missing file are passed over without a word. A file that exists
// but holds no audio gets a status message, even though its name ends in .wav.
TEST_F (EditorView, ChooserAnswersThatAreNoFileLoadNothing)
{
    const auto folder = oruk::test::scratchFolder ("chooser-none");
    for (const auto& f : { juce::File(), folder, folder.getChildFile ("missing.wav") })
    {
        editor->sampleChosen (f);
        EXPECT_EQ (processor.sample, nullptr) << f.getFullPathName();
    }
    EXPECT_TRUE (editor->getStatus().isEmpty());

    const auto text = folder.getChildFile ("words.wav");
    ASSERT_TRUE (text.replaceWithText ("not a sound"));
    editor->sampleChosen (text);
    EXPECT_EQ (processor.sample, nullptr);
    EXPECT_TRUE (editor->getStatus().contains ("IS NOT A SOUND")) << editor->getStatus();
}

TEST_F (EditorView, EmptyRemovesTheSampleAsOneUndoStep)
{
    // With no sample loaded the key does nothing and shows no status.
    editor->vozPanel.emptyKey.onClick();
    EXPECT_TRUE (editor->getStatus().isEmpty());

    const auto wav = writeWav (oruk::test::scratchFolder ("empty-sounds").getChildFile ("voz.wav"), 2205);
    editor->sampleChosen (wav);
    ASSERT_NE (processor.sample, nullptr);
    // Kept so that the undo can be checked to bring back this very object, not a second load of
    // the file.
    const auto loaded = processor.sample;

    editor->vozPanel.emptyKey.onClick();
    EXPECT_EQ (processor.sample, nullptr);
    EXPECT_EQ (editor->getStatus(), "LA VOZ  |  EMPTY  |  UNDO BRINGS IT BACK");
    EXPECT_EQ (undoLabel(), "LA VOZ  EMPTY");
    processor.undoManager.undo();
    EXPECT_EQ (processor.sample, loaded);
}

//==============================================================================
namespace
{
/** The first parameter of each morph mode that is not part of the VAIVÉN block. */
int firstOfMode (const OrukQuarinProcessor& p, int mode)
{
    // Indices 38 to 68 are passed over. KEEP itself sets 42, 43, 45, 51 and 52 to 0, so a
    // parameter picked from there could change for a reason other than the blend.
    for (int i = 0; i < (int) p.ferry.modes.size(); ++i)
        if (p.ferry.modes[(size_t) i] == mode && (i < 38 || i > 68))
            return i;
    return -1;
}
} // namespace

TEST_F (EditorView, KeepWithVaivenOffSaysSoAndChangesNothing)
{
    // All plain values are compared, so a change to any parameter would show.
    const auto before = plainValues (processor);
    editor->vaivenPanel.keepKey.onClick();
    EXPECT_EQ (editor->getStatus(), vaiven + " IS OFF  |  NOTHING TO KEEP");
    EXPECT_EQ (plainValues (processor), before);
}

TEST_F (EditorView, KeepOnTheLineTakesTheBlendAQuarterOfTheWayToShoreB)
{
    const int blended = firstOfMode (processor, 1);
    const int switched = firstOfMode (processor, 2);
    ASSERT_GE (blended, 0);
    ASSERT_GE (switched, 0);

    auto* pb = processor.params[(size_t) blended];
    auto* ps = processor.params[(size_t) switched];
    pb->setValueNotifyingHost (0.2f);
    ps->setValueNotifyingHost (0.0f);
    // Read back and not assumed to be 0.2 and 0, because a parameter may round to its own steps.
    const float knobB = pb->getValue(), knobS = ps->getValue();

    // The shore starts as a copy of the knobs, so only the two parameters changed below differ
    // from shore A.
    oruk::vaiven::Shore shoreB { "B", plainValues (processor) };
    shoreB.values[(size_t) blended] = pb->convertFrom0to1 (0.6f);
    shoreB.values[(size_t) switched] = ps->convertFrom0to1 (1.0f);
    processor.shores[1] = shoreB;
    const auto shoresBefore = processor.shores;

    setPlain (processor, pid::vaivenOn, 1.0f);    // VAIVÉN on
    setPlain (processor, pid::vaivenRoute, 0.0f); // route of two shores
    setPlain (processor, pid::vaivenPos, 0.25f);
    // No audio runs here to carry the ferry along, so the place it has reached is set by hand to
    // match the position knob.
    processor.ferry.lineNow = 0.25f;
    // Set to true so that KEEP clearing it can be seen.
    processor.atOriginal = true;

    editor->vaivenPanel.keepKey.onClick();
    // With knobs at 0.2 and shore B at 0.6, a quarter of the way is 0.2 + 0.4 * 0.25 = 0.3. The
    // trip through the plain value and back applies the parameter's own rounding.
    const float expected = pb->convertTo0to1 (pb->convertFrom0to1 (knobB + (0.6f - knobB) * 0.25f));
    EXPECT_NEAR (pb->getValue(), expected, 1e-4f);
    // A switched parameter is not mixed: at a quarter of the way it still has the knobs' value.
    EXPECT_NEAR (ps->getValue(), knobS, 1e-6f);
    for (int off : { 42, 43, 45, 51, 52 })
        EXPECT_EQ (plainValues (processor)[(size_t) off], 0.0f) << off;
    EXPECT_EQ (undoLabel(), vaiven + "  KEEP");
    EXPECT_EQ (editor->getStatus(), vaiven + "  |  KEPT  |  THE KNOBS ARE THE BLEND NOW (UNDO TAKES IT BACK)");
    EXPECT_FALSE (processor.atOriginal);
    ASSERT_TRUE (processor.shores[1].has_value());
    // KEEP writes to the knobs and leaves the shore's values as they were.
    EXPECT_EQ (processor.shores[1]->values, shoresBefore[1]->values);

    // One undo must take back the blend and the switching off together; index 42 being on again
    // shows the second.
    processor.undoManager.undo();
    EXPECT_NEAR (pb->getValue(), knobB, 1e-5f);
    EXPECT_GE (plainValues (processor)[42], 0.5f);
}

TEST_F (EditorView, KeepOnTheSquareWeighsTheFourCornersAndTheKnobsWinTheTie)
{
    const int blended = firstOfMode (processor, 1);
    const int switched = firstOfMode (processor, 2);
    auto* pb = processor.params[(size_t) blended];
    auto* ps = processor.params[(size_t) switched];
    pb->setValueNotifyingHost (0.0f);
    ps->setValueNotifyingHost (0.0f);

    // The values for shores B, C and D, in slots 1 to 3. The fourth corner, A, is the knobs
    // themselves.
    const float corners[] { 0.4f, 0.8f, 1.0f };
    for (int slot = 1; slot <= 3; ++slot)
    {
        oruk::vaiven::Shore shore { "S", plainValues (processor) };
        shore.values[(size_t) blended] = pb->convertFrom0to1 (corners[slot - 1]);
        shore.values[(size_t) switched] = ps->convertFrom0to1 (1.0f);
        processor.shores[(size_t) slot] = shore;
    }

    setPlain (processor, pid::vaivenOn, 1.0f);
    setPlain (processor, pid::vaivenPad, 1.0f); // the square
    // In the middle each corner weighs a quarter, so the blend is (0 + 0.4 + 0.8 + 1) / 4 = 0.55.
    processor.ferry.padNow[0] = 0.5f;
    processor.ferry.padNow[1] = 0.5f;

    editor->keepBlend();
    const float expected = pb->convertTo0to1 (pb->convertFrom0to1 (0.25f * (0.0f + 0.4f + 0.8f + 1.0f)));
    EXPECT_NEAR (pb->getValue(), expected, 1e-4f);
    // Three corners hold 1 and only the knobs hold 0, yet the result is 0: the corners are weighed
    // one by one, not by shared value, and the knobs win an equal weight.
    EXPECT_NEAR (ps->getValue(), 0.0f, 1e-6f);
    EXPECT_EQ (plainValues (processor)[42], 0.0f);

    // Nearer D the switched parameters take D's value.
    setPlain (processor, pid::vaivenOn, 1.0f);
    processor.ferry.padNow[0] = 0.9f;
    processor.ferry.padNow[1] = 0.8f;
    editor->keepBlend();
    EXPECT_NEAR (ps->getValue(), 1.0f, 1e-6f);
}

// With no shore set there is nothing to mix in, so the ferry's place at 0.7 must not move a knob.
// Only the five parameters that KEEP sets to 0 are left out of the comparison, and an undo step is
// still made.
TEST_F (EditorView, KeepWithNoShoreKeepsTheKnobsAndStillSwitchesVaivenOff)
{
    setPlain (processor, pid::vaivenOn, 1.0f);
    setPlain (processor, pid::vaivenRoute, 3.0f);
    processor.ferry.lineNow = 0.7f;
    auto before = plainValues (processor);

    editor->keepBlend();
    const auto after = plainValues (processor);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        if (i != 42 && i != 43 && i != 45 && i != 51 && i != 52)
        {
            EXPECT_TRUE (oruk::test::close (after[(size_t) i], before[(size_t) i])) << i;
        }
    }
    EXPECT_EQ (after[42], 0.0f);
    EXPECT_EQ (undoLabel(), vaiven + "  KEEP");
}

TEST_F (EditorView, AViewSettingsFileJuceCannotReadIsMovedAsideAndTheDefaultsUsed)
{
    // The fixture's editor is closed first, so it cannot write its own settings over the files
    // made below.
    editor.reset();
    const auto file = settingsFile();
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
    file.getParentDirectory().createDirectory();
    // 100000 tags opened and never closed, deep enough to exhaust the stack of a parser that calls
    // itself for each level.
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    const juce::String cases[] = {
        // A processing instruction inside an element, text after it: JUCE's reader never ends.
        "<PROPERTIES><VALUE name=\"skin\" val=\"0\"/><?x y?>text</PROPERTIES>",
        "<PROPERTIES><VALUE name=\"skin\" val=\"0\">" + deep + "</VALUE></PROPERTIES>",
        // A value JUCE parses as XML when it is read or saved again: a recursive entity.
        "<PROPERTIES><VALUE name=\"skin\" val=\"0\"/><VALUE name=\"random\" val=\"&lt;!DOCTYPE x "
        "[&lt;!ENTITY a &quot;x&amp;a;&quot;&gt;]&gt;&lt;a&gt;&amp;a;&lt;/a&gt;\"/></PROPERTIES>",
        "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>",
    };
    // The editor is opened in a child, so a reader that hangs or overflows its stack fails this
    // check without taking the whole test run with it.
    auto opensInChild = [this, &aside] {
        return oruk::test::inChild ([&] {
                   oruk::quarin::currentSkin() = Skin::space;
                   editor = std::make_unique<OrukQuarinEditor> (processor);
                   // Several of the files name skin 0, which is Skin::oruk. Staying on Skin::space
                   // therefore shows that the file's value was not used.
                   const bool defaults = oruk::quarin::currentSkin() == Skin::space;
                   return defaults && aside.exists() ? 0 : 1;
               })
            .returned (0);
    };
    for (const auto& text : cases)
    {
        SCOPED_TRACE (text.substring (0, 60).toStdString());
        // A file left aside by the previous case would make the exists() check pass for the wrong
        // reason.
        aside.deleteFile();
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_TRUE (opensInChild());
    }
    // Neither is a regular file: opening a FIFO to read waits for a writer, and /dev/zero never
    // comes to an end.
    for (const bool fifo : { true, false })
    {
        SCOPED_TRACE (fifo ? "a FIFO" : "a link to /dev/zero");
        aside.deleteFile();
        // mkfifo and symlink both fail if the path is already taken.
        file.deleteFile();
        ASSERT_EQ (fifo ? ::mkfifo (file.getFullPathName().toRawUTF8(), 0600)
                        : ::symlink ("/dev/zero", file.getFullPathName().toRawUTF8()),
                   0);
        EXPECT_TRUE (opensInChild());
    }
    // Removed so that the last check can fail only if the good file itself was moved.
    aside.deleteFile();

    // A good file stays where it is and is read.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"skin\" val=\"0\"/></PROPERTIES>"));
    editor = std::make_unique<OrukQuarinEditor> (processor);
    // Skin 0 differs from the skin set by the fixture, so this passes only if the file was read.
    EXPECT_EQ (oruk::quarin::currentSkin(), Skin::oruk);
    EXPECT_FALSE (aside.exists());
}

// While the standalone mutes its input a take would record silence: REC IN's press says so
// and does not arm; with the input on it arms as before.
TEST_F (EditorView, RecInSaysTheInputIsMutedAndDoesNotArm)
{
    auto& shell = oruk::fit::shell();
    // The shell is shared by the whole process, and the callback set below refers to a local
    // variable. The old one must be put back before the test ends, or a later call would reach a
    // variable that is gone.
    const auto before = shell.inputMuted;
    bool muted = true;
    shell.inputMuted = [&muted] { return muted; };

    editor->vozPanel.recInKey.triggerClick();
    // triggerClick only posts a message, so the loop has to run for the click to arrive.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (processor.engine.takeState.load(), 0) << "not armed";
    EXPECT_TRUE (editor->statusText.contains ("THE INPUT IS MUTED")) << editor->statusText;
    EXPECT_TRUE (editor->statusText.contains ("AUDIO / MIDI SETTINGS"));

    muted = false;
    editor->vozPanel.recInKey.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_NE (processor.engine.takeState.load(), 0) << "armed";
    // Letting an armed take go is never refused, muted or not.
    muted = true;
    editor->vozPanel.recInKey.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (processor.engine.takeState.load(), 0);
    // Reached with the take already let go, so the next test finds neither an armed recorder nor
    // this callback.
    shell.inputMuted = before;
}
