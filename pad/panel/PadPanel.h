#pragma once
// The pad's overlay: what each axis or corner steers, the switches and the drive, the
// templates, and the square and bars the dot is played on. It keeps no setting of its
// own: everything is read from and written to the processor's pad engine.
#include "pad/PadEngine.h"
#include "pad/PadTemplate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace oruk::pad
{

/** The look the owner hands the panel; the panel keeps its own copy. */
struct Style
{
    juce::String title { "PAD" };
    juce::Colour panel { 0xff1b1c1a };
    juce::Colour well { 0xff111210 };
    juce::Colour text { 0xffe8e4d8 };
    juce::Colour dim { 0xff8a877d };
    juce::Colour accent { 0xffd9a441 };
    juce::Colour line { 0xff3a3a36 };
    std::function<juce::Font (float size)> font;
    std::function<void (juce::Graphics&, juce::Rectangle<float> area, const juce::String& title)> frame;

    /** The font callback at that height, or a plain font when none is set. */
    juce::Font makeFont (float height) const;
};

class Panel : public juce::Component,
              public juce::Timer
{
public:
    /** MIDI learn for pad axes 0..3, shown beside near. */
    using MidiRequest = std::function<void (std::vector<int> axes, const juce::String& name, juce::Component* near)>;
    using Say = std::function<void (const juce::String&)>;

    /** Set by the owner right after construction; CLOSE and Escape call it. */
    std::function<void()> onClose;
    /** Opens a new undo step with this label ("PAD  X / Y", "PAD  RANDOM" ...) before each
        action of the panel changes anything; a wheel burst on Z or W is one step. */
    std::function<void (const juce::String& label)> onStep;

    Panel (Engine& engine, Style style, MidiRequest onMidi, Say onSay);
    ~Panel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback() override;

    /** Brings captions, lit states, corner keys and the size slider in line with the
        engine, lays out again when the mode changed, and repaints. */
    void refresh();

    void paintBar (juce::Graphics&, int axis);
    /** The panel, its frame or title, the hint and the drive size's caption. */
    void paintFrame (juce::Graphics&);
    /** The square's well and its quarter lines. */
    void paintSquare (juce::Graphics&);
    /** The fading trail of the dot and, while the drive runs, its path. */
    void paintTrail (juce::Graphics&);
    /** Corner mode: a pull from the dot to each corner by its weight, and the corners' targets. */
    void paintCornerPulls (juce::Graphics&, float x, float y);
    /** Axis mode: the cross through the dot, the X and Y targets and their values by the dot. */
    void paintAxisReadout (juce::Graphics&, float x, float y);
    void sayBar (int axis);

    // The menus, built from the engine's state at the moment of asking, and what their
    // results do. The asynchronous menus call the result functions through a safe
    // pointer; a result of 0 (dismissed) does nothing.
    juce::PopupMenu targetMenu (int i);
    void targetChosen (int i, int result);
    /** Where the X / Y readout of the given size goes beside the dot: on the side with room,
        kept inside the square's inner area (less 4 px), above the dot where it can be. */
    static juce::Rectangle<float> readoutBox (juce::Rectangle<float> inner, juce::Point<float> dot, float width,
                                              float height);
    static juce::PopupMenu choiceMenu (const juce::String& title, int current, int count, juce::String (*name) (int));
    void choiceChosen (int result, const std::function<void (int)>& choose);
    void chooseShape (int shape);
    void chooseRate (int rate);
    juce::PopupMenu templatesMenu (const std::vector<Template>& yours);
    void templateChosen (int result, const std::vector<Template>& yours);
    /** The name dialog's close: result 1 is SAVE. */
    void nameChosen (int result, const juce::String& typed);

    void randomise();
    void reset();

    /** Display name of target t: its parameter's name in capitals, "-" outside the list. */
    juce::String targetName (int t) const;
    /** The parameter id of target t, empty outside the list. */
    juce::String targetId (int t) const;

    Engine& engine;
    Style style;
    MidiRequest onMidi;
    Say onSay;

    std::array<juce::TextButton, 4> targetKeys;
    std::array<juce::TextButton, 4> cornerKeys;
    juce::TextButton onKey { "ON" };
    juce::TextButton modeKey { "AXES" };
    juce::TextButton holdKey { "HOLD" };
    juce::TextButton resetKey { "RESET" };
    juce::TextButton templatesKey { "TEMPLATES" };
    juce::TextButton randomKey { "RANDOM" };
    juce::TextButton closeKey { "CLOSE" };
    juce::TextButton driveKey { "DRIVE" };
    juce::TextButton shapeKey;
    juce::TextButton rateKey;
    juce::Slider sizeSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    juce::Rectangle<int> square, barZ, barW;
    /** The axis and time (ms) of the last wheel step: a wheel burst ends 400 ms after it. */
    int wheelAxis = -1;
    double lastWheelMs = -1.0e9;
    int dragBar = -1;
    juce::Random random;
    int modAxis = -1;
    int modStartY = 0;
    int seenChange = -1;
    float modStartValue = 0.0f;
    bool layoutCorners = false;

    struct TrailPoint
    {
        float x = 0.0f, y = 0.0f, age = 1.0f;
    };
    std::array<TrailPoint, 32> trail {};
    int trailHead = 0;
    juce::Point<float> lastTrail { -1.0f, -1.0f };

private:
    void showTargetMenu (int i);
    void showChoice (juce::Button& near, const juce::String& title, int current, int count,
                     juce::String (*name) (int), std::function<void (int)> choose);
    void showTemplates();
    void askTemplateName();

public:
    /** Gives the name dialog's field the keyboard focus with all its text selected. */
    static void focusName (juce::AlertWindow& dialog);

private:

    juce::String keyLetter (int i, bool corners) const;
    void step (const juce::String& label);
    float axisValue (int axis) const;
    void setAxis (int axis, float value);
    juce::Rectangle<float> inner() const;
    juce::Point<float> dotAt (float x, float y) const;
    void setFromPoint (juce::Point<float> p);
    float barValue (const juce::Rectangle<int>& bar, int y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};

} // namespace oruk::pad
