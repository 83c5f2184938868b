#pragma once
// A processor and a window view at the editor's picture size, zones set up, with helpers
// that point at the picture's objects and drive the view's mouse handlers.
#include "controls/HistoryPanel.h"
#include "processor/OrukQuarinProcessor.h"
#include "scene/WindowView.h"
#include "support/MouseEvents.h"
#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace oruk::test
{
class WindowFixture : public ::testing::Test
{
protected:
    static constexpr float W = 576.0f, H = 282.0f, hz = 0.86f;
    static constexpr float R = 0.31f * H;
    static constexpr float cx = 0.4f * W, cy = 0.38f * H;

    void SetUp() override
    {
        view = std::make_unique<WindowView>();
        view->pane.processor = &processor;
        view->pane.setupZones();
        view->pane.say = [this] (const juce::String& text) { said.add (text); };
        view->pane.scene.horizonFraction = hz;
        view->setSize ((int) W, (int) H);
        // Heard values stay stale, so the picture reads the knobs.
        processor.heardAt = juce::Time::getMillisecondCounter() - 5000u;
        drainNotes();
    }

    void TearDown() override { view.reset(); }

    oruk::quarin::ui::AnimaPane& pane() { return view->pane; }

    juce::String zoneNameAt (juce::Point<float> p)
    {
        auto* z = pane().zoneAt (p);
        return z == nullptr ? juce::String ("none") : z->name;
    }

    float plain (int index) const
    {
        auto* p = processor.params[(size_t) index];
        return p->convertFrom0to1 (p->getValue());
    }

    void set (int index, float value) { setPlain (processor, index, value); }

    /** A point on the petal of pitch class pc, t of the way from the heart to the rim. */
    static juce::Point<float> petal (int pc, float t)
    {
        const int sector = (7 * pc) % 12; // 7 x 7 = 49 = 1 (mod 12)
        const float a = (float) sector * juce::MathConstants<float>::pi / 6.0f;
        const float h0 = 0.36f * R, r1 = 0.93f * R;
        const float r = h0 + t * (r1 - h0);
        return { cx + r * std::sin (a), cy - r * std::cos (a) };
    }

    static constexpr float kLow = 0.17f, kMid = 0.5f, kHigh = 0.85f;

    //==============================================================================
    juce::MouseEvent event (juce::Point<float> at, juce::Point<float> downAt, juce::ModifierKeys mods, int clicks = 1)
    {
        return mouseEvent (*view, at, mods, downAt, clicks, at != downAt);
    }

    static juce::ModifierKeys left (int extra = 0) { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

    void down (juce::Point<float> at, juce::ModifierKeys mods = left())
    {
        downAt = at;
        view->mouseDown (event (at, at, mods));
    }
    void dragTo (juce::Point<float> at, juce::ModifierKeys mods = left()) { view->mouseDrag (event (at, downAt, mods)); }
    void up (juce::Point<float> at) { view->mouseUp (event (at, downAt, juce::ModifierKeys())); }
    void click (juce::Point<float> at)
    {
        down (at);
        up (at);
    }
    /** Press, drag by offset, release there. */
    void stroke (juce::Point<float> at, juce::Point<float> offset, juce::ModifierKeys mods = left())
    {
        down (at, mods);
        dragTo (at + offset, mods);
        up (at + offset);
    }
    void doubleClick (juce::Point<float> at) { view->mouseDoubleClick (event (at, at, left(), 2)); }
    void wheel (juce::Point<float> at, float deltaY, juce::ModifierKeys mods = {})
    {
        view->mouseWheelMove (event (at, at, mods), wheelOf (0.0f, deltaY));
    }
    /** A wheel step stamped `time`, for bursts and the gaps between them. */
    void wheelAt (juce::Time time, juce::Point<float> at, float deltaY, juce::ModifierKeys mods = {})
    {
        view->mouseWheelMove (mouseEvent (*view, at, mods, at, 1, false, time), wheelOf (0.0f, deltaY));
    }

    /** The note codes waiting in the processor's ring, taken out. */
    std::vector<int> drainNotes()
    {
        std::vector<int> codes;
        const int ready = processor.noteFifo.getNumReady();
        int start1, size1, start2, size2;
        processor.noteFifo.prepareToRead (ready, start1, size1, start2, size2);
        for (int i = 0; i < size1; ++i)
            codes.push_back ((int) processor.noteSlots[start1 + i]);
        for (int i = 0; i < size2; ++i)
            codes.push_back ((int) processor.noteSlots[start2 + i]);
        processor.noteFifo.finishedRead (size1 + size2);
        return codes;
    }

    static int on (int note) { return 0x100 + note; }

    /** The label of the newest undo step, after the parameter state filed pending moves. */
    juce::String lastStepLabel()
    {
        processor.flushParameterTree();
        return oruk::quarin::ui::HistoryPanel::labelOf (processor.undoManager.getUndoDescription());
    }

    OrukQuarinProcessor processor;
    std::unique_ptr<WindowView> view;
    juce::StringArray said;
    juce::Point<float> downAt;
};

/** Counts the change gestures begun and ended on one parameter. */
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~GestureCount() override { param.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }

    juce::AudioProcessorParameter& param;
    int begun = 0, ended = 0;
};
} // namespace oruk::test
