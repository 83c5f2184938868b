#pragma once
// The model behind the stained-glass window picture: the editor's callbacks, the clocks,
// the animated scene, the touch with its sixteen zones, the colours, the knob readout and
// the rose's held petals.
#include "model/ParamTable.h"
#include "controls/Descifre.h"
#include "scene/Ink.h"
#include "scene/Meters.h"
#include "scene/Scene.h"
#include "scene/Touch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class OrukQuarinProcessor;
class WindowView;

namespace oruk::quarin::ui
{
/** On unless a benchmark measures the editor as it painted before its economies: every
    repaint skipped because nothing changed, every cached layer and the mended drawing
    rates depend on it. */
bool& sparePainting();

class AnimaPane
{
public:
    AnimaPane() = default;
    /** Lets every held petal go first. */
    ~AnimaPane();

    /** Sets the touch's callbacks and appends the sixteen zones; call once, after
        `processor` and `owner` are set. The zones capture the pane by pointer. */
    void setupZones();

    /** Sets parameter index to the plain value inside the touch's gesture and updates the
        knob readout. */
    void setKnob (oruk::anima::Touch& touch, const juce::String& label, int index, float value);

    /** Releases every held petal. */
    void letGoAll();

    /** The per-tick animation step with the editor's meter snapshot. */
    void tick (const oruk::anima::Meters& snapshot);
    /** The step at a given high-resolution millisecond time, with the view showing or not;
        true when the view should repaint. tick() runs it with the clock and the view. */
    bool stepAt (const oruk::anima::Meters& snapshot, double nowMs, bool showing);

    /** Paints the whole picture. */
    void paint (juce::Graphics& g);
    /** The glass colour of a pitch class. */
    juce::Colour glass (int pitchClass, float lit) const;
    /** The backdrop's module objects. */
    void paintBatch (juce::Graphics& g) const;

    /** The first zone whose hit test takes the point (view coordinates), or null. */
    oruk::anima::Zone* zoneAt (juce::Point<float> p);
    /** The value parameter i was last heard at: the last block's value while it is fresh
        (under 400 ms), else the parameter's current plain value. */
    float heard (int index) const;
    /** The parameter's current plain value. */
    float raw (int index) const;
    /** Queues a note code for the audio thread; false when a full ring dropped it (with no
        processor there is nothing to post to, and it counts as posted). */
    bool push (int note, bool on);
    /** Makes note (or -1: none) the held note of pitch class pc, posting the note-off of
        the one held and the note-on of the new one. The held state follows only what was
        posted: a lost note-off leaves its petal held, so it can be let go again. */
    void setHeld (int pc, int note);

    /** At STILL, ticks between two frames drawn for changed values (under four a second). */
    static constexpr int kStillFrames = 8;

    std::function<juce::String()> caption;
    std::function<void (const juce::String&)> say;
    int animaRate = 0;
    double lastFrame = 0.0;
    double frameClock = 0.0;
    int frameCount = 0;
    OrukQuarinProcessor* processor = nullptr;
    WindowView* owner = nullptr;
    juce::Rectangle<float> bounds;
    oruk::anima::Meters meters;
    oruk::anima::Scene scene;
    oruk::anima::Touch touch;
    oruk::anima::Ink ink;
    oruk::descifre::Text knobCaption;
    juce::String shownLabel;
    juce::String valueText;
    float levels[12] {};
    float vozEnergy = 0.0f;
    float holdGlow = 0.0f;
    float clock = 0.0f;
    double lastStep = 0.0;
    /** TINT, DEPTH, LIGHT, SPACE MIX, SPACE DECAY, ATTACK at the last press on the sun,
        the heart, the falling light or the sky. */
    float pressValues[6] { 900.0f, 0.3f, 5000.0f, 0.4f, 7.0f, 1.5f };
    float knobStart[oruk::quarin::kNumParams] {};
    int held[12] { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    bool petalDrag = false;
    bool adding = true;
    bool heartPress = false;
    int lastPetal = -1;
    juce::Point<float> pressAt;
    float glows[12] {};
    /** Whether anything moved at the last step: the user, a shown value or the animation. */
    bool moved = false;

private:
    /** True when a value the picture shows (the heard parameter values, the HOLD latch,
        the caption) differs from the last tick's; remembers the new ones. */
    bool shownChanged();
    /** The frame decision of the drawing rate for a tick that counted a frame. */
    bool frameDue (bool acted, bool changed);
    float sceneDt = 0.0f; // time gone since the scene's last step
    float shownValues[oruk::quarin::kNumParams] {};
    bool shownHold = false;
    juce::String shownCaption;
    bool changePending = false;

    JUCE_DECLARE_NON_COPYABLE (AnimaPane)
};
} // namespace oruk::quarin::ui
