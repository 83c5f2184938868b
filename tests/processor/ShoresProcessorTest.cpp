// The processor's shores: publication to the ferry, the VAIVEN element, the shores
// change as one undo step, and the morph heard in the block flow.
#include "model/ParamIndex.h"
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pid = oruk::quarin::pid;

using oruk::quarin::getParamSpec;
using Set = std::array<std::optional<OrukQuarinProcessor::Shore>, 8>;

namespace
{

// The fixture builds a fresh processor for each test, so versions, undo history and slots carry
// nothing over from one test to the next.
struct Shores : ::testing::Test
{
    OrukQuarinProcessor processor;

    // Takes a value in the parameter's own units. The JUCE setter expects 0..1, so the value first
    // passes through that parameter's range, skew included.
    void setPlain (int index, float value)
    {
        auto* param = processor.params[(size_t) index];
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    // Leaves everything but the tint at its default, so a difference seen in a test comes from the
    // tint or from a value the test sets itself.
    OrukQuarinProcessor::Shore shoreWith (const juce::String& name, float tint) const
    {
        OrukQuarinProcessor::Shore s;
        s.name = name;
        s.values = oruk::quarin::defaultValues();
        s.values[pid::tint] = tint;
        return s;
    }

    // Renders one block of silent stereo with no MIDI. The default of 512 matches the size the
    // morph test prepares; a test that prepares another size passes its own.
    void block (int samples = 512)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};
} // namespace

TEST_F (Shores, PutShoresPublishesNormalisedCopies)
{
    Set set;
    set[2] = shoreWith ("DOS", 4000.0f);
    const int before = processor.ferry.version;
    processor.putShores (set);

    // One filled slot still moves the version by 7, the number of slots from 1 to 7 that the loop
    // below looks at.
    EXPECT_EQ (processor.ferry.version, before + 7);
    for (int slot = 1; slot < 8; ++slot)
        EXPECT_EQ (processor.ferry.present[slot], slot == 2) << slot;
    // The ferry holds 0..1 values while processor.shores keeps plain units, so the comparison runs
    // through each parameter's own conversion.
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_FLOAT_EQ (processor.ferry.published[2][(size_t) i],
                         processor.params[(size_t) i]->convertTo0to1 (set[2]->values[(size_t) i]));
    ASSERT_TRUE (processor.shores[2].has_value());
    EXPECT_EQ (processor.shores[2]->name, "DOS");
}

TEST_F (Shores, TreeRoundTripKeepsSlotsNamesAndVoyage)
{
    Set set;
    set[3] = shoreWith ("TRES", 1234.5f);
    processor.putShores (set);
    processor.voyageName = "MAREA";

    const auto tree = processor.shoresToTree();
    EXPECT_EQ (tree.getProperty ("voyage").toString(), "MAREA");
    ASSERT_EQ (tree.getNumChildren(), 1);
    // The slot number travels in the index property, not in the child's position: the only child
    // sits at position 0 but belongs to slot 3.
    EXPECT_EQ ((int) tree.getChild (0)["index"], 3);

    const auto back = processor.shoresParsed (juce::ValueTree::fromXml (tree.toXmlString()));
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ (back[(size_t) slot].has_value(), slot == 3);
    EXPECT_EQ (back[3]->name, "TRES");
    // Exact equality holds because 1234.5 fits a float exactly and needs only five digits as
    // decimal text.
    EXPECT_EQ (back[3]->values[pid::tint], 1234.5f);
    EXPECT_EQ (processor.shores[3]->values, set[3]->values) << "parsing changes nothing";

    // An empty voyage name leaves the property out altogether instead of writing it blank.
    processor.voyageName = {};
    EXPECT_FALSE (processor.shoresToTree().hasProperty ("voyage"));
    for (const auto& slot : processor.shoresParsed (juce::ValueTree()))
        EXPECT_FALSE (slot.has_value());
}

TEST_F (Shores, ChangeIsOneNamedUndoStep)
{
    Set first;
    first[1] = shoreWith ("UNO", 500.0f);
    processor.changeShores (first, "SHORE  UNO");
    // The second change both empties slot 1 and fills slot 4, so a single undo has to reverse a
    // removal and an addition together.
    Set second = first;
    second[1].reset();
    second[4] = shoreWith ("CUATRO", 2500.0f);
    processor.changeShores (second, "SHORE  CUATRO");

    auto& undo = processor.undoManager;
    EXPECT_EQ (oruk::quarin::steps::labelOf (undo.getUndoDescription()), "SHORE  CUATRO");
    EXPECT_TRUE (processor.shores[4].has_value());
    EXPECT_FALSE (processor.ferry.present[1]);

    ASSERT_TRUE (undo.undo());
    EXPECT_TRUE (processor.shores[1].has_value());
    EXPECT_FALSE (processor.shores[4].has_value());
    // Undo has to publish to the ferry again as well as restore the processor's own slots;
    // otherwise the two sides would disagree about which shores exist.
    EXPECT_TRUE (processor.ferry.present[1]);
    EXPECT_FALSE (processor.ferry.present[4]);
    EXPECT_EQ (oruk::quarin::steps::labelOf (undo.getUndoDescription()), "SHORE  UNO");

    ASSERT_TRUE (undo.undo());
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_FALSE (processor.shores[(size_t) slot].has_value());

    // The first redo brings back UNO in slot 1, the second replaces it with CUATRO in slot 4.
    ASSERT_TRUE (undo.redo());
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (processor.shores[4]->name, "CUATRO");
    EXPECT_TRUE (processor.ferry.present[4]);
}

TEST_F (Shores, EmptyLabelJoinsTheOpenStep)
{
    auto& undo = processor.undoManager;
    // With the history cleared, the transaction opened next is the only one, which lets canUndo()
    // after a single undo show whether more steps were made.
    undo.clearUndoHistory();
    undo.beginNewTransaction (oruk::quarin::steps::name ("RANDOM  ALL"));
    Set set;
    set[5] = shoreWith ("CINCO", 3000.0f);
    // An empty label must not begin a transaction of its own. The slot is filled, emptied and
    // filled again, and one undo has to unwind all three back to no shores.
    processor.changeShores (set, {});
    processor.changeShores (Set {}, {});
    processor.changeShores (set, {});

    EXPECT_EQ (oruk::quarin::steps::labelOf (undo.getUndoDescription()), "RANDOM  ALL");
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (undo.canUndo()) << "all three changes were one step";
    for (const auto& slot : processor.shores)
        EXPECT_FALSE (slot.has_value());
}

TEST_F (Shores, BlockHearsTheMorphOnlyWithVaivenOn)
{
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    Set set;
    auto b = shoreWith ("B", 4000.0f);
    b.values[pid::spaceType] = 4.0f;
    b.values[pid::tempo] = 200.0f; // never morphs
    set[1] = b;
    processor.putShores (set);
    // The knobs form the other end of the morph: tint 200 and space type 1 here, against 4000 and
    // 4 in the shore.
    setPlain (pid::tint, 200.0f);
    setPlain (pid::spaceType, 1.0f);
    setPlain (pid::vaivenPos, 0.5f);
    setPlain (pid::vaivenCrossing, 0.0f); // CUT
    setPlain (pid::tempo, 90.0f);

    block();
    EXPECT_EQ (processor.heardValues[pid::tint].load(), 200.0f) << "VAIVÉN is off";
    // The line position follows its parameter even while the switch is off; only the heard values
    // stay with the knobs.
    EXPECT_FLOAT_EQ (processor.ferry.lineNow.load(), 0.5f);

    setPlain (pid::vaivenOn, 1.0f);
    block();
    // The knob's 200 and the shore's 4000 are the two ends of the tint range, so they normalise to
    // 0 and 1. Their midpoint 0.5 maps back to 900, where a plain average would give 2100.
    EXPECT_NEAR (processor.heardValues[pid::tint].load(), 900.0f, 0.5f); // halfway on the skewed scale
    // A stepped value cannot sit between 1 and 4; with this crossing it has already taken the
    // shore's value at the midpoint.
    EXPECT_EQ (processor.heardValues[pid::spaceType].load(), 4.0f);
    EXPECT_NEAR (processor.heardValues[pid::tempo].load(), 90.0f, 1e-3f);

    // A shores change is heard from the next block, and the audio path stays free of heap calls.
    set[1] = shoreWith ("B2", 200.0f);
    processor.putShores (set);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Storage for the audio and MIDI buffers is obtained before counting starts, so the count
    // covers the processor's work and not the test's setup.
    midi.ensureSize (1024);
    std::size_t heapCalls = 0;
    {
        oruk::test::AllocationCounter counter;
        processor.processBlock (buffer, midi);
        // The total is copied out inside the scope, before the expectations run, since those may
        // allocate themselves.
        heapCalls = counter.total();
    }
    EXPECT_EQ (heapCalls, 0u);
    // Knob and shore are both at 200 now, so the morph gives 200 only if the new shore has
    // arrived; the earlier one would still give 900.
    EXPECT_NEAR (processor.heardValues[pid::tint].load(), 200.0f, 0.01f);
}

// The message thread changes the shores while the audio thread renders: each block
// hears one whole shore.
TEST_F (Shores, PublishingDuringBlocksNeverTearsAShore)
{
    // DEPTH and BLOOM: both continuous 0..1.
    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    setPlain (pid::vaivenOn, 1.0f);
    setPlain (pid::vaivenPos, 1.0f); // at B
    setPlain (pid::vaivenCrossing, 0.0f);
    setPlain (pid::depth, 0.5f); // the knobs agree too, for the blocks before the first shore
    setPlain (pid::bloom, 0.5f);

    constexpr int publications = 3000;
    std::atomic<bool> done { false };
    std::thread messageThread ([&] {
        Set set;
        for (int g = 1; g <= publications; ++g)
        {
            auto s = shoreWith ("B", 900.0f);
            // Both values are equal within any one shore and change from one publication to the
            // next. A block that took depth from g = 41 and bloom from g = 42 would show 0.41
            // against 0.42 and count as torn.
            s.values[pid::depth] = s.values[pid::bloom] = (float) (g % 100) / 100.0f;
            set[1] = s;
            processor.putShores (set);
        }
        done = true;
    });

    int blocks = 0, torn = 0;
    // Rendering goes on until the publisher finishes, and for at least 200 blocks if it finishes
    // early.
    while (! done.load() || blocks < 200)
    {
        block (64);
        if (processor.heardValues[pid::depth].load() != processor.heardValues[pid::bloom].load())
            ++torn;
        ++blocks;
    }
    // The thread uses the processor and locals by reference, and destroying a joinable std::thread
    // ends the program, so the join must come before the test returns.
    messageThread.join();
    EXPECT_EQ (torn, 0);
}
