// The pad panel's square and bars under the mouse and the wheel, its tick and its painting.
#include "PanelRig.h"

#include "pad/panel/PadPanelSlot.h"
#include "controls/LookAndFeel.h"
#include "controls/Skins.h"

using namespace padpaneltest;

TEST_F (PanelRig, PressMapsTheSquareAndOpensTheAxisGestures)
{
    press ({ 256.0f, 50.0f });
    EXPECT_TRUE (pad.pressed);
    EXPECT_TRUE (pad.touching);
    EXPECT_FLOAT_EQ (axis (0).getValue(), 0.0f);
    EXPECT_FLOAT_EQ (axis (1).getValue(), 1.0f);
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ (gestures.open (hostIndex (axis (a))), 1) << a;

    // Outside the inner area the values clamp to the nearest edge.
    drag ({ 519.0f, 287.0f });
    EXPECT_FLOAT_EQ (axis (0).getValue(), 1.0f);
    EXPECT_FLOAT_EQ (axis (1).getValue(), 0.0f);
    drag (padPoint (0.25f, 0.75f));
    EXPECT_NEAR (axis (0).getValue(), 0.25f, 1e-5);
    EXPECT_NEAR (axis (1).getValue(), 0.75f, 1e-5);

    release (padPoint (0.25f, 0.75f));
    EXPECT_FALSE (pad.pressed);
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ (gestures.open (hostIndex (axis (a))), 0) << a;

    // Drags after the release do nothing.
    const float x = axis (0).getValue();
    drag (padPoint (0.9f, 0.9f));
    EXPECT_FLOAT_EQ (axis (0).getValue(), x);
}

TEST_F (PanelRig, PressesOutsideTheSurfaceAreIgnored)
{
    press ({ 100.0f, 250.0f });
    press ({ 600.0f, 250.0f });
    EXPECT_FALSE (pad.pressed);
    EXPECT_TRUE (midi.empty());
    EXPECT_TRUE (said.empty());
}

