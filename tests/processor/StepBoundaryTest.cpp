// A knob moved just before an operation belongs to the step it was made in: undoing the
// operation must not take the move back with it (presets, setValues and HOLD are covered
// with the other undoable operations).
#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace pid = oruk::quarin::pid;

namespace
{
float plainOf (const OrukQuarinProcessor& p, int index)
{
    auto* param = p.params[(size_t) index];
    return param->convertFrom0to1 (param->getValue());
}

void moveKnob (OrukQuarinProcessor& p, int index, float value)
{
    auto* param = p.params[(size_t) index];
    param->beginChangeGesture();
    param->setValueNotifyingHost (param->convertTo0to1 (value));
    param->endChangeGesture();
}

TEST (StepBoundary, UndoOfAShoreOrSampleStepKeepsAKnobMovedJustBeforeIt)
{
    // DECAY: touched by none of the operations below.
    const std::pair<const char*, std::function<void (OrukQuarinProcessor&)>> operations[] = {
        { "shores", [] (OrukQuarinProcessor& p) {
             std::array<std::optional<OrukQuarinProcessor::Shore>, 8> set;
             set[1] = OrukQuarinProcessor::Shore { "B", oruk::quarin::defaultValues() };
             p.changeShores (set, "SHORES");
         } },
        { "sample", [] (OrukQuarinProcessor& p) {
             auto s = std::make_shared<oruk::quarin::Sample>();
             s->audio.setSize (2, 100);
             s->audio.clear();
             p.swapSample (s, "LA VOZ  X");
         } },
    };

    for (const auto& [what, operation] : operations)
    {
        OrukQuarinProcessor p;
        p.undoManager.beginNewTransaction ("KNOB");
        moveKnob (p, pid::decay, 12.0f); // not yet filed by the parameter state's timer

        operation (p);
        ASSERT_TRUE (p.undoManager.undo()) << what;
        EXPECT_NEAR (plainOf (p, pid::decay), 12.0f, 1.0e-3f) << what;

        // The knob's own step still takes it back.
        ASSERT_TRUE (p.undoManager.undo()) << what;
        EXPECT_NEAR (plainOf (p, pid::decay), oruk::quarin::getParamSpec (pid::decay).def, 1.0e-3f) << what;
    }
}
} // namespace
