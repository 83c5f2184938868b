#include "processor/BlockFlow.h"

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
    for (auto it = events.findNextSamplePosition (offset); it != events.cend(); ++it)
    {
        const auto event = *it;
        if (event.samplePosition >= end)
            break;
        out.addEvent (event.data, event.numBytes, event.samplePosition - offset);
    }
}

} // namespace oruk::quarin::flow
