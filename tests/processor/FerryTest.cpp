/*
 * Checks how the ferry morphs plugin parameters between stored sets of values, the shores, along a
 * line or over a four-corner pad, moved by hand, by a glide or by the tide. A test changes the
 * fixture's knobs or clock, publishes shores through put, runs blocks through block, then reads
 * the returned values and the ferry's lineNow, padNow and tidePhase. That state carries over
 * between blocks, so the number and order of block calls matter. Shores are published normalised,
 * while knobs and results are plain. Shore A is the knobs themselves; slots 1 to 7 hold B to H.
 */
#include "model/ParamIndex.h"
#include "processor/Ferry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace pid = oruk::quarin::pid;

using oruk::quarin::kNumParams;
using oruk::quarin::Values;
using oruk::vaiven::Clock;
using oruk::vaiven::Ferry;

namespace
{
// A small stand-in layout with the kinds and ranges the ferry must handle: a choice,
// an integer, a toggle, a skewed continuous parameter and the VAIVÉN block; every
// other parameter is continuous 0..1.
constexpr int kChoice = 0;      // five choices, 0..4
constexpr int kInt = pid::root; // fixed by its index
constexpr int kToggle = 19;
constexpr int kSkewed = 20; // 200..4000, 900 at mid-travel
constexpr int kLinear = 5;

// Gives the kind number that Ferry::modeFor takes: 0 continuous, 1 integer, 2 toggle, 3 choice.
// Layout's constructor builds its parameters from a switch of its own, so a new choice or integer
// has to be entered in both places; a new toggle needs an entry here alone.
int kindOf (int i)
{
    switch (i)
    {
        case kChoice:
        case pid::vaivenRoute:
        case pid::vaivenTideRate:
        case pid::vaivenTideShape:
        case pid::vaivenCrossing: return 3;
        case kInt: return 1;
        case kToggle:
        case pid::hold:
        case pid::vaivenOn:
        case pid::vaivenTide:
        case pid::vaivenPad:
        case pid::mixLock: return 2;
        default: return 0;
    }
}

juce::NormalisableRange<float> skewed (float lo, float hi, float centre)
{
    juce::NormalisableRange<float> r (lo, hi);
    // JUCE raises the linear proportion to the power of skew, so ln 0.5 / ln (proportion of the
    // centre) puts the centre at 0.5. For 200..4000 around 900 the proportion is 700 / 3800 =
    // 0.184 and the skew about 0.41.
    r.skew = -0.6931472f / std::log ((centre - lo) / (hi - lo));
    return r;
}

struct Layout
{
    // Builds one real JUCE parameter per index, so that the ferry converts values through the same
    // range code it meets in the plugin.
    Layout()
    {
        for (int i = 0; i < kNumParams; ++i)
        {
            const juce::ParameterID id ("p" + juce::String (i), 1);
            std::unique_ptr<juce::RangedAudioParameter> p;
            switch (i)
            {
                case kChoice: p = std::make_unique<juce::AudioParameterChoice> (id, "C", juce::StringArray { "a", "b", "c", "d", "e" }, 0); break;
                case pid::vaivenRoute: p = std::make_unique<juce::AudioParameterChoice> (id, "ROUTE", juce::StringArray { "2", "3", "4", "5", "6", "7", "8" }, 0); break;
                case pid::vaivenTideRate:
                case pid::vaivenCrossing: p = std::make_unique<juce::AudioParameterChoice> (id, "T", juce::StringArray { "0", "1", "2", "3", "4", "5", "6", "7", "8" }, 0); break;
                case pid::vaivenTideShape: p = std::make_unique<juce::AudioParameterChoice> (id, "SHAPE", juce::StringArray { "S", "R", "T", "H" }, 0); break;
                case kInt: p = std::make_unique<juce::AudioParameterInt> (id, "I", 24, 96, 60); break;
                case kSkewed: p = std::make_unique<juce::AudioParameterFloat> (id, "S", skewed (200.0f, 4000.0f, 900.0f), 900.0f); break;
                case pid::tempo: p = std::make_unique<juce::AudioParameterFloat> (id, "TEMPO", skewed (40.0f, 240.0f, 110.0f), 80.0f); break;
                default:
                    if (kindOf (i) == 2)
                        p = std::make_unique<juce::AudioParameterBool> (id, "B", false);
                    else
                        p = std::make_unique<juce::AudioParameterFloat> (id, "F", juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f);
            }
            // params borrows the pointer and owned keeps the object. Moving the unique_ptr or
            // growing the vector does not move the parameter itself, so the pointer stays good as
            // long as the Layout lives.
            params[(size_t) i] = p.get();
            owned.push_back (std::move (p));
        }
    }

