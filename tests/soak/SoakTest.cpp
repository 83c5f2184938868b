// Ten minutes of audio rendered offline with random MIDI and host automation: the output
// stays finite, inside the output stage's clip and free of subnormal numbers, and every
// voice has ended once all notes are released and the longest release has run out.
#include "tests/robust/Rig.h"

#include <gtest/gtest.h>

#include <random>

using namespace oruk::test::robust;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

/** Parameters a host automates at random here: everything except HOLD, which would
    latch notes past the end, and the pad and VAIVÉN block the tide runs itself. */
bool automatable (int index) { return index != pid::hold && (index < pid::vaivenOn || index > pid::mixLock); }
} // namespace

TEST (Soak, TenMinutesOfRandomPlayStayFiniteClippedAndEndSilent)
{
    OrukQuarinProcessor p;
    PlayHead head;
    p.setPlayHead (&head);
    p.setPlayConfigDetails (2, 2, kRate, kBlock);
    p.prepareToPlay (kRate, kBlock);
    p.midiMap->fromTree (mapTree(), false);
    p.swapSample (makeSample (kRate, 196.0f, "soak"), "SAMPLE");
    p.putShores (threeShores (4));
    switchEverythingOn (p, 0, 1, 0);

    std::mt19937 rng (2024);
    std::uniform_real_distribution<float> u (0.0f, 1.0f);
    Traffic traffic (99);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    OutputCheck check;

    const long total = (long) (10 * 60 * kRate);
    const long blocks = total / kBlock;
    for (long b = 0; b < blocks; ++b)
    {
        // Every block: a few parameters moved; every ten seconds a new model, mode and space.
        for (int k = 0; k < 3; ++k)
        {
            const int index = (int) (rng() % (unsigned) oruk::quarin::kNumParams);
            if (automatable (index))
                p.params[(size_t) index]->setValueNotifyingHost (u (rng));
        }
        if (b % (long) (10 * kRate / kBlock) == 0)
            switchEverythingOn (p, (int) (rng() % 5), (int) (rng() % 4), (int) (rng() % 6));
        // The map's note link may toggle LA LUZ; HOLD stays off.
        if (p.params[pid::hold]->getValue() >= 0.5f)
            p.params[pid::hold]->setValueNotifyingHost (0.0f);

        traffic.fill (midi, kBlock, (int) (rng() % 6));
        buffer.clear();
        p.processBlock (buffer, midi);
        check.add (buffer, 2, kBlock);
        head.advance (kBlock, kRate);
    }

    EXPECT_EQ (check.nonFinite, 0);
    EXPECT_EQ (check.subnormal, 0);
    EXPECT_LE (check.peak, 1.0f) << "the output stage clips at 1";
    EXPECT_GT (check.peak, 0.0f);

    // Every note ends, the pedal goes up, HOLD is off; the longest release (30 s to
    // -60 dB, so 40 s to the voice's end at -80 dB) runs out.
    p.params[pid::hold]->setValueNotifyingHost (0.0f);
    traffic.releaseAll (midi);
    const long tail = (long) (45 * kRate) / kBlock;
    for (long b = 0; b < tail; ++b)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        midi.clear();
        check.add (buffer, 2, kBlock);
    }
    EXPECT_EQ (p.engine.activeVoices.load(), 0);
    EXPECT_EQ (check.nonFinite, 0);
    EXPECT_EQ (check.subnormal, 0);
}
