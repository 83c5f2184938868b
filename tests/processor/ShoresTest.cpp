/*
 * Checks how a shore's values become text and a tree, and how they are read back. The text is a
 * row of id=number tokens; reading starts from the defaults, so a parameter without a token keeps
 * its default, and numbers outside a range are clamped. The tree tests build on that text: each
 * filled slot becomes a child that carries its index, its name and the text. Since the text keeps
 * six significant digits, round trips are compared within a tolerance or against another pass
 * through the same text.
 */
#include "model/ParamIndex.h"
#include "processor/Shores.h"

#include <gtest/gtest.h>

namespace pid = oruk::quarin::pid;

using oruk::quarin::getParamSpec;
using oruk::quarin::kNumParams;
using oruk::quarin::Values;
using namespace oruk::vaiven;

namespace
{

// Matches the id exactly, case included. The -1 for an unknown id is not a usable index and would
// become a huge one when cast to size_t.
int indexOf (const juce::String& id)
{
    for (int i = 0; i < kNumParams; ++i)
        if (getParamSpec (i).id == id)
            return i;
    return -1;
}

/** Values spread over every parameter's range, away from the defaults. */
Values spread()
{
    Values v {};
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        // 37 and 101 share no factor, so any 101 neighbouring indices give different fractions
        // from 0 to 1. Index 3, for example, gives 111 % 101 = 10, hence 0.10.
        const float u = (float) ((i * 37) % 101) / 100.0f;
        // Kind 0 keeps its fraction; the other kinds are rounded to whole numbers.
        v[(size_t) i] = s.kind == 0 ? s.min + (s.max - s.min) * u : std::round (s.min + (s.max - s.min) * u);
    }
    return v;
}
} // namespace

TEST (ShoreText, HoldsOneTokenPerParameterButTheVaivenBlock)
{
    const auto text = shoreText (spread());
    juce::StringArray tokens;
    tokens.addTokens (text, " ", {});
    ASSERT_EQ (tokens.size(), 105);
    // 105 tokens need 104 separators, so exactly 104 spaces means none are doubled, leading or
    // trailing.
    EXPECT_EQ (text.length() - text.removeCharacters (" ").length(), 104);

    int previous = -1;
    for (const auto& t : tokens)
    {
        const int i = indexOf (t.upToFirstOccurrenceOf ("=", false, false));
        ASSERT_GE (i, 0) << t;
        EXPECT_FALSE (i >= pid::hold && i <= pid::mixLock) << t;
        // Starting from -1 lets index 0 pass, and the strict comparison rules out a repeated
        // parameter as well as a wrong order.
        EXPECT_GT (i, previous) << "table order";
        previous = i;
    }
}

TEST (ShoreText, WritesSixSignificantDigits)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // The cases cover both switches to exponent form, for very small and very large numbers, and
    // the rounding of 1234567 to 1.23457e+06. 0.35 and 0.1 are not exact as floats, but six digits
    // hide the remainder.
    const Case cases[] { { 0.35f, "0.35" }, { 5200.0f, "5200" }, { 0.00001f, "1e-05" }, { 1234567.0f, "1.23457e+06" }, { 0.1f, "0.1" }, { 900.0f, "900" }, { -12.5f, "-12.5" }, { 0.0f, "0" } };
    for (const auto& c : cases)
    {
        Values v = oruk::quarin::defaultValues();
        // This parameter is the first token in the text, so cutting at the first space isolates
        // the number under test.
        v[pid::luzOn] = c.value;
        const auto first = shoreText (v).upToFirstOccurrenceOf (" ", false, false);
        EXPECT_EQ (first, getParamSpec (pid::luzOn).id + "=" + c.text);
    }
}

TEST (ShoreText, RoundTripsToSixSignificantDigits)
{
    auto v = spread();
    v[pid::tint] = 0.1f; // below the range: the writer keeps it, the reader clamps
    const auto back = readShoreText (shoreText (v));
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        // These parameters get no token, so they come back as defaults although spread() gave them
        // other values.
        if (leftOutOfText (i))
        {
            EXPECT_EQ (back[(size_t) i], s.def) << s.id;
            continue;
        }
        const float expected = std::clamp (v[(size_t) i], s.min, s.max);
        // Rounding to six significant digits moves a number by at most 5e-6 of its size, so 1e-5
        // leaves room; the tiny constant keeps the bound above zero when the expected value is 0.
        EXPECT_NEAR (back[(size_t) i], expected, std::abs (expected) * 1e-5f + 1e-30f) << s.id;
    }
    EXPECT_EQ (back[pid::tint], 200.0f);

    const int start = indexOf ("start");
    Values small = oruk::quarin::defaultValues();
    small[(size_t) start] = 0.1f;
    // The spaces on both sides pin the whole token, so a longer id ending in the same letters or a
    // longer number cannot match. Unlike tint, this parameter's range contains 0.1, so it also
    // reads back unchanged.
    EXPECT_TRUE (shoreText (small).contains (" start=0.1 "));
    EXPECT_EQ (readShoreText (shoreText (small))[(size_t) start], 0.1f);
}

