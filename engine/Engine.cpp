/*
 * Renders one block of sound, with MIDI events splitting it so that each takes effect at its own
 * sample. A block is cut into chunks of at most 256 samples, and each chunk passes from the voices
 * through the chain and the reverb to the output stage, using shared work buffers that prepare()
 * must have sized first. After a long enough silence the chain and the reverb are skipped until a
 * voice starts. A take recorder shares the input with the message thread through one atomic state:
 * 0 idle, 1 armed, 2 recording, 3 finished.
 */
#include "engine/Engine.h"
#include "engine/Sines.h"
#include "engine/VoiceShaping.h"
#include "engine/dsp/Math.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{

namespace
{
// A NaN compares false here, so a broken switch value reads as off.
inline bool isOn (float v) noexcept { return v >= 0.5f; }

oruk::SpaceReverb::Params spaceParams (const Values& values) noexcept
{
    oruk::SpaceReverb::Params params;
    params.type = (int) values[pid::spaceType];
    params.size = values[pid::spaceSize];
    params.decay = values[pid::spaceDecay];
    params.preDelay = values[pid::spacePre];
    return params;
}
} // namespace

Engine::Engine() : group (std::make_unique<voice::VoiceGroup>())
{
    sines(); // the table is built here, never on the audio thread
}

// Defined here and not in the header, where VoiceGroup is only declared: unique_ptr needs the
// complete type to delete it.
Engine::~Engine() = default;

void Engine::prepare (double newRate, int blockSize)
{
    // Zero, negative and NaN rates all fail the comparison and fall back to 48000, so later
    // divisions by rate are safe from zero.
    rate = newRate > 0.0 ? newRate : 48000.0;
    sampleRate = rate;
    // The work buffers hold maxChunk samples and renderChunks() never goes beyond that. A block
    // size of 32 gives buffers and chunks of up to 64; one of 1024 gives larger buffers, but
    // chunks still stop at 256.
    maxChunk = std::max (blockSize, 64);

    workLeft.assign ((size_t) maxChunk, 0.0f);
    workRight.assign ((size_t) maxChunk, 0.0f);
    wetLeft.assign ((size_t) maxChunk, 0.0f);
    wetRight.assign ((size_t) maxChunk, 0.0f);

    space.prepare (rate);
    space.reset();
    claustro.prepare (rate);
    claustro.reset();

    for (auto& v : voices)
        v = Voice {};

    space.reset();
    claustro.reset();

    mixNow = 0.0f;
    pedal = false;
    bend = bendTarget = 0.0f;
    sampleClock = 0;
    dcIn[0] = dcIn[1] = dcOut[0] = dcOut[1] = 0.0f;
    beatClock = 0.0;
    runningPeak = runningInput = 0.0f;
    runningEnergy[0] = runningEnergy[1] = 0.0f;
    // The first chunk after this is rendered in full, and the count towards silence starts again.
    quiet = false;
    silentFor = 0;
    claustro.setQuietFloor (quietFloor);
    // The current sample pointer is the processor's to publish; it is kept as it stands.
}

// Moves voices whose key is up into their release. With all unset only those kept by HOLD or the
// pedal qualify; a voice whose key is still down is left alone either way.
void Engine::releaseLatched (bool all)
{
    for (auto& v : voices)
        if (v.active && ! v.keyDown && (all || v.held))
        {
            v.held = false;
            v.released = true;
            v.envStage = 2;
        }
}

// Runs once per process() call, before any rendering. The armed state turns into recording when
// the block's peak passes 0.003, about -50 dB, and that same block is copied from its first
// sample, so the onset is kept.
void Engine::recordTake (const juce::AudioBuffer<float>* input, float peak, int n)
{
    int expected = 1;
    if (peak > 0.003f)
        takeState.compare_exchange_strong (expected, 2); // a cancel in between wins

    if (takeState.load() != 2)
        return;

    const int pos = takeWritePos.load();
    // The take has a fixed length, so only what fits is copied: with 100 frames left and a block
    // of 256, 100 go in and the take ends below. A block that fits exactly ends the take on the
    // next call, when the room is 0.
    const int room = take.getNumSamples() - pos;
    const int count = std::min (n, room);
    if (count > 0 && input != nullptr && take.getNumChannels() > 0 && input->getNumSamples() >= count)
    {
        // A mono input is copied to both channels of the take, since the source channel stops at
        // the last one there is.
        const int inChannels = input->getNumChannels();
        for (int c = 0; c < std::min (2, take.getNumChannels()); ++c)
            take.copyFrom (c, pos, *input, std::min (c, inChannels - 1), 0, count);
    }
    takeWritePos.store (pos + std::max (count, 0));

    // The stop request is looked at after the copy, so the block in which it is seen still belongs
    // to the take.
    if (room < n || takeStop.load())
    {
        takeStop.exchange (false);
        expected = 2;
        takeState.compare_exchange_strong (expected, 3);
    }
}

