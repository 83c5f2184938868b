// The map on the audio side: learning, applying links from real MIDI buffers, modes, pickup.

#include "MidiMapRig.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using oruk::MidiMap;
using namespace oruk::test;

namespace
{
constexpr int kLinear = 0;    // float 0..1
constexpr int kSkewed = 1;    // float 20..20000
constexpr int kToggle = 2;    // bool
constexpr int kInteger = 3;   // int 0..10
constexpr int kTwoChoice = 5; // switch
constexpr int kHold = MidiMap::kFirstAction + 3;

// The number is written as "cc" for keys and NRPNs too; the enclosing element, or a source
// attribute passed in extra, says which kind it is.
juce::String linkXml (int channel, int number, int target, const juce::String& extra = {})
{
    juce::String t = target >= MidiMap::kFirstAction ? "action=\"" + juce::String (target - MidiMap::kFirstAction) + "\""
                                                     : "param=\"" + idOf (target) + "\"";
    return "<LINK channel=\"" + juce::String (channel) + "\" cc=\"" + juce::String (number) + "\" " + t + " " + extra + "/>";
}
} // namespace

TEST (MidiMapFlags, AreUnsignedThirtyTwoBitWords)
{
    // The word holds the mode in its low three bits, two switches in bits 3 and 4, min in bits 8
    // to 19 and max in bits 20 to 31. A max of 1 is 4095 << 20, which needs the sign bit of a
    // 32-bit int.
    EXPECT_EQ (MidiMap::makeFlags (0, 0.0f, 1.0f, false, false), 0xfff00000u);
    EXPECT_EQ (MidiMap::makeFlags (4, 1.0f, 1.0f, true, true), 0xffffff1cu);
    // 0.5 * 4095 is 2047.5, which lands on 2048.
    EXPECT_EQ ((MidiMap::makeFlags (0, 0.5f, 1.0f, false, false) >> 8) & 0xfffu, 2048u); // halfway rounds to even
    // Values outside 0 to 1 are clamped, so they cannot spill into neighbouring bits.
    EXPECT_EQ ((MidiMap::makeFlags (0, -3.0f, 7.0f, false, false) >> 8) & 0xfffu, 0u);
    EXPECT_EQ (MidiMap::makeFlags (0, -3.0f, 7.0f, false, false) >> 20, 4095u);

    const auto top = MidiMap::decodeFlags (0xffffff1fu);
    EXPECT_EQ (top.mode, 4); // 7 in the mode bits reads as 14-bit
    EXPECT_TRUE (top.invert);
    EXPECT_TRUE (top.pickup);
    EXPECT_FLOAT_EQ (top.min, 1.0f);
    EXPECT_FLOAT_EQ (top.max, 1.0f);

    const auto zero = MidiMap::decodeFlags (0);
    EXPECT_EQ (zero.mode, 0);
    EXPECT_EQ (zero.min, 0.0f);
    // An all-zero word reads as the full range, not as a max of 0.
    EXPECT_EQ (zero.max, 1.0f);
}

TEST (MidiMapLearn, ControllerLinksOnFirstMessageWhichIsNotApplied)
{
    Rig rig;
    rig.set (kLinear, 0.25f);
    ASSERT_TRUE (rig.map->armLearn (kLinear));

    rig.send ({ cc (2, 7, 100) });
    EXPECT_EQ (rig.map->learnTarget.load(), -1);
    // The slot is (2 - 1) * 128 + 7, stored plus one so that 0 can mean nothing learned.
    EXPECT_EQ (rig.map->learnedSlot.load(), 128 + 7 + 1);
    EXPECT_FLOAT_EQ (rig.value (kLinear), 0.25f);
    EXPECT_EQ (rig.map->user.ccFlags[128 + 7].load(), MidiMap::kLearnedFlags);
    // Exchanging with 0 empties the mailbox as it is read.
    EXPECT_EQ (rig.map->describeLearned (rig.map->learnedSlot.exchange (0)), "MIDI  |  PARAM 0  <  CC 7, CHANNEL 2");

    rig.send ({ cc (2, 7, 127) });
    EXPECT_EQ (rig.value (kLinear), 1.0f);
    rig.send ({ cc (2, 7, 0) });
    EXPECT_EQ (rig.value (kLinear), 0.0f);
    rig.send ({ cc (1, 7, 127) }); // another channel is another source
    EXPECT_EQ (rig.value (kLinear), 0.0f);
}

