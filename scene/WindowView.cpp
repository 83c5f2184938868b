/*
 * Turns mouse events on the picture into held notes, module switches and parameter changes, all
 * kept in the pane. A plain press is offered first to the petals, then to the hot spots of modules
 * that are off, and last to the touch zones. The press records which of these took it, mouseDrag
 * follows that record, and mouseUp closes open parameter gestures and resets it. A wheel step runs
 * the same zone functions but completes its gestures at once. Shapes are tested in coordinates
 * local to the pane, zones in view coordinates.
 */
#include "scene/WindowView.h"

#include "controls/HistoryPanel.h"
#include "processor/OrukQuarinProcessor.h"
#include "scene/Shapes.h"

namespace
{
namespace shapes = oruk::anima::shapes;

/** An object that switches its module on when clicked while the module is off. */
struct HotSpot
{
    bool (*shape) (juce::Point<float>, float W, float H, float hz);
    const char* module; // UTF-8
    // Index of the switch parameter, used both for pane.raw and for processor.params.
    int onSwitch;
};

// Order matters, because mouseDown looks only at the first shape that contains the point: arch
// comes before echoes, which it crosses. One literal is split in two because the A after \x8d is a
// hex digit and would be read as part of the escape.
constexpr HotSpot kHotSpots[] = {
    { shapes::lips, "BOCA", 102 },
    { shapes::candle, "VELADORA", 106 },
    { shapes::tower, "CAMPANARIO", 94 },
    { shapes::arch, "RESPIRO", 98 },
    { shapes::dome, "SUSURRO", 90 },
    { shapes::mist, "MANTO", 86 },
    { shapes::lattice, "CELOS\xc3\x8d"
                       "A",
      110 },
    { shapes::harp, "E\xc3\x93LICA", 69 },
    { shapes::frame, "CORTEJO", 73 },
    { shapes::motes, "ASCENSI\xc3\x93N", 77 },
    { shapes::echoes, "PEREGRINO", 81 },
};

bool isPopup (const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu();
}
} // namespace

WindowView::WindowView()
{
    // mouseMove sets the cursor through this pointer. The pane is a member of the view, so it
    // never outlives its owner.
    pane.owner = this;
    // The picture fills every pixel of its bounds, so the canvas behind it need not be
    // painted again at each animation frame.
    setOpaque (true);
}

WindowView::~WindowView() = default;

void WindowView::resized()
{
    pane.bounds = getLocalBounds().toFloat();
}

void WindowView::paint (juce::Graphics& g)
{
    pane.paint (g);
}

void WindowView::mouseMove (const juce::MouseEvent& e)
{
    auto* zone = pane.zoneAt (e.position);
    const auto type = zone == nullptr ? juce::MouseCursor::NormalCursor
                                      : (juce::MouseCursor::StandardCursorType) zone->cursor;
    if (pane.owner != nullptr)
        pane.owner->setMouseCursor (type == juce::MouseCursor::NormalCursor ? juce::MouseCursor::NormalCursor
                                                                            : juce::MouseCursor (type));
    // Repaints only when the zone under the pointer changes, not on every movement.
    if (zone != pane.touch.hover)
    {
        pane.touch.hover = zone;
        repaint();
    }
}

void WindowView::mouseExit (const juce::MouseEvent&)
{
    // While a zone is being dragged the hover stays, even outside the view. mouseUp works it out
    // afresh.
    if (pane.touch.active == nullptr && pane.touch.hover != nullptr)
    {
        pane.touch.hover = nullptr;
        repaint();
    }
}