// Reads the state again after every lost exchange, because the audio thread may move it from 1 to
// 2 or from 2 to 3 at any moment.
Engine::TakeAction Engine::toggleTake()
{
    for (;;)
    {
        int state = takeState.load();
        if (state == 3)
            return TakeAction::waiting; // the finished take is collected first
        if (state == 2)
        {
            // Only a request: recordTake() moves the state to 3 at the end of its next block.
            takeStop.store (true);
            return TakeAction::stopping;
        }
        if (state == 1)
        {
            if (takeState.compare_exchange_strong (state, 0))
                return TakeAction::cancelled;
            continue; // it started recording in between: ask it to stop instead
        }
        // Idle: the audio thread leaves the buffer alone until the state becomes 1.
        const int frames = (int) (rate * 60.0);
        // Sixty seconds at the current rate, 2,880,000 frames at 48 kHz. Allocating is allowed
        // only here, in the idle state, when recordTake() does not touch the buffer.
        if (take.getNumChannels() != 2 || take.getNumSamples() != frames)
        {
            take.setSize (2, frames);
            take.clear();
        }
        // Both must be set before the state becomes 1: from then on the audio thread may start
        // writing at this position.
        takeWritePos.store (0);
        takeStop.store (false);
        int idle = 0;
        if (takeState.compare_exchange_strong (idle, 1))
            return TakeAction::armed;
    }
}

// The length no longer changes once the state is 3, as recordTake() moves the position only in
// state 2.
int Engine::finishedTakeLength() const noexcept
{
    return takeState.load() == 3 ? takeWritePos.load() : -1;
}

// Call it after the samples have been read: once the state is 0, toggleTake() may resize the
// buffer and a new take may overwrite it.
bool Engine::releaseFinishedTake() noexcept
{
    int done = 3;
    return takeState.compare_exchange_strong (done, 0);
}

// Picks a sounding slot for a note that found none free. The note does not start here; it waits in
// the slot while the countdown runs.
void Engine::stealFor (int note, float velocity)
{
    int chosen = -1;
    float best = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        const auto& v = voices[i];
        if (v.stealCountdown > 0)
            continue;
        // The lowest score is taken. The 2 puts releasing voices first: one releasing at level 0.9
        // scores 0.9 and goes before an unreleased one at 0.1, which scores 2.1.
        const float score = (v.released ? 0.0f : 2.0f) + v.envLevel;
        if (chosen < 0 || score < best)
        {
            chosen = i;
            best = score;
        }
    }
    // With all twelve slots already counting down, slot 0 is used again: its waiting note is
    // replaced and its countdown restarts.
    if (chosen < 0)
        chosen = 0;

    auto& v = voices[chosen];
    // 20 ms, about 960 samples at 48 kHz. It is at least 1 because 0 means that no steal is under
    // way.
    v.stealCountdown = std::max (1, (int) (0.02 * rate));
    v.pendingNote = note;
    v.pendingVelocity = velocity;
}