    // Static, because the fixture builds its ferry from this table and the table needs no
    // parameter objects, just the index and kind.
    static std::vector<int> modes()
    {
        std::vector<int> m;
        for (int i = 0; i < kNumParams; ++i)
            m.push_back (Ferry::modeFor (i, kindOf (i)));
        return m;
    }

    // Turns plain values into the 0..1 form that publish expects. Choice 3 of 0..4 becomes 0.75,
    // and 900 on the skewed parameter becomes 0.5.
    Values normalise (const Values& plain) const
    {
        Values n {};
        for (int i = 0; i < kNumParams; ++i)
            n[(size_t) i] = params[(size_t) i]->convertTo0to1 (plain[(size_t) i]);
        return n;
    }

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> owned;
    oruk::vaiven::Params params {};
};

class FerryTest : public ::testing::Test
{
protected:
    FerryTest() : ferry (Layout::modes())
    {
        // Zero lies outside the ranges of the skewed, integer and tempo parameters, so these three
        // get a legal value of their own. The skewed one sits at its minimum, which makes its
        // normalised value 0 like that of the linear ones.
        knobs.fill (0.0f);
        knobs[kSkewed] = 200.0f;
        knobs[kInt] = 30.0f;
        knobs[pid::tempo] = 80.0f;
        knobs[pid::vaivenOn] = 1.0f;
        // 480 samples at 48 kHz make a block of 10 ms; tests that need other beat steps change
        // numSamples or bpm.
        clock.sampleRate = 48000.0;
        clock.numSamples = 480;
    }

    /** A shore whose every blended parameter sits at normalised v. */
    Values flat (float v) const
    {
        Values s = knobs;
        // Choices and toggles are not fixed either, so they move too: flat (1.0f) sets kChoice to
        // 4 and kToggle to 1. Fixed parameters keep their knob value.
        for (int i = 0; i < kNumParams; ++i)
            if (ferry.modes[(size_t) i] != Ferry::kFixed)
                s[(size_t) i] = layout.params[(size_t) i]->convertFrom0to1 (v);
        return s;
    }

    // Takes plain values. The knobs are copied into a shore when the test builds it, so a knob
    // turned later does not reach a shore already made.
    void put (int slot, const Values& plain) { ferry.publish (slot, layout.normalise (plain)); }

    Values block()
    {
        // The ferry writes its morph into this copy. Were it to write into knobs, the next block
        // would take the morphed values for shore A and the result would drift.
        Values v = knobs;
        ferry.run (v, layout.params, clock, knobsNorm, morphed);
        return v;
    }

    Layout layout;
    Ferry ferry;
    Values knobs {};
    Values knobsNorm {}, morphed {};
    Clock clock;
};
} // namespace

TEST (FerryModes, FollowTheTableKinds)
{
    Ferry ferry;
    ASSERT_EQ (ferry.count, kNumParams);
    ASSERT_EQ ((int) ferry.modes.size(), kNumParams);
    for (int i = 0; i < kNumParams; ++i)
    {
        const int kind = oruk::quarin::getParamSpec (i).kind;
        // The fixed parameters are root and one unbroken run of indices, so this check leans on
        // the order of the pid constants. Of the others, kind 0 blends (1) and the remaining kinds
        // switch (2).
        const int expected = (i == pid::root || (i >= pid::luzLevel && i <= pid::lfo3Depth)) ? 0 : (kind == 0 ? 1 : 2);
        EXPECT_EQ (ferry.modes[(size_t) i], expected) << "parameter " << i;
    }
}