TEST (MidiMapLearn, NrpnSelectAndDataEntryControllersAreLearnableAsPlainControllers)
{
    Rig rig;
    rig.map->armLearn (kLinear);
    // The first controller of the block ends the learning, so CC 98 behind it is no longer a
    // candidate.
    rig.send ({ cc (1, 99, 1), cc (1, 98, 2) });
    EXPECT_EQ (rig.map->learnedSlot.load(), 99 + 1);

    rig.map->armLearn (kSkewed);
    rig.send ({ cc (1, 6, 10) }); // no NRPN link anywhere: 6 is a plain controller
    EXPECT_EQ (rig.map->learnedSlot.load(), 6 + 1);
    rig.send ({ cc (1, 6, 127) });
    EXPECT_EQ (rig.value (kSkewed), 1.0f);
}

// A key has only a press to give, so it suits targets that flip or fire. For a continuous
// parameter the press is merely counted and the target stays armed for a controller.
TEST (MidiMapLearn, KeysLinkOnlySwitchesAndActions)
{
    Rig rig;
    rig.map->armLearn (kLinear);
    rig.send ({ noteOn (1, 60) });
    EXPECT_EQ (rig.map->learnTarget.load(), kLinear); // still armed
    EXPECT_EQ (rig.map->keyHits.load(), 1);
    EXPECT_EQ (rig.map->learnedSlot.load(), 0);

    rig.map->armLearn (kToggle);
    rig.send ({ noteOn (3, 61, 0), noteOff (3, 61) }); // neither is a key press
    EXPECT_EQ (rig.map->learnTarget.load(), kToggle);
    rig.send ({ noteOn (3, 61) });
    EXPECT_EQ (rig.map->learnTarget.load(), -1);
    // Bit 16 tells a learned key from a learned controller with the same slot.
    EXPECT_EQ (rig.map->learnedSlot.exchange (0), (2 * 128 + 61 + 1) | 0x10000);
    EXPECT_EQ (rig.value (kToggle), 0.0f); // the learning key does not toggle

    rig.map->armLearn (kHold);
    rig.send ({ noteOn (1, 60) });
    EXPECT_EQ (rig.map->describeLearned (rig.map->learnedSlot.exchange (0)), "MIDI  |  HOLD  <  CC 60, CHANNEL 1");

    rig.send ({ noteOn (3, 61) });
    EXPECT_EQ (rig.value (kToggle), 1.0f);
    // The second press flips the switch back, and the release does nothing; if it toggled too, the
    // value would end at 1.
    rig.send ({ noteOn (3, 61), noteOff (3, 61) });
    EXPECT_EQ (rig.value (kToggle), 0.0f);
    rig.send ({ noteOn (1, 60) });
    EXPECT_EQ (rig.map->pendingAction.exchange (-1), 3);
}

TEST (MidiMapLearn, TargetsOutsideTheMapAreNeverLinked)
{
    Rig rig;
    // Valid targets are 0 to 121 for the parameters and six actions from 100000 up, so these
    // values sit on or beyond the edges.
    for (int bad : { -5, 122, 5000, 100006, 100007 })
        EXPECT_FALSE (rig.map->armLearn (bad)) << bad;
    EXPECT_EQ (rig.map->learnTarget.load(), -1);

    // Set behind the map's back, an impossible target ends learning instead of linking.
    rig.map->learnTarget = 100006;
    rig.send ({ cc (1, 20, 90) });
    EXPECT_EQ (rig.map->learnTarget.load(), -1);
    EXPECT_EQ (rig.map->learnedSlot.load(), 0);
    EXPECT_TRUE (rig.map->getLinks().empty());
    // One refusal each for the target, the channel and the controller number, with the other
    // arguments valid.
    EXPECT_FALSE (rig.map->linkUser (MidiMap::Source::cc, 1, 20, 122));
    EXPECT_FALSE (rig.map->linkUser (MidiMap::Source::cc, 17, 20, 0));
    EXPECT_FALSE (rig.map->linkUser (MidiMap::Source::cc, 1, 128, 0));
    EXPECT_TRUE (rig.map->getLinks().empty());
}