void WindowView::mouseDown (const juce::MouseEvent& e)
{
    wheelZone = nullptr; // a press ends a wheel burst
    auto& touch = pane.touch;
    const float W = pane.bounds.getWidth(), H = pane.bounds.getHeight();
    // The shapes expect the picture's top left at (0, 0), while zones take e.position unchanged.
    const auto local = e.position - pane.bounds.getPosition();

    pane.shownLabel = {};
    pane.pressAt = local;
    pane.heartPress = false;

    const bool popup = isPopup (e);
    if (! popup && pane.bounds.contains (e.position))
    {
        if (shapes::petals (local, W, H))
        {
            const auto petal = shapes::petalAt (local, W, H);
            const int pc = petal.pitchClass;
            // The press sets the mode for the whole drag. With 67 held for pitch class 7, pressing
            // that same note releases it and the drag goes on releasing; pressing 79 replaces it
            // and the drag goes on adding. -1 means nothing is held.
            pane.adding = petal.note != pane.held[pc];
            if (pane.held[pc] == petal.note)
            {
                pane.setHeld (pc, -1);
            }
            else
            {
                pane.setHeld (pc, petal.note);
                pane.glows[pc] = 1.0f;
            }
            // While this is set, mouseDrag and mouseUp handle only petals and never reach the zone
            // code.
            pane.petalDrag = true;
            pane.lastPetal = pc;
            repaint();
            return;
        }

        if (pane.processor != nullptr)
        {
            const float hz = pane.scene.horizonFraction;
            for (const auto& spot : kHotSpots)
            {
                if (! spot.shape (local, W, H, hz))
                    continue;
                if (pane.raw (spot.onSwitch) < 0.5f)
                {
                    auto& processor = *pane.processor;
                    // The names hold accented letters as UTF-8 bytes, which a juce::String built
                    // straight from a char pointer would not decode.
                    const auto module = juce::String::fromUTF8 (spot.module);
                    // The step is opened before the value changes, so that the switch is filed
                    // under its own name.
                    processor.beginStep (oruk::quarin::ui::HistoryPanel::name (module + " ON"));
                    auto* p = processor.params[(size_t) spot.onSwitch];
                    p->beginChangeGesture();
                    p->setValueNotifyingHost (1.0f);
                    p->endChangeGesture();
                    // File the switch in its own step now, before anything opens another.
                    processor.flushParameterTree();
                    if (pane.say)
                        pane.say (module + "  |  ON  (FROM THE WINDOW; UNDO TAKES IT BACK)");
                    repaint();
                    return;
                }
                // The first matching module is already on, so no later spot is tried and the press
                // goes on to the heart and the zones.
                break;
            }
        }

        // Only remembered here; mouseUp lets the petals go if the pointer has hardly moved. The
        // press still reaches a zone.
        pane.heartPress = shapes::heart (local, W, H);
    }

    auto* zone = pane.zoneAt (e.position);
    if (popup)
    {
        // A popup click asks for the up/down parameter, axis 1, and returns before any zone
        // becomes active.
        if (zone != nullptr && zone->param && touch.onMidi)
            touch.onMidi (zone->param (1), e);
        return;
    }

    touch.active = touch.hover = zone;
    touch.begun = false;
    // Clears the axis, so that the next movement chooses it again.
    touch.drag = {};
    touch.drag.start = e.position;
    if (zone == nullptr)
        return;
    if (zone->press)
        zone->press (e.position);
    repaint();
}

void WindowView::mouseDrag (const juce::MouseEvent& e)
{
    auto& touch = pane.touch;
    if (pane.petalDrag)
    {
        const float W = pane.bounds.getWidth(), H = pane.bounds.getHeight();
        const auto local = e.position - pane.bounds.getPosition();
        if (shapes::petals (local, W, H))
        {
            const auto petal = shapes::petalAt (local, W, H);
            const int pc = petal.pitchClass;
            // Acts only on entering another pitch class. Moving outward along one petal therefore
            // keeps its note, and leaving the ring and coming back to the same petal changes
            // nothing.
            if (pc != pane.lastPetal)
            {
                if (pane.adding)
                {
                    if (petal.note != pane.held[pc])
                    {
                        pane.setHeld (pc, petal.note);
                        pane.glows[pc] = 1.0f;
                    }
                }
                else if (pane.held[pc] >= 0)
                {
                    // Releasing goes by pitch class alone, whatever octave is held.
                    pane.setHeld (pc, -1);
                }
                pane.lastPetal = pc;
            }
        }
        repaint();
        return;
    }

    auto* zone = touch.active;
    if (zone == nullptr || isPopup (e))
        return;

    // Measured from the press, not from the last event, so shift scales the whole movement. (10.4,
    // -7.6) rounds to (10, -8), and becomes (2.5, -2) with fine at 0.25.
    const auto moved = e.position - e.mouseDownPosition;
    juce::Point<float> offset ((float) juce::roundToInt (moved.x), (float) juce::roundToInt (moved.y));
    if (e.mods.isShiftDown())
        offset *= touch.fine;

    auto& drag = touch.drag;
    // The axis is chosen once per press. The thresholds apply after the shift factor, so a knob
    // zone needs 20 pixels of real movement with fine at 0.25.
    if (drag.axis == 0)
    {
        const float m = offset.getDistanceFromOrigin();
        if (zone->knob)
        {
            if (m < 5.0f)
                return;
            // Sideways has to win clearly: (8, 5) is sideways since 8 > 7, while (6, 5) is
            // up/down.
            drag.axis = std::abs (offset.x) > 1.4f * std::abs (offset.y) ? 2 : 1;
        }
        else
        {
            if (m < 2.0f)
                return;
            drag.axis = 1;
        }
    }

    // The undo step is named on the first real movement, so a click without a drag names none.
    if (! touch.begun)
    {
        touch.begun = true;
        if (touch.onName && zone->label)
            touch.onName (zone->label (drag.axis));
    }

    drag.offset = offset;
    drag.now = drag.start + offset;
    drag.wheel = false;
    if (zone->drag)
        zone->drag (drag, touch);
    repaint();
}