TEST (ShoreText, ReadsBadTokensSafely)
{
    const auto defaults = oruk::quarin::defaultValues();
    struct Case
    {
        const char* text;
        float tint;
    };
    // A known id with a missing or unreadable number, or nan, ends at the minimum 200, not at the
    // default 900. Overflowing numbers go to the end of the range on their side. Ids are
    // case-sensitive, so TINT leaves 900 in place, a later duplicate wins, and a second equals
    // sign ends the number.
    const Case cases[] { { "tint=99999", 4000.0f }, { "tint", 200.0f }, { "tint=", 200.0f }, { "tint=abc", 200.0f }, { "tint=1e999", 4000.0f }, { "tint=-1e999", 200.0f }, { "tint=nan", 200.0f }, { "tint=1500=3", 1500.0f }, { "TINT=1500", 900.0f }, { "  tint=1500  ", 1500.0f }, { "tint=700 tint=1200", 1200.0f }, { "=5 nothing=3 tint=2e3", 2000.0f }, { "", 900.0f } };
    for (const auto& c : cases)
    {
        const auto v = readShoreText (c.text);
        EXPECT_EQ (v[pid::tint], c.tint) << c.text;
        for (int i = 0; i < kNumParams; ++i)
        {
            if (i == pid::tint)
                continue;
            ASSERT_EQ (v[(size_t) i], defaults[(size_t) i]) << c.text << " moved " << getParamSpec (i).id;
        }
    }

    // The parameters left out of the text are still read when a token names them.
    const auto v = readShoreText ("hold=1 tempo=500 vaivenRoute=3");
    EXPECT_EQ (v[pid::hold], 1.0f);
    // The reader clamps here too: 500 lies above the tempo range and becomes its maximum.
    EXPECT_EQ (v[pid::tempo], getParamSpec (pid::tempo).max);
    EXPECT_EQ (v[pid::vaivenRoute], 3.0f);
}

TEST (ShoresTree, WritesPresentSlotsOnlyAndReadsThemBack)
{
    Shores shores;
    Shore s;
    s.name = juce::String::fromUTF8 ("ORILLA DEL ALBA \xc3\x91");
    s.values = spread();
    shores[3] = s;

    const auto tree = shoresTree (shores, {});
    EXPECT_TRUE (tree.hasType ("VAIVEN"));
    EXPECT_FALSE (tree.hasProperty ("voyage"));
    ASSERT_EQ (tree.getNumChildren(), 1);
    const auto child = tree.getChild (0);
    EXPECT_TRUE (child.hasType ("SHORE"));
    EXPECT_EQ ((int) child["index"], 3);
    // Properties are checked by position because a lookup by name would not notice a changed
    // writing order.
    EXPECT_EQ (child.getPropertyName (0).toString(), "index");
    EXPECT_EQ (child.getPropertyName (1).toString(), "name");
    EXPECT_EQ (child.getPropertyName (2).toString(), "values");

    // Through XML text, as the saved state and the voyage files carry it.
    const auto xml = tree.toXmlString();
    const auto back = readShores (juce::ValueTree::fromXml (xml));
    for (int slot = 0; slot < kSlots; ++slot)
        EXPECT_EQ (back[(size_t) slot].has_value(), slot == 3) << slot;
    ASSERT_TRUE (back[3].has_value());
    EXPECT_EQ (back[3]->name, s.name);
    // The comparison is with one pass through the text, not with s.values, because spread() can
    // produce numbers that need more than six digits.
    EXPECT_EQ (back[3]->values, readShoreText (shoreText (s.values)));

    EXPECT_EQ (shoresTree (shores, "MAREA").getProperty ("voyage").toString(), "MAREA");
}

TEST (ShoresTree, ReadsBadElementsWithoutFailing)
{
    const auto xml = R"(<VAIVEN voyage="X">
        <SHORE index="0" name="zero" values="tint=1000"/>
        <SHORE index="8" name="eight" values="tint=1000"/>
        <SHORE index="-2" name="minus" values="tint=1000"/>
        <SHORE index="abc" name="word" values="tint=1000"/>
        <SHORE name="none" values="tint=1000"/>
        <ORILLA index="4" name="other" values="tint=1000"/>
        <SHORE index="2" name="first" values="tint=1000"/>
        <SHORE index="2" name="second" values="tint=3000 bogus=1 depth=-7"/>
        <SHORE index="7"/>
        <SHORE index="1" name="inner"><SHORE index="5" name="nested"/></SHORE>
    </VAIVEN>)";
    const auto shores = readShores (juce::ValueTree::fromXml (xml));

    // Slot 0 stays empty even for a well-formed element with index 0, and an index that is a word
    // or absent does not fill it either. Indices 8 and -2 are dropped, the ORILLA tag is passed
    // over, and the SHORE nested inside another never reaches slot 5.
    for (int slot : { 0, 3, 4, 5, 6 })
        EXPECT_FALSE (shores[(size_t) slot].has_value()) << slot;
    ASSERT_TRUE (shores[2].has_value());
    // Of two elements for the same slot the later one wins. Its unknown token is ignored and its
    // depth of -7 is raised to the minimum.
    EXPECT_EQ (shores[2]->name, "second");
    EXPECT_EQ (shores[2]->values[pid::tint], 3000.0f);
    const int depth = indexOf ("depth");
    ASSERT_GE (depth, 0);
    EXPECT_EQ (shores[2]->values[(size_t) depth], getParamSpec (depth).min);

    // A valid index alone is enough to fill a slot; the missing name reads as empty.
    ASSERT_TRUE (shores[7].has_value());
    EXPECT_EQ (shores[7]->name, "");
    EXPECT_EQ (shores[7]->values, oruk::quarin::defaultValues()); // defaults, not the knobs
    EXPECT_TRUE (shores[1].has_value());

    for (const auto& slot : readShores (juce::ValueTree()))
        EXPECT_FALSE (slot.has_value());
}