void Engine::process (const Values& values, juce::AudioBuffer<float>& out,
                      const juce::AudioBuffer<float>* input, const juce::MidiBuffer& midi, const Transport& transport)
{
    // The output is cleared before the input is read, so the two buffers must not share memory.
    const int n = out.getNumSamples();
    for (int c = 0; c < out.getNumChannels(); ++c)
        juce::FloatVectorOperations::clear (out.getWritePointer (c), n);

    // One read of the published sample serves the whole sub-block.
    current = sample.load(); // sequentially consistent: the processor frees replaced samples by it

    float peak = 0.0f;
    const bool hasInput = input != nullptr && input->getNumChannels() > 0;
    if (hasInput)
        for (int c = 0; c < std::min (input->getNumChannels(), 2); ++c)
            peak = std::max (peak, input->getMagnitude (c, 0, std::min (n, input->getNumSamples())));

    // The level jumps up to a new peak and falls with a time constant of 0.3 s whatever the block
    // size: 480 samples at 48 kHz multiply it by about 0.967.
    runningInput = std::max (runningInput * (float) std::exp (-(double) n / (0.3 * rate)), peak);

    recordTake (hasInput ? input : nullptr, peak, n);

    // Without a host the engine counts beats itself: at 120 bpm, 480 samples at 48 kHz add 0.02
    // beats. Tempos below 1 are counted as 1.
    if (! transport.hosted)
        beatClock = beatClock.load() + (double) n * std::max (transport.bpm, 1.0) / 60.0 / rate;

    const bool holdOn = isOn (values[pid::hold]);
    // Only the step from on to off lets the latched voices go, and not while the pedal still holds
    // them.
    if (! holdOn && holdWasOn.load() && ! pedal)
        releaseLatched (false);
    holdWasOn = holdOn;

    // With a mono output the right pointer stays null and only the left result is written.
    float* outLeft = out.getNumChannels() > 0 ? out.getWritePointer (0) : nullptr;
    float* outRight = out.getNumChannels() > 1 ? out.getWritePointer (1) : nullptr;
    int position = 0;

    // Each event takes effect from its sample: the chunks before it are rendered first.
    for (const auto meta : midi)
    {
        // position is passed by reference and moves on with the rendering. An event at sample 100
        // of 256 has 0 to 99 rendered before it and 100 to 255 after it; events at the same sample
        // render nothing in between.
        renderChunks (values, transport, outLeft, outRight, position, juce::jlimit (0, n, meta.samplePosition));
        handleMidi (values, meta.data, meta.numBytes, holdOn);
    }
    renderChunks (values, transport, outLeft, outRight, position, n);

    updateMeters();
}

void Engine::handleMidi (const Values& values, const uint8_t* d, int size, bool holdOn)
{
    if (size < 1)
        return;
    // The channel bits are dropped, so all channels play the same voices. Data bytes absent from a
    // short message count as 0.
    const int status = d[0] & 0xf0;
    const int d1 = size > 1 ? (d[1] & 0x7f) : 0;
    const int d2 = size > 2 ? (d[2] & 0x7f) : 0;

    // A note-on with velocity 0 is a note-off, as MIDI defines it. The bend's 14 bits are centred
    // on 8192, so the target runs from -2 through 0 to just under 2.
    if (status == 0x90 && d2 > 0)
        noteOn (values, d1, (float) d2 / 127.0f, holdOn);
    else if (status == 0x80 || status == 0x90)
        noteOff (d1, holdOn || pedal);
    else if (status == 0xb0)
        controller (d1, d2, holdOn);
    else if (status == 0xe0)
        bendTarget = 2.0f * (float) (d1 + 128 * d2 - 8192) / 8192.0f;
}

void Engine::noteOn (const Values& values, int note, float velocity, bool holdOn)
{
    onsets += 1;
    lastVelocity = velocity;
    if (holdOn)
    {
        // A voice being stolen does not count as a key down, although its flag may still be set.
        bool anyDown = false;
        for (const auto& v : voices)
            anyDown = anyDown || (v.active && v.keyDown && v.stealCountdown == 0);
        if (! anyDown)
            releaseLatched (true); // all keys were let go: a new latched chord begins
    }
    Voice* free = nullptr;
    for (auto& v : voices)
        if (! v.active)
        {
            free = &v;
            break;
        }
    if (free != nullptr)
        startVoice (*free, values, note, velocity);
    else
        stealFor (note, velocity);
}

// Every voice playing this note with its key down is let go, as repeated note-ons can stack the
// same note in several slots.
void Engine::noteOff (int note, bool keep)
{
    for (auto& v : voices)
    {
        if (v.active && v.keyDown && v.note == note)
        {
            v.keyDown = false;
            if (keep)
                v.held = true;
            else
            {
                v.released = true;
                v.envStage = 2;
            }
        }
        // The key went up before the stolen slot was free, so the waiting note is withdrawn.
        if (v.stealCountdown > 0 && v.pendingNote == note)
            v.pendingNote = -1;
    }
}