TEST_F (FerryTest, TwoShoreLineHalfwayBlendsOnTheSkewedScaleAndSwitchesToTheNearer)
{
    Values b = knobs;
    b[kSkewed] = 4000.0f;
    b[kLinear] = 1.0f;
    b[kChoice] = 3.0f;
    b[kToggle] = 1.0f;
    b[kInt] = 90.0f;        // fixed: never morphs
    b[pid::tempo] = 200.0f; // fixed
    // Set after b was copied, so A holds choice 1 and B holds choice 3.
    knobs[kChoice] = 1.0f;
    put (1, b);

    knobs[pid::vaivenPos] = 0.5f;
    const auto v = block();
    // The blend runs on normalised values: 200 is 0 and 4000 is 1, so halfway is 0.5, which reads
    // back as 900. A blend of the plain values would give 2100.
    EXPECT_NEAR (v[kSkewed], 900.0f, 0.5f);
    EXPECT_NEAR (v[kLinear], 0.5f, 1e-6f);
    // At exactly 0.5 the two shores are equally near and the later one, B, wins; at 0.49 it is
    // still A.
    EXPECT_EQ (v[kChoice], 3.0f);
    EXPECT_EQ (v[kToggle], 1.0f);
    EXPECT_EQ (v[kInt], 30.0f);
    EXPECT_EQ (v[pid::tempo], 80.0f);
    EXPECT_FLOAT_EQ (ferry.lineNow.load(), 0.5f);

    knobs[pid::vaivenPos] = 0.49f;
    EXPECT_EQ (block()[kChoice], 1.0f);
}

TEST_F (FerryTest, ThreeShoreLineSegments)
{
    knobs[pid::vaivenRoute] = 1.0f; // A, B, C
    knobs[kChoice] = 0.0f;
    Values b = flat (0.5f), c = flat (1.0f);
    b[kChoice] = 2.0f;
    c[kChoice] = 4.0f;
    put (1, b);
    put (2, c);

    struct Case
    {
        float position, linear;
        float choice;
    };
    // Three shores make two segments, so position p lies at x = 2p. Choices change at the middle
    // of a segment: 0.2 gives x = 0.4, still A; 0.25 gives 0.5 and already B; 0.75 gives 1.5 and
    // already C. The shores hold 0, 0.5 and 1 in kLinear, so its blend equals the position.
    const Case cases[] { { 0.0f, 0.0f, 0.0f }, { 0.2f, 0.2f, 0.0f }, { 0.25f, 0.25f, 2.0f }, { 0.5f, 0.5f, 2.0f }, { 0.7f, 0.7f, 2.0f }, { 0.75f, 0.75f, 4.0f }, { 1.0f, 1.0f, 4.0f } };
    for (const auto& k : cases)
    {
        knobs[pid::vaivenPos] = k.position;
        const auto v = block();
        EXPECT_NEAR (v[kLinear], k.linear, 1e-5f) << "position " << k.position;
        EXPECT_EQ (v[kChoice], k.choice) << "position " << k.position;
    }
}

TEST_F (FerryTest, AbsentShoreOnTheRouteMorphsAsTheKnobs)
{
    knobs[pid::vaivenRoute] = 1.0f;
    put (2, flat (1.0f));
    knobs[pid::vaivenPos] = 0.5f; // exactly at B, which is empty
    EXPECT_NEAR (block()[kLinear], 0.0f, 1e-6f);
    knobs[pid::vaivenPos] = 0.75f; // halfway B (knobs) to C
    EXPECT_NEAR (block()[kLinear], 0.5f, 1e-6f);

    put (1, flat (0.8f));
    // A withdrawn shore must count as empty again, so B falls back to the knobs' 0 and the 0.8 put
    // there before is not heard.
    ferry.withdraw (1);
    knobs[pid::vaivenPos] = 0.5f;
    EXPECT_NEAR (block()[kLinear], 0.0f, 1e-6f);
}

