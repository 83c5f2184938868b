#include "PadFixture.h"

using padtest::PadRig;

TEST_F (PadRig, FreshStateGetsTheFirstFactoryTemplateWithoutUndo)
{
    auto n = proc.apvts.state.getChildWithName ("PAD");
    ASSERT_TRUE (n.isValid());
    EXPECT_EQ (n["template"].toString(), "THE WINDOW");
    EXPECT_FALSE ((bool) n["corners"]);
    EXPECT_EQ (n["t0"].toString(), "tint");
    EXPECT_EQ (n["t1"].toString(), "depth");
    EXPECT_EQ (n["t2"].toString(), "light");
    EXPECT_EQ (n["t3"].toString(), "spaceMix");
    EXPECT_FALSE (proc.undoManager.canUndo());

    EXPECT_TRUE (pad->isOn());
    EXPECT_EQ (pad->driveRate(), 2);
    EXPECT_FLOAT_EQ (pad->driveSize(), 0.7f);
    EXPECT_FALSE (pad->isCorners());
    EXPECT_FALSE (pad->isHold());
    EXPECT_FALSE (pad->isDriveOn());
    EXPECT_EQ (pad->driveShape(), 0);
    EXPECT_EQ ((int) pad->setup.targets.size(), 69);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE (pad->axes[(size_t) i], nullptr);
    EXPECT_FLOAT_EQ (pad->last[0], 0.5f);
    EXPECT_FLOAT_EQ (pad->last[2], 0.0f);
}
