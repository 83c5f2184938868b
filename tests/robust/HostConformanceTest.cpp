// What a plug-in host does to the processor, in the manner of the common plug-in
// validators: programs, state round trips, randomised parameters, texts, sample rates
// and block sizes, bus layouts, and parameters moved from another thread mid-render.
#include "tests/robust/Inputs.h"
#include "tests/robust/Rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace oruk::test::robust;

namespace
{
/** Every parameter's normalised value as its range reads it (a toggle stored at 0.07
    is off, so 0). */
std::vector<float> normalisedValues (OrukQuarinProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
    {
        // A parameter that is no RangedAudioParameter offers no range to convert through, so its
        // raw value is compared as it is.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        const float raw = param->getValue();
        v.push_back (ranged != nullptr ? ranged->convertTo0to1 (ranged->convertFrom0to1 (raw)) : raw);
    }
    return v;
}

void randomise (OrukQuarinProcessor& p, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u (0.0f, 1.0f);
    // The values go through the notifying call, so listeners hear of each change as they would of
    // a real one. The draw includes 0 but not 1.
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (u (rng));
}

juce::MemoryBlock save (OrukQuarinProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Renders blocks of the given sizes with noise on every input channel and random notes
    on random channels, and counts what came out. */
OutputCheck render (OrukQuarinProcessor& p, const std::vector<int>& sizes, std::mt19937& rng,
                    int inputChannels, int outputChannels)
{
    OutputCheck check;
    int biggest = 0;
    for (int s : sizes)
        biggest = std::max (biggest, s);
    // One buffer is made for the largest block, so sizes of 256, 100 and 512 all share 512 samples
    // of storage. It has at least one channel even when both counts are 0, and room for whichever
    // side has more.
    juce::AudioBuffer<float> buffer (std::max ({ inputChannels, outputChannels, 1 }), biggest);
    juce::MidiBuffer midi;
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::uniform_int_distribution<int> note (24, 100), channel (1, 16), velocity (1, 127);

    for (int n : sizes)
    {
        // The view points into the shared buffer without copying and shows the processor just n
        // samples, which may be 0.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        view.clear();
        // Input channels get noise within half of full scale. Channels beyond them, present when
        // there are more outputs than inputs, stay at the zeros written by clear.
        for (int c = 0; c < inputChannels; ++c)
            for (int i = 0; i < n; ++i)
                view.setSample (c, i, 0.5f * noise (rng));
        midi.clear();
        // An empty block gets no events, because a position between 0 and n - 1 would be an
        // impossible range when n is 0.
        for (int e = 0; n > 0 && e < 4; ++e)
        {
            const int pos = std::uniform_int_distribution<int> (0, n - 1) (rng);
            const int ch = channel (rng), nn = note (rng);
            midi.addEvent (juce::MidiMessage::noteOn (ch, nn, (juce::uint8) velocity (rng)), pos);
            // Every second note gets its note-off a quarter block later, held to the last sample:
            // in a block of 512, a note at 450 would end at 578 and ends at 511. The other two
            // notes are left on and may sound into later blocks.
            if (e % 2 == 1)
                midi.addEvent (juce::MidiMessage::noteOff (ch, nn), std::min (n - 1, pos + n / 4));
        }
        p.processBlock (view, midi);
        // All channels of the view are counted, including any that serve only as input.
        check.add (view, view.getNumChannels(), n);
    }
    return check;
}

juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& out, const juce::AudioChannelSet& in,
                                            const juce::AudioChannelSet& side)
{
    juce::AudioProcessor::BusesLayout layout;
    // Buses are matched by position, so the main input must be added before the side input,
    // although the parameters name the output first.
    layout.inputBuses.add (in);
    layout.inputBuses.add (side);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (HostConformance, EveryProgramSelectedSavedAndRestored)
{
    OrukQuarinProcessor p;
    OrukQuarinProcessor other;
    const int programs = p.getNumPrograms();
    ASSERT_GT (programs, 1);

    // The second processor still holds the program restored in the previous step, so a value
    // missing from a state would show up as a leftover from program i + 1.
    for (int i = programs - 1; i >= 0; --i)
    {
        p.setCurrentProgram (i);
        ASSERT_EQ (p.getCurrentProgram(), i);
        ASSERT_TRUE (p.getProgramName (i).isNotEmpty()) << i;

        const auto state = save (p);
        other.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (other.getCurrentProgram(), i);
        EXPECT_EQ (other.held.presetName, p.held.presetName);
        const auto want = normalisedValues (p), got = normalisedValues (other);
        for (size_t k = 0; k < want.size(); ++k)
            ASSERT_NEAR (got[k], want[k], 1.0e-4f) << "program " << i << " parameter " << k;
    }
    // The valid indices end at programs - 1, so these two are the nearest ones outside on either
    // side.
    EXPECT_TRUE (p.getProgramName (programs).isEmpty());
    EXPECT_TRUE (p.getProgramName (-1).isEmpty());
}

TEST (HostConformance, StateRestoredOverRandomValuesAndSavedAgainByteForByte)
{
    std::mt19937 rng (7);
    OrukQuarinProcessor p;
    for (int round = 0; round < 5; ++round)
    {
        randomise (p, rng);
        const auto first = save (p);
        const auto before = normalisedValues (p);

        // The values are scrambled again before restoring. Otherwise a restore that did nothing
        // would pass, as the old values would still be there.
        randomise (p, rng);
        p.setStateInformation (first.getData(), (int) first.getSize());

        const auto after = normalisedValues (p);
        for (size_t k = 0; k < before.size(); ++k)
            ASSERT_NEAR (after[k], before[k], 1.0e-3f) << "round " << round << " parameter " << k;

        // Comparing the bytes is stricter than the tolerance above: a value that drifted slightly
        // with each save and load would pass there and fail here.
        const auto second = save (p);
        ASSERT_EQ (second.getSize(), first.getSize());
        EXPECT_TRUE (second == first) << "round " << round;
        // Restoring a state must not leave a step that the user could undo.
        EXPECT_FALSE (p.undoManager.canUndo());
    }
}

TEST (HostConformance, RatesAndBlockSizesGiveOnlyFiniteNormalOutput)
{
    std::mt19937 rng (11);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int prepared : { 64, 256, 1024 })
        {
            OrukQuarinProcessor p;
            p.setPlayConfigDetails (2, 2, rate, prepared);
            p.prepareToPlay (rate, prepared);
            // The choices are derived from the loop values, so the settings are fixed for each
            // combination. At 44100 Hz prepared for 64 they are 4, 0 and 4.
            switchEverythingOn (p, (int) (rate / 1000) % 5, prepared % 4, prepared % 6);
            p.putShores (threeShores (prepared));

            std::vector<int> sizes;
            // Blocks may be longer than the size announced in prepareToPlay. With 64 prepared
            // nearly every one is, and the 2 * prepared added below makes sure of it for the
            // larger sizes as well.
            for (int k = 0; k < 24; ++k)
                sizes.push_back (std::uniform_int_distribution<int> (64, 1024) (rng));
            sizes.push_back (2 * prepared);
            sizes.push_back (prepared);

            const auto check = render (p, sizes, rng, 2, 2);
            EXPECT_EQ (check.nonFinite, 0) << rate << " Hz, prepared " << prepared;
            EXPECT_EQ (check.subnormal, 0) << rate << " Hz, prepared " << prepared;
            EXPECT_LE (check.peak, 1.0f);
        }
    }
}