TEST_F (FerryTest, PadCornerWeightsAndNearestCorner)
{
    knobs[pid::vaivenPad] = 1.0f;
    knobs[pid::vaivenPadX] = 0.9f;
    knobs[pid::vaivenPadY] = 0.1f;
    // Parameters 1..4 each mark one corner A..D, so each reads back that corner's weight.
    Values b = knobs, c = knobs, d = knobs;
    // Set after the three copies were made, so that A's mark does not leak into the other corners.
    knobs[1] = 1.0f;
    b[2] = 1.0f;
    c[3] = 1.0f;
    d[4] = 1.0f;
    b[kChoice] = 2.0f;
    c[kChoice] = 3.0f;
    d[kChoice] = 4.0f;
    // The pad uses slots 1 to 3 as B, C and D although ROUTE still stands at its first entry, two
    // shores.
    put (1, b);
    put (2, c);
    put (3, d);

    const auto v = block();
    // The weights are bilinear: A is (1-x)(1-y) = 0.1 * 0.9, B is x(1-y) = 0.9 * 0.9, C is (1-x)y
    // = 0.1 * 0.1 and D is xy = 0.9 * 0.1. They add up to 1, and B, the heaviest, gives the
    // choice.
    EXPECT_NEAR (v[1], 0.09f, 1e-6f);
    EXPECT_NEAR (v[2], 0.81f, 1e-6f);
    EXPECT_NEAR (v[3], 0.01f, 1e-6f);
    EXPECT_NEAR (v[4], 0.09f, 1e-6f);
    EXPECT_EQ (v[kChoice], 2.0f);
    EXPECT_FLOAT_EQ (ferry.padNow[0].load(), 0.9f);
    EXPECT_FLOAT_EQ (ferry.padNow[1].load(), 0.1f);

    // The centre ties all four: the earliest corner, A, wins.
    knobs[pid::vaivenPadX] = 0.5f;
    knobs[pid::vaivenPadY] = 0.5f;
    EXPECT_EQ (block()[kChoice], 0.0f);
}

TEST_F (FerryTest, CrossingOneBarOnAThreeShoreLineTakesEightBeats)
{
    knobs[pid::vaivenRoute] = 1.0f;
    knobs[pid::vaivenCrossing] = 4.0f; // 1 BAR
    knobs[pid::vaivenPos] = 1.0f;
    clock.bpm = 120.0; // 480 samples at 48 kHz = 0.02 beats; 8 beats = 400 blocks

    // CROSSING is the time for one segment, and this line has two. A block therefore moves the
    // ferry by 1/400, and 200 blocks bring it to shore B at 0.5.
    for (int i = 0; i < 200; ++i)
        block();
    EXPECT_NEAR (ferry.lineNow.load(), 0.5f, 1e-4f);
    for (int i = 0; i < 198; ++i)
        block();
    EXPECT_LT (ferry.lineNow.load(), 1.0f);
    // Block 398 stands at 0.995. Three more pass the 400 that are needed, which leaves a block to
    // spare for rounding in the summed steps; the last step must stop exactly on the target.
    for (int i = 0; i < 3; ++i)
        block();
    EXPECT_EQ (ferry.lineNow.load(), 1.0f);

    // Back down: the glide starts from where the ferry is and never overshoots.
    knobs[pid::vaivenPos] = 0.9f;
    // The way from 1.0 to 0.9 takes 40 blocks, so the other 60 would show a ferry that runs past
    // its target.
    for (int i = 0; i < 100; ++i)
        block();
    EXPECT_FLOAT_EQ (ferry.lineNow.load(), 0.9f);
}

