/*
 * Draws a scrolling trace from a ring buffer. push() overwrites the slot at head, which holds the
 * oldest value, and paint() reads from head onwards, so the newest value lands at the right. The
 * two share ring and head without a lock, so both belong on the same thread.
 */
#include "controls/LfoScope.h"

#include "controls/Skins.h"

LfoScope::LfoScope (int lfoIndex, const std::atomic<float>& lfoOutput, const std::atomic<float>& lfoOn)
    : index (lfoIndex), output (lfoOutput), onSwitch (lfoOn)
{
    setInterceptsMouseClicks (false, false);
}

bool LfoScope::push (float value)
{
    const bool same = value == ring[(size_t) ((head + kLength - 1) % kLength)];
    // Tests the run before this value joins it. After a change to 0.5, the first 60 pushes of 0.5
    // return true, the last of them replacing the final old value; the 61st returns false.
    const bool unchanged = same && equalRun >= kLength;
    equalRun = same ? juce::jmin (equalRun + 1, kLength) : 1;
    ring[(size_t) head] = value;
    head = (head + 1) % kLength;
    return ! unchanged;
}

void LfoScope::paint (juce::Graphics& g)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    const float w = (float) getWidth(), h = (float) getHeight();

    const juce::Rectangle<float> frame (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    g.setColour (pal[3]);
    g.fillRoundedRectangle (frame, 3.0f);
    g.setColour (pal[2]);
    g.drawRoundedRectangle (frame, 3.0f, 1.0f);

    const float iw = juce::jmax (0.0f, w - 10.0f), ih = juce::jmax (0.0f, h - 8.0f);
    const float mid = 0.5f * ih + 4.0f;

    if (iw > 0.0f)
    {
        g.setColour (pal[6]);
        g.fillRect (juce::Rectangle<float> (5.0f, (float) juce::roundToInt (mid), iw, 1.0f));
    }

    auto pointAt = [&] (int i) {
        const float v = ring[(size_t) ((head + i) % kLength)];
        // A value of 1 gives y = 4 and -1 gives ih + 4, so the full range fills the inner height.
        return juce::Point<float> (5.0f + (float) i * iw / (float) (kLength - 1), mid - 0.5f * ih * v);
    };

    juce::Path trace;
    trace.startNewSubPath (pointAt (0));
    for (int i = 1; i < kLength; ++i)
        trace.lineTo (pointAt (i));

    const bool lit = onSwitch.load (std::memory_order_relaxed) > 0.5f;
    g.setColour (lit ? pal.withAlpha (9, 230) : pal.withAlpha (7, 115));
    g.strokePath (trace, juce::PathStrokeType (1.2f));

    const auto newest = pointAt (kLength - 1);
    g.fillEllipse (newest.x - 2.0f, newest.y - 2.0f, 4.0f, 4.0f);
}