TEST (HostConformance, RandomValuesReadAsTextAndBack)
{
    std::mt19937 rng (3);
    OrukQuarinProcessor p;
    for (int round = 0; round < 20; ++round)
    {
        randomise (p, rng);
        for (auto* param : p.getParameters())
        {
            const float v = param->getValue();
            const auto text = param->getText (v, 64);
            EXPECT_TRUE (text.isNotEmpty()) << param->getName (64);
            // The value read back is checked for being finite and in range, not for equality with
            // v, since the text may be rounded.
            const float back = param->getValueForText (text);
            EXPECT_TRUE (std::isfinite (back)) << param->getName (64) << " " << text;
            EXPECT_GE (back, 0.0f);
            EXPECT_LE (back, 1.0f);
            (void) param->getText (0.0f, 8);
            (void) param->getText (1.0f, 8);
            (void) param->getCurrentValueAsText();
        }
    }
}

TEST (HostConformance, EverySupportedBusLayoutPreparesAndRuns)
{
    using Set = juce::AudioChannelSet;
    // The side input draws from the same list as the main input, which gives 4 x 4 x 4 = 64
    // layouts in all.
    const Set outs[] = { Set::mono(), Set::stereo(), Set::create5point1(), Set::disabled() };
    const Set ins[] = { Set::disabled(), Set::mono(), Set::stereo(), Set::create5point1() };
    std::mt19937 rng (5);
    int played = 0;

    for (const auto& out : outs)
        for (const auto& in : ins)
            for (const auto& side : ins)
            {
                OrukQuarinProcessor p;
                const auto layout = layoutOf (out, in, side);
                // Output must be mono or stereo, and each input may be disabled, mono or stereo.
                // That leaves 2 x 3 x 3 = 18 layouts, the number expected at the end.
                const bool sound = (out == Set::mono() || out == Set::stereo())
                                   && in != Set::create5point1() && side != Set::create5point1();
                ASSERT_EQ (p.checkBusesLayoutSupported (layout), sound)
                    << out.getDescription() << " / " << in.getDescription() << " / " << side.getDescription();
                if (! sound)
                    continue;

                ASSERT_TRUE (p.setBusesLayout (layout));
                // The counts are read after the layout is set and cover both input buses. Mono in
                // with a stereo side gives 3 inputs, so the buffer is wider than a stereo output.
                const int inputs = p.getTotalNumInputChannels(), outputs = p.getTotalNumOutputChannels();
                // Only rate and block size are set here. setPlayConfigDetails would also choose
                // channel layouts and could undo the one under test.
                p.setRateAndBufferSizeDetails (48000.0, 256);
                p.prepareToPlay (48000.0, 256);
                // The running count steps the settings along with the layouts, and 18 runs are
                // enough for each of the three choices to take all its values.
                switchEverythingOn (p, played % 5, played % 4, played % 6);
                const auto check = render (p, { 256, 100, 256, 512 }, rng, inputs, outputs);
                EXPECT_EQ (check.nonFinite, 0);
                EXPECT_EQ (check.subnormal, 0);
                p.releaseResources();
                ++played;
            }
    EXPECT_EQ (played, 18);
}