TEST (MidiMapLearn, LearningMovesTheTargetOffItsOtherSourcesInBothLayers)
{
    Rig rig;
    // One target on a controller, a key and an NRPN of the user layer and on a controller of the
    // other layer, plus a second target on CC 12, the controller about to be learned.
    rig.load ("<MIDI_MAP>" + linkXml (1, 10, kLinear) + "<NOTES>" + linkXml (1, 40, kLinear) + "</NOTES>"
              + "<NRPNS>" + linkXml (1, 500, kLinear) + "</NRPNS>"
              + "<CONTROLLER_MAP name=\"Pad box\">" + linkXml (1, 11, kLinear) + linkXml (1, 12, kSkewed) + "</CONTROLLER_MAP></MIDI_MAP>");
    ASSERT_EQ (rig.map->getLinks().size(), 5u);

    rig.map->armLearn (kLinear);
    rig.send ({ cc (1, 12, 5) }); // the controller map's CC 12 is taken over too

    const auto links = rig.map->getLinks();
    // Four links go because their target moved. The fifth goes because its controller now belongs
    // to the user layer.
    ASSERT_EQ (links.size(), 1u);
    EXPECT_EQ (links[0].number, 12);
    EXPECT_EQ (links[0].target, kLinear);
    EXPECT_FALSE (links[0].controllerMap);

    rig.send ({ cc (1, 12, 127) });
    EXPECT_EQ (rig.value (kLinear), 1.0f);
    // If the controller map's old link on CC 12 still worked, this value would have followed to 1.
    EXPECT_NE (rig.value (kSkewed), 1.0f);
}

TEST (MidiMapApply, AbsoluteRangesAndTheirDirection)
{
    Rig rig;
    // A min above max runs the range downwards, so value 0 gives 0.8 and 127 gives 0.2.
    rig.load ("<MIDI_MAP>" + linkXml (1, 1, kLinear, "min=\"0.8\" max=\"0.2\"") + linkXml (1, 2, kSkewed, "invert=\"1\"")
              + linkXml (1, 3, kInteger) + "</MIDI_MAP>");
    rig.send ({ cc (1, 1, 0), cc (1, 2, 127), cc (1, 3, 127) });
    EXPECT_NEAR (rig.value (kLinear), 0.8f, 1e-3f);
    EXPECT_EQ (rig.value (kSkewed), 0.0f);
    EXPECT_EQ (rig.value (kInteger), 1.0f); // many-valued integers take normalised values
    rig.send ({ cc (1, 1, 127), cc (1, 3, 64) });
    EXPECT_NEAR (rig.value (kLinear), 0.2f, 1e-3f);
    // 64 / 127 is about 0.504, or 5.04 on a scale of 0 to 10, which snaps to 5.
    EXPECT_FLOAT_EQ (rig.param (kInteger).convertFrom0to1 (rig.value (kInteger)), 5.0f);
}

