// Clicking an object whose module is off switches the module on as one named undo step.
#include "WindowFixture.h"

using oruk::test::WindowFixture;
namespace pid = oruk::quarin::pid;

namespace
{
// One clickable object: where to press, the parameter that switches its module, the name expected
// in messages and undo labels, and the touch zone found there once the module is on.
struct Spot
{
    juce::Point<float> at;
    int onSwitch;
    const char* module; // UTF-8
    const char* zone;
};

// Positions are worked out for a picture 576 wide and 282 high, so 0.83 and 0.13 give about (478,
// 37). CELOSÍA is split into two literals because a hex escape takes in every hex digit that
// follows, and the A would be read as one.
const Spot kSpots[] = {
    { { 0.83f * 576.0f, 0.13f * 282.0f }, pid::bocaOn, "BOCA", "lips" },
    { { 0.835f * 576.0f, 0.86f * 282.0f - 12.0f }, pid::veladoraOn, "VELADORA", "candle" },
    { { 557.0f, 180.0f }, pid::campanarioOn, "CAMPANARIO", "tower" },
    { { 0.4f * 576.0f - 1.32f * 0.31f * 282.0f, 150.0f }, pid::respiroOn, "RESPIRO", "arch" },
    { { 288.0f, 0.03f * 0.86f * 282.0f }, pid::susurroOn, "SUSURRO", "dome" },
    { { 100.0f, 235.0f }, pid::mantoOn, "MANTO", "mist" },
    { { 300.0f, 240.0f }, pid::celosiaOn, "CELOS\xc3\x8d"
                                          "A",
      "lattice" },
    { { 60.0f, 150.0f }, pid::eolicaOn, "E\xc3\x93LICA", "harp" },
    { { 0.4f * 576.0f, 0.38f * 282.0f + 1.08f * 0.31f * 282.0f }, pid::cortejoOn, "CORTEJO", "frame" },
    { { 0.4f * 576.0f, 1.0f }, pid::ascensionOn, "ASCENSI\xc3\x93N", "motes" },
    { { 400.0f, 60.0f }, pid::peregrinoOn, "PEREGRINO", "echoes" },
};

class HotSpots : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; then every listed module is switched off, so that a
        // click in any test starts from the off state.
        WindowFixture::SetUp();
        set (pid::light, 18000.0f);
        for (const auto& s : kSpots)
            set (s.onSwitch, 0.0f);
        processor.flushParameterTree();
    }
};
} // namespace

TEST_F (HotSpots, ClickSwitchesTheModuleOnAsOneUndoStep)
{
    for (const auto& s : kSpots)
    {
        const auto module = juce::String::fromUTF8 (s.module);
        // The message list is compared as a whole, so what earlier clicks said has to go first.
        said.clear();
        click (s.at);
        EXPECT_FLOAT_EQ (plain (s.onSwitch), 1.0f) << module;
        EXPECT_EQ (said, juce::StringArray (module + "  |  ON  (FROM THE WINDOW; UNDO TAKES IT BACK)"));
        EXPECT_EQ (lastStepLabel(), module + " ON");
        // The press is used up by the switch: no zone may be left holding it.
        EXPECT_EQ (pane().touch.active, nullptr) << module;
    }
    // Undone in turn, newest first.
    for (int i = (int) std::size (kSpots) - 1; i >= 0; --i)
    {
        // Each undo must take back exactly one click, so the loop walks the table backwards.
        ASSERT_TRUE (processor.undoManager.undo());
        EXPECT_FLOAT_EQ (plain (kSpots[i].onSwitch), 0.0f) << kSpots[i].module;
    }
}

TEST_F (HotSpots, TheSwitchStaysInItsOwnStepWhenAnotherStepOpensAtOnce)
{
    // The editor opens its own unnamed step right after the picture's press.
    click (kSpots[0].at);
    processor.undoManager.beginNewTransaction();
    set (pid::spaceMix, 0.9f);
    processor.flushParameterTree();
    // The first undo may reach only the mix change. If the switch had shared its step, the module
    // would already be off here.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain (pid::bocaOn), 1.0f);
    EXPECT_NE (plain (pid::spaceMix), 0.9f);
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain (pid::bocaOn), 0.0f);
}

TEST_F (HotSpots, ModuleAlreadyOnLetsThePressReachTheZone)
{
    for (const auto& s : kSpots)
    {
        set (s.onSwitch, 1.0f);
        said.clear();
        down (s.at);
        // The assertion ends the test on a null zone, before the next line reads its name.
        ASSERT_NE (pane().touch.active, nullptr) << s.zone;
        EXPECT_EQ (pane().touch.active->name, s.zone);
        up (s.at);
        EXPECT_TRUE (said.isEmpty());
    }
    // ... and a drag then turns the object's knob.
    set (pid::bocaMove, 0.0f);
    // 141 px is half of the 282 px height, and dragging up that far takes the knob from 0 to 1.
    stroke (kSpots[0].at, { 0.0f, -141.0f });
    EXPECT_FLOAT_EQ (plain (pid::bocaMove), 1.0f);
    EXPECT_EQ (lastStepLabel(), "MOVE");
}

TEST_F (HotSpots, RightClickOnAnOffModuleOpensItsMenuInstead)
{
    int asked = 0;
    // The handler only counts its calls, which shows that the menu was asked for once while the
    // switch stayed off.
    pane().touch.onMidi = [&asked] (juce::RangedAudioParameter*, const juce::MouseEvent&) { ++asked; };
    down (kSpots[0].at, right());
    up (kSpots[0].at);
    EXPECT_EQ (asked, 1);
    EXPECT_FLOAT_EQ (plain (pid::bocaOn), 0.0f);
}
