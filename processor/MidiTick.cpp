/*
 * Turns what the audio thread left in a MidiMap since the last call into one MidiTick: status
 * texts, a pending action and a pending program. The call consumes what it reads, because the
 * mailboxes are emptied and the learn hint flags are set, so a second caller would take results
 * from the first. While learning is armed it also picks at most one hint, worded for the host and
 * the listening channel.
 */
#include "processor/MidiTick.h"

namespace oruk
{

MidiHost currentMidiHost()
{
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        return MidiHost::standalone;
    return juce::PluginHostType().isAbletonLive() ? MidiHost::abletonLive : MidiHost::other;
}

juce::String midiProductName (const MidiMap& map)
{
    auto name = map.folder;
    // The prefix matches in any case, so "Oruk Bass" gives "BASS".
    if (name.startsWithIgnoreCase ("ORUK "))
        name = name.substring (5);
    return name.toUpperCase();
}

MidiTick takeMidiTick (MidiMap& map, int listenChannel, MidiHost host, const std::function<juce::String (int)>& describe)
{
    enum class Hint
    {
        none,
        key,
        arrival,
        silence
    };
    auto hint = Hint::none;

    if (map.learnTarget.load() >= 0)
    {
        // Compares with the count copied at arming, so earlier keys don't count. A key takes this
        // tick's hint; the timed one can still follow on a later tick.
        if (! map.learnSawKey && map.keyHits.load() != map.keyHitsAtLearn)
        {
            map.learnSawKey = true;
            hint = Hint::key;
        }
        else if (! map.learnHinted
                 && (std::uint32_t) (juce::Time::getMillisecondCounter() - map.learnStartMs) >= map.learnHintMs)
        {
            // Shown once per arming. The unsigned subtraction survives a wrap of the millisecond
            // counter: start 0xFFFFFF00 and now 0x00000EA0 give 4000.
            map.learnHinted = true;
            hint = map.midiBlocks.load() != map.midiBlocksAtLearn ? Hint::arrival : Hint::silence;
        }
    }

    MidiTick tick;
    // Exchange reads and empties in one step, so a link posted meanwhile waits for the next tick
    // instead of being lost.
    const int learned = map.learnedSlot.exchange (0);
    if (learned > 0)
        map.saveDefault();
    // Must follow saveDefault(), so that a failure of that save is reported in this same tick.
    tick.saveFailure = map.takeSaveFailure();
    tick.action = map.pendingAction.exchange (-1);
    tick.program = map.pendingProgram.exchange (-1);

    if (learned > 0)
    {
        // The low 16 bits hold slot + 1, leaving 0 for an empty mailbox. For example 65725 is
        // 0x10000 + 189: a note link in slot 188, number 60 on channel 2.
        const int s = (learned & 0xffff) - 1;
        if (s >= 0 && s < MidiMap::kSlots)
        {
            const bool note = ((std::uint32_t) learned & 0xffff0000u) == (std::uint32_t) MidiMap::kNoteSlotBit;
            // Tables store target + 1, so a slot cleared since the post yields -1 here.
            const int target = (note ? map.user.noteTargets : map.user.ccTargets)[(size_t) s].load() - 1;
            tick.linkReport = "MIDI  |  " + (describe ? describe (target) : map.describeTarget (target)) + "  <  CC "
                              + juce::String (s % 128) + ", CHANNEL " + juce::String (s / 128 + 1);
        }
    }

    switch (hint)
    {
        case Hint::key:
            tick.hint = "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO";
            break;
        case Hint::arrival:
            tick.hint = "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO";
            break;
        case Hint::silence:
            // Below 1 no single channel is selected, so the advice turns to the host's MIDI
            // routing instead.
            if (listenChannel >= 1)
            {
                tick.hint = "MIDI LEARN  |  NOTHING ON CHANNEL " + juce::String (listenChannel)
                            + "  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL";
            }
            else
            {
                const char* where = host == MidiHost::standalone    ? "TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS"
                                    : host == MidiHost::abletonLive ? "LIVE: ARM THIS TRACK OR SET MONITOR TO IN"
                                                                    : "CHECK YOUR CONTROLLER SENDS TO THIS TRACK";
                tick.hint = "MIDI LEARN  |  NO MIDI REACHES " + midiProductName (map) + "  |  " + where;
            }
            break;
        case Hint::none:
            break;
    }
    return tick;
}

} // namespace oruk