TEST (HostConformance, ParametersMovedFromAnotherThreadWhileBlocksRender)
{
    OrukQuarinProcessor p;
    p.setPlayConfigDetails (2, 2, 48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    switchEverythingOn (p, 2, 1, 3);

    std::atomic<bool> stop { false };
    std::thread host ([&] {
        // The thread has its own generator, because sharing the one below would be a data race
        // between the two threads.
        std::mt19937 rng (9);
        std::uniform_real_distribution<float> u (0.0f, 1.0f);
        auto& all = p.getParameters();
        while (! stop.load())
        {
            auto* param = all[(int) (rng() % (unsigned) all.size())];
            param->beginChangeGesture();
            param->setValueNotifyingHost (u (rng));
            param->endChangeGesture();
        }
    });

    std::mt19937 rng (13);
    OutputCheck check;
    for (int k = 0; k < 200; ++k)
    {
        // Each call to render returns a fresh check, so the counts are added up and the highest
        // peak is kept by hand. The 200 blocks come to about 2.1 seconds of audio at 48000 Hz.
        const auto part = render (p, { 512 }, rng, 2, 2);
        check.nonFinite += part.nonFinite;
        check.subnormal += part.subnormal;
        check.peak = std::max (check.peak, part.peak);
    }
    // The thread uses p and stop by reference, so it must be joined before either goes away. No
    // ASSERT may stand between its start and this join: returning early would destroy a running
    // std::thread, which ends the program.
    stop = true;
    host.join();
    EXPECT_EQ (check.nonFinite, 0);
    EXPECT_EQ (check.subnormal, 0);
    EXPECT_LE (check.peak, 1.0f);
}

TEST (HostConformance, BlockBeforeTheFirstPrepareIsSilentAndHarmless)
{
    OrukQuarinProcessor p;
    std::mt19937 rng (17);
    auto check = render (p, { 32, 600 }, rng, 2, 2);
    EXPECT_EQ (check.nonFinite, 0);
    // The peak is compared with exactly zero, so the noise on the inputs must not pass through
    // either.
    EXPECT_EQ (check.peak, 0.0f) << "nothing is sized yet, so nothing sounds";
}

TEST (HostConformance, ReleasedAndPreparedAgainAtOtherSizes)
{
    OrukQuarinProcessor p;
    std::mt19937 rng (17);
    OutputCheck check;
    // The same processor moves down, up and down again between sizes, so buffers kept from a
    // larger or smaller preparation would be met here. The first pass releases before anything was
    // prepared.
    for (int size : { 512, 32, 4096, 1 })
    {
        p.releaseResources();
        p.setRateAndBufferSizeDetails (44100.0, size);
        p.prepareToPlay (44100.0, size);
        check = render (p, { size, size }, rng, 2, 2);
        EXPECT_EQ (check.nonFinite, 0) << size;
    }
}

TEST (HostConformance, EmptyBlocksAndExtremeRatesStayFinite)
{
    std::mt19937 rng (19);
    for (double rate : { 8000.0, 22050.0, 192000.0, 384000.0 })
    {
        OrukQuarinProcessor p;
        p.setPlayConfigDetails (2, 2, rate, 512);
        p.prepareToPlay (rate, 512);
        switchEverythingOn (p, 1, 2, 5);

        // This block has channels but no samples, while its note sits at position 0. That pairs an
        // event with an empty block, which render itself never does.
        juce::AudioBuffer<float> none (2, 0);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        p.processBlock (none, midi);

        const auto check = render (p, { 512, 0, 1, 512, 300, 1024 }, rng, 2, 2);
        EXPECT_EQ (check.nonFinite, 0) << rate;
        EXPECT_EQ (check.subnormal, 0) << rate;
        EXPECT_LE (check.peak, 1.0f) << rate;
    }
}

TEST (HostConformance, FloodsOfMidiAndLongSysexDoNoHarm)
{
    OrukQuarinProcessor p;
    p.setPlayConfigDetails (2, 2, 48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    p.midiMap->fromTree (mapTree(), false);
    switchEverythingOn (p, 0, 0, 1);

    juce::AudioBuffer<float> buffer (2, 512);
    OutputCheck check;
    // Both passes use the same processor, so notes left sounding by the first are still there when
    // the channel setting changes.
    for (int filter : { 0, 1 })
    {
        p.midiSettings.channel = filter;
        juce::MidiBuffer midi;
        std::vector<juce::uint8> sysex (20000, 0x11);
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex.data(), (int) sysex.size()), 3);
        // Each step adds a note event and a controller, so with the sysex and the final message
        // 12002 events share one block. Channel and note repeat every 128 steps, so the note
        // started at step 0 is ended at step 128. Velocities run from 1 to 127, as a note-on with
        // velocity 0 would count as a note-off.
        for (int k = 0; k < 6000; ++k)
        {
            const int ch = 1 + k % 16, note = k % 128;
            midi.addEvent (k % 3 == 2 ? juce::MidiMessage::noteOff (ch, note) : juce::MidiMessage::noteOn (ch, note, (juce::uint8) (1 + k % 127)),
                           k % 512);
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, k % 128, k % 128), k % 512);
        }
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 511);
        for (int b = 0; b < 8; ++b)
        {
            // The processor writes its output over the input, so without clearing, each block
            // would be fed the previous one. The events are cleared after the first block, leaving
            // seven blocks to follow what the flood set off.
            buffer.clear();
            p.processBlock (buffer, midi);
            check.add (buffer, 2, 512);
            midi.clear();
        }
    }
    EXPECT_EQ (check.nonFinite, 0);
    EXPECT_EQ (check.subnormal, 0);
    EXPECT_LE (check.peak, 1.0f);
    EXPECT_TRUE (oruk::test::robust::inputs::parametersSane (p));
}
