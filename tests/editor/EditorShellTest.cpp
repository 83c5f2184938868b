// The editor shell: canvas scaling, view settings, skins, sizes and the status callback.

#include "editor/ProcessorGui.h"
#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"
#include "tests/editor/OpenEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::editorSettingsFile;

/** Starts each test with no view settings file and the initial skin. */
class EditorShell : public ::testing::Test
{
protected:
    // gtest builds the fixture, and with it the processor, before this runs. currentSkin() hands
    // out a reference to state that outlives a test, so a skin left behind by the previous test
    // has to be overwritten here.
    void SetUp() override
    {
        editorSettingsFile().deleteFile();
        oruk::quarin::currentSkin() = oruk::quarin::Skin::space;
    }

    void TearDown() override
    {
        // The editor goes first, while the processor it refers to is still alive. The file is
        // deleted after that, so nothing the editor wrote reaches the next test.
        editor.reset();
        editorSettingsFile().deleteFile();
    }

    // Must run before open(), because the editor takes its view settings from the file when it is
    // built. A failed ASSERT leaves only this helper and not the calling test, which then goes on
    // without the stored keys.
    void store (std::initializer_list<std::pair<const char*, juce::var>> keys)
    {
        juce::PropertiesFile file (OrukQuarinEditor::settingsOptions());
        for (auto& [key, value] : keys)
            file.setValue (key, value);
        ASSERT_TRUE (file.save());
    }

    /** What the editor wrote, read back from disk. */
    std::unique_ptr<juce::PropertiesFile> stored() const
    {
        // A new object for each call, because one kept from earlier would still hold the values it
        // loaded when it was made. A value the editor has set but not yet saved does not show up
        // here.
        return std::make_unique<juce::PropertiesFile> (OrukQuarinEditor::settingsOptions());
    }

    OrukQuarinEditor& open()
    {
        // The new editor is built before the assignment destroys an old one. Tests that open
        // several in a row therefore call editor.reset() first, or two editors would share the
        // processor for a moment and the old destructor would run last.
        editor = std::make_unique<OrukQuarinEditor> (processor);
        return *editor;
    }

    // Declared before the editor so that it is destroyed after it, also when a test ends without
    // reaching TearDown's reset.
    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace

TEST_F (EditorShell, FirstStartIsTheDesignSizeInNocheWithDecipheringOnAndEveryTickDrawn)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 1400);
    EXPECT_EQ (e.getHeight(), 864);
    EXPECT_EQ (oruk::quarin::currentSkin(), oruk::quarin::Skin::space);
    EXPECT_TRUE (oruk::descifre::enabled());
    EXPECT_EQ (e.windowView.pane.animaRate, 0);
    EXPECT_EQ (e.content.getBounds(), juce::Rectangle<int> (0, 0, 1400, 864));
    EXPECT_TRUE (e.constructed);
    EXPECT_FALSE (e.applyingSize);
    EXPECT_TRUE (e.isResizable());
    ASSERT_NE (e.getConstrainer(), nullptr);
    // The ratio is compared as a double, so the tolerance only covers rounding in the division.
    EXPECT_NEAR (e.getConstrainer()->getFixedAspectRatio(), 1400.0 / 864.0, 1e-12);
    // The limits are the ends of the scale range applied to the design size: 1400 x 0.5 = 700 wide
    // at least and 864 x 1.75 = 1512 high at most.
    EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), 700);
    EXPECT_EQ (e.getConstrainer()->getMaximumHeight(), 1512);
    EXPECT_EQ (e.tooltipWindow.getName(), "tooltip");
    // The view settings are a file of their own, never the standalone shell's.
    EXPECT_NE (editorSettingsFile(), juce::File ("~/.config/ORUK QUARIN.settings"));
    // The name equals that of the file ruled out above, so the two can differ only by their
    // folder.
    EXPECT_EQ (editorSettingsFile().getFileName(), "ORUK QUARIN.settings");
    EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);
    EXPECT_EQ (e.creditsSpot.getParentComponent(), &e.content);
    EXPECT_EQ (&e.getLookAndFeel(), &e.lookAndFeel);
    // The editor also installs its look as the global default, which reaches components that have
    // no parent to inherit it from.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &e.lookAndFeel);
}

TEST_F (EditorShell, StoredSkinsMapToTheThreeSkins)
{
    // Numbers outside 0 to 2 fall back to space, whether they are too high or negative.
    const std::pair<int, oruk::quarin::Skin> cases[] {
        { 0, oruk::quarin::Skin::oruk },
        { 1, oruk::quarin::Skin::space },
        { 2, oruk::quarin::Skin::jet },
        { 5, oruk::quarin::Skin::space },
        { -1, oruk::quarin::Skin::space },
    };
    for (auto [storedSkin, expected] : cases)
    {
        store ({ { "skin", storedSkin } });
        open();
        EXPECT_EQ (oruk::quarin::currentSkin(), expected) << "stored " << storedSkin;
        // Closed before the next round writes its file, so that each stored number is read by an
        // editor built after it.
        editor.reset();
    }
}

