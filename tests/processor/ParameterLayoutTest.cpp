// The host-visible parameters: one per table row in table order, then the four pad
// axes; ranges carry the table's skew; value texts by unit.
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"
#include "processor/ValueTexts.h"

#include <gtest/gtest.h>

using oruk::quarin::getParamSpec;
namespace pid = oruk::quarin::pid;

namespace
{
// Gives each test its own processor and the parameter list a host would see. The list is a
// reference into the processor, so the processor has to stay declared first: members are
// initialised in that order.
struct LayoutTest : ::testing::Test
{
    OrukQuarinProcessor processor;
    const juce::Array<juce::AudioProcessorParameter*>& hostParams = processor.getParameters();

    // The index must be that of an existing ranged parameter, because the cast result is
    // dereferenced unchecked.
    juce::RangedAudioParameter& ranged (int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (hostParams[index]);
    }
};

// Searches the table rows only, so the pad axes are not found by name. The first match wins, and
// -1 means no row has the name.
int indexOfName (const char* utf8Name)
{
    const auto name = juce::String::fromUTF8 (utf8Name);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        if (getParamSpec (i).name == name)
            return i;
    return -1;
}
} // namespace

TEST_F (LayoutTest, HostSeesTableRowsInOrderThenPadAxes)
{
    // Fatal on purpose, since the loops below index the list: 122 is the table rows plus the four
    // pad axes.
    ASSERT_EQ (hostParams.size(), 122);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (hostParams[i]);
        ASSERT_NE (withId, nullptr) << i;
        EXPECT_EQ (withId->getParameterID(), spec.id) << i;
        EXPECT_EQ (withId->getVersionHint(), 1) << i;
        EXPECT_EQ (withId->getName (100), spec.name) << i;
        EXPECT_EQ (hostParams[i]->getParameterIndex(), i);
        // The processor's own array must hold the very same object at the same index, so that a
        // table index reaches one parameter by either route.
        EXPECT_EQ (processor.params[(size_t) i], hostParams[i]) << i;
        EXPECT_TRUE (hostParams[i]->isAutomatable());
        EXPECT_FALSE (hostParams[i]->isMetaParameter());

        // The row's kind picks the JUCE class: 0 float, 1 integer, 2 toggle, and any other value a
        // choice.
        switch (spec.kind)
        {
            case 0: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (hostParams[i]), nullptr) << i; break;
            case 1: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (hostParams[i]), nullptr) << i; break;
            case 2: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (hostParams[i]), nullptr) << i; break;
            default: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (hostParams[i]), nullptr) << i; break;
        }
    }

    // The axes have no table row, so their expected values stand here. X and Y rest at the middle,
    // Z and W at zero, and a skew of 1 with no interval makes them plain linear 0 to 1.
    const char* ids[] = { "padX", "padY", "padZ", "padW" };
    const char* names[] = { "WXYZ X", "WXYZ Y", "WXYZ Z", "WXYZ W" };
    const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int axis = 0; axis < 4; ++axis)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (hostParams[pid::count + axis]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), ids[axis]);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (100), names[axis]);
        EXPECT_FLOAT_EQ (p->get(), defaults[axis]);
        EXPECT_EQ (p->range.start, 0.0f);
        EXPECT_EQ (p->range.end, 1.0f);
        EXPECT_EQ (p->range.interval, 0.0f);
        EXPECT_EQ (p->range.skew, 1.0f);
        EXPECT_TRUE (p->getLabel().isEmpty());
    }
}

// Limits and skew are compared exactly, as they should reach JUCE unaltered from the table.
// Toggles and choices must show no label, whatever unit their row has.
TEST_F (LayoutTest, RangesDefaultsAndLabelsFollowTheTable)
{
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        auto& p = ranged (i);
        const auto& range = p.getNormalisableRange();
        if (spec.kind == 0)
        {
            EXPECT_EQ (range.start, spec.min) << i;
            EXPECT_EQ (range.end, spec.max) << i;
            EXPECT_EQ (range.interval, 0.0f) << i;
            EXPECT_FALSE (range.symmetricSkew) << i;
            EXPECT_EQ (range.skew, oruk::quarin::skewPower (spec)) << i;
            // The default is held normalised and comes back through the skew, so only this
            // comparison allows for float rounding.
            EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), spec.def) << i;
            EXPECT_EQ (p.getLabel(), spec.unit) << i;
        }
        else if (spec.kind == 1)
        {
            auto& ip = dynamic_cast<juce::AudioParameterInt&> (p);
            EXPECT_EQ (ip.getRange().getStart(), (int) spec.min) << i;
            EXPECT_EQ (ip.getRange().getEnd(), (int) spec.max) << i;
            EXPECT_EQ (ip.get(), (int) spec.def) << i;
            EXPECT_EQ (p.getLabel(), spec.unit) << i;
        }
        else if (spec.kind == 2)
        {
            EXPECT_EQ (dynamic_cast<juce::AudioParameterBool&> (p).get(), spec.def >= 0.5f) << i;
            EXPECT_TRUE (p.getLabel().isEmpty()) << i;
        }
        else
        {
            auto& cp = dynamic_cast<juce::AudioParameterChoice&> (p);
            EXPECT_EQ (cp.choices, spec.choices) << i;
            EXPECT_EQ (cp.getIndex(), (int) spec.def) << i;
            EXPECT_TRUE (p.getLabel().isEmpty()) << i;
        }
    }
}