TEST (MidiMapApply, SwitchesAndActionsFireWhenTheValueRisesThroughTheMiddle)
{
    Rig rig;
    rig.load ("<MIDI_MAP>" + linkXml (1, 20, kTwoChoice) + linkXml (1, 21, MidiMap::kFirstAction + 1) + linkXml (1, 22, 7)
              + "</MIDI_MAP>");
    rig.send ({ cc (1, 20, 64) }); // the first 64 after start counts as a rise
    EXPECT_EQ (rig.value (kTwoChoice), 1.0f);
    // Both values stay above the middle, so neither counts as a new rise. The next line drops to
    // 10 first, and 90 then toggles again.
    rig.send ({ cc (1, 20, 100), cc (1, 20, 127) });
    EXPECT_EQ (rig.value (kTwoChoice), 1.0f);
    rig.send ({ cc (1, 20, 10), cc (1, 20, 90) });
    EXPECT_EQ (rig.value (kTwoChoice), 0.0f);

    rig.send ({ cc (1, 21, 30) });
    // A value of 30 stays below 64, so nothing is posted yet.
    EXPECT_EQ (rig.map->pendingAction.load(), -1);
    rig.send ({ cc (1, 21, 127) });
    EXPECT_EQ (rig.map->pendingAction.exchange (-1), 1);

    rig.send ({ cc (1, 22, 127) }); // an int of two values is a switch
    EXPECT_EQ (rig.value (7), 1.0f);
}

// Start, range and expected result are all normalised; value is the raw controller byte.
struct RelativeCase
{
    const char* mode;
    int value;
    float start, min, max;
    bool invert;
    float expected;
};

// A tick moves by 1/128 of the range from the parameter's present value, and the result is then
// clamped. The cases cover each encoding's sign and zero, reversed and empty ranges, and both
// ends.
TEST (MidiMapApply, RelativeModes)
{
    const RelativeCase cases[] = {
        { "relative-twos", 1, 0.5f, 0, 1, false, 0.5f + 1.0f / 128.0f },
        { "relative-twos", 127, 0.5f, 0, 1, false, 0.5f - 1.0f / 128.0f },
        { "relative-twos", 64, 0.5f, 0, 1, false, 0.0f }, // -64 steps reach the bottom
        { "relative-twos", 0, 0.5f, 0, 1, false, 0.5f },  // no step, no change
        { "relative-offset", 70, 0.5f, 0, 1, false, 0.5f + 6.0f / 128.0f },
        { "relative-offset", 60, 0.5f, 0, 1, false, 0.5f - 4.0f / 128.0f },
        { "relative-offset", 64, 0.3f, 0, 1, false, 0.3f },
        { "relative-signbit", 3, 0.5f, 0, 1, false, 0.5f + 3.0f / 128.0f },
        { "relative-signbit", 67, 0.5f, 0, 1, false, 0.5f - 3.0f / 128.0f },
        { "relative-signbit", 64, 0.5f, 0, 1, false, 0.5f }, // minus zero
        { "relative-twos", 1, 0.5f, 0, 1, true, 0.5f - 1.0f / 128.0f },
        { "relative-twos", 10, 0.1f, 0.8f, 0.2f, false, 0.2f }, // moved, then clamped into the range
        { "relative-twos", 10, 0.5f, 0.8f, 0.2f, false, 0.5f + 10.0f * 0.6f / 128.0f },
        { "relative-twos", 127, 0.9f, 0.8f, 0.2f, false, 0.8f },
        { "relative-twos", 10, 0.5f, 0.8f, 0.2f, true, 0.5f - 10.0f * 0.6f / 128.0f }, // invert alone turns it
        { "relative-twos", 5, 0.9f, 0.4f, 0.4f, false, 0.4f },                         // min = max: every step lands there
        { "relative-twos", 127, 0.1f, 0.4f, 0.4f, false, 0.4f },
        { "twos", 127, 0.0f, 0, 1, false, 0.0f },       // clamped at the bottom
        { "binoffset", 127, 0.99f, 0, 1, false, 1.0f }, // and the top
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each case keeps the parameter and controller history of one row out of
        // the next.
        Rig rig;
        rig.load ("<MIDI_MAP>" + linkXml (1, 9, kLinear, "mode=\"" + juce::String (c.mode) + "\" min=\"" + juce::String (c.min) + "\" max=\"" + juce::String (c.max) + "\"" + (c.invert ? " invert=\"true\"" : ""))
                  + "</MIDI_MAP>");
        rig.set (kLinear, c.start);
        rig.send ({ cc (1, 9, c.value) });
        // The tolerance leaves room for min and max being stored in 12 bits, where rounding can
        // shift a bound by about 0.00012.
        EXPECT_NEAR (rig.value (kLinear), c.expected, 2e-4f) << c.mode << " " << c.value << " from " << c.start;
    }
}

