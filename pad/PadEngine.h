#pragma once

#include "pad/PadParameters.h"
#include "pad/PadTemplate.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace oruk::pad
{

/** A place on the pad or on a drive shape: x and y, each 0..1 where it is on the pad. */
template <typename T>
struct Spot
{
    T x {}, y {};
};

/** Quarter notes per turn of the drive shape for rate 0..5 (clamped): 1, 2, 4, 8, 16, 32. */
int driveBeats (int rate) noexcept;
/** "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS" (rate clamped to 0..5). */
juce::String driveRateName (int rate);
/** "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT" (shape clamped to 0..5). */
juce::String driveShapeName (int shape);
/** "X", "Y", "Z", "W" (axis clamped to 0..3). */
juce::String axisLetter (int axis);

/** The dot of drive shapes 0..4 at a phase in turns, drawn around (centreX, centreY) with
    size as the shape's full width; any shape outside 1..4 is a circle. Each coordinate is
    clamped to 0..1. */
Spot<double> drivePoint (int shape, double phase, float size, float centreX, float centreY) noexcept;

/** The XYZW pad's model and motor. It listens to the four pad parameters and to the
    parameter state tree (through the narrow Parameters, so it knows no plug-in or GUI), keeps its settings in the tree's "PAD" child, and every 16 ms
    carries axis moves over to the steered parameters and runs the drive. Message thread
    only, except parameterChanged and the transport fields bpm, ppq and playing. */
class Engine : public juce::Timer,
               public Parameters::Listener,
               public juce::ValueTree::Listener
{
public:
    struct Setup
    {
        /** The parameters the pad may steer; a target index is a position here. */
        std::vector<Parameter*> targets;
        /** Module name of a target index, empty for none. */
        std::function<juce::String (int)> groupOf;
        /** Factory templates in menu order; the first is given to a pad without targets. */
        std::vector<Template> templates;
        /** The user template file. */
        juce::File userFile;
        /** Whether the panel offers RANDOM. */
        bool allowRandom = true;
        /** Id prefix of the axis parameters: prefix + "X" .. prefix + "W". */
        juce::String prefix { "pad" };
    };

    Engine (Parameters& parametersToUse, Setup setupToUse);
    ~Engine() override;

    // Settings, read from the PAD node (created, unrecorded, when missing).
    bool isOn();
    bool isCorners();
    bool isHold();
    bool isDriveOn();
    int driveRate();
    int driveShape();
    float driveSize();
    juce::String templateName();
    int axisTarget (int axis);
    int cornerTarget (int corner);
    bool cornerDown (int corner);
    int target (int i);
    /** Display text of a target at a normalised value, with its unit label. */
    juce::String valueText (int target, float value) const;

    /** Sets one PAD property, recorded in whatever undo transaction is open. */
    void set (const juce::String& key, const juce::var& value);
    void setDrive (bool on);
    void setHold (bool on);
    void beginTouch();
    void endTouch();
    /** The release after a mouse hold on the pad: spring back unless drive or hold is on. */
    void letGo();

    /** Makes t the pad's set-up; recorded in the open transaction when undoable. */
    void applyTemplate (const Template& t, bool undoable);
    /** Gives a pad without "t0" and "c0" the first factory template, unrecorded. */
    void ensureSetup();
    /** The user file's templates, read afresh. */
    std::vector<Template> userTemplates() const;
    /** Replaces the user file by list; the result says whether it was written. */
    juce::Result writeUserTemplates (const std::vector<Template>& list);

    /** The PAD node (created, unrecorded, when missing). */
    juce::ValueTree node();

    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    /** May run on the audio thread: only compares ids and raises atomic flags. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Run at the end of every tick. The application sets it to lower its always-on-top
        windows while it is in the background and give them back when it returns: the pad
        engine itself knows no windows. */
    std::function<void()> windowSideJob;

    Parameters& parameters;
    Setup setup;
    std::array<Parameter*, 4> axes { { nullptr, nullptr, nullptr, nullptr } };
    std::array<std::atomic<bool>, 4> dirty;
    std::array<float, 4> last { { 0.0f, 0.0f, 0.0f, 0.0f } };
    bool touching = false;
    bool pressed = false;
    std::atomic<bool> quiet { false };
    std::atomic<bool> resync { false };
    Spot<float> rest { 0.5f, 0.5f };
    std::vector<std::pair<int, float>> touched;
    std::uint32_t touchedAt = 0;
    /** Grows on every change of pad state; a watcher polls it. Atomic because a state
        load may reach valueTreeRedirected from a host thread. */
    std::atomic<int> changeCount { 0 };
    // Written by the audio thread each block, read by the tick: relaxed atomics.
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppq { 0.0 };
    std::atomic<bool> playing { false };
    Spot<float> centre { 0.5f, 0.5f };
    double phase = 0.0;
    double lastTick = 0.0;
    int driftQuarter = -1;
    Spot<float> driftFrom { 0.0f, 0.0f };
    Spot<float> driftTo { 0.0f, 0.0f };
    juce::Random random;

private:
    float axisValue (int axis) const;
    int findTarget (const juce::String& id) const;
    void cornerBlend();
    void driveStep (double dt);

    // The axis ids, built once so the listener never allocates.
    std::array<juce::String, 4> axisIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Engine)
};

} // namespace oruk::pad