void Engine::controller (int number, int value, bool holdOn)
{
    if (number == 64)
    {
        pedal = value >= 64;
        // The pedal and HOLD both keep voices, so lifting one releases them only when the other is
        // off too.
        if (! pedal && ! holdOn)
            releaseLatched (false);
    }
    else if (number == 123 || number == 120)
    {
        // All notes off and all sound off are treated alike: voices fade through their release and
        // are not cut. Waiting notes are dropped, or a stolen slot would start one afterwards.
        for (auto& v : voices)
            if (v.active)
            {
                v.keyDown = false;
                v.held = false;
                v.released = true;
                v.envStage = 2;
                v.pendingNote = -1;
            }
    }
}

void Engine::updateMeters()
{
    int active = 0;
    float levels[12] {};
    float energy[2] {};
    float play = -1.0f;
    bool playFound = false;
    const int frames = current != nullptr ? current->audio.getNumSamples() : 0;
    for (const auto& v : voices)
    {
        if (! v.active)
            continue;
        ++active;
        // The remainder of a negative number is negative in C++, so 12 is added before the second
        // one: -1 becomes 11. Voices of one pitch class add up and are limited to 1 below.
        levels[((v.note % 12) + 12) % 12] += v.envLevel * v.driftGain;
        energy[0] += v.energy[0];
        energy[1] += v.energy[1];
        // The first active slot alone supplies the play position, as a fraction of the sample; it
        // stays -1 with no voice or no sample.
        if (! playFound)
        {
            playFound = true;
            if (frames >= 1)
                play = (float) (v.playPosition / (double) frames);
        }
    }
    activeVoices = active;
    for (int i = 0; i < 12; ++i)
        pitchClassLevels[i] = std::min (1.0f, levels[i]);
    for (int p = 0; p < 2; ++p)
    {
        // Rises at once and falls by a tenth per process() call.
        runningEnergy[p] = std::max (runningEnergy[p] * 0.9f, energy[p]);
        voiceEnergy[p] = runningEnergy[p];
    }
    playPosition = play;
    outputPeak = runningPeak;
    inputLevel = runningInput;
    for (int i = 0; i < 20; ++i)
        meters[i] = claustro.meters()[(size_t) i];
}

void Engine::renderChunks (const Values& values, const Transport& transport,
                           float* outLeft, float* outRight, int& position, int upTo)
{
    while (position < upTo)
    {
        // A span of 600 samples with maxChunk at 512 becomes chunks of 256, 256 and 88.
        const int n = std::min (std::min (maxChunk, upTo - position), 256);
        // Checked before rendering, so the chain is awake for the very chunk in which a new voice
        // first sounds.
        if (quiet && (! skipSilence || anyVoiceActive()))
        {
            quiet = false;
            claustro.wake();
        }
        // Also runs while quiet: it clears the work buffers, which the output stage reads in
        // either case.
        renderVoices (values, n);
        // Taken after the voices have rendered, so the chain gets their envelope levels from the
        // end of this chunk.
        const auto hearing = hear (transport);
        bool reverbRuns = false;
        if (quiet)
        {
            claustro.skip (values, n, hearing);
            reverbRuns = skipSpace (values, n);
            skippedSamples += n;
        }
        else
        {
            claustro.process (values, workLeft.data(), workRight.data(), n, hearing);
            reverbRuns = renderSpace (values, n);
            listenForSilence (n, reverbRuns);
        }
        outputStage (values, reverbRuns, outLeft != nullptr ? outLeft + position : nullptr,
                     outRight != nullptr ? outRight + position : nullptr, n);
        sampleClock += n;
        position += n;
    }
}