TEST (MidiMapApply, RelativeTicksMoveSteppedParametersOneStepEach)
{
    // An endless encoder on an integer or a choice: each tick is one step, either way.
    struct Case
    {
        int index;
        int steps;
    };
    for (const auto c : { Case { kInteger, 11 }, Case { 4, 4 } })
    {
        Rig rig;
        rig.load ("<MIDI_MAP>" + linkXml (1, 9, c.index, "mode=\"relative-twos\"") + "</MIDI_MAP>");
        rig.set (c.index, 0.0f);
        // Eleven integer values lie 0.1 apart and four choices a third apart, both far wider than
        // 1/128. A plain tick would be too small to reach the next value.
        const float unit = 1.0f / (float) (c.steps - 1);
        for (int tick = 1; tick < c.steps; ++tick)
        {
            rig.send ({ cc (1, 9, 1) });
            ASSERT_NEAR (rig.value (c.index), unit * (float) tick, 1e-4f) << "index " << c.index << " tick " << tick;
        }
        rig.send ({ cc (1, 9, 1) });
        EXPECT_NEAR (rig.value (c.index), 1.0f, 1e-6f); // held at the top
        // In two's complement 126 is 126 - 128 = -2.
        rig.send ({ cc (1, 9, 126) });                  // two ticks down
        EXPECT_NEAR (rig.value (c.index), 1.0f - 2.0f * unit, 1e-4f);
    }
}

// A switch has no room for steps, so any non-zero step flips it whatever its sign: 65 turns it on
// and 63, one step down, turns it off.
TEST (MidiMapApply, RelativeStepsToggleSwitchesAndPostActions)
{
    Rig rig;
    rig.load ("<MIDI_MAP>" + linkXml (1, 9, kToggle, "mode=\"offset\"") + linkXml (1, 10, MidiMap::kFirstAction + 4, "mode=\"signed\"")
              + "</MIDI_MAP>");
    rig.send ({ cc (1, 9, 65) });
    EXPECT_EQ (rig.value (kToggle), 1.0f);
    rig.send ({ cc (1, 9, 64) }); // no step
    EXPECT_EQ (rig.value (kToggle), 1.0f);
    rig.send ({ cc (1, 9, 63) });
    EXPECT_EQ (rig.value (kToggle), 0.0f);
    // With a sign bit 65 is -1, and a downward step posts the action just as an upward one does.
    rig.send ({ cc (1, 10, 65) });
    EXPECT_EQ (rig.map->pendingAction.load(), 4);
}

struct PickupCase
{
    float parameter;
    std::vector<int> values; // sent one per block
    float expected;
};

TEST (MidiMapApply, PickupWaitsUntilTheControllerMeetsTheParameter)
{
    // Catching needs a value within 0.03 of the parameter or a move across it. 100 then 50 goes
    // from 0.787 to 0.394, too far from 0.5 to count as near, so only the crossing lets it
    // through.
    const PickupCase cases[] = {
        { 0.5f, { 0 }, 0.5f },                // far away: ignored
        { 0.5f, { 0, 20, 40 }, 0.5f },        // still below
        { 0.5f, { 0, 40, 66 }, 66 / 127.0f }, // crossed between 40 and 66
        { 0.5f, { 100, 50 }, 50 / 127.0f },   // crossed from above
        { 0.5f, { 100, 70 }, 0.5f },          // came nearer but did not cross
        { 0.5f, { 62 }, 62 / 127.0f },        // within 0.03 at once
        { 0.5f, { 68 }, 0.5f },               // 0.035 away
        { 0.5f, { 63, 0 }, 0.0f },            // once caught, every value goes
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.load ("<MIDI_MAP>" + linkXml (1, 1, kLinear, "pickup=\"true\"") + "</MIDI_MAP>");
        rig.set (kLinear, c.parameter);
        for (int v : c.values)
            rig.send ({ cc (1, 1, v) });
        EXPECT_NEAR (rig.value (kLinear), c.expected, 1e-6f) << "case ending " << c.values.back();
    }
}