// A skewed position is ((value - min) / (max - min)) ^ skew. For SPREAD, which runs from 0 to 40
// with skew 0.5, 10 gives 0.25 ^ 0.5 = 0.5 and 2.5 gives 0.0625 ^ 0.5 = 0.25.
TEST_F (LayoutTest, HostNormalisedValueIsTheProgramsOwnSkewedPosition)
{
    struct Case
    {
        int index;
        float plain;
        float normalised;
    };
    const Case cases[] = {
        { pid::decay, 2.5f, 0.5f }, // DECAY at its centre
        { pid::decay, 0.05f, 0.0f },
        { pid::decay, 20.0f, 1.0f },
        { pid::spread, 10.0f, 0.5f }, // SPREAD, p = 0.5
        { pid::spread, 2.5f, 0.25f },
        { pid::output, 0.0f, 0.5f }, // OUT: 0 dB at mid-travel
        { pid::celosiaCutoff, 1200.0f, 0.5f },
        { pid::tempo, 110.0f, 0.5f },
        { pid::vozTune, 0.0f, 0.5f }, // TUNE: centre is the middle, linear
        { pid::form, 0.25f, 0.25f },  // FORM: centre at the minimum, linear
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ranged (c.index).convertTo0to1 (c.plain), c.normalised, 1.0e-6f) << c.index << " " << c.plain;

    // Beyond the picked cases, JUCE's mapping is held against the table's own for each continuous
    // row. Both start from the same plain value, so rounding in fromNormalised does not count as a
    // difference.
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        if (spec.kind != 0)
            continue;
        for (float n : { 0.1f, 0.33f, 0.5f, 0.8f })
        {
            const float plain = oruk::quarin::fromNormalised (spec, n);
            EXPECT_NEAR (ranged (i).convertTo0to1 (plain), oruk::quarin::toNormalised (spec, plain), 1.0e-6f) << i;
        }
    }
}

// The skew that puts a centre at mid-travel is ln 0.5 / ln ((centre - min) / (max - min)). With
// the centre on the minimum that needs ln 0, which gives no usable skew, so such a row has to keep
// 1.
TEST_F (LayoutTest, ContinuousRowWithCentreAtItsMinimumStaysLinear)
{
    const int form = indexOfName ("FORM");
    ASSERT_EQ (form, pid::form);
    EXPECT_EQ (getParamSpec (form).centre, getParamSpec (form).min);
    EXPECT_EQ (ranged (form).getNormalisableRange().skew, 1.0f);
}

// The cases sit on both sides of each switch in format. Seconds and kHz have two decimals below 10
// and one from there on; Hz turns to kHz at 1000. Cents, decibels and semitones put a plus before
// positive values, percent does not, and negative zero loses its sign.
TEST (ValueTexts, UnitTextsFollowTheUnitRules)
{
    struct Case
    {
        const char* name;
        float value;
        const char* text;
    };
    // Both 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: one goes down to
    // 12, the other up to 38.
    const Case cases[] = {
        { "TEMPO", 80.0f, "80.0 BPM" },
        { "GRAIN", 180.0f, "180.0 ms" },
        { "PRE-DELAY", 0.0f, "0.0 ms" },
        { "ATTACK", 1.6f, "1.60 s" },
        { "DECAY", 9.99f, "9.99 s" },
        { "RELEASE", 10.0f, "10.0 s" },
        { "RELEASE", 30.0f, "30.0 s" },
        { "TINT", 900.0f, "900 Hz" },
        { "LOW CUT", 20.0f, "20 Hz" },
        { "TINT", 999.4f, "999 Hz" },
        { "LIGHT", 1000.0f, "1.00 kHz" },
        { "LIGHT", 5200.0f, "5.20 kHz" },
        { "CUTOFF", 12000.0f, "12.0 kHz" },
        { "CUTOFF", 20000.0f, "20.0 kHz" },
        { "SPREAD", 9.0f, "+9.0 ct" },
        { "SPREAD", 0.0f, "0.0 ct" },
        { "OUT", 12.0f, "+12.0 dB" },
        { "OUT", 0.0f, "0.0 dB" },
        { "OUT", -0.0f, "0.0 dB" },
        { "OUT", -24.0f, "-24.0 dB" },
        { "TUNE", 0.5f, "+0.50 st" },
        { "TUNE", -12.0f, "-12.00 st" },
        { "FORM", 0.25f, "25%" },
        { "LFO 1 DEPTH", -0.3f, "-30%" },
        { "FORM", 0.125f, "12%" }, // halves go to the even neighbour
        { "FORM", 0.375f, "38%" },
        { "FILTER ENV", 1.0f, "100%" },
    };
    for (const auto& c : cases)
    {
        const int index = indexOfName (c.name);
        // Stops the test at an unknown name, before -1 can be used as a table index.
        ASSERT_GE (index, 0) << c.name;
        EXPECT_EQ (oruk::quarin::unitText (getParamSpec (index), c.value), juce::String (c.text)) << c.name << " " << c.value;
    }
}

