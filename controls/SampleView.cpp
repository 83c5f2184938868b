/*
 * Shows a recording's waveform with the range that plays, and lets the mouse set where that range
 * starts and how long it is. feedOf ties the view to the processor's parameters and live values. A
 * press opens a named step and a change gesture on both parameters, drags write one of them, and
 * the release closes both; the dragging flag joins the three. Painting reads the atomics afresh
 * each time and falls back to a prompt when there is nothing to draw.
 */
#include "controls/SampleView.h"

#include "controls/LookAndFeel.h"
#include "controls/Skins.h"
#include "model/ParamIndex.h"
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"

#include <algorithm>

namespace
{
using oruk::quarin::LookAndFeel;

/** How long heard values count as what is playing. */
constexpr std::uint32_t kHeardFreshMs = 399;

void setPlain (juce::RangedAudioParameter& p, float plain)
{
    // Hosts deal in 0..1, so the plain value goes through the parameter's own range first.
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}
} // namespace

SampleView::Feed SampleView::feedOf (OrukQuarinProcessor& p)
{
    using namespace oruk::quarin;
    return { p.sample,
             *p.params[pid::start],
             *p.params[pid::length],
             *p.rawValues[pid::start],
             *p.rawValues[pid::length],
             p.heardValues[pid::start],
             p.heardValues[pid::length],
             p.heardAt,
             [&p] (const juce::String& stepName) { p.beginStep (stepName); } };
}

SampleView::SampleView (Feed feedToUse) : feed (std::move (feedToUse))
{
    // paint draws the field differently under the mouse, so entering and leaving must trigger a
    // repaint.
    setRepaintsOnMouseActivity (true);
}

void SampleView::mouseDown (const juce::MouseEvent& e)
{
    // Right button or ctrl opens menus elsewhere; on Linux the toolkit counts only the
    // right button as a pop-up click.
    if (feed.sample == nullptr || e.mods.isPopupMenu() || e.mods.isCtrlDown())
        return;

    // Set only once the press is accepted, so the drag and release of an ignored press do nothing.
    dragging = true;
    // Shift-drags add the whole distance to this fixed value; adding to the current length would
    // count earlier movement again.
    lengthAtPress = feed.lengthNow.load (std::memory_order_relaxed);
    feed.beginStep (oruk::quarin::steps::name (e.mods.isShiftDown() ? "LENGTH  (THE WAVEFORM)" : "START  (THE WAVEFORM)"));
    // Shift can change in mid-drag and switch the parameter being written, so both gestures are
    // opened here and both closed in mouseUp.
    feed.start.beginChangeGesture();
    feed.length.beginChangeGesture();
    mouseDrag (e); // a plain press moves START to the pressed point at once
}

void SampleView::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Leaves 6 px at each side; the floor of 1 prevents a division by zero in a very narrow view.
    const float span = (float) std::max (1, getWidth() - 12);
    if (e.mods.isShiftDown())
    {
        // In a view 412 px wide the span is 400, so dragging 100 px to the right turns a length of
        // 0.5 into 0.75.
        const float length = lengthAtPress + (float) e.getDistanceFromDragStartX() / span;
        setPlain (feed.length, juce::jlimit (0.02f, 1.0f, length));
    }
    else
    {
        // In the same view x = 206 gives 0.5. The 0.98 limit matches the shortest length of 0.02,
        // so that much always fits after START.
        setPlain (feed.start, juce::jlimit (0.0f, 0.98f, (float) (e.x - 6) / span));
    }
    repaint();
}

void SampleView::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    feed.start.endChangeGesture();
    feed.length.endChangeGesture();
}

void SampleView::mouseDoubleClick (const juce::MouseEvent&)
{
    // Unlike a press this works without a sample, so the first recording can be loaded here.
    if (onLoad)
        onLoad();
}