TEST_F (FerryTest, PadGlideRunsStraightAtConstantSpeed)
{
    knobs[pid::vaivenPad] = 1.0f;
    knobs[pid::vaivenCrossing] = 2.0f; // 1/4: a full side per beat
    knobs[pid::vaivenPadX] = 1.0f;
    knobs[pid::vaivenPadY] = 0.5f;
    clock.bpm = 120.0;
    clock.numSamples = 2400; // 0.1 beats per block

    for (int i = 0; i < 5; ++i)
        block();
    // The way from (0, 0) to (1, 0.5) is sqrt (1.25) = 1.118 long. Five blocks of 0.1 cover 0.5 of
    // it, shared between x and y in the ratio 2 to 1, so both axes arrive together.
    const float len = std::sqrt (1.25f);
    EXPECT_NEAR (ferry.padNow[0].load(), 0.5f / len, 1e-5f);
    EXPECT_NEAR (ferry.padNow[1].load(), 0.25f / len, 1e-5f);
    // Eleven blocks reach 1.1, still short of 1.118, and the twelfth lands on the target without
    // passing it.
    for (int i = 0; i < 7; ++i)
        block();
    EXPECT_EQ (ferry.padNow[0].load(), 1.0f);
    EXPECT_EQ (ferry.padNow[1].load(), 0.5f);
}

TEST_F (FerryTest, TideFollowsAPlayingHostAndRunsFreeOtherwise)
{
    knobs[pid::vaivenTide] = 1.0f;
    knobs[pid::vaivenTideRate] = 2.0f; // 1 BAR = 4 beats
    put (1, flat (1.0f));

    clock.hosted = clock.playing = clock.hasPosition = true;
    // While the host plays, the phase comes from its position and not from the block length: 2
    // beats of a 4-beat period is 0.5.
    clock.ppq = 2.0;
    auto v = block();
    EXPECT_NEAR (ferry.lineNow.load(), 1.0f, 1e-6f); // SINE at phase 0.5: the last shore
    EXPECT_NEAR (v[kLinear], 1.0f, 1e-6f);
    EXPECT_DOUBLE_EQ (ferry.tidePhase, 0.5);

    // A stopped host: the tide goes on at the block tempo from where it was.
    clock.playing = false;
    clock.bpm = 0.0;          // none given: 120
    clock.numSamples = 12000; // 0.25 s = 0.5 beats = 1/8 of the period
    // The free tide first advances the phase and then takes the position from it: 0.5 + 0.125 =
    // 0.625, which the sine turns into about 0.854.
    block();
    EXPECT_DOUBLE_EQ (ferry.tidePhase, 0.625);
    EXPECT_NEAR (ferry.lineNow.load(), 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * 0.625), 1e-6);
}

