// The processor's 100 ms message-thread timer: MIDI-learn hints and reports, MIDI program
// changes and actions, finished takes, and the release of replaced samples; and the MIDI
// target texts.

#include "processor/OrukQuarinProcessor.h"

#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "pad/PadEngine.h"
#include "processor/MidiTick.h"
#include "processor/ProcessorTakes.h"

namespace pid = oruk::quarin::pid;

namespace
{

float plainValue (const juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }

// C++ remainders keep the sign of the dividend, so count is added back: with 10 entries, -1
// becomes 9 and 10 becomes 0. count must be above zero.
int wrapIndex (int index, int count) { return ((index % count) + count) % count; }

// A finished recording becomes a take file and LA VOZ's sample. A take that cannot be written
// is not installed: a sample with no file behind it would be gone after the next start while
// the user believes it kept.
template <typename Say>
void finishTake (OrukQuarinProcessor& p, const Say& say)
{
    auto& engine = p.engine;
    const int length = engine.finishedTakeLength();
    // A negative length ends here without releasing anything. A length of zero still releases the
    // take, then stops without a message.
    if (length < 0 || ! engine.releaseFinishedTake() || length < 1)
        return;

    const double rate = engine.sampleRate.load();
    auto take = oruk::quarin::trimTake (engine.take, length, rate);
    if (take == nullptr)
    {
        say ("REC IN  |  NOTHING WAS HEARD");
        return;
    }

    const auto folder = OrukQuarinProcessor::getTakesFolder();
    folder.createDirectory();
    const auto file = oruk::quarin::takeFileFor (folder, juce::Time::getCurrentTime());
    // The length told to the user is that of the trimmed take, worked out before the write so that
    // the failure message can give it too.
    const auto seconds = oruk::quarin::takeSeconds (take->audio.getNumSamples(), rate);
    if (! oruk::quarin::writeTake (*take, rate, file))
    {
        say ("REC IN  |  " + seconds + " S  |  NOT KEPT, THE TAKES FOLDER CANNOT BE WRITTEN");
        return;
    }

    // trimTake leaves these fields unset; they are filled before the sample is handed over, and
    // the path only now that the file exists.
    take->rate = rate;
    take->name = file.getFileNameWithoutExtension();
    take->path = file.getFullPathName();
    take->makeOverview();
    const auto name = take->name;
    p.swapSample (std::move (take), "REC IN  " + name);
    say ("REC IN  |  " + seconds + " S  |  KEPT IN TAKES, UNDO TAKES IT BACK");
}
} // namespace

juce::String OrukQuarinProcessor::getMidiActionName (int action)
{
    return oruk::MidiMap::getActionName (action);
}

// Targets share one number line: parameters from 0, then the four pad axes, then actions from
// kFirstAction. A number in none of these ranges gives an empty text.
juce::String OrukQuarinProcessor::describeMidiTarget (int target)
{
    if (target >= 0 && target < kNumParams)
        return oruk::quarin::getParamSpec (target).name.toUpperCase();
    if (target >= kNumParams && target < kNumParams + 4)
        return "WXYZ " + oruk::pad::axisLetter (target - kNumParams);
    if (target >= oruk::MidiMap::kFirstAction)
        return getMidiActionName (target - oruk::MidiMap::kFirstAction);
    return {};
}

void OrukQuarinProcessor::timerCallback()
{
    // Asking without creating keeps a late tick from bringing a message manager into being; with
    // none, or on another thread, nothing is done.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || ! messages->isThisTheMessageThread())
        return;

    const auto say = [this] (const juce::String& text) {
        if (onSay)
            onSay (text);
    };

    // Hints, the learned link and the mailboxes.
    const auto tick = oruk::takeMidiTick (*midiMap, midiSettings.channel.load(), oruk::currentMidiHost(),
                                          [this] (int target) { return describeMidiTarget (target); });
    if (tick.linkReport.isNotEmpty())
        say (tick.linkReport);
    if (tick.hint.isNotEmpty())
        say (tick.hint);
    if (tick.saveFailure.isNotEmpty())
        say ("MIDI  |  MAP NOT SAVED: " + tick.saveFailure);

    const int presets = (int) oruk::quarin::getFactoryPresets().size();
    // A program number outside the preset list is ignored. The name is read after loading, since
    // it comes from held.
    if (tick.program >= 0 && tick.program < presets)
    {
        loadFactoryPreset (tick.program);
        say ("MIDI  |  PROGRAM " + juce::String (tick.program) + "  |  " + held.presetName.toUpperCase());
    }

    switch (tick.action)
    {
        case 0:
            rollRequest = true;
            break;
        case 1:
        case 2:
            if (presets > 0)
            {
                // Stepping goes round: from preset 0, action 2 leads to the last one, and from the
                // last, action 1 leads to 0.
                loadFactoryPreset (wrapIndex (held.factory + (tick.action == 1 ? 1 : -1), presets));
                say ("MIDI  |  " + held.presetName.toUpperCase());
            }
            break;
        case 4:
        {
            auto& tide = *params[(size_t) pid::vaivenTide];
            // The switch is flipped from its plain value and wrapped in a gesture, so the host
            // sees one complete change; the message then reads the value back.
            const float to = plainValue (tide) > 0.5f ? 0.0f : 1.0f;
            tide.beginChangeGesture();
            tide.setValueNotifyingHost (tide.convertTo0to1 (to));
            tide.endChangeGesture();
            say (plainValue (tide) > 0.5f ? "MIDI  |  TIDE ON" : "MIDI  |  TIDE OFF");
            break;
        }
        case 3:
            toggleHold();
            say (plainValue (*params[(size_t) pid::hold]) > 0.5f ? "MIDI  |  HOLD  |  THE NOTES KEEP SOUNDING"
                                                                 : "MIDI  |  HOLD LET GO");
            break;
        case 5:
            toggleRecording();
            break;
        default:
            break;
    }

    finishTake (*this, say);

    // Runs on each tick that gets this far; a sample the audio thread may still hold simply waits
    // for a later tick.
    oruk::quarin::releaseRetired (retired, audioProgress);
}