TEST (MidiMapApply, PickupStartsOverAfterEveryMapReadButNotAfterALearn)
{
    Rig rig;
    const auto xml = "<MIDI_MAP>" + linkXml (1, 1, kLinear, "pickup=\"true\"") + "</MIDI_MAP>";
    rig.load (xml);
    rig.set (kLinear, 0.5f);
    rig.send ({ cc (1, 1, 63) }); // caught
    rig.send ({ cc (1, 1, 0) });
    EXPECT_EQ (rig.value (kLinear), 0.0f);

    // Only a map read resets pickup. If a learn did so too, the 127 below, sent while the
    // parameter is at 0, would be held back.
    rig.map->linkUser (MidiMap::Source::cc, 5, 5, kSkewed); // learning elsewhere keeps the catch
    rig.send ({ cc (1, 1, 127) });
    EXPECT_EQ (rig.value (kLinear), 1.0f);

    // The read must also forget the last value sent. That was 1, equal to the parameter, and a
    // kept value at zero distance would count as a crossing and let the 0 through.
    rig.load (xml);
    rig.send ({ cc (1, 1, 0) });
    EXPECT_EQ (rig.value (kLinear), 1.0f);
}

TEST (MidiMapApply, FourteenBitPairSplitAcrossBlocks)
{
    Rig rig;
    rig.load ("<MIDI_MAP>" + linkXml (3, 1, kLinear, "mode=\"14bit\"") + "</MIDI_MAP>");
    rig.send ({ cc (3, 1, 64) });
    // The coarse half is applied at once with a fine part of 0, here 8192 / 16383, and does not
    // wait for its partner.
    EXPECT_FLOAT_EQ (rig.value (kLinear), 64.0f * 128.0f / 16383.0f);
    rig.send ({ cc (3, 33, 100) }); // the fine half comes a block later
    EXPECT_FLOAT_EQ (rig.value (kLinear), (64.0f * 128.0f + 100.0f) / 16383.0f);
    // Both halves at 127 give 16383 / 16383, the only way to reach exactly 1.
    rig.send ({ cc (3, 1, 127), cc (3, 33, 127) });
    EXPECT_EQ (rig.value (kLinear), 1.0f);

    // Controller 33 on another channel, or with an absolute coarse link, is its own controller.
    rig.send ({ cc (4, 33, 0) });
    EXPECT_EQ (rig.value (kLinear), 1.0f);
}

TEST (MidiMapApply, NrpnLinksTakeFourteenBitDataEntry)
{
    Rig rig;
    // NRPN 300 is linked in both layers to different targets, which shows which layer is asked
    // first. In the controller map the source attribute marks a link as an NRPN.
    rig.load ("<MIDI_MAP><NRPNS>" + linkXml (2, 300, kLinear) + linkXml (2, 301, kToggle) + "</NRPNS>"
              + "<CONTROLLER_MAP name=\"Box\">" + linkXml (2, 300, kSkewed, "source=\"nrpn\"") + linkXml (2, 302, kSkewed, "source=\"nrpn\"")
              + "</CONTROLLER_MAP></MIDI_MAP>");
    // Counts the links of both layers, including the one hidden by the user layer.
    ASSERT_EQ (rig.map->nrpnCount.load(), 4);
    rig.set (kSkewed, 0.25f);

    // 300 is sent as 2 and 44. Data entry follows the selection, since it applies to the number
    // selected at that moment.
    rig.send ({ cc (2, 99, 300 / 128), cc (2, 98, 300 % 128), cc (2, 6, 100) });
    EXPECT_FLOAT_EQ (rig.value (kLinear), 100.0f * 128.0f / 16383.0f);
    rig.send ({ cc (2, 38, 5) });
    EXPECT_FLOAT_EQ (rig.value (kLinear), (100.0f * 128.0f + 5.0f) / 16383.0f);
    EXPECT_FLOAT_EQ (rig.value (kSkewed), 0.25f); // the user layer wins the same NRPN

    // Only the lower half is sent again; the upper half stays 2 from the earlier CC 99, so this
    // selects 302.
    rig.send ({ cc (2, 98, 302 % 128), cc (2, 6, 127), cc (2, 38, 127) });
    EXPECT_EQ (rig.value (kSkewed), 1.0f);

    // 64 * 128 / 16383 is just above 0.5, enough to count as a rise.
    rig.send ({ cc (2, 98, 301 % 128), cc (2, 6, 64) });
    EXPECT_EQ (rig.value (kToggle), 1.0f);
    rig.send ({ cc (2, 38, 10), cc (2, 6, 100) }); // stays above the middle: no second toggle
    EXPECT_EQ (rig.value (kToggle), 1.0f);
    // The 0 brings the value below the middle, so 70 is a new rise and toggles back.
    rig.send ({ cc (2, 6, 0), cc (2, 6, 70) });
    EXPECT_EQ (rig.value (kToggle), 0.0f);

    // An unlinked NRPN number leaves 6 a plain controller, which has no link here.
    rig.send ({ cc (2, 98, 0), cc (2, 6, 127) });
    EXPECT_EQ (rig.value (kToggle), 0.0f);
}