void WindowView::mouseUp (const juce::MouseEvent& e)
{
    auto& touch = pane.touch;
    if (pane.petalDrag)
    {
        pane.petalDrag = false;
        pane.lastPetal = -1;
        repaint();
        return;
    }

    // Ends every gesture the drag left open, then empties the list so that none is ended twice.
    for (auto* p : touch.gestures)
        p->endChangeGesture();
    touch.gestures.clear();
    touch.text = {};
    touch.begun = false;
    touch.active = nullptr;
    touch.hover = pane.zoneAt (e.position);
    pane.shownLabel = {};

    if (pane.heartPress)
    {
        // pressAt was stored in local coordinates, so the pane's position is added back before
        // comparing it with the view position.
        const auto pressedAt = pane.bounds.getPosition() + pane.pressAt;
        bool anyHeld = false;
        for (int note : pane.held)
            anyHeld = anyHeld || note >= 0;
        if (e.position.getDistanceFrom (pressedAt) < 4.0f && anyHeld)
        {
            pane.letGoAll();
            if (pane.say)
                pane.say ("THE WINDOW  |  EVERY PETAL LET GO");
        }
        pane.heartPress = false;
    }
    repaint();
}

void WindowView::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto local = e.position - pane.bounds.getPosition();
    // Both clicks already worked the petal in mouseDown, so a double click on the ring must not
    // toggle HOLD as well.
    if (shapes::petals (local, pane.bounds.getWidth(), pane.bounds.getHeight()))
    {
        repaint();
        return;
    }
    if (pane.touch.onHold && pane.zoneAt (e.position) != nullptr)
    {
        pane.touch.onHold();
        repaint();
    }
}

void WindowView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto& touch = pane.touch;
    auto* zone = pane.zoneAt (e.position);
    if (zone == nullptr || ! zone->drag)
    {
        pane.shownLabel = {};
        return;
    }

    oruk::anima::Drag step;
    step.start = step.now = e.position;
    // Negated because y grows downward: with wheel at 60, a delta of 0.1 gives -6, the same as
    // dragging up 6 pixels.
    float dy = -wheel.deltaY * touch.wheel;
    if (e.mods.isShiftDown())
        dy *= touch.fine;
    step.offset = { 0.0f, dy };
    step.axis = 1;
    step.wheel = true;

    if (zone->press)
        zone->press (e.position);
    // One step per burst, as on the knobs: a trackpad swipe is one change in HISTORY.
    const double now = (double) e.eventTime.toMilliseconds();
    // Each step renews the time, so a burst may last as long as its pauses stay within 400 ms. An
    // event time earlier than the last one starts a new step.
    const bool burst = zone == wheelZone && now >= lastWheelMs && now - lastWheelMs <= 400.0;
    wheelZone = zone;
    lastWheelMs = now;
    if (! burst && touch.onName && zone->label)
        touch.onName (zone->label (1));
    zone->drag (step, touch);

    // The wheel has no release event, so each step has to end the gestures it began.
    for (auto* p : touch.gestures)
        p->endChangeGesture();
    touch.gestures.clear();
    touch.text = {};
    touch.begun = false;
    pane.shownLabel = {};
    repaint();
}
