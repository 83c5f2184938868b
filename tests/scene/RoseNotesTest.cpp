// The rose as a chord keyboard: note codes into the processor's ring.
#include "WindowFixture.h"

using oruk::test::WindowFixture;

namespace
{
using Codes = std::vector<int>;
class RoseNotes : public WindowFixture
{
};
} // namespace

TEST_F (RoseNotes, PetalsRunRoundTheCircleOfFifthsWithLowNotesNearTheHeart)
{
    // Clockwise from the top: C G D A E B F# C# G# D# A# F.
    const int order[] = { 0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5 };
    for (int sector = 0; sector < 12; ++sector)
    {
        const float a = (float) sector * juce::MathConstants<float>::pi / 6.0f + 0.2f; // inside the sector
        const float r = 0.36f * R + 0.5f * (0.93f - 0.36f) * R;
        click ({ cx + r * std::sin (a), cy - r * std::cos (a) });
        EXPECT_EQ (drainNotes(), Codes { on (60 + order[sector]) }) << "sector " << sector;
    }
    for (int pc : { 0, 7, 11 })
    {
        click (petal (pc, kLow));
        click (petal (pc, kHigh));
    }
    EXPECT_EQ (drainNotes(), (Codes { 60, on (48), 48, on (72), 67, on (55), 55, on (79), 71, on (59), 59, on (83) }));
}

TEST_F (RoseNotes, ClickHoldsThenReleasesAndAnotherRingReplaces)
{
    click (petal (2, kMid));
    EXPECT_EQ (pane().held[2], 62);
    EXPECT_FLOAT_EQ (pane().glows[2], 1.0f);
    click (petal (2, kMid));
    EXPECT_EQ (pane().held[2], -1);
    click (petal (2, kMid));
    click (petal (2, kHigh));
    EXPECT_EQ (pane().held[2], 74);
    EXPECT_EQ (drainNotes(), (Codes { on (62), 62, on (62), 62, on (74) }));
    // A petal press is no zone press.
    EXPECT_EQ (pane().touch.active, nullptr);
    EXPECT_FALSE (pane().petalDrag);
}

TEST_F (RoseNotes, AddingDragTakesTheRingUnderThePointer)
{
    down (petal (0, kMid));
    EXPECT_TRUE (pane().adding);
    dragTo (petal (0, kHigh)); // within one sector nothing changes, even across rings
    dragTo (petal (7, kHigh));
    dragTo (petal (2, kLow));
    dragTo ({ cx, cy }); // off the ring: nothing
    dragTo (petal (9, kMid));
    up (petal (9, kMid));
    EXPECT_EQ (drainNotes(), (Codes { on (60), on (79), on (50), on (69) }));
    const int held[] = { 60, -1, 50, -1, -1, -1, -1, 79, -1, 69, -1, -1 };
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ (pane().held[pc], held[pc]) << pc;
    EXPECT_EQ (pane().lastPetal, -1);
}

TEST_F (RoseNotes, AddingDragReplacesAHeldNoteOfAnotherRing)
{
    click (petal (7, kLow));
    down (petal (0, kMid));
    dragTo (petal (7, kHigh));
    up (petal (7, kHigh));
    EXPECT_EQ (drainNotes(), (Codes { on (55), on (60), 55, on (79) }));
}

TEST_F (RoseNotes, ReleasingPressTurnsTheDragIntoAReleaseDrag)
{
    click (petal (0, kMid));
    click (petal (7, kMid));
    click (petal (9, kLow));
    drainNotes();

    down (petal (0, kMid)); // lets C go
    EXPECT_FALSE (pane().adding);
    dragTo (petal (7, kHigh)); // G goes whatever ring it was held on
    dragTo (petal (2, kMid));  // nothing held here: nothing happens
    dragTo (petal (9, kMid));
    up (petal (9, kMid));
    EXPECT_EQ (drainNotes(), (Codes { 60, 67, 57 }));
    for (int note : pane().held)
        EXPECT_EQ (note, -1);
}

TEST_F (RoseNotes, ClickInTheHeartLetsEveryPetalGo)
{
    click ({ cx, cy });
    EXPECT_TRUE (said.isEmpty()); // nothing held: nothing said
    EXPECT_TRUE (drainNotes().empty());

    click (petal (4, kMid));
    click (petal (10, kHigh));
    drainNotes();

    // A press that moved 4 px lets nothing go.
    down ({ cx, cy });
    up ({ cx + 4.0f, cy });
    EXPECT_TRUE (drainNotes().empty());
    EXPECT_EQ (pane().held[4], 64);

    down ({ cx, cy });
    up ({ cx + 3.0f, cy });
    EXPECT_EQ (drainNotes(), (Codes { 64, 82 }));
    EXPECT_EQ (said, juce::StringArray ("THE WINDOW  |  EVERY PETAL LET GO"));
    EXPECT_FALSE (pane().heartPress);
}

TEST_F (RoseNotes, LetGoAllWithNothingHeldPushesNothing)
{
    pane().letGoAll();
    EXPECT_TRUE (drainNotes().empty());
}

TEST_F (RoseNotes, ClosingThePictureLetsHeldPetalsGo)
{
    click (petal (1, kLow));
    click (petal (6, kMid));
    drainNotes();
    view.reset();
    EXPECT_EQ (drainNotes(), (Codes { 49, 66 }));
}

// A full note ring drops a code: the petal's held state follows only what was posted, so a
// lost note-off leaves the petal held (it can be let go again) and a lost note-on holds nothing.
TEST_F (RoseNotes, AFullRingLeavesTheHeldStateAsTheEngineHearsIt)
{
    click (petal (2, kMid));
    ASSERT_EQ (pane().held[2], 62);
    drainNotes();

    int filled = 0;
    while (processor.postNote (1, false) && filled < 100000)
        ++filled;
    ASSERT_GT (filled, 0);

    click (petal (2, kMid)); // its note-off is lost
    EXPECT_EQ (pane().held[2], 62);
    click (petal (5, kMid)); // a note-on that is lost holds nothing
    EXPECT_EQ (pane().held[5], -1);
    pane().letGoAll();
    EXPECT_EQ (pane().held[2], 62);

    drainNotes();
    click (petal (2, kMid)); // room again: the note-off goes, the petal is free
    EXPECT_EQ (pane().held[2], -1);
    EXPECT_EQ (drainNotes(), Codes { 62 });
}
