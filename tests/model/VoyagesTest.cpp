/*
 * Checks the built-in voyages against a documented table, then the pieces they are made from: the
 * line builder, the knob adaptor and the grammar of a voyage's lines. In the grammar, parseLine
 * turns text into edits or a preset name with an optional label, and readLine applies that to a
 * set of starting values. The result holds one value per parameter, with NaN for those the line
 * leaves alone. Both functions receive the knob table and the preset lookup as arguments, so tests
 * can swap either one.
 */
#include "DocumentedVoyages.h"
#include "model/FactoryPresets.h"
#include "model/Voyages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oruk::quarin
{
namespace
{

using bitacora::Voyage;

// The plain char constructor of juce::String is meant for ASCII, so accented names have to be
// decoded explicitly or the comparisons would fail.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

TEST (FactoryVoyages, EveryVoyageAsDocumented)
{
    const auto& list = voyages::getFactoryVoyages();
    juce::StringArray rows;
    rows.addLines (utf8 (fixture::voyages));
    rows.removeEmptyStrings();
    ASSERT_EQ (rows.size(), 25);
    ASSERT_EQ (list.size(), (size_t) 25);

    for (const auto& row : rows)
    {
        juce::StringArray f;
        // The empty quote set keeps a quotation mark in a description from swallowing the tabs
        // after it.
        f.addTokens (row, "\t", "");
        ASSERT_GE (f.size(), 14) << row;
        // The row's first column picks the entry, so the order of rows in the table doesn't
        // matter.
        const auto& v = list[(size_t) f[0].getIntValue()];
        SCOPED_TRACE (f[1]);
        EXPECT_EQ (v.name, f[1]);
        EXPECT_EQ (v.kind, f[2]);
        EXPECT_EQ (v.route, f[4].getIntValue());
        // Column 3 is one more than the number of lines and route is two less than column 3. A row
        // with 17 fields has 17 - 13 = 4 lines, so column 3 must be 5 and route 3.
        EXPECT_EQ (v.route, f[3].getIntValue() - 2);
        EXPECT_EQ (v.tide, f[5] == "on");
        EXPECT_EQ (v.tideRate, f[6].getIntValue());
        EXPECT_EQ (v.tideShape, f[7].getIntValue());
        EXPECT_EQ (v.crossing, f[8].getIntValue());
        EXPECT_EQ (v.pad, f[9] == "on");
        EXPECT_EQ (v.padX, f[10].getFloatValue());
        EXPECT_EQ (v.padY, f[11].getFloatValue());
        EXPECT_EQ (v.pos, 0.0f);
        EXPECT_EQ (v.description, f[12]);

        const int lineCount = f.size() - 13;
        EXPECT_EQ (lineCount, f[3].getIntValue() - 1);
        // Runs over all seven slots, so leftovers behind the documented lines are caught as well.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (v.lines[(size_t) i], i < lineCount ? f[13 + i] : juce::String()) << i;
    }
}

TEST (FactoryVoyages, KindsSplitTemplatesFromPresets)
{
    const auto& list = voyages::getFactoryVoyages();
    // Code may rely on this order: indices 0 to 15 are templates and 16 to 24 are presets.
    // Inserting an entry shifts the fixed indices used below.
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ (list[i].kind, i < 16 ? "TEMPLATES" : "PRESETS") << list[i].name;
    EXPECT_EQ (list[17].name, "Compostela");
    EXPECT_EQ (list[17].route, 3);
    EXPECT_TRUE (list[17].lines[3].isNotEmpty());
    EXPECT_TRUE (list[17].lines[4].isEmpty());
    EXPECT_FALSE (list[12].tide);
    EXPECT_TRUE (list[12].lines[1].isNotEmpty());
    EXPECT_TRUE (list[12].lines[2].isEmpty());
}

TEST (FactoryVoyages, EveryLineReadsAndEveryPresetResolves)
{
    const auto current = defaultValues();
    for (const auto& v : voyages::getFactoryVoyages())
        for (const auto& text : v.lines)
        {
            // Unused slots are empty strings, which the parser rejects, so they must be passed
            // over.
            if (text.isEmpty())
                continue;
            SCOPED_TRACE ((v.name + ": " + text).toStdString());
            const auto parsed = bitacora::parseLine (text, voyages::knobs(), voyages::findFactoryPreset);
            ASSERT_TRUE (parsed.has_value());
            const auto shore = bitacora::readLine (text, voyages::knobs(), current, voyages::findFactoryPreset);
            ASSERT_TRUE (shore.has_value());
            // An edit line gets its name from its label alone, so this also demands a label on
            // each factory edit line.
            EXPECT_FALSE (shore->name.isEmpty());
            if (parsed->kind == bitacora::ParsedLine::Kind::preset)
            {
                // Holds while factory preset lines carry no label of their own, since a label
                // would replace the preset's name.
                EXPECT_EQ (shore->name, parsed->presetName);
                EXPECT_TRUE (voyages::findFactoryPreset (parsed->presetName).has_value());
            }
        }
}

TEST (FactoryVoyages, BuiltOnce)
{
    // Equal addresses mean one shared object, so callers can keep the reference instead of
    // copying.
    EXPECT_EQ (&voyages::getFactoryVoyages(), &voyages::getFactoryVoyages());
    EXPECT_EQ (&voyages::knobs(), &voyages::knobs());
}

TEST (VoyageLine, RouteLinesAndKind)
{
    // Route is the third argument less two, capped at 6: 9 gives 7 and is cut to 6, 8 gives 6, and
    // 2 gives 0.
    EXPECT_EQ (bitacora::line ("a", "b", 9, false, 0, 0, 0, {}).route, 6);
    EXPECT_EQ (bitacora::line ("a", "b", 8, false, 0, 0, 0, {}).route, 6);
    EXPECT_EQ (bitacora::line ("a", "b", 2, false, 0, 0, 0, {}).route, 0);

    // Ten lines go in and seven are kept. The preset line is the eighth, so it is dropped and must
    // not turn the kind into PRESETS.
    const auto ten = bitacora::line ("ten", nullptr, 8, true, 3, 2, 1,
                                     { "form+0.1", "l2", "l3", "l4", "l5", "l6", "l7", "preset:Lumen", "l9", "l10" });
    EXPECT_EQ (ten.lines[0], "form+0.1");
    EXPECT_EQ (ten.lines[6], "l7");
    EXPECT_EQ (ten.kind, "TEMPLATES");
    EXPECT_TRUE (ten.description.isEmpty());
    EXPECT_TRUE (ten.tide);
    EXPECT_EQ (ten.tideRate, 3);
    EXPECT_EQ (ten.tideShape, 2);
    EXPECT_EQ (ten.crossing, 1);
    EXPECT_FALSE (ten.pad);

    // The text "preset:" counts anywhere within a kept line, even where the grammar would refuse
    // the line. Null names and null lines become empty strings.
    EXPECT_EQ (bitacora::line (nullptr, "", 3, false, 0, 0, 0, { "form+0.1", "x preset:Lumen" }).kind, "PRESETS");
    const auto withNull = bitacora::line ("n", "d", 3, false, 0, 0, 0, { nullptr, "form+0.1" });
    EXPECT_TRUE (withNull.lines[0].isEmpty());
    EXPECT_TRUE (withNull.name == "n");

    const Voyage fresh;
    EXPECT_EQ (fresh.kind, "TEMPLATES");
    EXPECT_EQ (fresh.tideRate, 4);
    EXPECT_EQ (fresh.crossing, 4);
}

TEST (VoyageKnobs, AdaptorFollowsTheTable)
{
    const auto& k = voyages::knobs();
    EXPECT_EQ (k.count, pid::count);
    EXPECT_EQ (k.id (pid::spread), "spread");
    // Indices outside the table clamp to its first and last entries.
    EXPECT_EQ (k.id (-5), "luzOn");
    EXPECT_EQ (k.id (500), "celosiaKey");
    EXPECT_NEAR (k.normalise (pid::spread, 10.0f), 0.5f, 1e-6f);
    EXPECT_NEAR (k.denormalise (pid::spread, 0.5f), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ (k.normalise (pid::model, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ (k.normalise (pid::model, 3.0f), 0.75f);
    // Model spans 0 to 4, so 0.55 gives 2.2. The adaptor does not round discrete knobs; readLine
    // does that later.
    EXPECT_FLOAT_EQ (k.denormalise (pid::model, 0.55f), 2.2f);
    EXPECT_TRUE (k.isDiscrete (pid::luzOn));
    EXPECT_TRUE (k.isDiscrete (pid::voices));
    EXPECT_TRUE (k.isDiscrete (pid::model));
    EXPECT_FALSE (k.isDiscrete (pid::form));
    EXPECT_FALSE ((bool) k.partName);

    for (int i : { pid::root, pid::luzLevel, pid::hold, pid::vaivenOn, pid::tempo, pid::mixLock, pid::lfo1On,
                   pid::lfo3Depth })
        EXPECT_FALSE (k.mayVoyage (i)) << i;
    // Out-of-range indices answer true, so mayVoyage cannot serve as a bounds check.
    const int mayVoyage[] = { pid::xfade, pid::vozTune, pid::spaceMix, pid::eolicaOn, pid::celosiaKey, -1, pid::count };
    for (int i : mayVoyage)
        EXPECT_TRUE (k.mayVoyage (i)) << i;
}

TEST (VoyageGrammar, RejectedLines)
{
    // Names are case sensitive, a tab does not separate edits, exponents are refused, and so are
    // knobs that may not voyage, such as root and tempo. One bad edit rejects the whole line. The
    // "/LUZ" form fails here because the factory adaptor names no parts.
    const char* rejected[] = {
        "",
        "   ",
        "| ONLY A LABEL",
        "light",
        "+0.3",
        "light+-0.3",
        "light+0.3x",
        "Light+0.3",
        "root+0.1",
        "tempo=0.5",
        "preset:INIT",
        "preset: Lumen",
        "preset:Lumen/LUZ",
        "preset:lumen",
        "preset:Nowhere",
        "light+0.3 bogus=1",
        "light+0.3\tbloom+0.1",
        "light+1e3",
        "light+ 0.3",
        "lfo1Depth=0.2",
        "output+0.1",
        "Preset:Lumen",
    };
    for (const char* text : rejected)
    {
        EXPECT_FALSE (bitacora::parseLine (text, voyages::knobs(), voyages::findFactoryPreset).has_value()) << text;
        EXPECT_FALSE (bitacora::readLine (text, voyages::knobs(), defaultValues(), voyages::findFactoryPreset)
                          .has_value())
            << text;
    }
}

TEST (VoyageGrammar, AcceptedLinesAndTheirParts)
{
    const auto& k = voyages::knobs();
    auto parse = [&] (const char* text) { return bitacora::parseLine (utf8 (text), k, voyages::findFactoryPreset); };

    // A sign with no number after it is accepted as a change of zero.
    auto a = parse ("light+");
    ASSERT_TRUE (a.has_value());
    ASSERT_EQ (a->edits.size(), (size_t) 1);
    EXPECT_EQ (a->edits[0].index, pid::light);
    EXPECT_EQ (a->edits[0].op, '+');
    EXPECT_EQ (a->edits[0].value, 0.0f);

    // The parser keeps 1.5 as written, though positions end at 1; the limit is applied in
    // readLine.
    auto b = parse ("light=1.5 | TOP");
    ASSERT_TRUE (b.has_value());
    EXPECT_EQ (b->label, "TOP");
    EXPECT_EQ (b->edits[0].op, '=');
    EXPECT_EQ (b->edits[0].value, 1.5f);

    auto c = parse ("preset:Lumen");
    ASSERT_TRUE (c.has_value());
    EXPECT_EQ (c->kind, bitacora::ParsedLine::Kind::preset);
    EXPECT_EQ (c->presetName, "Lumen");
    EXPECT_TRUE (c->label.isEmpty());

    // Only the first bar separates the label, so later bars belong to it.
    auto d = parse ("form+0.1 | X | Y");
    ASSERT_TRUE (d.has_value());
    EXPECT_EQ (d->label, "X | Y");

    auto e = parse ("  tint-0.25   light-0.3  spaceMix+.15   |   DUSK  ");
    ASSERT_TRUE (e.has_value());
    ASSERT_EQ (e->edits.size(), (size_t) 3);
    EXPECT_EQ (e->edits[2].index, pid::spaceMix);
    EXPECT_EQ (e->edits[2].value, 0.15f);
    EXPECT_EQ (e->label, "DUSK");

    EXPECT_TRUE (parse (u8"preset:Serafín | ANGEL").has_value());
    EXPECT_TRUE (parse ("campanarioOn=1").has_value());
    EXPECT_TRUE (parse ("vozTune-0.5").has_value());
}

TEST (VoyageGrammar, EditsMovePositionsFromTheStartingSound)
{
    const auto& k = voyages::knobs();
    const auto start = defaultValues();
    auto read = [&] (const char* text) { return bitacora::readLine (text, k, start, voyages::findFactoryPreset); };

    const auto open = read ("light+0.3 bloom+0.25 | OPEN");
    ASSERT_TRUE (open.has_value());
    EXPECT_EQ (open->name, "OPEN");
    // Edits add to the normalised position, not to the value in its own units, so the expected
    // result is compared after normalising.
    EXPECT_NEAR (k.normalise (pid::light, open->values[pid::light]), k.normalise (pid::light, start[pid::light]) + 0.3f,
                 1e-5f);
    // The default bloom is 0.35, and 0.35 + 0.25 = 0.6.
    EXPECT_NEAR (open->values[pid::bloom], 0.6f, 1e-6f);
    for (int i = 0; i < kNumParams; ++i)
    {
        // NaN marks a parameter the line did not name. A plain default here would be taken as a
        // value to move to.
        if (i != pid::light && i != pid::bloom)
        {
            EXPECT_TRUE (std::isnan (open->values[(size_t) i])) << i;
        }
    }

    EXPECT_EQ (read ("campanarioOn=1")->values[pid::campanarioOn], 1.0f);
    EXPECT_TRUE (read ("campanarioOn=1")->name.isEmpty());

    auto fromOrgan = start;
    fromOrgan[pid::model] = 1.0f;
    // Traced: model 1 sits at 0.25, plus 0.3 is 0.55, which denormalises to 2.2 and rounds to 2.
    EXPECT_EQ (bitacora::readLine ("model+0.3", k, fromOrgan, voyages::findFactoryPreset)->values[pid::model], 2.0f);
    EXPECT_EQ (read ("model=0.625")->values[pid::model], 3.0f);    // 2.5 rounds away from zero
    EXPECT_EQ (read ("octave=0.375")->values[pid::octave], -1.0f); // -0.5 rounds away from zero

    // Positions clamp to 0 and 1, which for light are 300 and 18000.
    EXPECT_EQ (read ("light=1.5 | TOP")->values[pid::light], 18000.0f);
    EXPECT_EQ (read ("light+3")->values[pid::light], 18000.0f);
    EXPECT_EQ (read ("light-3")->values[pid::light], 300.0f);

    // A parameter named twice takes its last edit, from the same start.
    EXPECT_NEAR (read ("bloom+0.1 bloom+0.2")->values[pid::bloom], 0.55f, 1e-6f);
}

TEST (VoyageGrammar, PresetLinesTakeOnlyWhatAVoyageMayMove)
{
    const auto& k = voyages::knobs();
    const auto shore = bitacora::readLine ("preset:Lumen", k, defaultValues(), voyages::findFactoryPreset);
    ASSERT_TRUE (shore.has_value());
    EXPECT_EQ (shore->name, "Lumen");
    // Entry 30 must stay Lumen; reordering the factory presets breaks this comparison.
    const auto& lumen = getFactoryPresets()[30].values;
    for (int i = 0; i < kNumParams; ++i)
    {
        if (k.mayVoyage (i))
        {
            // Exact equality is intended: preset values are taken over as they are, without a trip
            // through normalised positions that could disturb the last bits.
            EXPECT_EQ (shore->values[(size_t) i], lumen[(size_t) i]) << i;
        }
        else
        {
            EXPECT_TRUE (std::isnan (shore->values[(size_t) i])) << i;
        }
    }

    const auto labelled = bitacora::readLine ("preset:Lumen | BRIGHT", k, defaultValues(), voyages::findFactoryPreset);
    EXPECT_EQ (labelled->name, "BRIGHT");
    EXPECT_FALSE (voyages::findFactoryPreset ("INIT").has_value());
    // Without a lookup, a preset line is refused rather than accepted unresolved.
    EXPECT_FALSE (bitacora::parseLine ("preset:Lumen", k, nullptr).has_value());
}

TEST (VoyageGrammar, PartFilterWhenTheAdaptorNamesParts)
{
    // Works on a copy, because knobs() hands out the shared table and the other tests expect
    // partName to be unset.
    auto k = voyages::knobs();
    k.partName = [] (int i) { return partOf (i); };
    const auto shore = bitacora::readLine ("preset:Lumen/LUZ", k, defaultValues(), voyages::findFactoryPreset);
    ASSERT_TRUE (shore.has_value());
    EXPECT_EQ (shore->name, "Lumen / LUZ");
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (std::isnan (shore->values[(size_t) i]), i > pid::octave) << i;
    // A part that cannot be used fails the line; it does not fall back to the whole preset.
    EXPECT_FALSE (bitacora::parseLine ("preset:Lumen/LFO", k, voyages::findFactoryPreset).has_value());
    EXPECT_FALSE (bitacora::parseLine ("preset:Lumen/MUD", k, voyages::findFactoryPreset).has_value());
}

} // namespace
} // namespace oruk::quarin
