// What the 33 ms tick asks the window to repaint: nothing while nothing changes, only the
// parts that changed, and what moves by itself at the pace its drawing rate names.

#include "tests/editor/OpenEditor.h"
#include "tests/support/RepaintPeer.h"
#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::OpenEditor;

class EditorRepaint : public OpenEditor
{
protected:
    void SetUp() override
    {
        OpenEditor::SetUp();
        editor->stopTimer();
        host = std::make_unique<oruk::test::PeerHost> (*editor);
        // The title has deciphered in; the tests start from a settled editor.
        editor->titleCaption.cells.clear();
    }

    void TearDown() override
    {
        host.reset();
        OpenEditor::TearDown();
    }

    void rate (int r) { editor->viewChosen (40 + r); }

    /** Ticks n times (33 ms apart on the picture's clock) and forgets what they dirtied. */
    void settle (int n = 40)
    {
        for (int i = 0; i < n; ++i)
            editor->timerCallback();
        window().forget();
    }

    oruk::test::RepaintPeer& window() { return host->window(); }

    /** Where a child of the canvas lies in the window. */
    juce::Rectangle<int> inWindow (juce::Component& c) const
    {
        return host->getLocalArea (&c, c.getLocalBounds());
    }

    bool dirtied (juce::Rectangle<int> area) { return window().pending().intersects (area); }

    /** Ticks once and tells whether area was asked to repaint; forgets the rest. */
    bool tickDirties (juce::Rectangle<int> area)
    {
        editor->timerCallback();
        const bool hit = dirtied (area);
        window().forget();
        return hit;
    }

    std::unique_ptr<oruk::test::PeerHost> host;
};

TEST_F (EditorRepaint, AStillPictureWithNothingSoundingRepaintsNothing)
{
    rate (2);
    settle();
    for (int i = 0; i < 60; ++i)
        editor->timerCallback();
    EXPECT_EQ (window().requests(), 0);
    EXPECT_EQ (window().pendingArea(), 0);
}

TEST_F (EditorRepaint, AtThirtyFramesOnlyThePictureRepaintsWhileNothingElseChanges)
{
    rate (0);
    settle();
    const auto picture = inWindow (editor->windowView);
    for (int i = 0; i < 30; ++i)
    {
        editor->timerCallback();
        ASSERT_EQ (window().pending().getBounds(), picture) << i;
        window().forget();
    }
}

TEST_F (EditorRepaint, AnLfoTraceAndTheInputMeterRepaintOnlyWhenTheyChange)
{
    rate (0);
    settle();
    const auto scope = inWindow (editor->lfoPanel.lfoScopes[0]);

    // A still LFO: its trace is a flat line once the ring holds only that value.
    processor.lfoNow[0] = 0.5f;
    EXPECT_TRUE (tickDirties (scope));
    for (int i = 0; i < LfoScope::kLength; ++i)
        editor->timerCallback();
    window().forget();
    EXPECT_FALSE (tickDirties (scope));
    processor.lfoNow[0] = 0.25f;
    EXPECT_TRUE (tickDirties (scope));

    // The input meter: a new level draws a new bar, the same level nothing.
    const auto meter = host->getLocalArea (&editor->content, editor->vozPanel.inputMeterBox);
    processor.engine.inputLevel = 0.5f;
    EXPECT_TRUE (tickDirties (meter));
    EXPECT_FALSE (tickDirties (meter));
    processor.engine.inputLevel = 0.0f;
    EXPECT_TRUE (tickDirties (meter));
}

TEST_F (EditorRepaint, TheVaivenStripRepaintsWhenWhatItShowsChanges)
{
    rate (0);
    settle();
    const auto strip = inWindow (editor->vaivenPanel.vaivenStrip);
    EXPECT_FALSE (tickDirties (strip));
    set (pid::vaivenPos, 0.5f); // POSITION
    EXPECT_TRUE (tickDirties (strip));
    EXPECT_FALSE (tickDirties (strip));
    processor.ferry.lineNow = 0.75f;
    EXPECT_TRUE (tickDirties (strip));
    EXPECT_FALSE (tickDirties (strip));
}

TEST_F (EditorRepaint, EachDrawingRateRepaintsAsOftenAsItsNameSays)
{
    // Moving all the time: the sound comes and goes (the picture's caption names the sounding
    // notes or SILENCE) and an LFO trace changes at every tick.
    set (pid::lfo1On, 1.0f);
    struct Case
    {
        int rate;
        int pictureFrames; // in 30 ticks, about a second
        int scopeFrames;
    };
    for (const auto& c : { Case { 0, 30, 30 }, Case { 1, 15, 15 }, Case { 2, 4, 4 } })
    {
        rate (c.rate);
        settle();
        const auto picture = inWindow (editor->windowView);
        const auto scope = inWindow (editor->lfoPanel.lfoScopes[0]);
        int pictureFrames = 0, scopeFrames = 0;
        for (int i = 0; i < 30; ++i)
        {
            for (auto& level : processor.engine.pitchClassLevels)
                level = i % 2 == 0 ? 0.9f : 0.0f;
            processor.lfoNow[0] = i % 2 == 0 ? 0.8f : -0.8f;
            editor->timerCallback();
            pictureFrames += dirtied (picture) ? 1 : 0;
            scopeFrames += dirtied (scope) ? 1 : 0;
            window().forget();
        }
        if (c.rate == 2)
        {
            EXPECT_GE (pictureFrames, 3) << c.rate;
            EXPECT_GE (scopeFrames, 3) << c.rate;
        }
        EXPECT_LE (pictureFrames, c.pictureFrames) << c.rate;
        EXPECT_LE (scopeFrames, c.scopeFrames) << c.rate;
        if (c.rate != 2)
        {
            EXPECT_EQ (pictureFrames, c.pictureFrames) << c.rate;
            EXPECT_EQ (scopeFrames, c.scopeFrames) << c.rate;
        }
    }
}

TEST_F (EditorRepaint, AtStillModulesThatMoveByThemselvesRepaintNothing)
{
    rate (2);
    for (int index : { 73, 77, 86, 90, 98, 102, 106 })
        set (index, 1.0f);
    settle();
    for (int i = 0; i < 60; ++i)
        editor->timerCallback();
    EXPECT_EQ (window().pendingArea(), 0);
}
} // namespace

namespace
{
juce::Image paintCanvas (OrukQuarinEditor& editor, float scale)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (1400 * scale), juce::roundToInt (864 * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintContent (g);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 0 : 1;
    return n;
}

TEST_F (EditorRepaint, TheCachedCanvasPaintsWhatPaintingEverythingPaintsAndFollowsTheSkinAndTheLights)
{
    settle();
    for (const float scale : { 1.0f, 1.75f })
    {
        const auto cached = paintCanvas (*editor, scale);
        oruk::quarin::ui::sparePainting() = false;
        const auto whole = paintCanvas (*editor, scale);
        oruk::quarin::ui::sparePainting() = true;
        EXPECT_EQ (differingPixels (cached, whole), 0) << scale;
    }

    // Another skin and a module switched off: the cache is painted again for them.
    const auto before = paintCanvas (*editor, 1.0f);
    editor->applySkin (oruk::quarin::Skin::jet);
    set (pid::glassOn, 0.0f);
    const auto after = paintCanvas (*editor, 1.0f);
    oruk::quarin::ui::sparePainting() = false;
    const auto whole = paintCanvas (*editor, 1.0f);
    oruk::quarin::ui::sparePainting() = true;
    EXPECT_GT (differingPixels (before, after), 1000);
    EXPECT_EQ (differingPixels (after, whole), 0);
}
} // namespace