void Engine::renderVoices (const Values& values, int n)
{
    std::fill (workLeft.begin(), workLeft.begin() + n, 0.0f);
    std::fill (workRight.begin(), workRight.begin() + n, 0.0f);

    // The levels cover 30 % of the remaining way per chunk: from 0.8 towards 0 they go to 0.56,
    // then 0.392.
    luzLevelNow += (values[pid::luzLevel] - luzLevelNow) * 0.3f;
    vozLevelNow += (values[pid::vozLevel] - vozLevelNow) * 0.3f;
    if (! std::isfinite (luzLevelNow) || ! std::isfinite (vozLevelNow))
    {
        // A broken level must not stick in its smoother.
        luzLevelNow = std::isfinite (values[pid::luzLevel]) ? values[pid::luzLevel] : 0.0f;
        vozLevelNow = std::isfinite (values[pid::vozLevel]) ? values[pid::vozLevel] : 0.0f;
    }
    // Each chunk halves the distance: from 0 to 2 the bend passes 1, 1.5 and 1.75, and it rests
    // once within 0.0001.
    if (std::abs (bendTarget - bend) > 1e-4f)
        bend += (bendTarget - bend) * 0.5f;

    Voice* sounding[12];
    int count = 0;
    for (auto& v : voices)
        if (v.active)
            sounding[count++] = &v;
    renderVoiceGroup (sounding, count, values, n, workLeft.data(), workRight.data());
}

// Call it exactly once per chunk: it sets the onset count back to zero, so each note-on is
// reported to a single chunk. Releasing and stolen voices are left out, and a pitch class gets its
// loudest voice, not the sum.
Claustro::Hearing Engine::hear (const Transport& transport)
{
    Claustro::Hearing hearing;
    for (const auto& v : voices)
    {
        if (! v.active || v.released || v.stealCountdown != 0)
            continue;
        auto& level = hearing.levels[((v.note % 12) + 12) % 12];
        level = std::max (level, v.envLevel);
        if (hearing.lowest == -1 || v.note < hearing.lowest)
            hearing.lowest = v.note;
    }
    hearing.onsets = onsets;
    hearing.velocity = lastVelocity;
    hearing.bpm = transport.bpm;
    hearing.beatsPerBar = transport.beatsPerBar;
    onsets = 0;
    return hearing;
}

bool Engine::renderSpace (const Values& values, int n)
{
    const bool spaceOn = isOn (values[pid::spaceOn]);
    // After switching off, the reverb keeps running until the smoothed mix has faded, or its tail
    // would be cut. From a mix of 1, with the 30 ms smoothing of the output stage, that takes
    // about 0.28 s.
    const bool reverbRuns = (spaceOn && values[pid::spaceMix] > 0.0f) || mixNow > 1e-4f;
    if (reverbRuns)
    {
        std::fill (wetLeft.begin(), wetLeft.begin() + n, 0.0f);
        std::fill (wetRight.begin(), wetRight.begin() + n, 0.0f);
        space.process (workLeft.data(), workRight.data(), wetLeft.data(), wetRight.data(), n, spaceParams (values));
        lastSpaceType = (int) values[pid::spaceType];
    }
    else if (lastSpaceType != -2)
    {
        // -2 records that the reverb has been cleared, so the reset happens once and not on every
        // chunk it is off.
        space.reset();
        lastSpaceType = -2;
    }
    return reverbRuns;
}

bool Engine::skipSpace (const Values& values, int n)
{
    // The same test as in renderSpace(); change both together, or going quiet would change whether
    // the reverb counts as running.
    const bool reverbRuns = (isOn (values[pid::spaceOn]) && values[pid::spaceMix] > 0.0f) || mixNow > 1e-4f;
    if (reverbRuns)
    {
        // The skip call fills no buffers, and the output stage mixes these in when this returns
        // true, so they must hold zeros and not an old chunk.
        std::fill (wetLeft.begin(), wetLeft.begin() + n, 0.0f);
        std::fill (wetRight.begin(), wetRight.begin() + n, 0.0f);
        space.skip (n, spaceParams (values));
        lastSpaceType = (int) values[pid::spaceType];
    }
    else if (lastSpaceType != -2)
    {
        space.reset();
        lastSpaceType = -2;
    }
    return reverbRuns;
}

bool Engine::anyVoiceActive() const noexcept
{
    for (const auto& v : voices)
        if (v.active)
            return true;
    return false;
}

// Negative floors become 0. The chain keeps its own copy, while the reverb is given the floor at
// each look.
void Engine::setQuietFloor (float floor) noexcept
{
    quietFloor = std::max (floor, 0.0f);
    claustro.setQuietFloor (quietFloor);
}

