/*
 * Replaces the whole set of shores as one undoable change. changeShores opens a named step if it
 * has a label, then hands the undo manager an action holding the sets before and after. Doing or
 * undoing it goes through putShores, which stores the set and brings the ferry in line.
 */
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"

namespace
{
/** One change of the shores set, undoable. */
class ShoresSwap : public juce::UndoableAction
{
public:
    using Set = std::array<std::optional<OrukQuarinProcessor::Shore>, 8>;

    ShoresSwap (OrukQuarinProcessor& p, Set was, Set becomes)
        : processor (p), before (std::move (was)), after (std::move (becomes))
    {
    }

    bool perform() override
    {
        processor.putShores (after);
        return true;
    }

    bool undo() override
    {
        processor.putShores (before);
        return true;
    }

private:
    OrukQuarinProcessor& processor;
    Set before, after;
};
} // namespace

void OrukQuarinProcessor::putShores (const std::array<std::optional<Shore>, 8>& set)
{
    shores = set;

    // Slot 0 is stored but not sent to the ferry here. An empty slot must be withdrawn, or a shore
    // removed by this set would stay published.
    for (int slot = 1; slot < oruk::vaiven::kSlots; ++slot)
    {
        const auto& shore = set[(size_t) slot];
        if (! shore.has_value())
        {
            ferry.withdraw (slot);
            continue;
        }
        // Shores keep plain values; the ferry gets them in 0..1 through each parameter's own
        // range.
        Values normalised {};
        for (int i = 0; i < kNumParams; ++i)
            normalised[(size_t) i] = params[(size_t) i]->convertTo0to1 (shore->values[(size_t) i]);
        ferry.publish (slot, normalised);
    }
}

juce::ValueTree OrukQuarinProcessor::shoresToTree() const
{
    return oruk::vaiven::shoresTree (shores, voyageName);
}

std::array<std::optional<OrukQuarinProcessor::Shore>, 8> OrukQuarinProcessor::shoresParsed (const juce::ValueTree& vaiven) const
{
    return oruk::vaiven::readShores (vaiven);
}

void OrukQuarinProcessor::changeShores (const std::array<std::optional<Shore>, 8>& set, const juce::String& label)
{
    // With an empty label the swap joins the step already open, as loadVoyage needs after
    // setValues.
    if (label.isNotEmpty())
        beginStep (oruk::quarin::steps::name (label));
    // The undo manager owns the action and performs it at once; shores is copied as the old set
    // before putShores overwrites it.
    undoManager.perform (new ShoresSwap (*this, shores, set));
}