TEST_F (EditorShell, ApplySkinStoresZeroOneOrTwoAtOnce)
{
    auto& e = open();
    // Starting from space, each skin in this order differs from the one before, so no step can
    // pass without a change.
    for (auto skin : { oruk::quarin::Skin::jet, oruk::quarin::Skin::oruk, oruk::quarin::Skin::space })
    {
        e.applySkin (skin);
        EXPECT_EQ (oruk::quarin::currentSkin(), skin);
        // The default of -9 matches no skin, so a missing key fails the check.
        EXPECT_EQ (stored()->getIntValue ("skin", -9), (int) skin);
    }
}

TEST_F (EditorShell, StoredScaleIsClampedWhenTheScreenHasRoom)
{
    // Scales are clamped to 0.5 to 1.75: 3.0 becomes 1.75 and 1400 x 1.75 = 2450, while 0.2
    // becomes 0.5 and gives 700. The widths hold only where the screen does not limit the scale,
    // as in a run without displays.
    const std::pair<double, int> cases[] { { 3.0, 2450 }, { 1.5, 2100 }, { 0.2, 700 }, { 1.0, 1400 } };
    for (auto [scale, width] : cases)
    {
        store ({ { "scale", scale } });
        auto& e = open();
        EXPECT_EQ (e.getWidth(), width) << "scale " << scale;
        EXPECT_EQ (e.getHeight(), juce::roundToInt (width * 864.0 / 1400.0)) << "scale " << scale;
        editor.reset();
    }
}

TEST_F (EditorShell, AScaleThatIsNoNumberReadsAsTheSmallest)
{
    // JUCE reads text without digits as 0.0, which the clamp lifts to 0.5. The design size would
    // come only from a missing key.
    store ({ { "scale", "wide" } });
    EXPECT_EQ (open().getWidth(), 700);
}

TEST_F (EditorShell, ApplySizeStoresTheClampedRequest)
{
    auto& e = open();
    e.applySize (2.0f);
    EXPECT_EQ (e.getWidth(), 2450);
    EXPECT_EQ (e.getHeight(), 1512);
    EXPECT_DOUBLE_EQ (stored()->getDoubleValue ("scale"), 1.75);
    e.applySize (0.85f);
    EXPECT_EQ (e.getWidth(), 1190);
    // The request is a float, and 0.85 has no exact float value, hence the tolerance. The 1.75
    // above is exact in binary and can be compared directly.
    EXPECT_NEAR (stored()->getDoubleValue ("scale"), 0.85, 1e-6);
    EXPECT_FALSE (e.applyingSize);
}