void Engine::listenForSilence (int n, bool reverbRuns)
{
    const auto within = [this, n] (const std::vector<float>& x) { return dsp::allWithin (x.data(), (size_t) n, quietFloor); };
    // The wet buffers count only if the reverb ran, as otherwise they still hold an earlier chunk.
    if (! skipSilence || anyVoiceActive() || ! within (workLeft) || ! within (workRight)
        || (reverbRuns && (! within (wetLeft) || ! within (wetRight))))
    {
        silentFor = 0;
        return;
    }
    // A look at every ring costs about as much as a few chunks, so it comes a quarter second
    // into a silence, and again a quarter second later while some tail is still above the floor.
    silentFor += n;
    // 12000 samples at 48 kHz, reached after 47 chunks of 256. One louder chunk or an active voice
    // starts the count again.
    if (silentFor < (int) (0.25 * rate))
        return;
    silentFor = 0;
    if (! claustro.isQuiet() || ! space.quietBelow (quietFloor))
        return;
    // Both are emptied before quiet is set, as skipping relies on there being no sound left inside
    // them.
    claustro.flush();
    space.flush();
    quiet = true;
}

void Engine::outputStage (const Values& values, bool reverbRuns, float* outLeft, float* outRight, int n)
{
    const float* table = sines().data();
    float targetMix = isOn (values[pid::spaceOn]) ? values[pid::spaceMix] : 0.0f;
    if (! std::isfinite (targetMix))
        targetMix = 0.0f; // a broken value must not stick in the smoother
    if (! std::isfinite (mixNow))
        mixNow = 0.0f;
    if (! std::isfinite (gainNow))
        gainNow = 0.0f;
    const float out = values[pid::output];
    // Decibels to gain: -20 gives 0.1. At -100 and below, and for NaN, the comparison fails and
    // the output is fully off.
    float targetGain = out > -100.0f ? std::pow (10.0f, 0.05f * out) : 0.0f;
    if (! std::isfinite (targetGain))
        targetGain = 0.0f;
    const float r = (float) rate;
    // One-pole smoothing per sample, with time constants of 30 ms for the mix and 20 ms for the
    // gain.
    const float aMix = std::exp (-1.0f / (0.03f * r));
    const float aGain = std::exp (-1.0f / (0.02f * r));
    // The DC blocker's pole, about 0.99948 at 48 kHz, which puts its corner near 4 Hz at any usual
    // rate.
    const float pole = 1.0f + (float) (-8.0 * dsp::kPi / rate);

    for (int i = 0; i < n; ++i)
    {
        mixNow += (targetMix - mixNow) * (1.0f - aMix);
        gainNow += (targetGain - gainNow) * (1.0f - aGain);
        // An equal-power crossfade, with phases in turns: a mix of 0 gives dry 1 and wet 0, a mix
        // of 0.5 gives about 0.707 for both, and 1 gives wet alone.
        const float dry = sineOf (table, 0.25f * mixNow + 0.25f);
        const float wet = sineOf (table, 0.25f * mixNow);
        float mixed[2];
        if (reverbRuns)
        {
            mixed[0] = workLeft[(size_t) i] * dry + wetLeft[(size_t) i] * wet;
            mixed[1] = workRight[(size_t) i] * dry + wetRight[(size_t) i] * wet;
        }
        else
        {
            mixed[0] = workLeft[(size_t) i] * dry;
            mixed[1] = workRight[(size_t) i] * dry;
        }
        float result[2];
        float leftBlocked = 0.0f;
        for (int c = 0; c < 2; ++c)
        {
            const float x = gainNow * mixed[c];
            float y = x - dcIn[c] + pole * dcOut[c];
            if (! std::isfinite (y))
            {
                // A non-finite sample must not stay in the blocker and mute every later one.
                dcIn[c] = dcOut[c] = 0.0f;
                y = 0.0f;
            }
            else
            {
                dcIn[c] = x;
                dcOut[c] = y;
            }
            // The peak meter takes the left channel before the soft clip, so it can show values
            // above 1.
            if (c == 0)
                leftBlocked = y;
            result[c] = softClip (y);
        }
        if (outLeft != nullptr)
            outLeft[i] = result[0];
        if (outRight != nullptr)
            outRight[i] = result[1];
        // The peak halves in about 13900 samples, roughly 0.29 s at 48 kHz.
        runningPeak = std::max (runningPeak * 0.99995f, std::abs (leftBlocked));
    }
}

} // namespace oruk::quarin
