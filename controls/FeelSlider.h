#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace oruk::feel
{

/** The instrument's knob and fader. Drags move relative to the press point at a fixed
    share of the travel per pixel (finer with shift), wheel bursts form one gesture, arrow
    keys and Home/End step the value, and after every gesture the value caption stays for a
    moment. Rotary (circular) drags, increment buttons and two- and three-value sliders keep
    the toolkit's own handling.

    The owner paints the caption (see captionShowing) and sets the wheel hooks, which
    fire only around wheel gestures: drags are bracketed by the owner's own press listener. */
class Slider : public juce::Slider,
               public juce::Timer
{
public:
    Slider();
    ~Slider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void valueChanged() override;
    void timerCallback() override;

    /** Closes an open wheel gesture (then onWheelEnd) and starts the caption hold. */
    void endWheel();
    /** The value `step` of the travel away from the current one; a stepped range always
        moves at least one whole step. Changes nothing. */
    double moved (double step);
    /** Sets a value as one complete slider gesture and holds the caption. */
    void keySet (double value);
    /** One wheel step of `step` of the travel, opening the wheel gesture when none is open. */
    void nudge (double step);

    /** True while the value caption should show: during a drag or wheel gesture and for
        the hold after it. */
    bool captionShowing() const noexcept;
    /** The stretch of the parent the caption may cover: the bounds grown by 24 pixels left
        and right and 18 above and below, clipped to the parent; empty without a parent. */
    juce::Rectangle<int> captionArea() const;

    static constexpr std::uint32_t kCaptionHoldMs = 800;
    static constexpr std::uint32_t kWheelEndMs = 400;
    static constexpr int kTickMs = 50;

    std::function<void()> onWheelStart;
    std::function<void()> onWheelEnd;
    bool dragging = false;
    bool dragFine = false;
    bool wheeling = false;
    juce::Point<float> dragFrom;
    double dragFromProportion = 0.0;
    std::uint32_t captionUntil = 0;
    std::uint32_t lastWheelStep = 0;
    juce::Time lastWheelTime;
    std::optional<juce::Slider::ScopedDragNotification> wheelGesture;

private:
    bool handlesStyle() const noexcept;
    void holdCaption();
    void repaintWithCaption();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

} // namespace oruk::feel
