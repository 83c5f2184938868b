/*
 * Prepares one block's inputs with stateless functions: MIDI is filtered by channel and kind or
 * cut into sub-blocks with local positions, host timing gets finite fallbacks, and the input buses
 * are summed into two channels. filterMidi() decides by passesMidiFilter() and appends to its
 * output, whereas copySubBlock() and captureInputs() clear theirs first.
 */
#include "processor/BlockFlow.h"

#include <cmath>

namespace oruk::quarin::flow
{

bool passesMidiFilter (const juce::uint8* data, int numBytes, int channel, bool programChange) noexcept
{
    if (data == nullptr || numBytes <= 0)
        return false;
    const int status = data[0];
    if (status >= 0xf0)
        return true;
    if (status < 0x80)
        return false;
    // The low nibble counts channels from 0, the setting from 1: status 0x93 is channel 4, so it
    // passes for 4 or 0.
    if (channel != 0 && (status & 0x0f) + 1 != channel)
        return false;
    return (status & 0xf0) != 0xc0 || programChange;
}

void filterMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out, int channel, bool programChange)
{
    for (const auto event : in)
        if (passesMidiFilter (event.data, event.numBytes, channel, programChange))
            out.addEvent (event.data, event.numBytes, event.samplePosition);
}

void copySubBlock (const juce::MidiBuffer& events, int offset, int length, juce::MidiBuffer& out)
{
    out.clear();
    const int end = offset + length;
    // Relies on the buffer being sorted by position, so the first event at end or later ends the
    // copy. With offset 64 and length 64, position 127 becomes 63 and 128 is left for the next
    // sub-block.
    for (auto it = events.findNextSamplePosition (offset); it != events.cend(); ++it)
    {
        const auto event = *it;
        if (event.samplePosition >= end)
            break;
        out.addEvent (event.data, event.numBytes, event.samplePosition - offset);
    }
}

HostTime hostTime (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info, bool hosted, double tempoKnob)
{
    HostTime time;
    if (info)
    {
        time.hasPosition = true;
        time.tempo = info->getBpm().orFallback (120.0);
        if (! std::isfinite (time.tempo))
            time.tempo = 120.0;
        time.position = info->getPpqPosition().orFallback (0.0);
        if (! std::isfinite (time.position))
            time.position = 0.0;
        if (const auto signature = info->getTimeSignature())
            time.beatsPerBar = juce::jmax (signature->numerator, 1);
        time.playing = info->getIsPlaying();
    }
    // Comes last so that the knob replaces a tempo read above, while position, bar length and
    // playing state are kept.
    if (! hosted)
        time.tempo = tempoKnob;
    return time;
}

void captureInputs (const juce::AudioBuffer<float>& buffer, const InputBus (&buses)[2], juce::AudioBuffer<float>& capture,
                    int n)
{
    // Cleared first because each bus is added on top.
    capture.clear (0, 0, n);
    capture.clear (1, 0, n);
    for (const auto& bus : buses)
    {
        if (bus.channels < 1 || bus.first < 0 || bus.first + bus.channels > buffer.getNumChannels())
            continue;
        for (int c = 0; c < 2; ++c)
        {
            const float* in = buffer.getReadPointer (bus.first + juce::jmin (c, bus.channels - 1));
            float* out = capture.getWritePointer (c);
            for (int s = 0; s < n; ++s)
                if (std::isfinite (in[s]))
                    out[s] += in[s];
        }
    }
}

} // namespace oruk::quarin::flow