void SampleView::paint (juce::Graphics& g)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    const int w = getWidth(), h = getHeight();
    const float iw = (float) std::max (0, w - 14), ih = (float) std::max (0, h - 12);
    const juce::Rectangle<float> area (7.0f, 6.0f, iw, ih);

    LookAndFeel::drawField (g, { 1.0f, 1.0f, (float) std::max (0, w - 2), (float) std::max (0, h - 2) }, isMouseOver());

    // The view owns a reference while it paints, so a sample swapped meanwhile stays valid.
    const auto sample = feed.sample;
    if (sample == nullptr || sample->overview.empty())
    {
        auto ink = pal[7].withAlpha (1.0f).interpolatedWith (pal[1], 0.35f);
        // Mixing in 35 % of pal[1] can leave too little contrast against it, so the ink is
        // corrected below 3.
        if (oruk::legible::contrast (ink, pal[1]) < 3.0f)
            ink = oruk::legible::reach (ink, pal[1], 3.0f);
        g.setFont (LookAndFeel::font (11.0f));
        g.setColour (ink);
        g.drawFittedText ("DROP A RECORDING HERE (A VOICE, A CHURCH, A DRONE)  |  DOUBLE-CLICK TO LOAD  |  OR REC IN",
                          area.toNearestInt(), juce::Justification::centred, 2);
        return;
    }

    // What the engine plays: heard values while they are fresh (VAIVÉN, LFOs,
    // automation), the knobs otherwise. The stamp is read before the clock, so a block
    // finishing in between cannot look as if it came from the future.
    const std::uint32_t stamp = feed.heardAt.load (std::memory_order_relaxed);
    // Unsigned subtraction stays right when the millisecond counter wraps. A stamp 300 ms old is
    // fresh, one 400 ms old is not.
    const bool fresh = juce::Time::getMillisecondCounter() - stamp <= kHeardFreshMs;
    float s = fresh ? feed.heardStart.load (std::memory_order_relaxed) : feed.startNow.load (std::memory_order_relaxed);
    const float l = fresh ? feed.heardLength.load (std::memory_order_relaxed) : feed.lengthNow.load (std::memory_order_relaxed);
    s = juce::jlimit (0.0f, 1.0f, s);
    // START and length may add up to more than 1: 0.8 and 0.5 end at 1.0, the end of the
    // recording.
    const float e = juce::jlimit (0.0f, 1.0f, s + l);

    g.setColour (pal.withAlpha (9, 0x1F));
    g.fillRect (juce::Rectangle<float> (7.0f + s * iw, 6.0f, (e - s) * iw, ih));

    const auto& bins = sample->overview;
    // Bars are scaled to the loudest bin. The floor avoids dividing by zero in silence, and
    // max_element has a bin to return because an empty overview left above.
    const float peak = std::max (0.0001f, *std::max_element (bins.begin(), bins.end()));
    const float n = (float) bins.size();
    const auto inside = pal.withAlpha (8, 0xCC), outside = pal.withAlpha (7, 0x73);
    for (size_t i = 0; i < bins.size(); ++i)
    {
        // Half the bar's height, at least 0.5, so silence still shows as a 1 px line.
        const float a = std::max (0.5f, bins[i] * 0.5f * ih / peak);
        // The colour goes by the bin's left edge, the position by its centre: with 100 bins over
        // 400 px, bin 25 is tested at 0.25 and drawn at 109.
        const float at = (float) i / n;
        const float x = (float) juce::roundToInt (7.0f + ((float) i + 0.5f) * iw / n);
        g.setColour (s <= at && at <= e ? inside : outside);
        g.fillRect (juce::Rectangle<float> (x, 6.0f + 0.5f * ih - a, 1.0f, 2.0f * a));
    }

    if (ih > 0.0f)
    {
        g.setColour (pal[9]);
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (7.0f + s * iw), 6.0f, 1.0f, ih));
        g.setColour (pal.withAlpha (9, 0x80));
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (7.0f + e * iw), 6.0f, 1.0f, ih));
    }

    // A negative playhead draws no dot.
    if (playhead >= 0.0f)
    {
        g.setColour (pal.withAlpha (8, 0xE6));
        g.fillEllipse (7.0f + playhead * iw - 2.5f, 6.5f, 5.0f, 5.0f);
    }

    // The label is at most 11 px high, and less in a low view, so it stays inside the area.
    const int th = std::min (juce::roundToInt (ih), 11);
    const double seconds = (double) sample->audio.getNumSamples() / sample->rate;
    g.setFont (LookAndFeel::data (9.0f));
    g.setColour (oruk::legible::reach (pal[7], pal[1], 5.0f));
    g.drawText (sample->name.toUpperCase() + "   " + juce::String (seconds, 1) + " S",
                juce::Rectangle<int> (7, 6 + juce::roundToInt (ih) - th, juce::roundToInt (iw), th),
                juce::Justification::bottomLeft, true);
}