TEST_F (EditorShell, TheCanvasIsScaledUniformlyAndCentred)
{
    auto& e = open();
    struct Case
    {
        int w, h;
        float scale, dx, dy;
    };
    // The scale is the smaller of w / 1400 and h / 864, and the space left over is split in two.
    // For 700 x 600 that is min (0.5, 0.694) = 0.5, and (600 - 432) / 2 = 84 above the canvas. At
    // 1401 one pixel is left over and the offset stays 0, so offsets are whole pixels.
    const Case cases[] {
        { 1500, 864, 1.0f, 50.0f, 0.0f },
        { 2100, 1296, 1.5f, 0.0f, 0.0f },
        { 700, 600, 0.5f, 0.0f, 84.0f },
        { 1401, 864, 1.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // setSize does not pass through the constrainer, so sizes of another ratio can be tried.
        e.setSize (c.w, c.h);
        // The canvas keeps its design bounds at any window size; only its transform changes.
        EXPECT_EQ (e.content.getBounds(), juce::Rectangle<int> (0, 0, 1400, 864));
        const auto t = e.content.getTransform();
        EXPECT_FLOAT_EQ (t.mat00, c.scale) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ (t.mat11, c.scale);
        EXPECT_FLOAT_EQ (t.mat01, 0.0f);
        EXPECT_FLOAT_EQ (t.mat02, c.dx) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ (t.mat12, c.dy) << c.w << " x " << c.h;
    }
}

TEST_F (EditorShell, TheMarginIsPaintedInTheWindowColour)
{
    auto& e = open();
    e.setSize (1500, 864);
    juce::Image image (juce::Image::ARGB, 1500, 864, true);
    juce::Graphics g (image);
    e.paintEntireComponent (g, false);
    const auto window = oruk::quarin::getPalette (oruk::quarin::currentSkin())[0];
    // At 1500 wide the canvas covers x = 50 to 1449, so x = 10 lies in the left margin and x =
    // 1495 in the right one.
    EXPECT_EQ (image.getPixelAt (10, 400), window);
    EXPECT_EQ (image.getPixelAt (1495, 400), window);
}

TEST_F (EditorShell, AResizeThatIsNotTheUsersStoresNoScale)
{
    auto& e = open();
    // 2100 / 1400 = 1.5 is a valid scale, so the key is missing because of where the resize came
    // from and not because of its value.
    e.setSize (2100, 1296); // not showing: the user did not drag it
    EXPECT_FALSE (stored()->containsKey ("scale"));
}

TEST_F (EditorShell, DrawingRateAndDeciphering)
{
    struct Case
    {
        juce::var rate, descifre;
        int expectedRate;
        bool expectedDeciphering;
    };
    // The rate is clamped to 0 to 2 first: 7 becomes 2 and -3 becomes 0. A stored true turns
    // deciphering on only in the row whose clamped rate is 0.
    const Case cases[] {
        { 2, true, 2, false },
        { -3, true, 0, true },
        { 1, false, 1, false },
        { 7, true, 2, false },
    };
    for (const auto& c : cases)
    {
        store ({ { "animaRate", c.rate }, { "descifre", c.descifre } });
        auto& e = open();
        EXPECT_EQ (e.windowView.pane.animaRate, c.expectedRate);
        EXPECT_EQ (oruk::descifre::enabled(), c.expectedDeciphering);
        editor.reset();
    }
    // The flag is shared by all editors and the last case leaves it off. Neither SetUp nor
    // TearDown restores it.
    oruk::descifre::enabled() = true;
}

TEST_F (EditorShell, ThePresetCaptionShowsTheHeldNameAtOnceAndTheTitleDeciphers)
{
    // Set before the editor is built, so the name counts as the starting one: no cells are made
    // and the end time stays 0.
    processor.held.presetName = "NAVE";
    auto& e = open();
    EXPECT_EQ (e.shownPresetName, "NAVE");
    EXPECT_EQ (e.presetCaption.text, "NAVE");
    EXPECT_TRUE (e.presetCaption.cells.empty());
    EXPECT_EQ (e.presetCaption.end, 0.0);
    EXPECT_EQ (e.titleCaption.text, "QUARIN");
}

TEST_F (EditorShell, TheProcessorSpeaksThroughTheEditorWhileItLives)
{
    auto& e = open();
    ASSERT_TRUE (processor.onSay != nullptr);
    processor.onSay ("PRESET  |  INIT");
    EXPECT_EQ (e.getStatus(), "PRESET  |  INIT");
    e.windowView.pane.say ("FROM THE WINDOW");
    EXPECT_EQ (e.getStatus(), "FROM THE WINDOW");
    e.vaivenPanel.vaivenStrip.say ("FROM THE STRIP");
    EXPECT_EQ (e.getStatus(), "FROM THE STRIP");
    editor.reset();
    // The callback leads into the editor, so a copy left in the processor would call a destroyed
    // object.
    EXPECT_TRUE (processor.onSay == nullptr);
}

TEST_F (EditorShell, TheProcessorMakesTheEditorAndOutlivesIt)
{
    oruk::quarin::installGui (processor);
    EXPECT_TRUE (processor.hasEditor());
    // createEditor gives a raw pointer that the caller owns. This editor is separate from the
    // fixture's own member, which stays empty here.
    std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditor());
    ASSERT_NE (dynamic_cast<OrukQuarinEditor*> (made.get()), nullptr);
    EXPECT_TRUE (processor.onSay != nullptr);
    // Kept only to compare addresses; the object is gone by the time of the last check.
    auto* look = &made->getLookAndFeel();
    made.reset();
    EXPECT_TRUE (processor.onSay == nullptr);
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), look);
}

TEST_F (EditorShell, TheWindowPictureIsCaptionedByWhatSounds)
{
    auto set = [this] (int index, float plain) {
        auto* param = processor.params[(size_t) index];
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    };
    auto& e = open();
    // Ten seconds is long enough for the heard values to be out of date, so the caption goes by
    // the parameters set below.
    processor.heardAt = juce::Time::getMillisecondCounter() - 10000; // nothing heard lately
    set (pid::luzOn, 1.0f);
    set (pid::model, 0.0f);
    set (pid::vozOn, 1.0f);
    // The snapshot is filled by hand and no tick runs in this test, since a tick would copy the
    // engine's meters over it. Levels 0, 4 and 7 are the pitch classes C, E and G.
    e.meterSnapshot.hasSample = true;
    e.meterSnapshot.levels[0] = 0.3f;
    e.meterSnapshot.levels[4] = 0.2f;
    e.meterSnapshot.levels[7] = 0.06f;
    e.meterSnapshot.levels[9] = 0.05f; // not above the threshold
    ASSERT_TRUE (e.windowView.pane.caption != nullptr);
    EXPECT_EQ (e.windowView.pane.caption(), "CORO  +  VOZ   C E G");

    // VOZ is still switched on, but without a sample it drops out of the caption.
    e.meterSnapshot.hasSample = false;
    EXPECT_EQ (e.windowCaption(), "CORO   C E G");

    set (pid::luzOn, 0.0f);
    for (auto& level : e.meterSnapshot.levels)
        level = 0.0f;
    EXPECT_EQ (e.windowCaption(), "LUZ OFF   SILENCE");
    EXPECT_EQ (e.windowView.pane.processor, &processor);
    EXPECT_EQ (e.windowView.getParentComponent(), &e.content);
}