TEST (MidiMapApply, ProgramChangesPostTheLastOfTheBlock)
{
    Rig rig;
    // There is one mailbox for all channels, so the later program 9 replaces 3 although they come
    // from different channels.
    rig.send ({ juce::MidiMessage::programChange (1, 3), juce::MidiMessage::programChange (5, 9) });
    EXPECT_EQ (rig.map->pendingProgram.exchange (-1), 9);
    EXPECT_EQ (rig.map->midiBlocks.load(), 1);
    rig.send ({});
    EXPECT_EQ (rig.map->midiBlocks.load(), 1); // an empty block carried no MIDI
    EXPECT_EQ (rig.map->pendingProgram.load(), -1);
}

TEST (MidiMapApply, RunningStatusStreamAndMalformedEvents)
{
    Rig rig;
    rig.load ("<MIDI_MAP>" + linkXml (1, 1, kLinear) + linkXml (1, 2, kSkewed) + "<NOTES>" + linkXml (1, 60, kToggle)
              + "</NOTES></MIDI_MAP>");

    // A device stream with running status, made into whole messages as a MIDI input does.
    const juce::uint8 stream[] = { 0xb0, 1, 127, 2, 0, 0xf8, 1, 0, 0x90, 60, 100, 60, 0 };
    juce::MidiBuffer buffer;
    int pos = 0;
    juce::uint8 last = 0;
    for (int i = 0; i < (int) sizeof (stream);)
    {
        int used = 0;
        juce::MidiMessage m (stream + i, (int) sizeof (stream) - i, used, last, 0.0, false);
        // Only channel messages update the running status. If the clock byte 0xf8 did, the data
        // bytes after it would lose their controller status.
        if (m.getRawDataSize() > 0 && m.getRawData()[0] >= 0x80 && m.getRawData()[0] < 0xf0)
            last = m.getRawData()[0];
        buffer.addEvent (m, pos++);
        // Moves on by at least one byte, so the loop ends even if a message uses none.
        i += juce::jmax (1, used);
    }
    ASSERT_EQ (buffer.getNumEvents(), 6);
    // Starts away from both 127 and 0, so a controller that was never applied would show.
    rig.set (kLinear, 0.5f);
    rig.map->process (buffer);
    EXPECT_EQ (rig.value (kLinear), 0.0f); // 127 then 0 through running status
    EXPECT_EQ (rig.value (kSkewed), 0.0f);
    EXPECT_EQ (rig.value (kToggle), 1.0f); // note-on, then a velocity-0 note-on (an off)

    // Cut-off and malformed events are passed over.
    juce::MidiBuffer bad;
    // Two events lack their last byte and two carry a data byte above 127. The sysex is whole but
    // holds nothing to apply, so all three parameters must keep their values.
    const juce::uint8 shortCc[] = { 0xb0, 1 };
    const juce::uint8 highData[] = { 0xb0, 0x81, 0x7f };
    const juce::uint8 highValue[] = { 0xb0, 2, 0xff };
    const juce::uint8 shortNote[] = { 0x90, 60 };
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xf7 };
    bad.addEvent (shortCc, 2, 0);
    bad.addEvent (highData, 3, 1);
    bad.addEvent (highValue, 3, 2);
    bad.addEvent (shortNote, 2, 3);
    bad.addEvent (sysex, (int) sizeof (sysex), 4);
    rig.map->process (bad);
    EXPECT_EQ (rig.value (kLinear), 0.0f);
    EXPECT_EQ (rig.value (kSkewed), 0.0f);
    EXPECT_EQ (rig.value (kToggle), 1.0f);
}

