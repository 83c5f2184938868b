#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace oruk::quarin::flow
{

/** Whether one incoming event passes the MIDI settings: system messages always do;
    a channel message when channel is 0 (all) or its own, and a program change only
    while program changes are allowed. Empty and headless events never pass. */
bool passesMidiFilter (const juce::uint8* data, int numBytes, int channel, bool programChange) noexcept;

/** Appends to out every event of in that passes, at its own position. */
void filterMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out, int channel, bool programChange);

/** out = the events of events with offset <= position < offset + length, moved to
    position - offset, in order. */
void copySubBlock (const juce::MidiBuffer& events, int offset, int length, juce::MidiBuffer& out);

/** Sub-blocks the renderer uses: at most 64 samples each. */
constexpr int kSubBlock = 64;

} // namespace oruk::quarin::flow