TEST (ValueTexts, OctaveAndNoteTexts)
{
    EXPECT_EQ (oruk::quarin::octaveText (-2), "-2 OCT");
    EXPECT_EQ (oruk::quarin::octaveText (0), "0 OCT");
    EXPECT_EQ (oruk::quarin::octaveText (1), "+1 OCT");
    EXPECT_EQ (oruk::quarin::octaveText (2), "+2 OCT");

    struct Case
    {
        int note;
        const char* text;
    };
    // The octave is note / 12 - 1 and the remainder picks the name, with sharps only: 70 gives 5 -
    // 1 = 4 and remainder 10, so A#4. Notes outside 0 to 127 take the text of the nearest end, as
    // -5 and 200 show.
    const Case notes[] = { { 60, "C4" }, { 24, "C1" }, { 61, "C#4" }, { 96, "C7" }, { 0, "C-1" }, { 11, "B-1" }, { 127, "G9" }, { -5, "C-1" }, { 200, "G9" }, { 70, "A#4" } };
    for (const auto& c : notes)
        EXPECT_EQ (oruk::quarin::noteName (c.note), juce::String (c.text)) << c.note;
}

TEST_F (LayoutTest, HostTextsGoThroughTheTextFunctions)
{
    // Every continuous parameter's host text is the unit text of the plain value JUCE
    // hands it; integer, toggle and choice texts come from their classes.
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        if (getParamSpec (i).kind != 0)
            continue;
        auto& p = ranged (i);
        for (float n : { 0.0f, 0.3f, 0.5f, 1.0f })
            EXPECT_EQ (p.getText (n, 100), oruk::quarin::unitText (getParamSpec (i), p.convertFrom0to1 (n))) << i;
    }

    // Takes the host's route: the plain value is normalised first, and the parameter makes its
    // text from that. This also shows that whole numbers such as octave -2 survive the trip.
    auto textOf = [this] (int index, float plain) {
        auto& p = ranged (index);
        return p.getText (p.convertTo0to1 (plain), 100);
    };
    EXPECT_EQ (textOf (pid::octave, -2.0f), "-2 OCT");
    EXPECT_EQ (textOf (pid::octave, 0.0f), "0 OCT");
    EXPECT_EQ (textOf (pid::octave, 2.0f), "+2 OCT");
    EXPECT_EQ (textOf (pid::root, 60.0f), "C4");
    EXPECT_EQ (textOf (pid::root, 24.0f), "C1");
    EXPECT_EQ (textOf (pid::root, 61.0f), "C#4");
    EXPECT_EQ (textOf (pid::root, 96.0f), "C7");
    EXPECT_EQ (textOf (pid::voices, 5.0f), "5");
    EXPECT_EQ (textOf (pid::model, 0.0f), "CORO");
    EXPECT_EQ (textOf (pid::model, 1.0f), juce::String::fromUTF8 ("\xc3\x93RGANO"));
    EXPECT_EQ (textOf (pid::tempo, 80.0f), "80.0 BPM");
    EXPECT_EQ (textOf (pid::form, 0.25f), "25%");

    // The expected on and off texts come from a bare JUCE toggle, so no wording is fixed here. It
    // is read through the base class because AudioParameterBool keeps its getText override
    // private.
    juce::AudioParameterBool plainToggle ("x", "x", false);
    const juce::AudioProcessorParameter& reference = plainToggle;
    auto& hold = ranged (pid::hold);
    EXPECT_EQ (hold.getText (0.0f, 100), reference.getText (0.0f, 100));
    EXPECT_EQ (hold.getText (1.0f, 100), reference.getText (1.0f, 100));
}

// Comparing the raw bytes shows the accent was decoded as one character and not as two. The second
// check shows that JUCE's upper-casing turns the lower-case accented letter into the one in the
// name.
TEST_F (LayoutTest, AccentedNamesAreUtf8)
{
    const int vaiven = pid::vaivenOn;
    const auto name = processor.params[(size_t) vaiven]->getName (100);
    EXPECT_EQ (name.toStdString(), std::string ("VAIV\xc3\x89N"));
    EXPECT_EQ (juce::String::fromUTF8 ("vaiv\xc3\xa9n").toUpperCase(), name);
}