TEST (MidiMapApply, FloodOfEventsAllocatesNothing)
{
    Rig rig;
    juce::String xml = "<MIDI_MAP>";
    // Sixteen links, one per channel, alternate between pickup and relative mode so that both
    // paths run under the counter.
    for (int n = 0; n < 16; ++n)
        xml << linkXml (1 + n, n, n * 7 % 118, n % 2 == 0 ? "pickup=\"1\"" : "mode=\"relative\"");
    xml << linkXml (1, 1, kLinear, "mode=\"14bit\"") << "<NOTES>" << linkXml (1, 60, kToggle) << linkXml (1, 61, kHold) << "</NOTES>";
    xml << "<NRPNS>" << linkXml (1, 200, kSkewed) << "</NRPNS></MIDI_MAP>";
    rig.load (xml);

    juce::MidiBuffer buffer;
    buffer.ensureSize (200000);
    for (int i = 0; i < 6000; ++i)
    {
        const int ch = 1 + i % 16;
        switch (i % 6)
        {
            case 0: buffer.addEvent (cc (ch, i % 128, i % 128), i / 8); break;
            case 1: buffer.addEvent (cc (1, 33, i % 128), i / 8); break;
            case 2: buffer.addEvent (noteOn (1, 60 + i % 2), i / 8); break;
            // This case and the next select NRPN 1 * 128 + 72 = 200, and the default case then
            // sends its data entry.
            case 3: buffer.addEvent (cc (1, 99, 1), i / 8); break;
            case 4: buffer.addEvent (cc (1, 98, 72), i / 8); break;
            default: buffer.addEvent (cc (1, 6, i % 128), i / 8); break;
        }
    }
    rig.map->process (buffer); // first block resets the pickup state; warm up
    // Armed after the warm-up so that learning itself happens inside the counted blocks; the first
    // event, CC 0 on channel 1, teaches it.
    rig.map->armLearn (kInteger);

    std::size_t heapCalls = 0;
    {
        AllocationCounter counter;
        rig.map->process (buffer);
        rig.map->process (buffer);
        // Copied out while the counter is alive, which keeps allocations made by the checks below
        // out of the total.
        heapCalls = counter.total();
    }
    EXPECT_EQ (heapCalls, 0u);
    EXPECT_EQ (rig.map->learnTarget.load(), -1); // the flood taught the armed target its controller
}

TEST (MidiMapApply, AllocationCounterSeesAllocationsOfItsOwnThreadOnly)
{
    std::atomic<bool> go { false };
    // Started before the counter exists, because creating a thread may allocate on this one. It
    // then waits for go, so its own allocations fall inside the counted span.
    std::thread other ([&go] {
        while (! go.load())
            std::this_thread::yield();
        for (int i = 0; i < 100; ++i)
            ::operator delete (::operator new (16));
    });

    std::size_t whileOtherRan = 0, mine = 0, freed = 0;
    {
        AllocationCounter counter;
        go = true;
        // Joining first makes sure that all 100 pairs have happened before the total is read.
        other.join();
        whileOtherRan = counter.total();
        ::operator delete (::operator new (16));
        mine = counter.allocations();
        freed = counter.frees();
    }
    EXPECT_EQ (whileOtherRan, 0u);
    EXPECT_EQ (mine, 1u);
    EXPECT_EQ (freed, 1u);
}
