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

/** What one block knows of the song's time. */
struct HostTime
{
    double tempo = 120.0;  // beats per minute: the host's, or TEMPO without a host
    double position = 0.0; // quarter notes at the block start
    int beatsPerBar = 4;
    bool hasPosition = false; // the host gave a position
    bool playing = false;     // the host reports playing

    /** The tempo clocks run at: 120 for a tempo of 1 or less. */
    double clockTempo() const noexcept { return tempo > 1.0 ? tempo : 120.0; }
};

/** The block's time from the host's position (none: the defaults). A tempo or position
    that is not finite counts as not given; without a host (standalone) the tempo is
    the TEMPO knob's. */
HostTime hostTime (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info, bool hosted, double tempoKnob);

/** An input bus as the block's buffer holds it: its first channel there and its channel
    count (0 for a missing or disabled bus). */
struct InputBus
{
    int first = -1;
    int channels = 0;
};

/** Sums the input buses into the two channels of capture over samples 0..n: a mono bus
    feeds both, a bus that does not fit in buffer is left out, and so is every sample
    that is not finite. */
void captureInputs (const juce::AudioBuffer<float>& buffer, const InputBus (&buses)[2], juce::AudioBuffer<float>& capture,
                    int n);

} // namespace oruk::quarin::flow
