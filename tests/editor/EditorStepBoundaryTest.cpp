// A new gesture never takes in the last moves of the one before it.

#include "EditorFixture.h"
#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
class StepBoundary : public oruk::test::EditorFixture
{
};
} // namespace

TEST_F (StepBoundary, MovesNotYetRecordedStayInTheStepTheyWereMadeIn)
{
    setPlain (pid::depth, 0.3f);  // DEPTH
    setPlain (pid::tint, 900.0f); // TINT
    record();
    processor.undoManager.clearUndoHistory();

    // A drag released before the parameter state has recorded its moves...
    auto& depth = editor->vidrioPanel.depthKnob;
    press (depth);
    drag (depth, { 0.0f, -50.0f });
    release (depth);

    // ...and at once a press on another knob, whose move is recorded as usual.
    auto& tint = editor->vidrioPanel.tintKnob;
    press (tint);
    drag (tint, { 0.0f, -50.0f });
    record();
    release (tint);

    ASSERT_NEAR (plain (pid::depth), 0.5f, 1e-4);
    const float tintMoved = plain (pid::tint);
    ASSERT_NE (tintMoved, 900.0f);

    processor.undoManager.undo();
    EXPECT_NEAR (plain (pid::tint), 900.0f, 0.5f) << "the second gesture undoes";
    EXPECT_NEAR (plain (pid::depth), 0.5f, 1e-4) << "the first gesture's move stays in the first step";

    processor.undoManager.undo();
    EXPECT_NEAR (plain (pid::depth), 0.3f, 1e-4);
}