TEST_F (PanelRig, ModifierDragsMoveZOrW)
{
    axis (2).setValueNotifyingHost (0.2f);
    axis (3).setValueNotifyingHost (0.3f);

    // Alt: Z, up by the square's height adds 1 (clamped); X and Y stay.
    press ({ 380.0f, 200.0f }, kAlt);
    EXPECT_EQ (panel->modAxis, 2);
    EXPECT_FLOAT_EQ (axis (0).getValue(), 0.5f);
    drag ({ 380.0f, 200.0f - 123.0f }, kAlt);
    EXPECT_NEAR (axis (2).getValue(), 0.7f, 1e-5);
    drag ({ 380.0f, 200.0f - 246.0f }, kAlt);
    EXPECT_FLOAT_EQ (axis (2).getValue(), 1.0f);
    EXPECT_FLOAT_EQ (axis (0).getValue(), 0.5f);
    EXPECT_FLOAT_EQ (axis (1).getValue(), 0.5f);
    release ({ 380.0f, 0.0f });
    EXPECT_EQ (panel->modAxis, -1);

    // Shift: W; alt and shift together: Z.
    press ({ 380.0f, 200.0f }, kShift);
    drag ({ 380.0f, 200.0f + 123.0f }, kShift);
    EXPECT_NEAR (axis (3).getValue(), 0.0f, 1e-5);
    release ({ 380.0f, 0.0f });
    press ({ 380.0f, 200.0f }, juce::ModifierKeys (kAlt.getRawFlags() | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (panel->modAxis, 2);
    release ({ 380.0f, 0.0f });

    // In corner mode the same press moves X and Y.
    panel->modeKey.onClick();
    press (padPoint (0.25f, 0.5f, true), kAlt);
    EXPECT_EQ (panel->modAxis, -1);
    EXPECT_NEAR (axis (0).getValue(), 0.25f, 1e-5);
    release (padPoint (0.25f, 0.5f, true));
}

TEST_F (PanelRig, BarsSetTheirAxisAndSayWhatTheyMove)
{
    // A single click sets the bar's value: the track runs 64..266 on the panel.
    press ({ 538.0f, 165.0f });
    EXPECT_EQ (panel->dragBar, 2);
    EXPECT_NEAR (axis (2).getValue(), 0.5f, 1e-5);
    const int z = pad.axisTarget (2);
    ASSERT_FALSE (said.empty());
    EXPECT_EQ (said.back(), "PAD  |  Z  " + nameOf (z) + " " + pad.valueText (z, target (z).getValue())
                                + "  |  DRAG UP / DOWN  |  DOUBLE-CLICK = DEFAULT");
    drag ({ 538.0f, 30.0f });
    EXPECT_FLOAT_EQ (axis (2).getValue(), 1.0f);
    drag ({ 538.0f, 290.0f });
    EXPECT_FLOAT_EQ (axis (2).getValue(), 0.0f);
    release ({ 538.0f, 290.0f });
    EXPECT_EQ (panel->dragBar, -1);

    // W's bar on the left; without a target it says so.
    store ("t3", "");
    press ({ 230.0f, 64.0f });
    EXPECT_FLOAT_EQ (axis (3).getValue(), 1.0f);
    EXPECT_EQ (said.back(), "PAD  |  W  NOTHING YET (CHOOSE ITS TARGET)  |  DRAG UP / DOWN  |  DOUBLE-CLICK = DEFAULT");
    release ({ 230.0f, 64.0f });
}

TEST_F (PanelRig, DoubleClickOnABarSetsItsTargetsDefault)
{
    // A target whose default is neither 0 nor the bar's current place.
    int t = -1;
    for (int k = 0; k < (int) pad.setup.targets.size() && t < 0; ++k)
        if (const float d = target (k).getDefaultValue(); d > 0.05f && d < 0.95f && std::abs (d - 0.5f) > 0.05f)
            t = k;
    ASSERT_GE (t, 0);
    store ("t2", target (t).getParameterID());
    press ({ 538.0f, 165.0f }, kLeft, 2);
    EXPECT_NEAR (axis (2).getValue(), target (t).getDefaultValue(), 1e-6);
    release ({ 538.0f, 165.0f });

    store ("t2", "");
    axis (2).setValueNotifyingHost (0.6f);
    press ({ 538.0f, 165.0f }, kLeft, 2);
    EXPECT_FLOAT_EQ (axis (2).getValue(), 0.0f);
    release ({ 538.0f, 165.0f });
}

TEST_F (PanelRig, PopupClicksAskForMidiLearnAlsoWhileOff)
{
    panel->onKey.onClick();
    ASSERT_FALSE (pad.isOn());

    press ({ 380.0f, 150.0f }, kRight);
    press ({ 538.0f, 150.0f }, kRight);
    press ({ 230.0f, 150.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (midi.size(), 3u);
    EXPECT_EQ (midi[0].axes, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (midi[0].name, "THE PAD");
    EXPECT_EQ (midi[0].near, panel.get());
    EXPECT_EQ (midi[1].axes, std::vector<int> { 2 });
    EXPECT_EQ (midi[1].name, "PAD Z");
    EXPECT_EQ (midi[2].axes, std::vector<int> { 3 });
    EXPECT_EQ (midi[2].name, "PAD W");
    EXPECT_FALSE (pad.pressed);
    EXPECT_TRUE (said.empty());

    // A left press while off only says so.
    const float x = axis (0).getValue();
    press (padPoint (0.1f, 0.1f));
    EXPECT_FALSE (pad.pressed);
    EXPECT_FLOAT_EQ (axis (0).getValue(), x);
    ASSERT_EQ (said.size(), 1u);
    EXPECT_EQ (said[0], "PAD IS OFF  |  PRESS ON");
}

TEST_F (PanelRig, WheelMovesZOrWWithoutAGesture)
{
    panel->onKey.onClick(); // off: the wheel still works
    axis (2).setValueNotifyingHost (0.2f);
    axis (3).setValueNotifyingHost (0.2f);

    wheel ({ 380.0f, 150.0f }, 0.0f, 0.2f);
    EXPECT_NEAR (axis (2).getValue(), 0.3f, 1e-5);
    wheel ({ 380.0f, 150.0f }, 0.0f, 0.2f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (axis (3).getValue(), 0.3f, 1e-5);
    // The larger of the two deltas counts.
    wheel ({ 538.0f, 150.0f }, -0.4f, 0.1f);
    EXPECT_NEAR (axis (2).getValue(), 0.1f, 1e-5);
    wheel ({ 230.0f, 150.0f }, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ (axis (3).getValue(), 1.0f);
    EXPECT_EQ (gestures.begun.size(), 0u);
    EXPECT_FALSE (pad.pressed);
    EXPECT_TRUE (said.empty());

    // Corner mode: nothing.
    store ("corners", true);
    panel->refresh();
    wheel ({ 380.0f, 150.0f }, 0.0f, -0.2f);
    EXPECT_FLOAT_EQ (axis (3).getValue(), 1.0f);
    EXPECT_NEAR (axis (2).getValue(), 0.1f, 1e-5);
}

TEST_F (PanelRig, ReleaseSpringsBackXAndYButNotZ)
{
    const int tx = pad.axisTarget (0), ty = pad.axisTarget (1), tz = pad.axisTarget (2);
    ASSERT_TRUE (tx >= 0 && ty >= 0 && tz >= 0);
    const float sx = target (tx).getValue(), sy = target (ty).getValue();

    press (padPoint (0.2f, 0.9f));
    axis (2).setValueNotifyingHost (0.85f);
    ticks (3);
    EXPECT_NEAR (target (tx).getValue(), 0.2f, 1e-4);
    EXPECT_NEAR (target (tz).getValue(), 0.85f, 1e-4);

    release (padPoint (0.2f, 0.9f));
    EXPECT_NEAR (target (tx).getValue(), sx, 1e-6);
    EXPECT_NEAR (target (ty).getValue(), sy, 1e-6);
    EXPECT_NEAR (target (tz).getValue(), 0.85f, 1e-4);
    EXPECT_FLOAT_EQ (axis (0).getValue(), 0.5f);
    EXPECT_FLOAT_EQ (axis (1).getValue(), 0.5f);
    EXPECT_FALSE (pad.touching);
    EXPECT_EQ (gestures.open (hostIndex (target (tx))), 0);

    // The tick sees no movement afterwards: the targets stay put.
    ticks (3);
    EXPECT_NEAR (target (tx).getValue(), sx, 1e-6);

    // A parameter steered by both X and Z springs back.
    store ("t2", target (tx).getParameterID());
    press (padPoint (0.7f, 0.5f));
    axis (2).setValueNotifyingHost (0.1f);
    ticks (3);
    release (padPoint (0.7f, 0.5f));
    EXPECT_NEAR (target (tx).getValue(), sx, 1e-6);
}

TEST_F (PanelRig, ReleaseWithHoldOrDriveKeepsTheValues)
{
    const int tx = pad.axisTarget (0);
    panel->holdKey.onClick();
    press (padPoint (0.2f, 0.3f));
    ticks (3);
    release (padPoint (0.2f, 0.3f));
    EXPECT_NEAR (target (tx).getValue(), 0.2f, 1e-4);
    EXPECT_NEAR (axis (0).getValue(), 0.2f, 1e-5);
    EXPECT_FALSE (pad.touching);
    panel->holdKey.onClick();

    panel->driveKey.onClick();
    press (padPoint (0.75f, 0.25f));
    pad.phase = 0.4;
    pad.driftQuarter = 3;
    release (padPoint (0.75f, 0.25f));
    EXPECT_NEAR (pad.centre.x, 0.75f, 1e-5);
    EXPECT_NEAR (pad.centre.y, 0.25f, 1e-5);
    EXPECT_EQ (pad.phase, 0.0);
    EXPECT_EQ (pad.driftQuarter, -1);
}

TEST_F (PanelRig, TickKeepsATrailOfTheDot)
{
    const auto live = [this] {
        int n = 0;
        for (const auto& p : panel->trail)
            n += p.age < 1.0f ? 1 : 0;
        return n;
    };
    EXPECT_EQ (live(), 0);

    panel->timerCallback();
    EXPECT_EQ (panel->trailHead, 1);
    EXPECT_FLOAT_EQ (panel->trail[0].x, 0.5f);
    EXPECT_NEAR (panel->trail[0].age, 0.04f, 1e-6);

    // A dot standing still adds nothing; its point is gone on its 25th tick.
    for (int i = 0; i < 23; ++i)
        panel->timerCallback();
    EXPECT_EQ (panel->trailHead, 1);
    EXPECT_EQ (live(), 1);
    panel->timerCallback();
    EXPECT_EQ (live(), 0);

    // Every move adds a point; the ring wraps after 32.
    for (int i = 0; i < 40; ++i)
    {
        axis (0).setValueNotifyingHost ((float) i / 40.0f);
        panel->timerCallback();
    }
    EXPECT_EQ (panel->trailHead, (1 + 40) % 32);
    EXPECT_EQ (live(), 24);
}

namespace
{
const oruk::pad::Style kLoud = [] {
    oruk::pad::Style s;
    s.panel = juce::Colour (0xff202020);
    s.well = juce::Colour (0xff000080);
    s.text = juce::Colour (0xffffffff);
    s.dim = juce::Colour (0xff808080);
    s.accent = juce::Colour (0xffff0000);
    s.line = juce::Colour (0xff00ff00);
    return s;
}();

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::Image paintOf (oruk::pad::Panel& panel)
{
    juce::Image img (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (img);
    panel.paint (g);
    return img;
}
} // namespace

struct PaintedPanel : PanelRig
{
    void SetUp() override
    {
        PanelRig::SetUp();
        panel = makePanel (pad, kLoud);
    }
};

TEST_F (PaintedPanel, TheDotTheSquareAndTheBars)
{
    auto img = paintOf (*panel);
    // The dot at (0.5, 0.5) in the text colour; a plain spot of the square in the well.
    EXPECT_TRUE (near (img.getPixelAt (384, 165), kLoud.text));
    EXPECT_TRUE (near (img.getPixelAt (300, 100), kLoud.well));
    // Z at 0: the track's tint, not the level's colour.
    EXPECT_TRUE (near (img.getPixelAt (538, 150), kLoud.well.overlaidWith (kLoud.text.withAlpha (0.15f)), 4));

    pad.pressed = true;
    axis (2).setValueNotifyingHost (1.0f);
    axis (0).setValueNotifyingHost (0.25f);
    img = paintOf (*panel);
    pad.pressed = false;
    EXPECT_TRUE (near (img.getPixelAt (320, 165), kLoud.accent));
    EXPECT_TRUE (near (img.getPixelAt (538, 150), kLoud.accent));

    axis (2).setValueNotifyingHost (0.5f);
    img = paintOf (*panel);
    EXPECT_TRUE (near (img.getPixelAt (538, 200), kLoud.text));
    EXPECT_FALSE (near (img.getPixelAt (538, 120), kLoud.text));
}

TEST_F (PaintedPanel, PadOffCoversTheSquare)
{
    panel->onKey.onClick();
    const auto img = paintOf (*panel);
    EXPECT_TRUE (near (img.getPixelAt (300, 100), kLoud.well.overlaidWith (kLoud.panel.withAlpha (0.7f)), 4));
    EXPECT_FALSE (near (img.getPixelAt (384, 165), kLoud.text));
}

TEST_F (PaintedPanel, TrailAndDrivePathShowInTheAccent)
{
    // Nothing else under these spots has any red in it.
    auto reddish = [] (juce::Colour c) { return c.getRed() > 30; };

    // A recorded point at (0.25, 0.75), away from the dot.
    axis (0).setValueNotifyingHost (0.25f);
    axis (1).setValueNotifyingHost (0.75f);
    panel->timerCallback();
    axis (0).setValueNotifyingHost (0.5f);
    axis (1).setValueNotifyingHost (0.5f);
    auto img = paintOf (*panel);
    EXPECT_TRUE (reddish (img.getPixelAt (321, 108)));

    // The drive's circle passes (centre.x + size / 2, centre.y).
    panel->driveKey.onClick();
    img = paintOf (*panel);
    const int px = juce::roundToInt (256.0f + (0.5f + 0.35f) * 256.0f);
    bool found = false;
    for (int dx = -1; dx <= 1; ++dx)
        found = found || reddish (img.getPixelAt (px + dx, 165 - 4));
    EXPECT_TRUE (found);
}

TEST_F (PanelRig, FrameCallbackAndFontsAreUsed)
{
    oruk::pad::Style style;
    style.title = "WXYZ";
    juce::Rectangle<float> framed;
    juce::String title;
    int fonts = 0;
    style.frame = [&] (juce::Graphics&, juce::Rectangle<float> area, const juce::String& t) {
        framed = area;
        title = t;
    };
    style.font = [&] (float size) {
        ++fonts;
        return juce::Font (size);
    };
    EXPECT_EQ (style.makeFont (11.0f).getHeight(), 11.0f);
    EXPECT_EQ (fonts, 1);

    auto p = makePanel (pad, style);
    paintOf (*p);
    EXPECT_EQ (framed, juce::Rectangle<float> (0.0f, 0.0f, 700.0f, 300.0f));
    EXPECT_EQ (title, "WXYZ");
    EXPECT_GT (fonts, 3);

    EXPECT_EQ (oruk::pad::Style().makeFont (9.5f).getHeight(), 9.5f);
}

TEST_F (PanelRig, PaintsInEveryModeWithTheInstrumentLook)
{
    // Keys, menus' owner and slider drawn by the instrument's look, as in the editor.
    oruk::quarin::LookAndFeel look;
    auto p = makePanel (pad, oruk::pad::skinStyle());
    p->setLookAndFeel (&look);
    juce::Image img (juce::Image::ARGB, 700, 300, true);
    for (bool corners : { false, true })
    {
        store ("corners", corners);
        store ("template", "THE WINDOW");
        p->refresh();
        pad.setDrive (true);
        juce::Graphics g (img);
        p->paintEntireComponent (g, false);
        pad.setDrive (false);
    }
    // The frame fills the panel with the skin's panel colour over the background.
    EXPECT_GT (img.getPixelAt (5, 150).getAlpha(), 200);
    p->setLookAndFeel (nullptr);
}

TEST_F (PanelRig, ClosingDuringAHoldLetsGoOfThePad)
{
    // The panel can go while the mouse is still down on the square (Escape, a skin
    // change, an overlay opened by MIDI): no release will ever reach it then.
    const int tx = pad.axisTarget (0);
    ASSERT_GE (tx, 0);
    const float sx = target (tx).getValue();
    press (padPoint (0.2f, 0.9f));
    ticks (3);
    ASSERT_TRUE (pad.pressed);
    ASSERT_TRUE (pad.touching);

    panel.reset();
    EXPECT_FALSE (pad.pressed);
    EXPECT_FALSE (pad.touching);
    EXPECT_NEAR (target (tx).getValue(), sx, 1e-6);
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ (gestures.open (hostIndex (axis (a))), 0) << "axis " << a;
    EXPECT_EQ (gestures.open (hostIndex (target (tx))), 0);

    // With DRIVE on, the drive takes the dot again once the panel is gone.
    panel = makePanel (pad);
    panel->driveKey.onClick();
    press (padPoint (0.7f, 0.4f));
    panel.reset();
    EXPECT_FALSE (pad.pressed);
    const float before = axis (0).getValue();
    ticks (4);
    EXPECT_NE (axis (0).getValue(), before);
}

// The X / Y readout stays inside the square's inner area, beside the dot, on whichever side
// has room: a model of the placement, then the square's frame left untouched in a render.
TEST (PanelReadout, BoxStaysInsideTheSquareBesideTheDot)
{
    const juce::Rectangle<float> in (264.0f, 58.0f, 240.0f, 240.0f);
    const auto area = in.reduced (4.0f);
    for (const float width : { 60.0f, 150.0f, 231.0f, 400.0f })
        for (const float height : { 12.0f, 24.0f })
            for (const float fx : { 0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f })
                for (const float fy : { 0.0f, 0.5f, 1.0f })
                {
                    const juce::Point<float> dot (in.getX() + fx * in.getWidth(), in.getY() + fy * in.getHeight());
                    const auto box = oruk::pad::Panel::readoutBox (in, dot, width, height);
                    SCOPED_TRACE (juce::String (width) + " " + juce::String (fx) + " " + juce::String (fy));
                    EXPECT_TRUE (area.contains (box)) << box.toString();
                    EXPECT_FLOAT_EQ (box.getWidth(), std::min (width, area.getWidth()));
                    EXPECT_FLOAT_EQ (box.getHeight(), height);
                    // Beside the dot, not over it, whenever one side has room.
                    if (width <= 100.0f)
                    {
                        EXPECT_TRUE (box.getX() >= dot.x + 6.0f || box.getRight() <= dot.x - 6.0f);
                    }
                }
}

TEST_F (PanelRig, TheReadoutNeverPaintsOverTheSquaresFrame)
{
    // The two targets with the longest readouts.
    std::vector<std::pair<float, int>> byLength;
    const auto font = juce::Font (10.5f);
    for (int t = 0; t < (int) pad.setup.targets.size(); ++t)
        byLength.push_back ({ font.getStringWidthFloat (nameOf (t) + " " + pad.valueText (t, 1.0f)), t });
    std::sort (byLength.rbegin(), byLength.rend());
    store ("t0", target (byLength[0].second).getParameterID());
    store ("t1", target (byLength[1].second).getParameterID());
    ASSERT_EQ (pad.axisTarget (0), byLength[0].second);
    panel->setSize (700, 300);

    const auto frameOf = [this] (float x, float y) {
        axis (0).setValueNotifyingHost (x);
        axis (1).setValueNotifyingHost (y);
        juce::Image image (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);
        juce::Graphics g (image);
        panel->paint (g);
        return image;
    };
    const auto sq = panel->square;
    const auto reference = frameOf (0.5f, 0.5f);
    for (const auto& at : { juce::Point<float> (0.02f, 0.5f), { 0.2f, 0.9f }, { 0.55f, 0.1f }, { 0.98f, 0.98f }, { 0.8f, 0.02f } })
    {
        SCOPED_TRACE (at.toString());
        const auto image = frameOf (at.x, at.y);
        const auto in = sq.reduced (8).toFloat();
        const juce::Point<float> dot (in.getX() + at.x * in.getWidth(), in.getBottom() - at.y * in.getHeight());
        int changed = 0;
        for (int y = sq.getY() - 20; y < sq.getBottom() + 20; ++y)
            for (int x = sq.getX() - 30; x < sq.getRight() + 30; ++x)
                if (! sq.reduced (8).contains (x, y) && dot.getDistanceFrom ({ (float) x, (float) y }) > 8.0f
                    && image.getPixelAt (x, y) != reference.getPixelAt (x, y))
                    ++changed;
        EXPECT_EQ (changed, 0) << "pixels changed on or beyond the frame";
    }
}
