// The canvas painter, rendered headless into images and read back pixel by pixel.

#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace pid = oruk::quarin::pid;

namespace
{
using R = juce::Rectangle<int>;

// Takes the value in the parameter's own units and converts it to the 0..1 range that
// setValueNotifyingHost expects. The index is the position in the processor's params array, so the
// bare numbers in the tests below depend on the parameter order.
void setParam (OrukQuarinProcessor& p, int index, float plain)
{
    auto* param = p.params[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

/** Pixels that differ between two images inside r, and outside it. */
struct Difference
{
    int inside = 0, outside = 0;
};

// Walks every pixel of a, so both images should have the same size. Each differing pixel is
// counted once, by whether r contains it. An empty r contains nothing, so then every difference
// goes to outside.
Difference compare (const juce::Image& a, const juce::Image& b, R r)
{
    Difference d;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++(r.contains (x, y) ? d.inside : d.outside);
    return d;
}

struct Paint : public ::testing::Test
{
    void SetUp() override
    {
        // The settings file and the skin are reset before the editor is built, so its constructor
        // cannot meet a file from an earlier run or a skin that another test left in the shared
        // currentSkin().
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        oruk::quarin::currentSkin() = oruk::quarin::Skin::space;
        editor = std::make_unique<OrukQuarinEditor> (processor);
        // A settled title, so paints only differ by what a test changes.
        editor->titleCaption.cells.clear();
        editor->titleCaption.end = 0;
    }
    void TearDown() override { editor.reset(); }

    // Calls paintContent directly, with no window and no scaling, so every coordinate in these
    // tests is a canvas pixel. The image starts cleared to transparent, which means a spot the
    // painter misses stays transparent.
    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, 1400, 864, true);
        juce::Graphics g (image);
        editor->paintContent (g);
        return image;
    }

    // Looked up again at each call, so it follows currentSkin() if a test changes it.
    const oruk::quarin::Palette& pal() const { return oruk::quarin::getPalette (oruk::quarin::currentSkin()); }

    OrukQuarinProcessor processor;
    // Declared after processor, which it is built on, so it is destroyed first even without the
    // reset in TearDown.
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace

TEST_F (Paint, EveryPaintIsTheSameImage)
{
    // The second paint runs on an editor that has already painted once, so anything the first one
    // leaves behind and reuses must give the same pixels.
    const auto a = paint(), b = paint();
    const auto d = compare (a, b, {});
    EXPECT_EQ (d.inside + d.outside, 0);
}

TEST_F (Paint, TheBackgroundDarkensDownwards)
{
    const auto image = paint();
    // Under the mixer strip and the LFO panel's edge nothing but the background is drawn.
    const auto top = image.getPixelAt (700, 2), bottom = image.getPixelAt (700, 860);
    EXPECT_GT (top.getBrightness(), bottom.getBrightness());
    EXPECT_TRUE (image.getPixelAt (5, 5).isOpaque());
}

TEST_F (Paint, TheStatusLineDrawsOnlyInsideItsStrip)
{
    const auto quiet = paint();
    editor->say ("PRESET  |  ANGELES  |  UNDO BRINGS BACK WHAT YOU HAD");
    const auto spoken = paint();
    // Covers x 200..799 and y 49..61. The text must change more than 20 pixels in there, which
    // proves it is drawn at all, and none elsewhere.
    const auto d = compare (quiet, spoken, { 200, 49, 600, 13 });
    EXPECT_GT (d.inside, 20);
    EXPECT_EQ (d.outside, 0);

    // A text far too long for the strip is squeezed and cut, never spilled.
    editor->say (juce::String::repeatedString ("A LONG STATUS TEXT  |  ", 20));
    EXPECT_EQ (compare (quiet, paint(), { 200, 49, 600, 13 }).outside, 0);

    editor->say ({});
    EXPECT_EQ (compare (quiet, paint(), {}).inside, 0);
}

TEST_F (Paint, TheInputMeterFillsByLevel)
{
    // Inside the box inset by 2: x 398..401, y 512..531 (20 rows).
    struct Case
    {
        float level;
        int recState;
        int filledRows;
        int colour; // palette entry of the bar; -2 recording gold
    };
    // The rows fit a scale linear in decibels from -60 to 0. Level 0.5 is -6.02 dB, so (60 - 6.02)
    // / 60 * 20 gives 17.99 rows, and 0.95 is -0.45 dB, which gives 19.85 rows.
    const Case cases[] {
        { 0.0f, 0, 0, 9 },
        { 0.5f, 0, 18, 9 },  // about -6 dB: 90 % of 20 rows
        { 0.001f, 0, 0, 9 }, // -60 dB
        { 0.95f, 0, 20, 11 },
        { 0.5f, 2, 18, -2 },
    };
    for (const auto& c : cases)
    {
        editor->meterSnapshot.input = c.level;
        editor->meterSnapshot.recState = c.recState;
        const auto image = paint();
        const auto empty = pal()[3];
        // The recording bar is translucent, and a pixel read back is already mixed with what lies
        // beneath it. The expected colour is therefore mixed the same way: entry 11 at alpha 217
        // of 255 over the empty box colour, entry 3.
        auto bar = c.colour == -2 ? pal()[3].overlaidWith (pal().withAlpha (11, 217)) : pal()[c.colour];
        int filled = 0, blended = 0;
        for (int y = 512; y < 532; ++y)
        {
            const auto px = image.getPixelAt (399, y);
            if (px == bar)
                ++filled;
            else if (px != empty)
                ++blended; // the bar's fractional top edge
        }
        // One row of tolerance, because a partly covered top row matches neither colour. At 17.99
        // rows, 17 can count as filled and the last as blended.
        EXPECT_NEAR (filled, c.filledRows, 1) << "level " << c.level;
        EXPECT_LE (blended, 1) << "level " << c.level;
        // The bar fills from the bottom up.
        if (c.filledRows > 0)
        {
            EXPECT_EQ (image.getPixelAt (399, 531), bar) << "level " << c.level;
        }
    }
}

TEST_F (Paint, ModulePanelsAreDimmedWhileTheirModuleIsOff)
{
    struct Case
    {
        // Index of the module's on switch, which the loop sets to 0 and then to 1.
        int param;
        R panel;
    };
    const Case cases[] {
        { 0, editor->luzPanel.area() },
        { 8, editor->vozPanel.area() },
        { 19, editor->vidrioPanel.area() },
        { 32, editor->espacioPanel.area() },
        { 42, editor->vaivenPanel.area() },
        { 110, editor->celosiaPanel.area() },
    };
    for (const auto& c : cases)
    {
        // Both images are taken within one pass, so modules left on by earlier passes look the
        // same in both, and only this switch can cause a difference.
        setParam (processor, c.param, 0.0f);
        const auto off = paint();
        setParam (processor, c.param, 1.0f);
        const auto on = paint();
        const auto d = compare (off, on, c.panel);
        EXPECT_GT (d.inside, 0) << "parameter " << c.param;
        EXPECT_EQ (d.outside, 0) << "parameter " << c.param;
    }
}

TEST_F (Paint, RosetonAndAlientoAreAlwaysLit)
{
    // The same six switches as in the test above, now flipped together. Other panels do change
    // between the two images, so only the insides of these two are compared.
    for (int i : { 0, 8, 19, 32, 42, 110 })
        setParam (processor, i, 0.0f);
    const auto off = paint();
    for (int i : { 0, 8, 19, 32, 42, 110 })
        setParam (processor, i, 1.0f);
    const auto on = paint();
    EXPECT_EQ (compare (off, on, editor->windowPanel).inside, 0);
    EXPECT_EQ (compare (off, on, editor->alientoPanel.area()).inside, 0);
}

TEST_F (Paint, ClaustroIsLitByAnyOfItsModulesAndLfoByAnyLfo)
{
    const int claustro[] { 69, 73, 77, 81, 86, 90, 94, 98, 102, 106 };
    for (int i : claustro)
        setParam (processor, i, 0.0f);
    for (int i : { 54, 59, 64 })
        setParam (processor, i, 0.0f);
    const auto none = paint();

    // One switch for each panel is enough to light it. Turning on all the others afterwards must
    // not change a single pixel, so the light depends on whether any is on and not on how many.
    setParam (processor, pid::campanarioOn, 1.0f);
    setParam (processor, pid::lfo3On, 1.0f);
    const auto one = paint();
    for (int i : claustro)
        setParam (processor, i, 1.0f);
    for (int i : { 54, 59, 64 })
        setParam (processor, i, 1.0f);
    const auto all = paint();

    EXPECT_GT (compare (none, one, editor->claustroPanel.area()).inside, 0);
    EXPECT_GT (compare (none, one, editor->lfoPanel.area()).inside, 0);
    EXPECT_EQ (compare (one, all, {}).inside + compare (one, all, {}).outside, 0);
}

TEST_F (Paint, TheSeparatorsAreThinLinesInTheLineColour)
{
    const auto image = paint();
    const auto line = pal()[6];
    // One point on each separator. The colour must match exactly, so a line that fell between
    // pixels and was blended would fail here.
    for (auto [x, y] : { std::pair { 1174, 400 }, { 1174, 827 }, { 1100, 362 }, { 1300, 704 }, { 340, 800 }, { 652, 770 } })
        EXPECT_EQ (image.getPixelAt (x, y), line) << x << ", " << y;
    // 1 px wide: the pixels beside the CLAUSTRO column line are not the line.
    EXPECT_NE (image.getPixelAt (1173, 450), line);
    EXPECT_NE (image.getPixelAt (1175, 450), line);
}

TEST_F (Paint, DraggedFilesOutlineLaVoz)
{
    const auto plain = paint();
    // Set directly in place of a real drag. More than 400 changed pixels are required, so a small
    // mark in the panel would not pass as an outline.
    editor->dropHover = true;
    const auto hovered = paint();
    const auto d = compare (plain, hovered, editor->vozPanel.area());
    EXPECT_GT (d.inside, 400);
    EXPECT_EQ (d.outside, 0);
}

TEST_F (Paint, TheHintLineStaysInTheTopOfTheWindowPanel)
{
    const auto plain = paint();
    editor->hintText = "LUZ AND VOZ ARE BOTH SILENT  |  NOTHING IS HEARD";
    const auto d = compare (plain, paint(), { 184, 73, 426, 14 });
    EXPECT_GT (d.inside, 20);
    EXPECT_EQ (d.outside, 0);
}

TEST_F (Paint, HoldGlowsAroundTheHoldKeyAndTintsTheTitle)
{
    const auto plain = paint();
    editor->meterSnapshot.holdLatched = true;
    const auto held = paint();
    // getBounds is relative to the parent component, so this matches canvas pixels only while the
    // toggle's parent has its origin at the canvas origin. The glow may reach 4 pixels past the
    // key on each side.
    const auto glow = editor->mixerPanel.holdToggle.getBounds().expanded (4);
    const auto title = R (0, 0, 400, 48);
    int inGlow = 0, inTitle = 0, elsewhere = 0;
    // The conditional tests the glow first, then the title, so each changed pixel adds to exactly
    // one count and anything left over shows up in elsewhere.
    for (int y = 0; y < 864; ++y)
        for (int x = 0; x < 1400; ++x)
            if (plain.getPixelAt (x, y) != held.getPixelAt (x, y))
                ++(glow.contains (x, y) ? inGlow : title.contains (x, y) ? inTitle
                                                                         : elsewhere);
    EXPECT_GT (inGlow, 100);
    EXPECT_GT (inTitle, 0);
    EXPECT_EQ (elsewhere, 0);
}

TEST_F (Paint, FormAndVoicesAreCaptionedByTheVoiceModel)
{
    const std::tuple<int, const char*, const char*> cases[] {
        { 0, "VOWEL", "SINGERS" },
        { 1, "STOPS", "PIPES" },
        { 2, "GLASS", "GLASSES" },
        { 3, "AIR", "BANKS" },
        { 4, "PARTIALS", "COPIES" },
    };
    for (auto [model, form, voices] : cases)
    {
        setParam (processor, pid::model, (float) model);
        // Starts as true so that the check for false proves knobCaption wrote to it. It reports
        // whether the caption is showing the knob's value instead of its name.
        bool active = true;
        EXPECT_EQ (editor->knobCaption (editor->luzPanel.formKnob, "FORM", active), form);
        EXPECT_FALSE (active);
        EXPECT_EQ (editor->knobCaption (editor->luzPanel.voicesKnob, "VOICES", active), voices);
    }
    bool active = true;
    // The model is still 4 here, and a knob outside the voice panel keeps the caption it was
    // given.
    EXPECT_EQ (editor->knobCaption (editor->espacioPanel.spaceSizeKnob, "SIZE", active), "SIZE");
    EXPECT_FALSE (active);
}

TEST_F (Paint, AMovingKnobIsCaptionedByItsValue)
{
    bool active = false;
    // Two separate conditions make a caption show the value: a drag in progress, tested here, and
    // a captionUntil time that still lies ahead, tested below with the drag flag cleared.
    editor->luzPanel.formKnob.dragging = true;
    const auto text = editor->knobCaption (editor->luzPanel.formKnob, "FORM", active);
    EXPECT_TRUE (active);
    EXPECT_EQ (text, editor->luzPanel.formKnob.getTextFromValue (editor->luzPanel.formKnob.getValue()).trim());
    editor->luzPanel.formKnob.dragging = false;

    auto& out = editor->mixerPanel.outKnob;
    // Uses the millisecond counter as its clock. Ten seconds ahead leaves ample room for a slow
    // run before the time passes.
    out.captionUntil = juce::Time::getMillisecondCounter() + 10000;
    editor->knobCaption (out, "OUT", active);
    EXPECT_TRUE (active);
    out.captionUntil = 0;
}

TEST_F (Paint, CaptionsAreDrawnUnderTheirKnobs)
{
    // Without its caption list the painter draws nothing under the knobs.
    const auto with = paint();
    auto labels = std::move (editor->knobLabels);
    // A moved-from container has no guaranteed content, so it is emptied explicitly before the
    // painter reads it.
    editor->knobLabels.clear();
    const auto without = paint();
    editor->knobLabels = std::move (labels);

    const auto under = [] (const juce::Component& k) {
        // A band 15 pixels high starting at the knob's bottom edge, widened by 18 pixels on each
        // side because a caption can be wider than its knob.
        return R (k.getX() - 18, k.getBottom(), k.getWidth() + 36, 15);
    };
    EXPECT_GT (compare (with, without, under (editor->celosiaPanel.cutoffKnob)).inside, 10);
    EXPECT_GT (compare (with, without, under (editor->lfoPanel.lfoDepthKnobs[1])).inside, 10);

    // A hidden knob has no caption.
    editor->celosiaPanel.cutoffKnob.setVisible (false);
    // The caption list is back in place by now, so the match with the image painted without
    // captions comes from the knob being hidden.
    EXPECT_EQ (compare (without, paint(), under (editor->celosiaPanel.cutoffKnob)).inside, 0);
}

TEST_F (Paint, TheVaivenCaptionFollowsTheLayout)
{
    const auto line = paint();
    setParam (processor, pid::vaivenPad, 1.0f);
    // Called directly so the next paint sees the new arrangement without waiting for a message
    // loop to run.
    editor->layoutContent();
    const auto pad = paint();
    const R lineCaption (editor->vaivenPanel.positionKnob.getRight() + 16, 654, 150, 12);
    const R padCaption (650, 697, 240, 11);
    EXPECT_GT (compare (line, pad, lineCaption).inside, 10);
    EXPECT_GT (compare (line, pad, padCaption).inside, 10);
}

TEST_F (Paint, WhileTheTitleDeciphersItIsDrawnLetterByLetter)
{
    const auto settled = paint();
    // SetUp emptied the cells, so finding some after this call means the animation has begun. With
    // none there is no motion to compare, and the test is skipped. The start time is the present
    // moment, so the paint that follows falls early in the animation.
    editor->titleCaption.set ("QUARIN", juce::Time::getMillisecondCounterHiRes());
    if (editor->titleCaption.cells.empty())
        GTEST_SKIP() << "deciphering is off";
    const auto moving = paint();
    const auto d = compare (settled, moving, { 0, 0, 400, 48 });
    EXPECT_GT (d.inside, 0);
    EXPECT_EQ (d.outside, 0);
}