TEST_F (FerryTest, TideShapesOnTheLine)
{
    knobs[pid::vaivenTide] = 1.0f;
    knobs[pid::vaivenTideRate] = 0.0f; // one beat
    knobs[pid::vaivenRoute] = 2.0f;    // four shores, three segments
    clock.bpm = 120.0;
    clock.numSamples = 3000; // 1/16 s = 1/8 beat per block

    // With four shores STEP stays a quarter of the period on each one: floor (4 * phase) / 3. HOLD
    // rests on a shore for the first half of a segment and glides through the second. Shape 7 is
    // not in the table and runs as SINE, for example 0.5 - 0.5 * cos (45 degrees) = 0.146 at phase
    // 1/8.
    struct Case
    {
        int shape;
        std::vector<float> positions;
    };
    // Phases 1/8, 2/8, ... 8/8 (= 0).
    const Case cases[] {
        { 1, { 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 0.0f } },
        { 2, { 0.0f, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3, 1.0f, 1.0f, 0.0f } },
        // tri = 0.25, 0.5, 0.75, 1, ...; x = 0.75 glides (halfway A to B), 1.5 and 2.25 rest.
        { 3, { 0.5f / 3, 1.0f / 3, 2.0f / 3, 1.0f, 2.0f / 3, 1.0f / 3, 0.5f / 3, 0.0f } },
        { 7, { 0.1464466f, 0.5f, 0.8535534f, 1.0f, 0.8535534f, 0.5f, 0.1464466f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        knobs[pid::vaivenTideShape] = (float) c.shape;
        // The phase survives from the shape before, so it is set back to make the first block land
        // on 1/8.
        ferry.tidePhase = 0.0;
        for (size_t i = 0; i < c.positions.size(); ++i)
        {
            block();
            EXPECT_NEAR (ferry.lineNow.load(), c.positions[i], 1e-5f) << "shape " << c.shape << " block " << i;
        }
    }
}

TEST_F (FerryTest, TideShapesOnThePad)
{
    knobs[pid::vaivenPad] = 1.0f;
    knobs[pid::vaivenTide] = 1.0f;
    knobs[pid::vaivenTideRate] = 0.0f;
    knobs[pid::vaivenPadX] = 1.0f; // the centre is held to 0.3..0.7
    knobs[pid::vaivenPadY] = 0.5f;
    clock.bpm = 120.0;
    clock.numSamples = 6000; // a quarter of the period per block

    knobs[pid::vaivenTideShape] = 0.0f; // circle around (0.7, 0.5)
    // The circle has a radius of 0.3, so a centre held to 0.3..0.7 keeps it on the pad. Phase 0.25
    // gives (0.7, 0.5 + 0.3) and phase 0.5 gives (0.7 - 0.3, 0.5).
    block();
    EXPECT_NEAR (ferry.padNow[0].load(), 0.7f, 1e-6f);
    EXPECT_NEAR (ferry.padNow[1].load(), 0.8f, 1e-6f);
    block();
    EXPECT_NEAR (ferry.padNow[0].load(), 0.4f, 1e-6f);
    EXPECT_NEAR (ferry.padNow[1].load(), 0.5f, 1e-6f);

    // STEP visits A, B, D, C.
    knobs[pid::vaivenTideShape] = 2.0f;
    // The block adds its quarter before the position is read, so starting at -0.25 makes the first
    // block show phase 0, corner A.
    ferry.tidePhase = -0.25;
    const float path[4][2] { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (const auto& p : path)
    {
        block();
        EXPECT_EQ (ferry.padNow[0].load(), p[0]);
        EXPECT_EQ (ferry.padNow[1].load(), p[1]);
    }

    // HOLD rests on a corner, then glides: at 7/16 of the period it is halfway B to D.
    knobs[pid::vaivenTideShape] = 3.0f;
    // 0.1875 + 0.25 = 0.4375. Times four legs that is 1.75, the second leg (B to D) three quarters
    // through; the glide fills the second half of a leg, so it is half done.
    ferry.tidePhase = 0.1875;
    clock.numSamples = 6000;
    block();
    EXPECT_NEAR (ferry.padNow[0].load(), 1.0f, 1e-6f);
    EXPECT_NEAR (ferry.padNow[1].load(), 0.5f, 1e-6f);
}

TEST_F (FerryTest, BusyLockDelaysANewSetByOneBlockOnly)
{
    knobs[pid::vaivenPos] = 1.0f;
    put (1, flat (0.25f));
    EXPECT_NEAR (block()[kLinear], 0.25f, 1e-6f);

    put (1, flat (0.75f));
    // The test thread itself holds the lock while it runs the block. That works because the lock
    // is not re-entrant: a recursive one would let the block in, and it would hear 0.75 at once.
    ferry.lock.enter(); // a publication in progress
    EXPECT_NEAR (block()[kLinear], 0.25f, 1e-6f);
    ferry.lock.exit();
    EXPECT_NEAR (block()[kLinear], 0.75f, 1e-6f);
    EXPECT_EQ (ferry.audioVersion, ferry.version);
}

TEST_F (FerryTest, NoSampleRateFreezesGlideAndFreeTide)
{
    // A rate of 0 gives a block no length in time, so nothing that moves by time may advance. The
    // tide still sets the position from the phase it has.
    clock.sampleRate = 0.0;
    knobs[pid::vaivenCrossing] = 1.0f;
    knobs[pid::vaivenPos] = 1.0f;
    for (int i = 0; i < 10; ++i)
        block();
    EXPECT_EQ (ferry.lineNow.load(), 0.0f);

    knobs[pid::vaivenTide] = 1.0f;
    knobs[pid::vaivenTideShape] = 1.0f;
    ferry.tidePhase = 0.3;
    block();
    EXPECT_DOUBLE_EQ (ferry.tidePhase, 0.3);
    EXPECT_FLOAT_EQ (ferry.lineNow.load(), 0.3f);
}

TEST_F (FerryTest, OutOfRangeSettingsAreClamped)
{
    // ROUTE far above its table: eight shores; only B holds one, so 1/7 is B itself.
    knobs[pid::vaivenRoute] = 99.0f;
    knobs[pid::vaivenCrossing] = -3.0f; // CUT
    // Eight shores make seven segments, so 1/7 is x = 1, shore B. CUT jumps there within the one
    // block.
    knobs[pid::vaivenPos] = 1.0f / 7.0f;
    put (1, flat (1.0f));
    EXPECT_NEAR (block()[kLinear], 1.0f, 1e-5f);

    knobs[pid::vaivenPos] = 5.0f; // clamped to the last shore (H, empty)
    EXPECT_NEAR (block()[kLinear], 0.0f, 1e-6f);
    EXPECT_EQ (ferry.lineNow.load(), 1.0f);

    // NaN fails every comparison, so a plain min and max could let it through; here it must read
    // as the lowest setting.
    knobs[pid::vaivenPos] = std::numeric_limits<float>::quiet_NaN();
    knobs[pid::vaivenRoute] = std::numeric_limits<float>::quiet_NaN(); // two shores
    EXPECT_NEAR (block()[kLinear], 0.0f, 1e-6f);
    EXPECT_EQ (ferry.lineNow.load(), 0.0f);

    // TIDE RATE below its table is 1/4, above it 64 BARS.
    knobs[pid::vaivenRoute] = 0.0f;
    knobs[pid::vaivenTide] = 1.0f;
    knobs[pid::vaivenTideShape] = 1.0f;
    clock.bpm = 120.0;
    clock.numSamples = 6000; // 0.25 beats
    knobs[pid::vaivenTideRate] = -4.0f;
    ferry.tidePhase = 0.0;
    block();
    EXPECT_DOUBLE_EQ (ferry.tidePhase, 0.25);
    // 64 bars are 256 beats, so the same quarter beat is now 1/1024 of the period.
    knobs[pid::vaivenTideRate] = 40.0f;
    ferry.tidePhase = 0.0;
    block();
    EXPECT_DOUBLE_EQ (ferry.tidePhase, 0.25 / 256.0);

    // A tempo beyond 999 runs at 999.
    knobs[pid::vaivenTideRate] = 0.0f;
    ferry.tidePhase = 0.0;
    clock.bpm = 5000.0;
    clock.numSamples = 480;
    block();
    // The block lasts 0.01 s and the period is one beat, so the phase is simply the beats that
    // pass at 999 bpm, 0.1665.
    EXPECT_NEAR (ferry.tidePhase, 0.01 * 999.0 / 60.0, 1e-12);
}

TEST_F (FerryTest, OffFollowsTheKnobsAndMorphsNothing)
{
    put (1, flat (1.0f));
    knobs[pid::vaivenOn] = 0.0f;
    knobs[pid::vaivenPos] = 0.6f;
    knobs[pid::vaivenPadX] = 1.5f;
    knobs[pid::vaivenPadY] = 0.2f;
    knobs[pid::vaivenCrossing] = 8.0f;
    const auto v = block();
    EXPECT_EQ (v, knobs);
    // Even when off, the ferry reports where the knobs stand, held to 0..1 (1.5 on the pad reads
    // as 1) and without a glide, although CROSSING is set to a long one.
    EXPECT_FLOAT_EQ (ferry.lineNow.load(), 0.6f);
    EXPECT_FLOAT_EQ (ferry.padNow[0].load(), 1.0f);
    EXPECT_FLOAT_EQ (ferry.padNow[1].load(), 0.2f);
    EXPECT_EQ (ferry.audioVersion, 0); // the shores wait for the first morph

    // Turning VAIVÉN on starts from the knobs' position: no glide from 0.
    knobs[pid::vaivenOn] = 1.0f;
    EXPECT_NEAR (block()[kLinear], 0.6f, 1e-6f);
}

TEST (FerryPublication, RefusedWhenTheModeTableIsNotComplete)
{
    Ferry ferry (std::vector<int> (10, Ferry::kBlend));
    Values v {};
    v.fill (0.5f);
    ferry.publish (1, v);
    EXPECT_FALSE (ferry.present[1]);
    EXPECT_EQ (ferry.version, 0);

    Ferry whole (Layout::modes());
    whole.publish (0, v); // slot 0 is the knobs: never published
    whole.publish (8, v);
    EXPECT_EQ (whole.version, 0);
    whole.publish (7, v);
    whole.withdraw (7);
    // Versions count changes of either sort: one for the publish and one for the withdraw. The
    // refused calls before them left no trace.
    EXPECT_EQ (whole.version, 2);
    EXPECT_FALSE (whole.present[7]);
}

// The message thread publishes whole shores while the audio thread morphs: every block
// must hear one publication whole, never a mix of two.
TEST_F (FerryTest, PublishingWhileMorphingNeverTearsAShore)
{
    knobs[pid::vaivenPos] = 1.0f;
    put (1, flat (0.0f));

    constexpr int publications = 20000;
    std::atomic<bool> done { false };
    std::atomic<int> blocksSeen { 0 };
    std::thread messageThread ([&] {
        for (int g = 1; g <= publications; ++g)
        {
            Values n {};
            // One value fills the whole shore, already normalised and so published without put.
            // Two different values within one block's result would mean that two publications were
            // mixed.
            n.fill ((float) (g % 1000) / 1000.0f);
            ferry.publish (1, n);
            if (g % 97 == 0)
                std::this_thread::yield();
            // Now and then wait for a block, so a busy machine cannot run every publication
            // before the audio side has looked once.
            if (g % 997 == 0)
                for (const int seen = blocksSeen.load(); blocksSeen.load() == seen;)
                    std::this_thread::yield();
        }
        done = true;
    });

    std::vector<int> linear;
    // Blended parameters with a plain 0..1 range read back the published number itself. The skewed
    // one would return it on its 200..4000 scale and could not be compared with the rest.
    for (int i = 0; i < kNumParams; ++i)
        if (ferry.modes[(size_t) i] == Ferry::kBlend && i != kSkewed)
            linear.push_back (i);

    int blocks = 0, torn = 0, changes = 0;
    float last = -1.0f;
    while (! done.load() || blocks < 1000)
    {
        const auto v = block();
        const float first = v[(size_t) linear.front()];
        for (int i : linear)
            if (v[(size_t) i] != first)
                ++torn;
        // last starts at -1, so the first block counts as a change as well; more than one change
        // therefore shows that a new shore arrived during the run.
        if (first != last)
            ++changes;
        last = first;
        ++blocks;
        blocksSeen.store (blocks);
    }
    messageThread.join();

    EXPECT_EQ (torn, 0);
    EXPECT_GT (changes, 1);
    // After the join nobody holds the lock, so this block must pick up the last publication: 20000
    // % 1000 is 0.
    EXPECT_NEAR (block()[kLinear], (float) (publications % 1000) / 1000.0f, 1e-6f);
}
