#pragma once

#include "processor/MidiMap.h"

#include <functional>

namespace oruk
{

/** What runs the processor, for the learn hint that says where MIDI may be stuck. */
enum class MidiHost
{
    standalone,
    abletonLive,
    other
};

/** The standalone wrapper, else the host JUCE recognises. */
MidiHost currentMidiHost();

/** The MIDI part of one processor timer tick, taken from the map's mailboxes. */
struct MidiTick
{
    juce::String linkReport;  // said first; empty when nothing was learned
    juce::String hint;        // said after the report; empty when there is none
    juce::String saveFailure; // why the map file was not saved, said last; empty when it was
    int program = -1;         // program change to carry out, -1 = none
    int action = -1;          // action index to carry out, -1 = none
};

/** Message thread, once per tick: decides the learn hint, takes the learned link (writing the
    map file), the pending action and the pending program change.
    listenChannel: 0 = omni, 1..16. describe: the display text of a MIDI target (the map's own
    when empty). */
MidiTick takeMidiTick (MidiMap& map, int listenChannel, MidiHost host,
                       const std::function<juce::String (int)>& describe = {});

/** The product name the hints use: the map's folder without a leading "ORUK ", upper-cased. */
juce::String midiProductName (const MidiMap& map);

} // namespace oruk
