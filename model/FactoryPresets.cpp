/*
 * Builds the list of factory presets once and hands out a const reference to it. Each bank
 * function adds its presets through add, which starts a Builder from the parameter table's
 * defaults, writes the listed settings over them and appends the finished name, bank and values. A
 * setting that a preset leaves out therefore follows the table, so changing a default there also
 * changes presets here. build puts INIT first and then runs the banks in order, and that order
 * fixes each preset's position. getFactoryPresets does all this on its first call and returns the
 * same vector afterwards.
 */
#include "model/FactoryPresets.h"
#include "model/Lfo.h"
#include "model/ParamIndex.h"

#include <initializer_list>

namespace oruk::quarin
{
namespace
{

using namespace pid;

// A preset under construction: every parameter at its default except LA VOZ,
// which bank presets keep switched off unless they use it.
struct Builder
{
    // Takes both texts as UTF-8, which accented names such as "Serafín" and banks such as
    // "ÁNGELES" need; the plain const char* constructor of juce::String expects ASCII. A null
    // pointer gives an empty string.
    Builder (const char* presetName, const char* bankName)
        : name (presetName == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (presetName))),
          bank (bankName == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (bankName)))
    {
        // Every parameter gets its table default here, replacing the zeros from the member
        // initialiser, so a setting list needs to name only what differs.
        for (int i = 0; i < kNumParams; ++i)
            values[(size_t) i] = getParamSpec (i).def;
        // Has to follow the loop, which would otherwise put the default back. add writes its
        // settings after this constructor has run, so { vozOn, 1 } in bank6 still wins; the
        // presets of the other banks name no vozOn and stay at 0.
        values[vozOn] = 0.0f;
    }

    juce::String name;
    juce::String bank;
    // Indexed by the pid constants; holds plain parameter values, such as 10000 for light, not
    // 0..1 positions.
    Values values {};
};

// One override in a preset's list. The braces accept 8 or 0.4 for the float because both are
// constants; a value known only at run time, like the target position in bank14, has to be cast to
// float first, or the narrowing is a compile error.
struct Setting
{
    // add uses this directly as an array index, so it must be a valid parameter position.
    int index;
    // Stored as written: add neither clamps nor rounds, so the number has to fit the parameter's
    // own range already.
    float value;
};

// Appends one preset made of the defaults plus the given settings. The name is also what a voyage
// line such as "preset:Ala" looks up, without the bank. parseLine cuts that text at the first "|"
// and the first "/", so a name holding either character could not be reached from there.
void add (std::vector<Preset>& list, const char* name, const char* bank, std::initializer_list<Setting> settings)
{
    Builder b (name, bank);
    // Applied left to right, so a parameter listed twice would keep its last value; otherwise the
    // order of the entries is free.
    for (const auto& s : settings)
        b.values[(size_t) s.index] = s.value;
    // The braces fill Preset by position: name, bank, values.
    list.push_back ({ b.name, b.bank, b.values });
}

// Position of an LFO target by its exact name, -1 when there is none.
int targetPosition (const char* name)
{
    // Asking the list at run time keeps a position right when targets are added or reordered;
    // presets with a literal lfo1Target don't get that.
    const auto names = getLfoTargetNames();
    // The comparison is exact, case included, and the first match wins.
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    // Not a usable position: the caller has to pass a name that exists, because add would store -1
    // as the target.
    return -1;
}

// The banks are tables wrapped by hand, a few settings a line; the formatter would join each
// preset into one line.
// clang-format off
void bank1 (std::vector<Preset>& list)
{
    // Shared by each add below, so the bank's spelling is kept in one place; the seven presets
    // take positions 1 to 7, after INIT at 0.
    const char* bank = "ÁNGELES";

    // form, model and spaceType are left to the table. lfo1 is on, but its wave and target are
    // defaults too, so only its rate and depth are fixed here.
    add (list, "Lux Aeterna", bank, { { voices, 8 }, { spread, 14 }, { breath, 0.4 }, { motion, 0.5 },
        { tint, 1400 }, { depth, 0.15 }, { light, 10000 }, { bloom, 0.3 }, { lowCut, 90 }, { attack, 4 },
        { decay, 6 }, { sustain, 0.9 }, { release, 8 }, { drift, 0.45 }, { width, 0.9 }, { spaceSize, 0.85 },
        { spaceDecay, 12 }, { spacePre, 40 }, { spaceMix, 0.45 }, { lfo1On, 1 }, { lfo1Rate, 11 },
        { lfo1Depth, 0.15 } });
    // motion, sustain and drift come from the table, as does spacePre, although type, size, decay
    // and mix of the space are written.
    add (list, "Serafín", bank, { { form, 0.6 }, { voices, 6 }, { spread, 6 }, { breath, 0.45 }, { octave, 1 },
        { tint, 2200 }, { depth, 0.2 }, { light, 9000 }, { bloom, 0.25 }, { attack, 2.5 }, { decay, 4 },
        { release, 6 }, { width, 0.8 }, { spaceType, 4 }, { spaceSize, 0.8 }, { spaceDecay, 10 },
        { spaceMix, 0.5 } });
    // voices and sustain follow the table, while cortejo gets its depth, rate and mix here.
    add (list, "Ala", bank, { { form, 0.7 }, { spread, 12 }, { breath, 0.55 }, { motion, 0.45 }, { octave, 1 },
        { tint, 1800 }, { depth, 0.12 }, { light, 11000 }, { bloom, 0.2 }, { lowCut, 110 }, { attack, 2 },
        { decay, 4 }, { release, 7 }, { drift, 0.35 }, { width, 1 }, { spaceType, 4 }, { spaceSize, 0.85 },
        { spaceDecay, 11 }, { spacePre, 35 }, { spaceMix, 0.5 }, { cortejoOn, 1 }, { cortejoDepth, 0.4 },
        { cortejoRate, 0.25 }, { cortejoMix, 0.35 } });
    // form 0 has to be written out: an absent entry means the table's default, which need not be
    // 0. breath and spaceType are left to that default.
    add (list, "Engel", bank, { { form, 0 }, { voices, 8 }, { spread, 20 }, { motion, 0.6 }, { tint, 700 },
        { depth, 0.1 }, { light, 4200 }, { bloom, 0.4 }, { attack, 6 }, { decay, 8 }, { sustain, 0.9 },
        { release, 12 }, { drift, 0.5 }, { width, 1 }, { spaceSize, 0.95 }, { spaceDecay, 20 },
        { spacePre, 60 }, { spaceMix, 0.6 } });
    // spaceType 0 is written for the same reason as any other zero: Builder starts from the
    // defaults and not from zeros. motion and drift stay at those defaults.
    add (list, "Ave", bank, { { form, 0.5 }, { voices, 6 }, { spread, 7 }, { breath, 0.3 }, { tint, 1200 },
        { depth, 0.15 }, { light, 8500 }, { bloom, 0.25 }, { lowCut, 80 }, { attack, 1.8 }, { decay, 4 },
        { sustain, 0.9 }, { release, 6 }, { width, 0.85 }, { spaceType, 0 }, { spaceSize, 0.9 },
        { spaceDecay, 9 }, { spacePre, 45 }, { spaceMix, 0.45 }, { bocaOn, 1 }, { bocaVowel, 0.55 },
        { bocaMove, 0.15 }, { bocaMix, 0.3 } });
    // lfo1Target 9 is a position in the list of target names, so a target inserted before it would
    // redirect this LFO. lfo1Rate isn't given and comes from the table.
    add (list, "Himmelsk", bank, { { form, 0.4 }, { voices, 8 }, { spread, 4 }, { breath, 0.15 },
        { motion, 0.3 }, { octave, 1 }, { tint, 1600 }, { depth, 0.2 }, { light, 8000 }, { bloom, 0.3 },
        { attack, 3.5 }, { decay, 5 }, { sustain, 0.9 }, { release, 9 }, { width, 0.9 }, { spaceType, 4 },
        { spaceSize, 0.9 }, { spaceDecay, 14 }, { spacePre, 45 }, { spaceMix, 0.55 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Target, 9 }, { lfo1Depth, 0.12 } });
    add (list, "Kulning", bank, { { form, 0.92 }, { voices, 2 }, { spread, 3 }, { motion, 0.2 }, { octave, 1 },
        { tint, 3000 }, { depth, 0.15 }, { light, 9500 }, { bloom, 0.15 }, { attack, 0.9 }, { sustain, 0.95 },
        { release, 6 }, { drift, 0.15 }, { width, 0.4 }, { spaceType, 0 }, { spaceSize, 0.95 },
        { spaceDecay, 14 }, { spacePre, 80 }, { spaceMix, 0.5 } });
}

// Adds seven presets, at positions 8 to 14, since INIT and the seven of bank1 come first. None of
// them writes model, so all seven would shift together if that default changed.
void bank2 (std::vector<Preset>& list)
{
    const char* bank = "VOCES";

    // decay and spaceMix aren't listed, so both are whatever the table says.
    add (list, "Monjes", bank, { { form, 0.15 }, { voices, 6 }, { spread, 5 }, { breath, 0.2 },
        { motion, 0.3 }, { octave, -1 }, { tint, 500 }, { depth, 0.15 }, { light, 4200 }, { bloom, 0.2 },
        { lowCut, 55 }, { attack, 1.2 }, { sustain, 0.9 }, { release, 4 }, { drift, 0.25 }, { width, 0.6 },
        { spaceType, 0 }, { spaceSize, 0.7 }, { spaceDecay, 6 }, { spacePre, 25 } });
    // Writes spaceType, spacePre and spaceMix but neither spaceSize nor spaceDecay, so those two
    // move with the table.
    add (list, "Profundo", bank, { { form, 0.05 }, { voices, 4 }, { spread, 4 }, { breath, 0.15 },
        { motion, 0.2 }, { octave, -1 }, { tint, 350 }, { depth, 0.2 }, { light, 2500 }, { bloom, 0.25 },
        { lowCut, 35 }, { attack, 1 }, { sustain, 0.95 }, { release, 5 }, { drift, 0.2 }, { width, 0.5 },
        { spaceType, 0 }, { spacePre, 25 }, { spaceMix, 0.35 }, { luzLevel, 0.9 }, { output, -7 } });
    // attack and decay follow the table although sustain and release are set here. lfo1 gets wave
    // and depth, with rate and target from the defaults.
    add (list, "Vespro", bank, { { form, 0.3 }, { voices, 6 }, { spread, 8 }, { tint, 800 }, { depth, 0.2 },
        { light, 5000 }, { bloom, 0.3 }, { sustain, 0.9 }, { release, 6 }, { width, 0.8 }, { spaceType, 0 },
        { spaceSize, 0.85 }, { spaceDecay, 9 }, { spacePre, 40 }, { spaceMix, 0.45 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Depth, 0.15 } });
    // Shares its name with the susurro group it switches on; dome, turn and mix are all written,
    // and drift is left to the table.
    add (list, "Susurro", bank, { { form, 0.75 }, { voices, 4 }, { spread, 10 }, { breath, 0.9 },
        { motion, 0.4 }, { tint, 2500 }, { depth, 0.1 }, { light, 12000 }, { bloom, 0.1 }, { lowCut, 200 },
        { attack, 0.8 }, { decay, 2 }, { sustain, 0.8 }, { release, 3 }, { width, 1 }, { spaceType, 1 },
        { spaceSize, 0.5 }, { spaceDecay, 2.5 }, { spacePre, 12 }, { spaceMix, 0.3 }, { output, -4 },
        { susurroOn, 1 }, { susurroDome, 0.4 }, { susurroTurn, 0.5 }, { susurroMix, 0.35 } });
    // output -13 is the lowest in the file; the next lowest is -7, in Profundo and Heptápodo.
    // decay and lowCut are defaults.
    add (list, "Bocca Chiusa", bank, { { form, 0 }, { voices, 6 }, { spread, 5 }, { breath, 0.05 },
        { motion, 0.25 }, { tint, 500 }, { depth, 0.1 }, { light, 2000 }, { bloom, 0.15 }, { attack, 1.2 },
        { sustain, 0.95 }, { release, 4 }, { drift, 0.2 }, { width, 0.6 }, { spaceType, 1 },
        { spaceSize, 0.6 }, { spaceDecay, 3 }, { spacePre, 15 }, { spaceMix, 0.3 }, { output, -13 },
        { bocaOn, 1 }, { bocaVowel, 0.1 }, { bocaMove, 0.05 }, { bocaMix, 0.45 } });
    add (list, "Madrigal", bank, { { form, 0.55 }, { voices, 4 }, { spread, 6 }, { breath, 0.2 },
        { motion, 0.2 }, { tint, 1300 }, { depth, 0.1 }, { light, 9000 }, { bloom, 0.1 }, { lowCut, 90 },
        { attack, 0.35 }, { decay, 1.5 }, { sustain, 0.9 }, { release, 2 }, { drift, 0.15 }, { spaceType, 1 },
        { spaceSize, 0.55 }, { spaceDecay, 2.2 }, { spacePre, 12 }, { spaceMix, 0.3 } });
    // The only preset that writes 7 voices. respiroOpen isn't listed, so the respiro group is part
    // preset, part default; spread, drift and width are table values as well.
    add (list, "Letanía", bank, { { form, 0.2 }, { voices, 7 }, { breath, 0.3 }, { motion, 0.3 },
        { octave, -1 }, { tint, 650 }, { depth, 0.2 }, { light, 3800 }, { bloom, 0.2 }, { attack, 1 },
        { sustain, 0.9 }, { release, 5 }, { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 8 },
        { spacePre, 35 }, { respiroOn, 1 }, { respiroPace, 0.3 }, { respiroDepth, 0.4 } });
}

// Adds eight presets, at positions 15 to 22. Six write model 1 and Nave writes 3; Kantor writes
// none and takes the table's value. Apart from Kantor with its lfo2 entries, no preset here writes
// a setting for an LFO or for a named group such as boca or cortejo.
void bank3 (std::vector<Preset>& list)
{
    const char* bank = "IGLESIAS";

    // sustain 1 goes with model 1 throughout this bank; the two presets without model 1 use 0.9
    // and 0.95.
    add (list, "Stavkirke", bank, { { model, 1 }, { form, 0 }, { voices, 2 }, { spread, 4 }, { breath, 0.35 },
        { motion, 0.1 }, { tint, 600 }, { depth, 0.1 }, { light, 3500 }, { bloom, 0.1 }, { attack, 0.25 },
        { decay, 1 }, { sustain, 1 }, { release, 1.8 }, { drift, 0.05 }, { width, 0.4 }, { spaceType, 1 },
        { spaceSize, 0.45 }, { spaceDecay, 3 }, { spacePre, 10 }, { spaceMix, 0.35 } });
    // spaceDecay and spacePre are table values, unlike in the other presets of this bank, which
    // write both.
    add (list, "Taxco", bank, { { model, 1 }, { form, 1 }, { voices, 3 }, { spread, 6 }, { breath, 0.2 },
        { motion, 0.1 }, { tint, 700 }, { depth, 0.25 }, { light, 7000 }, { bloom, 0.05 }, { attack, 0.2 },
        { decay, 1 }, { sustain, 1 }, { release, 2.5 }, { drift, 0.05 }, { width, 0.6 }, { spaceType, 0 },
        { spaceSize, 0.85 }, { spaceMix, 0.45 } });
    // tint isn't listed although depth is, so a change to the tint default would show here.
    add (list, "Puebla", bank, { { model, 1 }, { form, 0.66 }, { voices, 2 }, { spread, 3 }, { breath, 0.15 },
        { motion, 0.1 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.05 }, { attack, 0.3 }, { decay, 1 },
        { sustain, 1 }, { release, 3 }, { drift, 0.05 }, { width, 0.5 }, { spaceType, 0 }, { spaceSize, 0.95 },
        { spaceDecay, 9 }, { spacePre, 40 }, { spaceMix, 0.5 } });
    // breath is left to the table. lowCut 30 is the lowest written in this bank.
    add (list, "Bordón", bank, { { model, 1 }, { form, 0.35 }, { voices, 3 }, { spread, 4 }, { motion, 0.1 },
        { octave, -1 }, { tint, 450 }, { depth, 0.15 }, { light, 3000 }, { bloom, 0.1 }, { lowCut, 30 },
        { attack, 0.4 }, { decay, 1 }, { sustain, 1 }, { release, 2.5 }, { drift, 0.05 }, { width, 0.5 },
        { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 8 }, { spacePre, 35 }, { spaceMix, 0.45 } });
    // voices 1 goes with spread 0, as in every one-voice preset of the file; spread would
    // otherwise keep its default.
    add (list, "Sacristía", bank, { { model, 1 }, { form, 0.15 }, { voices, 1 }, { spread, 0 },
        { breath, 0.3 }, { motion, 0.05 }, { tint, 800 }, { depth, 0.05 }, { light, 4200 }, { bloom, 0.05 },
        { attack, 0.15 }, { decay, 1 }, { sustain, 1 }, { release, 1.2 }, { drift, 0.03 }, { width, 0.3 },
        { spaceType, 1 }, { spaceSize, 0.3 }, { spaceDecay, 1.5 }, { spacePre, 8 }, { spaceMix, 0.25 } });
    // The one model 3 preset of this bank, and with 6 the one with the most voices.
    add (list, "Nave", bank, { { model, 3 }, { form, 0.35 }, { voices, 6 }, { spread, 6 }, { breath, 0.5 },
        { motion, 0.4 }, { octave, -1 }, { tint, 600 }, { depth, 0.2 }, { light, 3500 }, { bloom, 0.3 },
        { lowCut, 45 }, { attack, 3 }, { decay, 5 }, { sustain, 0.9 }, { release, 8 }, { drift, 0.4 },
        { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 10 }, { spacePre, 50 },
        { spaceMix, 0.5 } });
    // The only preset that writes lfo2. It gives switch, wave, rate and target; breath and tint
    // are table values.
    add (list, "Kantor", bank, { { form, 0.4 }, { voices, 2 }, { spread, 3 }, { motion, 0.2 }, { depth, 0.15 },
        { light, 6000 }, { bloom, 0.15 }, { lowCut, 70 }, { attack, 0.6 }, { decay, 2 }, { sustain, 0.95 },
        { release, 4 }, { drift, 0.15 }, { width, 0.5 }, { spaceType, 0 }, { spaceSize, 0.9 },
        { spaceDecay, 9 }, { spacePre, 45 }, { spaceMix, 0.45 }, { lfo2On, 1 }, { lfo2Wave, 6 },
        { lfo2Rate, 11 }, { lfo2Target, 0 } });
    // depth comes from the table; tint 250 and light 1100 are the lowest written in this bank.
    add (list, "Cripta", bank, { { model, 1 }, { form, 0.2 }, { voices, 3 }, { spread, 5 }, { breath, 0.4 },
        { motion, 0.2 }, { octave, -1 }, { tint, 250 }, { light, 1100 }, { bloom, 0.1 }, { lowCut, 40 },
        { attack, 1.5 }, { decay, 2 }, { sustain, 1 }, { release, 6 }, { drift, 0.2 }, { width, 0.6 },
        { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 12 }, { spacePre, 60 }, { spaceMix, 0.5 } });
}

// Adds ten presets, at positions 23 to 32. Each writes model, five of them 2 and five 4. The model
// 4 entries also write breath 0, as every model 4 preset in this file does, so a new one should
// carry that entry too to stay in line.
void bank4 (std::vector<Preset>& list)
{
    const char* bank = "CIELO";

    add (list, "Tintinnabuli", bank, { { model, 2 }, { form, 0.1 }, { voices, 2 }, { spread, 3 },
        { breath, 0.2 }, { motion, 0.25 }, { tint, 1400 }, { depth, 0.1 }, { light, 8000 }, { bloom, 0.1 },
        { attack, 1.5 }, { decay, 4 }, { release, 7 }, { drift, 0.15 }, { spaceType, 0 }, { spaceSize, 0.8 },
        { spaceDecay, 8 }, { spaceMix, 0.45 } });
    // spread and drift come from the table, although voices is written.
    add (list, "Hielo Fino", bank, { { model, 2 }, { form, 0.8 }, { voices, 3 }, { breath, 0.15 },
        { motion, 0.6 }, { tint, 2000 }, { depth, 0.15 }, { light, 9000 }, { bloom, 0.1 }, { attack, 2 },
        { decay, 4 }, { sustain, 0.8 }, { release, 6 }, { width, 0.8 }, { spaceType, 1 }, { spaceSize, 0.4 },
        { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.25 } });
    // No spaceType entry, so size 0.95 and decay 25 apply to whichever type the table names.
    add (list, "Polarnatt", bank, { { model, 4 }, { form, 0.3 }, { voices, 3 }, { spread, 6 }, { breath, 0 },
        { motion, 0.8 }, { tint, 600 }, { depth, 0.1 }, { light, 4000 }, { bloom, 0.3 }, { attack, 5 },
        { decay, 6 }, { sustain, 0.9 }, { release, 12 }, { drift, 0.5 }, { width, 1 }, { spaceSize, 0.95 },
        { spaceDecay, 25 }, { spacePre, 60 }, { spaceMix, 0.6 } });
    add (list, "Perla", bank, { { model, 2 }, { form, 0.3 }, { voices, 2 }, { spread, 4 }, { breath, 0.1 },
        { motion, 0.3 }, { tint, 1100 }, { depth, 0.15 }, { light, 6500 }, { bloom, 0.2 }, { attack, 0.8 },
        { sustain, 0.7 }, { release, 5 }, { drift, 0.1 }, { width, 0.8 }, { spaceType, 2 }, { spaceSize, 0.7 },
        { spaceDecay, 5 }, { spacePre, 20 }, { spaceMix, 0.35 }, { cortejoOn, 1 }, { cortejoDepth, 0.3 },
        { cortejoRate, 0.2 }, { cortejoMix, 0.3 } });
    // spaceType and spacePre keep their defaults. manto is switched on with blur, shimmer and mix
    // all given.
    add (list, "Velo", bank, { { model, 4 }, { form, 0.55 }, { voices, 3 }, { spread, 10 }, { breath, 0 },
        { motion, 0.5 }, { tint, 1500 }, { depth, 0.1 }, { light, 9000 }, { bloom, 0.25 }, { attack, 3 },
        { decay, 5 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.35 }, { width, 1 }, { spaceSize, 0.85 },
        { spaceDecay, 12 }, { spaceMix, 0.5 }, { output, 3 }, { mantoOn, 1 }, { mantoBlur, 5 },
        { mantoShimmer, 0.4 }, { mantoMix, 0.45 } });
    // voices 1 with spread 0, and breath and bloom at 0 too; each zero needs its own entry to
    // replace a default. tint and decay are the table's.
    add (list, "Senoidal", bank, { { model, 4 }, { form, 0 }, { voices, 1 }, { spread, 0 }, { breath, 0 },
        { motion, 0.15 }, { depth, 0.05 }, { light, 12000 }, { bloom, 0 }, { attack, 1.2 }, { sustain, 0.95 },
        { release, 5 }, { drift, 0.1 }, { width, 0.6 }, { spaceType, 0 }, { spaceSize, 0.7 },
        { spaceDecay, 6 }, { spaceMix, 0.35 }, { output, 2 } });
    // attack 0.01 is the shortest in this bank; the next is 0.5. eolica gets ring, bright and mix
    // along with its switch.
    add (list, "Escarcha", bank, { { model, 2 }, { form, 0.95 }, { voices, 3 }, { spread, 5 }, { breath, 0.3 },
        { motion, 0.7 }, { octave, 1 }, { tint, 3200 }, { depth, 0.2 }, { light, 15000 }, { bloom, 0 },
        { lowCut, 250 }, { attack, 0.01 }, { decay, 1.5 }, { sustain, 0.35 }, { release, 3 }, { drift, 0.1 },
        { width, 1 }, { spaceType, 2 }, { spaceSize, 0.6 }, { spaceDecay, 4 }, { spacePre, 10 },
        { spaceMix, 0.35 }, { eolicaOn, 1 }, { eolicaRing, 8 }, { eolicaBright, 0.8 }, { eolicaMix, 0.3 } });
    add (list, "Lumen", bank, { { model, 4 }, { form, 0.9 }, { voices, 3 }, { spread, 8 }, { breath, 0 },
        { motion, 0.5 }, { octave, 1 }, { tint, 2600 }, { depth, 0.25 }, { light, 14000 }, { bloom, 0.2 },
        { attack, 3 }, { decay, 5 }, { release, 10 }, { width, 1 }, { spaceType, 4 }, { spaceSize, 0.9 },
        { spaceDecay, 16 }, { spacePre, 50 }, { spaceMix, 0.55 } });
    // ascensionRise is positive here; Nevada and Deslizar write it negative, so mind the sign when
    // copying this group.
    add (list, "Empíreo", bank, { { model, 4 }, { form, 0.7 }, { voices, 3 }, { spread, 12 }, { breath, 0 },
        { motion, 0.45 }, { octave, 1 }, { tint, 2400 }, { depth, 0.15 }, { light, 13000 }, { bloom, 0.2 },
        { attack, 4 }, { decay, 6 }, { sustain, 0.9 }, { release, 12 }, { drift, 0.4 }, { width, 1 },
        { spaceType, 4 }, { spaceSize, 1 }, { spaceDecay, 22 }, { spacePre, 60 }, { spaceMix, 0.6 },
        { ascensionOn, 1 }, { ascensionRise, 0.4 }, { ascensionHeight, 0.5 }, { ascensionMix, 0.25 } });
    // spaceType and spaceMix are table values, while size, decay and spacePre are set. output 4 is
    // the highest written in this bank.
    add (list, "Pluma", bank, { { model, 2 }, { form, 0.5 }, { voices, 2 }, { spread, 6 }, { breath, 0.45 },
        { motion, 0.4 }, { tint, 1800 }, { depth, 0.1 }, { light, 7000 }, { bloom, 0.3 }, { lowCut, 150 },
        { attack, 0.5 }, { decay, 2.5 }, { sustain, 0.6 }, { release, 4 }, { drift, 0.2 }, { width, 0.9 },
        { spaceSize, 0.7 }, { spaceDecay, 6 }, { spacePre, 25 }, { output, 4 } });
}

// Adds six presets, at positions 33 to 38. light stays at 2200 or below in all six, and four of
// them write octave -1; Polvo and Benthos leave octave to the table.
void bank5 (std::vector<Preset>& list)
{
    const char* bank = "NOCHE";

    // spaceType comes from the table, as in every preset of this bank but Hormigón and Vigilia.
    add (list, "Abisal", bank, { { model, 4 }, { form, 0.1 }, { voices, 3 }, { spread, 8 }, { breath, 0 },
        { motion, 0.3 }, { octave, -1 }, { tint, 300 }, { depth, 0.2 }, { light, 1400 }, { bloom, 0.2 },
        { lowCut, 40 }, { attack, 4 }, { decay, 6 }, { sustain, 0.9 }, { release, 12 }, { drift, 0.5 },
        { width, 0.9 }, { spaceSize, 0.9 }, { spaceDecay, 20 }, { spacePre, 50 }, { spaceMix, 0.5 } });
    // lfo1 has a rate and a literal target, position 1, while its wave and depth are defaults.
    add (list, "Monolito", bank, { { form, 0.05 }, { voices, 8 }, { spread, 30 }, { breath, 0.5 },
        { motion, 0.7 }, { octave, -1 }, { tint, 400 }, { depth, 0.25 }, { light, 2200 }, { bloom, 0.3 },
        { lowCut, 45 }, { attack, 6 }, { decay, 8 }, { sustain, 0.9 }, { release, 14 }, { drift, 0.6 },
        { width, 1 }, { spaceSize, 0.95 }, { spaceDecay, 20 }, { spacePre, 60 }, { spaceMix, 0.55 },
        { lfo1On, 1 }, { lfo1Rate, 11 }, { lfo1Target, 1 } });
    // voices, spread, depth and sustain are all left out, so a change to any of those defaults
    // reaches this preset. veladora has flame, draft and glow written.
    add (list, "Polvo", bank, { { model, 3 }, { form, 0.15 }, { breath, 0.7 }, { motion, 0.6 }, { tint, 500 },
        { light, 2000 }, { bloom, 0.3 }, { attack, 3 }, { decay, 5 }, { release, 10 }, { drift, 0.5 },
        { width, 1 }, { spaceSize, 0.9 }, { spaceDecay, 16 }, { spacePre, 40 }, { spaceMix, 0.55 },
        { output, 4 }, { veladoraOn, 1 }, { veladoraFlame, 0.3 }, { veladoraDraft, 0.6 }, { veladoraGlow, 0.2 } });
    add (list, "Hormigón", bank, { { model, 1 }, { form, 0.45 }, { voices, 2 }, { spread, 8 },
        { breath, 0.35 }, { motion, 0.15 }, { octave, -1 }, { tint, 280 }, { depth, 0.35 }, { light, 1800 },
        { bloom, 0.15 }, { lowCut, 45 }, { attack, 1.5 }, { sustain, 0.95 }, { release, 6 }, { drift, 0.2 },
        { width, 0.8 }, { spaceType, 1 }, { spaceSize, 0.8 }, { spaceDecay, 5 }, { spacePre, 20 },
        { spaceMix, 0.45 }, { respiroOn, 1 }, { respiroPace, 0.15 }, { respiroDepth, 0.3 }, { respiroOpen, 0.3 } });
    // light 900 is the lowest in the file, and lfo1 points at position 11 of the target list.
    // lfo1Wave and lfo1Rate are defaults, as are form and depth.
    add (list, "Benthos", bank, { { model, 4 }, { voices, 3 }, { spread, 25 }, { breath, 0 }, { motion, 0.9 },
        { tint, 400 }, { light, 900 }, { bloom, 0.2 }, { lowCut, 30 }, { attack, 5 }, { decay, 6 },
        { sustain, 0.9 }, { release, 14 }, { drift, 0.7 }, { width, 1 }, { spaceSize, 0.95 },
        { spaceDecay, 24 }, { spacePre, 60 }, { spaceMix, 0.65 }, { lfo1On, 1 }, { lfo1Target, 11 },
        { lfo1Depth, 0.4 } });
    // The only preset in this bank that sets switch, wave, rate, target and depth of lfo1
    // together. form, decay and width follow the table.
    add (list, "Vigilia", bank, { { model, 1 }, { voices, 3 }, { spread, 6 }, { breath, 0.4 }, { motion, 0.2 },
        { octave, -1 }, { tint, 300 }, { depth, 0.25 }, { light, 1400 }, { bloom, 0.1 }, { lowCut, 40 },
        { attack, 2 }, { sustain, 1 }, { release, 8 }, { drift, 0.2 }, { spaceType, 0 }, { spaceSize, 0.95 },
        { spaceDecay, 14 }, { spacePre, 50 }, { spaceMix, 0.5 }, { lfo1On, 1 }, { lfo1Wave, 4 },
        { lfo1Rate, 11 }, { lfo1Target, 11 }, { lfo1Depth, 0.6 } });
}

// Adds nine presets, at positions 39 to 47, and is the only bank that writes vozOn. Builder leaves
// it at 0, so each list has to turn it on itself. The first eight also write luzOn 0; Con Coro
// leaves luzOn to the table and writes form, voices and spread, which the others don't. vozMode is
// written in five of the nine, and the rest use its default.
void bank6 (std::vector<Preset>& list)
{
    const char* bank = "TU VOZ";

    // vozMode, start and smear are defaults; length, scan, grain and density are set here.
    add (list, "Estirar", bank, { { luzOn, 0 }, { vozOn, 1 }, { length, 0.7 }, { scan, 0.08 }, { grain, 220 },
        { density, 0.6 }, { depth, 0.1 }, { light, 9000 }, { bloom, 0.15 }, { attack, 1.5 }, { sustain, 0.9 },
        { release, 5 }, { drift, 0.2 }, { width, 0.8 }, { spaceType, 0 }, { spaceDecay, 8 }, { spacePre, 25 } });
    // scan 0 is written out, since leaving it off would bring back the default. xfade is set only
    // here and in Bucle.
    add (list, "Congelar", bank, { { luzOn, 0 }, { vozOn, 1 }, { vozMode, 2 }, { start, 0.3 }, { length, 0.2 },
        { scan, 0 }, { grain, 300 }, { smear, 0.3 }, { density, 0.8 }, { xfade, 0.3 }, { depth, 0.15 },
        { light, 8000 }, { bloom, 0.2 }, { attack, 2 }, { sustain, 0.95 }, { release, 7 }, { drift, 0.25 },
        { width, 1 }, { spaceSize, 0.85 }, { spaceDecay, 12 }, { spaceMix, 0.5 } });
    // manto is on with blur and shimmer, while mantoMix comes from the table. vozMode 3 is shared
    // with Ceniza.
    add (list, "Deshacer", bank, { { luzOn, 0 }, { vozOn, 1 }, { vozMode, 3 }, { start, 0.2 }, { length, 0.8 },
        { scan, 0.2 }, { grain, 400 }, { smear, 0.8 }, { density, 0.7 }, { depth, 0.2 }, { light, 6000 },
        { bloom, 0.3 }, { attack, 2.5 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.4 }, { width, 1 },
        { spaceSize, 0.9 }, { spaceDecay, 15 }, { spaceMix, 0.55 }, { mantoOn, 1 }, { mantoBlur, 6 },
        { mantoShimmer, 0.2 } });
    // vozMode 0 is explicit because an absent entry would mean the default mode. grain, smear and
    // density aren't listed.
    add (list, "Bucle", bank, { { luzOn, 0 }, { vozOn, 1 }, { vozMode, 0 }, { start, 0 }, { length, 0.5 },
        { scan, 0 }, { xfade, 0.15 }, { depth, 0.05 }, { light, 14000 }, { bloom, 0 }, { attack, 0.01 },
        { decay, 1 }, { sustain, 1 }, { release, 0.8 }, { drift, 0.05 }, { spaceType, 1 }, { spaceSize, 0.4 },
        { spaceDecay, 1.5 }, { spacePre, 8 }, { spaceMix, 0.2 }, { output, -5 } });
    // start, length, scan and vozMode are table values; grain, smear and density are set.
    add (list, "Coro Propio", bank, { { luzOn, 0 }, { vozOn, 1 }, { grain, 160 }, { smear, 0.3 },
        { density, 0.75 }, { tint, 1000 }, { depth, 0.15 }, { light, 8000 }, { attack, 1.2 }, { sustain, 0.9 },
        { release, 5 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 8 },
        { spacePre, 35 }, { spaceMix, 0.45 }, { output, -3 }, { cortejoOn, 1 }, { cortejoDepth, 0.7 },
        { cortejoRate, 0.3 }, { cortejoMix, 0.55 } });
    add (list, "Iglesia Propia", bank, { { luzOn, 0 }, { vozOn, 1 }, { length, 0.8 }, { scan, 0.05 },
        { grain, 250 }, { density, 0.6 }, { tint, 700 }, { depth, 0.25 }, { light, 5000 }, { bloom, 0.2 },
        { lowCut, 50 }, { attack, 1.5 }, { sustain, 0.95 }, { release, 8 }, { width, 0.9 }, { spaceType, 0 },
        { spaceSize, 1 }, { spaceDecay, 18 }, { spacePre, 70 }, { spaceMix, 0.6 } });
    // length 0.1 and grain 120 are the lowest written in this bank. scan comes from the table.
    add (list, "Relicario", bank, { { luzOn, 0 }, { vozOn, 1 }, { vozMode, 2 }, { start, 0.5 },
        { length, 0.1 }, { grain, 120 }, { smear, 0.15 }, { density, 0.5 }, { tint, 2200 }, { depth, 0.35 },
        { light, 10000 }, { bloom, 0.1 }, { lowCut, 150 }, { attack, 0.3 }, { decay, 2 }, { sustain, 0.7 },
        { release, 4 }, { spaceType, 2 }, { spaceSize, 0.5 }, { spaceDecay, 4 }, { spacePre, 15 },
        { spaceMix, 0.35 }, { campanarioOn, 1 }, { campanarioToll, 5 }, { campanarioBronze, 0.3 },
        { campanarioMix, 0.25 } });
    // grain 600 and smear 1 are the highest written in the file; depth, sustain and spaceType come
    // from the table.
    add (list, "Ceniza", bank, { { luzOn, 0 }, { vozOn, 1 }, { vozMode, 3 }, { start, 0.4 }, { length, 0.5 },
        { scan, 0.3 }, { grain, 600 }, { smear, 1 }, { density, 0.4 }, { tint, 400 }, { light, 2200 },
        { bloom, 0.4 }, { lowCut, 40 }, { attack, 3 }, { release, 12 }, { drift, 0.5 }, { width, 1 },
        { spaceSize, 0.95 }, { spaceDecay, 20 }, { spacePre, 40 }, { spaceMix, 0.6 }, { veladoraOn, 1 },
        { veladoraFlame, 0.2 }, { veladoraDraft, 0.5 }, { veladoraGlow, 0.5 } });
    // The only preset here without a luzOn entry, so that switch keeps its table value next to
    // vozOn 1. luzLevel 0.6 is written, and of grain, smear and density only the last.
    add (list, "Con Coro", bank, { { form, 0.4 }, { voices, 6 }, { spread, 8 }, { vozOn, 1 }, { density, 0.6 },
        { tint, 1000 }, { depth, 0.15 }, { light, 7000 }, { attack, 1.5 }, { sustain, 0.9 }, { release, 6 },
        { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 9 }, { spacePre, 40 },
        { spaceMix, 0.45 }, { luzLevel, 0.6 }, { output, -5 } });
}

// Adds eighteen presets, the longest bank, at positions 48 to 65. Each one switches on at least
// one named group (cortejo, peregrino, boca and so on) by writing its On parameter as 1. Two
// groups at once appear in Ahogada, Lluvia Neón, Cinta, Peldaños Altos and Nevada.
void bank7 (std::vector<Preset>& list)
{
    const char* bank = "FIRMAS";

    // cortejo and peregrino are both on with every setting the file uses for them; depth is left
    // to the table.
    add (list, "Ahogada", bank, { { model, 4 }, { form, 0.9 }, { voices, 2 }, { spread, 6 }, { breath, 0 },
        { motion, 0.3 }, { tint, 2600 }, { light, 14000 }, { bloom, 0 }, { lowCut, 150 }, { attack, 0.008 },
        { decay, 1.6 }, { sustain, 0.55 }, { release, 3 }, { drift, 0.2 }, { width, 1 }, { spaceType, 2 },
        { spaceSize, 0.6 }, { spaceDecay, 3.5 }, { spacePre, 10 }, { spaceMix, 0.3 }, { cortejoOn, 1 },
        { cortejoDepth, 0.9 }, { cortejoRate, 0.65 }, { cortejoMix, 0.7 }, { peregrinoOn, 1 },
        { peregrinoTime, 1 }, { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.25 }, { peregrinoMix, 0.5 } });
    // peregrinoFeedback isn't listed, so it follows the table although time, walk and mix are set;
    // spaceMix does the same.
    add (list, "Lluvia Neón", bank, { { model, 4 }, { form, 0.8 }, { voices, 3 }, { spread, 12 },
        { breath, 0 }, { motion, 0.3 }, { tint, 2400 }, { depth, 0.15 }, { light, 12000 }, { bloom, 0.1 },
        { lowCut, 180 }, { attack, 0.005 }, { decay, 0.9 }, { sustain, 0.3 }, { release, 2.5 },
        { drift, 0.15 }, { width, 1 }, { spaceType, 2 }, { spaceSize, 0.7 }, { spaceDecay, 5 },
        { spacePre, 20 }, { cortejoOn, 1 }, { cortejoDepth, 0.6 }, { cortejoRate, 0.5 }, { cortejoMix, 0.4 },
        { peregrinoOn, 1 }, { peregrinoTime, 1 }, { peregrinoWalk, 0.7 }, { peregrinoMix, 0.4 } });
    // peregrinoTime is written as a whole number from 0 to 7 throughout the file; here it is 6.
    // tint and bloom are defaults.
    add (list, "Terminal", bank, { { model, 4 }, { form, 0.35 }, { voices, 3 }, { spread, 6 }, { breath, 0 },
        { motion, 0.25 }, { depth, 0.1 }, { light, 5000 }, { attack, 1.5 }, { decay, 5 }, { sustain, 0.6 },
        { release, 8 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.8 },
        { spaceDecay, 9 }, { spacePre, 35 }, { spaceMix, 0.45 }, { peregrinoOn, 1 }, { peregrinoTime, 6 },
        { peregrinoFeedback, 0.5 }, { peregrinoWalk, 0.2 }, { peregrinoMix, 0.25 } });
    // form, voices, depth and width come from the table; boca gets vowel, move and mix with its
    // switch.
    add (list, "Mantra", bank, { { spread, 5 }, { breath, 0.2 }, { motion, 0.2 }, { octave, -1 },
        { tint, 600 }, { light, 3500 }, { bloom, 0.2 }, { lowCut, 45 }, { attack, 2 }, { sustain, 1 },
        { release, 6 }, { drift, 0.2 }, { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 10 },
        { spacePre, 40 }, { spaceMix, 0.45 }, { output, -2 }, { bocaOn, 1 }, { bocaVowel, 0.4 },
        { bocaMove, 0.5 }, { bocaMix, 0.5 } });
    // cortejoMix and decay follow the table; veladora has flame, draft and glow written.
    add (list, "Cinta", bank, { { model, 4 }, { form, 0.45 }, { voices, 2 }, { spread, 10 }, { breath, 0 },
        { motion, 0.6 }, { tint, 1100 }, { depth, 0.2 }, { light, 3800 }, { bloom, 0.2 }, { lowCut, 90 },
        { attack, 0.6 }, { sustain, 0.8 }, { release, 4 }, { drift, 0.7 }, { width, 0.8 }, { spaceType, 1 },
        { spaceSize, 0.5 }, { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.3 }, { cortejoOn, 1 },
        { cortejoDepth, 0.4 }, { cortejoRate, 0.15 }, { veladoraOn, 1 }, { veladoraFlame, 0.5 },
        { veladoraDraft, 0.6 }, { veladoraGlow, 0.5 } });
    // susurroTurn is negative, which only this preset and Real de Catorce use. decay, sustain,
    // spaceSize and spaceMix are table values.
    add (list, "Espejo", bank, { { model, 2 }, { form, 0.6 }, { voices, 4 }, { spread, 14 }, { breath, 0.15 },
        { motion, 0.45 }, { tint, 1600 }, { depth, 0.25 }, { light, 9000 }, { bloom, 0.15 }, { attack, 1 },
        { release, 6 }, { drift, 0.2 }, { width, 1 }, { spaceType, 2 }, { spaceDecay, 6 }, { spacePre, 25 },
        { susurroOn, 1 }, { susurroDome, 0.6 }, { susurroTurn, -0.6 }, { susurroMix, 0.4 } });
    // attack 10, decay 12, release 20 and spaceDecay 28 are the highest in the file. motion and
    // spaceType still follow the table.
    add (list, "Lento Infinito", bank, { { model, 4 }, { form, 0.4 }, { voices, 3 }, { spread, 8 },
        { breath, 0 }, { octave, -1 }, { tint, 700 }, { depth, 0.1 }, { light, 4000 }, { bloom, 0.3 },
        { lowCut, 40 }, { attack, 10 }, { decay, 12 }, { sustain, 1 }, { release, 20 }, { drift, 0.4 },
        { width, 1 }, { spaceSize, 1 }, { spaceDecay, 28 }, { spacePre, 80 }, { spaceMix, 0.65 },
        { output, 6 }, { mantoOn, 1 }, { mantoBlur, 10 }, { mantoShimmer, 0.2 }, { mantoMix, 0.5 } });
    add (list, "Arco", bank, { { model, 2 }, { form, 0.2 }, { voices, 4 }, { spread, 6 }, { breath, 0.5 },
        { tint, 800 }, { depth, 0.2 }, { light, 6000 }, { bloom, 0.3 }, { lowCut, 70 }, { attack, 1.8 },
        { sustain, 0.9 }, { release, 3.5 }, { drift, 0.2 }, { width, 0.8 }, { spaceType, 0 },
        { spaceDecay, 6 }, { spaceMix, 0.35 }, { eolicaOn, 1 }, { eolicaRing, 5 }, { eolicaBright, 0.4 },
        { eolicaMix, 0.25 } });
    // sustain and bloom are defaults. peregrinoTime 7 is the highest the file uses.
    add (list, "Fiordo", bank, { { model, 4 }, { form, 0.6 }, { voices, 3 }, { spread, 15 }, { breath, 0 },
        { motion, 0.4 }, { octave, -1 }, { tint, 1300 }, { depth, 0.2 }, { light, 7000 }, { lowCut, 35 },
        { attack, 3 }, { decay, 6 }, { release, 11 }, { drift, 0.35 }, { width, 1 }, { spaceType, 0 },
        { spaceSize, 1 }, { spaceDecay, 20 }, { spacePre, 70 }, { spaceMix, 0.55 }, { peregrinoOn, 1 },
        { peregrinoTime, 7 }, { peregrinoFeedback, 0.4 }, { peregrinoWalk, 0.6 }, { peregrinoMix, 0.2 } });
    // peregrinoTime 0 is a real value, not an off switch: peregrinoOn is 1 beside it. depth
    // follows the table.
    add (list, "Fragmento", bank, { { model, 2 }, { form, 0.75 }, { voices, 2 }, { spread, 4 },
        { breath, 0.1 }, { motion, 0.5 }, { tint, 2000 }, { light, 11000 }, { bloom, 0 }, { lowCut, 200 },
        { attack, 0.005 }, { decay, 0.6 }, { sustain, 0.15 }, { release, 1.5 }, { drift, 0.1 }, { width, 0.8 },
        { spaceType, 1 }, { spaceSize, 0.5 }, { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.3 },
        { output, 5 }, { peregrinoOn, 1 }, { peregrinoTime, 0 }, { peregrinoFeedback, 0.7 },
        { peregrinoWalk, 0.9 }, { peregrinoMix, 0.45 } });
    // The only preset that writes spaceOn, and it writes 0, so it lists none of the other space
    // settings; those hold their defaults if the switch is turned on later. spread follows the
    // table too.
    add (list, "Pulso Blanco", bank, { { model, 3 }, { form, 0.6 }, { voices, 4 }, { breath, 0.6 },
        { motion, 0.2 }, { tint, 3000 }, { depth, 0.1 }, { light, 14000 }, { bloom, 0 }, { lowCut, 300 },
        { attack, 0.005 }, { decay, 0.4 }, { sustain, 0.5 }, { release, 0.5 }, { drift, 0.05 }, { width, 1 },
        { spaceOn, 0 }, { output, 6 }, { respiroOn, 1 }, { respiroPace, 0.8 }, { respiroDepth, 0.8 },
        { respiroOpen, 0.7 } });
    add (list, "Atmósfera", bank, { { model, 3 }, { form, 0.45 }, { voices, 6 }, { breath, 0.4 },
        { motion, 0.45 }, { tint, 1200 }, { depth, 0.15 }, { light, 6500 }, { attack, 3 }, { decay, 5 },
        { sustain, 0.9 }, { release, 10 }, { drift, 0.4 }, { width, 1 }, { spaceSize, 0.9 },
        { spaceDecay, 14 }, { spacePre, 45 }, { spaceMix, 0.55 }, { output, 3 }, { cortejoOn, 1 },
        { cortejoRate, 0.2 }, { cortejoMix, 0.35 } });
    // breath 0 with model 2 is an exception: elsewhere in the file it goes with model 4, apart
    // from Cuerdas Setenta.
    add (list, "Infancia", bank, { { model, 2 }, { form, 0.85 }, { voices, 1 }, { spread, 0 }, { breath, 0 },
        { motion, 0.2 }, { octave, 1 }, { tint, 2600 }, { depth, 0.1 }, { light, 12000 }, { bloom, 0 },
        { lowCut, 180 }, { attack, 0.005 }, { decay, 1.2 }, { sustain, 0.2 }, { release, 2.5 },
        { drift, 0.25 }, { width, 0.6 }, { spaceType, 0 }, { spaceSize, 0.7 }, { spaceDecay, 5 },
        { spacePre, 20 }, { spaceMix, 0.35 }, { output, 4 }, { cortejoOn, 1 }, { cortejoDepth, 0.3 },
        { cortejoRate, 0.1 }, { cortejoMix, 0.3 } });
    // ascension and peregrino are both on, each with all the settings the file uses for it.
    add (list, "Peldaños Altos", bank, { { model, 4 }, { form, 0.7 }, { voices, 2 }, { spread, 5 },
        { breath, 0 }, { motion, 0.3 }, { octave, 1 }, { tint, 2200 }, { depth, 0.15 }, { light, 13000 },
        { bloom, 0.1 }, { lowCut, 220 }, { attack, 0.01 }, { decay, 1.2 }, { sustain, 0.4 }, { release, 3 },
        { drift, 0.1 }, { width, 1 }, { spaceType, 2 }, { spaceSize, 0.7 }, { spaceDecay, 6 },
        { spacePre, 20 }, { spaceMix, 0.35 }, { ascensionOn, 1 }, { ascensionRise, 0.6 },
        { ascensionHeight, 0.7 }, { ascensionMix, 0.4 }, { peregrinoOn, 1 }, { peregrinoTime, 2 },
        { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.3 }, { peregrinoMix, 0.35 } });
    // The only preset with octave 2; its output of 8 is matched only by Niebla. ascensionRise is
    // negative, and drift and spaceType are defaults.
    add (list, "Nevada", bank, { { model, 4 }, { form, 1 }, { voices, 1 }, { spread, 0 }, { breath, 0 },
        { motion, 0.4 }, { octave, 2 }, { tint, 3500 }, { depth, 0.2 }, { light, 16000 }, { bloom, 0 },
        { lowCut, 400 }, { attack, 0.005 }, { decay, 1.8 }, { sustain, 0.25 }, { release, 4 }, { width, 1 },
        { spaceSize, 0.85 }, { spaceDecay, 15 }, { spacePre, 40 }, { spaceMix, 0.45 }, { luzLevel, 0.9 },
        { output, 8 }, { ascensionOn, 1 }, { ascensionRise, -0.5 }, { ascensionHeight, 1 },
        { ascensionMix, 0.6 }, { peregrinoOn, 1 }, { peregrinoTime, 4 }, { peregrinoFeedback, 0.45 },
        { peregrinoWalk, 0.8 }, { peregrinoMix, 0.35 } });
    // form, voices, spread, tint and sustain all come from the table, so a change to any of those
    // defaults reaches this preset.
    add (list, "Torre del Viento", bank, { { model, 3 }, { breath, 0.8 }, { motion, 0.7 }, { depth, 0.2 },
        { light, 5500 }, { bloom, 0.2 }, { lowCut, 80 }, { attack, 2.5 }, { decay, 4 }, { release, 8 },
        { drift, 0.6 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 12 },
        { spacePre, 50 }, { spaceMix, 0.5 }, { output, 3 }, { eolicaOn, 1 }, { eolicaRing, 12 },
        { eolicaBright, 0.6 }, { eolicaMix, 0.45 } });
    // With fifteen settings this is the shortest list in the file. voices, motion, decay and
    // sustain are defaults, as are peregrinoTime and peregrinoMix, although the group is on.
    add (list, "Camino", bank, { { form, 0.45 }, { breath, 0.2 }, { tint, 1000 }, { depth, 0.15 },
        { light, 6000 }, { bloom, 0.2 }, { attack, 1 }, { release, 5 }, { drift, 0.25 }, { width, 0.9 },
        { spaceType, 0 }, { spaceSize, 0.8 }, { peregrinoOn, 1 }, { peregrinoFeedback, 0.5 },
        { peregrinoWalk, 1 } });
    add (list, "Cuaresma", bank, { { model, 1 }, { form, 0.1 }, { voices, 2 }, { spread, 3 }, { breath, 0.3 },
        { motion, 0.05 }, { octave, -1 }, { tint, 400 }, { depth, 0.2 }, { light, 2500 }, { bloom, 0.1 },
        { lowCut, 45 }, { attack, 0.5 }, { decay, 1.5 }, { sustain, 1 }, { release, 4 }, { drift, 0.05 },
        { width, 0.5 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 10 }, { spacePre, 45 },
        { spaceMix, 0.45 }, { output, -3 }, { campanarioOn, 1 }, { campanarioToll, 12 },
        { campanarioBronze, 0.8 } });
}

// Adds thirteen presets, at positions 66 to 78. Horizonte, Solaris and Bajo la Piel point lfo1 at
// the literal target positions 11, 9 and 1, which hold only while the list of target names keeps
// its order.
void bank8 (std::vector<Preset>& list)
{
    const char* bank = "CINE";

    // bloom 1 is the highest in the file. cortejoDepth and peregrinoMix follow the table, as do
    // tint and depth, while lfo1 has wave, rate, target and depth set.
    add (list, "Horizonte", bank, { { model, 4 }, { form, 0.4 }, { voices, 4 }, { spread, 20 }, { breath, 0 },
        { motion, 0.45 }, { octave, -1 }, { light, 1100 }, { bloom, 1 }, { lowCut, 40 }, { attack, 2 },
        { decay, 4 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.4 }, { width, 1 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 12 }, { spacePre, 50 }, { spaceMix, 0.5 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Rate, 9 }, { lfo1Target, 11 }, { lfo1Depth, 0.4 }, { cortejoOn, 1 },
        { cortejoRate, 0.4 }, { cortejoMix, 0.4 }, { peregrinoOn, 1 }, { peregrinoTime, 7 },
        { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.8 } });
    // lfo1 has rate and target but default wave and depth; susurroMix, bloom and spaceType are
    // defaults too.
    add (list, "Solaris", bank, { { model, 2 }, { form, 0.55 }, { voices, 4 }, { spread, 18 }, { breath, 0.2 },
        { motion, 0.7 }, { tint, 1100 }, { depth, 0.25 }, { light, 5000 }, { lowCut, 50 }, { attack, 4 },
        { decay, 6 }, { sustain, 0.9 }, { release, 10 }, { drift, 0.5 }, { width, 1 }, { spaceSize, 0.95 },
        { spaceDecay, 18 }, { spacePre, 50 }, { spaceMix, 0.55 }, { output, 4 }, { lfo1On, 1 },
        { lfo1Rate, 9 }, { lfo1Target, 9 }, { susurroOn, 1 }, { susurroDome, 0.7 }, { susurroTurn, 0.2 } });
    add (list, "La Zona", bank, { { model, 3 }, { form, 0.1 }, { voices, 3 }, { breath, 0.6 }, { motion, 0.5 },
        { octave, -1 }, { tint, 300 }, { depth, 0.4 }, { light, 1600 }, { bloom, 0.2 }, { lowCut, 35 },
        { attack, 5 }, { decay, 6 }, { sustain, 0.9 }, { release, 12 }, { drift, 0.6 }, { width, 1 },
        { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 16 }, { spacePre, 60 }, { spaceMix, 0.55 },
        { output, 6 }, { veladoraOn, 1 }, { veladoraFlame, 0.6 }, { veladoraGlow, 0.6 } });
    // cortejo has depth 0.8 and rate 0.1 but takes its mix from the table, where motion and decay
    // come from as well.
    add (list, "Overlook", bank, { { model, 1 }, { form, 0.6 }, { voices, 3 }, { spread, 14 }, { breath, 0.2 },
        { tint, 700 }, { depth, 0.2 }, { light, 3000 }, { bloom, 0.2 }, { attack, 1.5 }, { sustain, 0.9 },
        { release, 6 }, { drift, 0.5 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 },
        { spaceDecay, 10 }, { spacePre, 40 }, { spaceMix, 0.5 }, { cortejoOn, 1 }, { cortejoDepth, 0.8 },
        { cortejoRate, 0.1 } });
    // No model entry: this preset, Renacido and Arrakis are the three of the bank that run on the
    // table's model. depth is a default as well.
    add (list, "Heptápodo", bank, { { form, 0.1 }, { voices, 8 }, { spread, 25 }, { breath, 0.45 },
        { motion, 0.6 }, { octave, -1 }, { tint, 350 }, { light, 2200 }, { bloom, 0.3 }, { lowCut, 30 },
        { attack, 3 }, { decay, 5 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.5 }, { width, 1 },
        { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 14 }, { spacePre, 50 }, { spaceMix, 0.5 },
        { output, -7 }, { bocaOn, 1 }, { bocaVowel, 0.3 }, { bocaMove, 0.7 }, { bocaMix, 0.55 } });
    // Writes no LFO or extra group at all; every other preset in this bank has some.
    add (list, "Endurance", bank, { { model, 1 }, { form, 0.85 }, { voices, 4 }, { spread, 5 },
        { breath, 0.15 }, { motion, 0.1 }, { tint, 800 }, { depth, 0.1 }, { light, 8000 }, { bloom, 0.15 },
        { lowCut, 35 }, { attack, 1.5 }, { decay, 2 }, { sustain, 1 }, { release, 5 }, { drift, 0.05 },
        { width, 0.8 }, { spaceType, 0 }, { spaceSize, 1 }, { spaceDecay, 14 }, { spacePre, 60 },
        { spaceMix, 0.5 }, { output, -4 } });
    add (list, "Balsa", bank, { { model, 4 }, { form, 0.35 }, { voices, 3 }, { spread, 7 }, { breath, 0 },
        { motion, 0.4 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.25 }, { attack, 2 }, { decay, 4 },
        { release, 7 }, { drift, 0.45 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 9 },
        { spacePre, 35 }, { spaceMix, 0.45 }, { respiroOn, 1 }, { respiroPace, 0.2 }, { respiroDepth, 0.5 },
        { respiroOpen, 0.6 } });
    // lfo1Depth isn't listed, so wave, rate and target are fixed here and the amount is the
    // table's. spread 30 is the file's highest, shared with Monolito and Bulgarka.
    add (list, "Bajo la Piel", bank, { { model, 2 }, { form, 1 }, { voices, 4 }, { spread, 30 },
        { breath, 0.4 }, { motion, 0.8 }, { octave, -1 }, { tint, 500 }, { depth, 0.4 }, { light, 2500 },
        { lowCut, 40 }, { attack, 4 }, { decay, 6 }, { sustain, 0.9 }, { release, 8 }, { drift, 0.7 },
        { width, 1 }, { spaceType, 1 }, { spaceSize, 0.7 }, { spaceDecay, 5 }, { spacePre, 20 },
        { spaceMix, 0.45 }, { lfo1On, 1 }, { lfo1Wave, 5 }, { lfo1Rate, 8 }, { lfo1Target, 1 } });
    add (list, "Llanura", bank, { { model, 4 }, { form, 0.5 }, { voices, 3 }, { breath, 0 }, { motion, 0.3 },
        { tint, 1000 }, { depth, 0.1 }, { light, 7500 }, { bloom, 0.2 }, { attack, 2.5 }, { decay, 5 },
        { sustain, 0.9 }, { release, 8 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.85 },
        { spaceDecay, 10 }, { spacePre, 45 }, { spaceMix, 0.45 }, { cortejoOn, 1 }, { cortejoDepth, 0.3 },
        { cortejoRate, 0.3 }, { cortejoMix, 0.3 } });
    // mantoMix follows the table, as do voices, spread and spaceType. output 8 equals the file's
    // highest.
    add (list, "Niebla", bank, { { model, 3 }, { form, 0.3 }, { breath, 0.6 }, { motion, 0.4 }, { tint, 700 },
        { depth, 0.2 }, { light, 3000 }, { bloom, 0.4 }, { lowCut, 50 }, { attack, 4 }, { decay, 6 },
        { sustain, 0.9 }, { release, 10 }, { drift, 0.4 }, { width, 1 }, { spaceSize, 0.95 },
        { spaceDecay, 18 }, { spacePre, 40 }, { spaceMix, 0.6 }, { output, 8 }, { mantoOn, 1 },
        { mantoBlur, 7 }, { mantoShimmer, 0.1 } });
    add (list, "Roce Helado", bank, { { model, 2 }, { form, 0.9 }, { voices, 3 }, { spread, 8 },
        { breath, 0.35 }, { motion, 0.5 }, { tint, 2800 }, { depth, 0.2 }, { light, 13000 }, { bloom, 0.1 },
        { lowCut, 160 }, { attack, 0.8 }, { sustain, 0.7 }, { release, 6 }, { drift, 0.15 }, { width, 1 },
        { spaceType, 2 }, { spaceSize, 0.7 }, { spacePre, 20 }, { spaceMix, 0.45 }, { output, 4 },
        { mantoBlur, 6 }, { mantoShimmer, 0.6 }, { mantoMix, 0.5 } });
    add (list, "Renacido", bank, { { form, 0.2 }, { voices, 8 }, { spread, 12 }, { breath, 0.35 },
        { motion, 0.4 }, { octave, -1 }, { tint, 500 }, { depth, 0.2 }, { light, 3000 }, { bloom, 0.25 },
        { lowCut, 40 }, { attack, 3.5 }, { decay, 5 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.35 },
        { width, 1 }, { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 15 }, { spacePre, 55 },
        { spaceMix, 0.5 }, { eolicaOn, 1 }, { eolicaRing, 10 }, { eolicaBright, 0.3 } });
    add (list, "Arrakis", bank, { { form, 0.5 }, { voices, 8 }, { spread, 18 }, { breath, 0.55 },
        { motion, 0.45 }, { octave, -1 }, { tint, 280 }, { depth, 0.35 }, { light, 1800 }, { bloom, 0.3 },
        { lowCut, 30 }, { attack, 2.5 }, { decay, 5 }, { sustain, 0.95 }, { release, 8 }, { drift, 0.4 },
        { width, 1 }, { spaceType, 0 }, { spaceSize, 1 }, { spaceDecay, 14 }, { spacePre, 70 },
        { spaceMix, 0.5 }, { luzLevel, 0.9 }, { veladoraOn, 1 }, { veladoraFlame, 0.7 }, { veladoraDraft, 0.5 } });
}

// Adds fourteen presets, at positions 79 to 92. Nine of them write spaceType 4 and seven switch
// cortejo on, often with one or two cortejo settings left to the table, so a change to a cortejo
// default shows up unevenly across the bank.
void bank9 (std::vector<Preset>& list)
{
    const char* bank = "ETÉREO";

    // cortejoRate, peregrinoFeedback and peregrinoMix are all defaults, so both groups combine
    // written and table values. peregrinoTime 0 is a value like any other.
    add (list, "Bruma", bank, { { model, 4 }, { form, 0.75 }, { voices, 3 }, { breath, 0 }, { motion, 0.5 },
        { tint, 2000 }, { light, 10000 }, { bloom, 0.2 }, { attack, 0.4 }, { decay, 2 }, { release, 4 },
        { width, 1 }, { spaceType, 4 }, { spaceSize, 0.8 }, { spaceDecay, 9 }, { spacePre, 25 },
        { cortejoOn, 1 }, { cortejoDepth, 0.8 }, { cortejoMix, 0.55 }, { peregrinoOn, 1 },
        { peregrinoTime, 0 }, { peregrinoWalk, 0.4 } });
    add (list, "Rocío", bank, { { model, 2 }, { form, 0.7 }, { voices, 2 }, { breath, 0.1 }, { motion, 0.4 },
        { octave, 1 }, { tint, 2400 }, { depth, 0.1 }, { light, 12000 }, { bloom, 0.05 }, { lowCut, 200 },
        { attack, 0.01 }, { decay, 1 }, { sustain, 0.3 }, { release, 3 }, { drift, 0.1 }, { width, 1 },
        { spaceType, 4 }, { spaceDecay, 8 }, { spacePre, 20 }, { spaceMix, 0.45 }, { output, 4 },
        { peregrinoOn, 1 }, { peregrinoTime, 0 }, { peregrinoFeedback, 0.4 } });
    // model isn't listed here or in Idioma del Aire, the only two of this bank that take its
    // default. cortejoMix is a default too.
    add (list, "Sirena", bank, { { form, 0.85 }, { voices, 3 }, { spread, 10 }, { breath, 0.35 },
        { motion, 0.5 }, { octave, 1 }, { tint, 2000 }, { depth, 0.15 }, { light, 10000 }, { bloom, 0.15 },
        { lowCut, 150 }, { attack, 1.2 }, { sustain, 0.9 }, { release, 6 }, { drift, 0.35 }, { width, 1 },
        { spaceType, 4 }, { spaceSize, 0.85 }, { spaceDecay, 11 }, { spacePre, 40 }, { spaceMix, 0.5 },
        { output, 4 }, { cortejoOn, 1 }, { cortejoDepth, 0.75 }, { cortejoRate, 0.45 } });
    add (list, "Desierto", bank, { { model, 4 }, { form, 0.45 }, { voices, 2 }, { spread, 6 }, { breath, 0 },
        { motion, 0.3 }, { tint, 1300 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.2 }, { lowCut, 70 },
        { attack, 1.5 }, { decay, 4 }, { sustain, 0.8 }, { release, 6 }, { drift, 0.4 }, { width, 1 },
        { spaceType, 1 }, { spaceSize, 0.5 }, { spaceDecay, 2.5 }, { spacePre, 15 }, { spaceMix, 0.25 },
        { peregrinoOn, 1 }, { peregrinoTime, 5 }, { peregrinoMix, 0.35 } });
    // cortejo writes only its switch and mix, and respiro leaves respiroOpen to the table, so
    // three settings of the two groups are defaults.
    add (list, "Marea Lenta", bank, { { model, 4 }, { form, 0.55 }, { voices, 3 }, { spread, 10 },
        { breath, 0 }, { motion, 0.5 }, { tint, 1100 }, { depth, 0.15 }, { light, 8000 }, { attack, 3 },
        { decay, 5 }, { sustain, 0.9 }, { release, 9 }, { width, 1 }, { spaceType, 4 }, { spaceSize, 0.85 },
        { spaceDecay, 12 }, { spacePre, 35 }, { spaceMix, 0.5 }, { output, 1 }, { cortejoOn, 1 },
        { cortejoMix, 0.35 }, { respiroOn, 1 }, { respiroPace, 0.1 }, { respiroDepth, 0.6 } });
    // ascensionRise -0.25 is negative, as in Nevada. cortejoRate, decay, sustain and drift are
    // left to the table.
    add (list, "Deslizar", bank, { { model, 4 }, { form, 0.65 }, { voices, 3 }, { spread, 8 }, { breath, 0 },
        { motion, 0.4 }, { tint, 1600 }, { depth, 0.1 }, { light, 9000 }, { bloom, 0.2 }, { attack, 1 },
        { release, 6 }, { width, 1 }, { spaceType, 4 }, { spaceSize, 0.8 }, { spaceDecay, 9 },
        { spacePre, 25 }, { spaceMix, 0.45 }, { output, -2 }, { cortejoOn, 1 }, { cortejoDepth, 0.6 },
        { cortejoMix, 0.45 }, { ascensionOn, 1 }, { ascensionRise, -0.25 }, { ascensionHeight, 0.3 },
        { ascensionMix, 0.35 } });
    // form, breath and tint all come from the table, as do spaceType and spacePre; manto is given
    // blur, shimmer and mix.
    add (list, "Pálido", bank, { { model, 2 }, { voices, 3 }, { spread, 5 }, { motion, 0.25 }, { depth, 0.1 },
        { light, 3500 }, { bloom, 0.4 }, { lowCut, 80 }, { attack, 2 }, { decay, 4 }, { sustain, 0.8 },
        { release, 7 }, { drift, 0.25 }, { width, 0.9 }, { spaceSize, 0.85 }, { spaceDecay, 10 },
        { spaceMix, 0.5 }, { output, 4 }, { mantoOn, 1 }, { mantoBlur, 3 }, { mantoShimmer, 0.15 },
        { mantoMix, 0.3 } });
    // Only type and spacePre of the space are set, so its size, decay and mix follow the table.
    // cortejoDepth and motion do too.
    add (list, "Pétalo", bank, { { model, 4 }, { form, 0.6 }, { voices, 2 }, { spread, 5 }, { breath, 0 },
        { tint, 1800 }, { depth, 0.1 }, { light, 9000 }, { bloom, 0.5 }, { lowCut, 120 }, { attack, 0.05 },
        { decay, 2 }, { sustain, 0.4 }, { release, 4 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 4 },
        { spacePre, 20 }, { cortejoOn, 1 }, { cortejoRate, 0.3 }, { cortejoMix, 0.4 } });
    // cortejoDepth 0.85 and cortejoMix 0.6 are the highest in this bank. motion is a table value.
    add (list, "Casa de Playa", bank, { { model, 1 }, { form, 0.45 }, { voices, 2 }, { spread, 10 },
        { breath, 0.2 }, { tint, 1000 }, { depth, 0.15 }, { light, 5500 }, { bloom, 0.15 }, { lowCut, 70 },
        { attack, 0.3 }, { decay, 2 }, { sustain, 0.9 }, { release, 3 }, { drift, 0.4 }, { width, 1 },
        { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 6 }, { spacePre, 25 }, { spaceMix, 0.45 },
        { cortejoOn, 1 }, { cortejoDepth, 0.85 }, { cortejoRate, 0.4 }, { cortejoMix, 0.6 } });
    // veladoraFlame and decay are defaults; draft and glow are set.
    add (list, "Cuarto de Atrás", bank, { { model, 4 }, { form, 0.3 }, { voices, 2 }, { spread, 7 },
        { breath, 0 }, { motion, 0.4 }, { tint, 700 }, { depth, 0.2 }, { light, 2400 }, { bloom, 0.2 },
        { lowCut, 80 }, { attack, 0.6 }, { sustain, 0.8 }, { release, 4 }, { drift, 0.5 }, { width, 0.6 },
        { spaceType, 1 }, { spaceSize, 0.35 }, { spaceDecay, 1.5 }, { spacePre, 5 }, { spaceMix, 0.35 },
        { veladoraOn, 1 }, { veladoraDraft, 0.7 }, { veladoraGlow, 0.6 } });
    // peregrinoTime and peregrinoWalk aren't listed, so only feedback and mix are fixed here;
    // spread and drift are the table's.
    add (list, "Brooklyn", bank, { { model, 2 }, { form, 0.5 }, { voices, 3 }, { breath, 0.15 },
        { motion, 0.4 }, { tint, 1500 }, { depth, 0.2 }, { light, 8000 }, { bloom, 0.2 }, { lowCut, 110 },
        { attack, 0.1 }, { decay, 2 }, { sustain, 0.6 }, { release, 4 }, { width, 1 }, { spaceType, 4 },
        { spaceSize, 0.8 }, { spaceDecay, 10 }, { spaceMix, 0.45 }, { output, 3 }, { peregrinoOn, 1 },
        { peregrinoFeedback, 0.5 }, { peregrinoMix, 0.35 } });
    // lfo1 has rate and depth, while its wave and target are defaults. voices, decay and sustain
    // follow the table as well.
    add (list, "Idioma del Aire", bank, { { form, 0.6 }, { spread, 10 }, { breath, 0.5 }, { motion, 0.45 },
        { tint, 1600 }, { depth, 0.1 }, { light, 9500 }, { bloom, 0.2 }, { lowCut, 120 }, { attack, 1.5 },
        { release, 6 }, { width, 1 }, { spaceType, 4 }, { spaceSize, 0.85 }, { spaceDecay, 11 },
        { spacePre, 35 }, { spaceMix, 0.5 }, { lfo1On, 1 }, { lfo1Rate, 9 }, { lfo1Depth, 0.35 },
        { bocaOn, 1 }, { bocaVowel, 0.6 }, { bocaMove, 0.8 }, { bocaMix, 0.45 } });
    add (list, "Imperial", bank, { { model, 4 }, { form, 0.75 }, { voices, 3 }, { spread, 12 }, { breath, 0 },
        { motion, 0.45 }, { octave, 1 }, { tint, 2000 }, { depth, 0.15 }, { light, 11000 }, { bloom, 0.15 },
        { attack, 2 }, { decay, 4 }, { sustain, 0.9 }, { release, 8 }, { width, 1 }, { spaceType, 4 },
        { spaceSize, 0.95 }, { spaceDecay, 16 }, { spacePre, 50 }, { spaceMix, 0.55 }, { cortejoOn, 1 },
        { cortejoRate, 0.25 }, { cortejoMix, 0.4 }, { peregrinoTime, 5 }, { peregrinoFeedback, 0.65 },
        { peregrinoWalk, 0.7 }, { peregrinoMix, 0.4 } });
    // voices 1 is paired with spread 0. width and spaceMix follow the table, and respiro has pace,
    // depth and open written.
    add (list, "Cuna", bank, { { model, 2 }, { form, 0.4 }, { voices, 1 }, { spread, 0 }, { breath, 0.05 },
        { motion, 0.2 }, { tint, 1200 }, { depth, 0.1 }, { light, 5000 }, { bloom, 0.2 }, { lowCut, 90 },
        { attack, 0.05 }, { decay, 2.5 }, { sustain, 0.5 }, { release, 5 }, { drift, 0.15 }, { spaceType, 0 },
        { spaceSize, 0.7 }, { spaceDecay, 6 }, { spacePre, 25 }, { output, 3 }, { respiroOn, 1 },
        { respiroPace, 0.25 }, { respiroDepth, 0.3 }, { respiroOpen, 0.6 } });
}

// Adds thirteen presets, at positions 93 to 105. Eleven switch peregrino on, all but Plattenbau
// and Halle. Eight write attack 0.005, the smallest attack in the file.
void bank10 (std::vector<Preset>& list)
{
    const char* bank = "BERLÍN";

    // peregrinoTime isn't listed here or in Basalt, Isla, Suomi and Invierno, so changing that
    // default alters five presets of this bank.
    add (list, "Wasserturm", bank, { { model, 1 }, { form, 0.55 }, { voices, 2 }, { spread, 6 },
        { breath, 0.15 }, { motion, 0.1 }, { depth, 0.35 }, { light, 3500 }, { bloom, 0.4 }, { lowCut, 90 },
        { attack, 0.005 }, { decay, 0.35 }, { sustain, 0.25 }, { release, 1.2 }, { drift, 0.1 },
        { width, 0.6 }, { spaceType, 2 }, { spaceSize, 0.6 }, { spaceDecay, 4 }, { spacePre, 10 },
        { spaceMix, 0.3 }, { output, 7 }, { peregrinoOn, 1 }, { peregrinoFeedback, 0.78 },
        { peregrinoWalk, 0.6 }, { peregrinoMix, 0.45 } });
    // lowCut and width are table values. output 7 is the bank's highest, shared with Wasserturm,
    // Kreuzberg and Grieta.
    add (list, "Basalt", bank, { { model, 1 }, { form, 0.3 }, { voices, 2 }, { spread, 8 }, { breath, 0.1 },
        { motion, 0.1 }, { octave, -1 }, { tint, 400 }, { depth, 0.4 }, { light, 1600 }, { bloom, 0.5 },
        { attack, 0.005 }, { decay, 0.5 }, { sustain, 0.2 }, { release, 1.5 }, { drift, 0.1 },
        { spaceType, 2 }, { spaceSize, 0.6 }, { spaceDecay, 4 }, { spacePre, 10 }, { spaceMix, 0.35 },
        { output, 7 }, { peregrinoOn, 1 }, { peregrinoFeedback, 0.7 }, { peregrinoWalk, 0.4 },
        { peregrinoMix, 0.45 } });
    // spaceMix, cortejoMix and peregrinoWalk are left out, one setting from each of three groups,
    // so all three depend partly on the table.
    add (list, "Kowloon", bank, { { model, 4 }, { form, 0.65 }, { voices, 3 }, { spread, 14 }, { breath, 0 },
        { motion, 0.3 }, { tint, 1800 }, { depth, 0.25 }, { light, 7000 }, { bloom, 0.3 }, { lowCut, 120 },
        { attack, 0.005 }, { decay, 0.6 }, { sustain, 0.3 }, { release, 2 }, { drift, 0.2 }, { width, 1 },
        { spaceType, 2 }, { spaceSize, 0.65 }, { spaceDecay, 5 }, { spacePre, 15 }, { output, 2 },
        { cortejoOn, 1 }, { cortejoDepth, 0.7 }, { cortejoRate, 0.55 }, { peregrinoOn, 1 },
        { peregrinoTime, 1 }, { peregrinoFeedback, 0.6 }, { peregrinoMix, 0.35 } });
    add (list, "Kreuzberg", bank, { { form, 0.5 }, { voices, 4 }, { spread, 10 }, { breath, 0.1 },
        { motion, 0.15 }, { tint, 1200 }, { light, 4500 }, { bloom, 0.3 }, { lowCut, 100 }, { attack, 0.005 },
        { decay, 0.4 }, { sustain, 0.15 }, { release, 1 }, { drift, 0.1 }, { width, 0.8 }, { spaceType, 2 },
        { spaceSize, 0.55 }, { spaceDecay, 3 }, { spacePre, 10 }, { spaceMix, 0.3 }, { output, 7 },
        { peregrinoOn, 1 }, { peregrinoTime, 5 }, { peregrinoFeedback, 0.75 }, { peregrinoWalk, 0.7 },
        { peregrinoMix, 0.5 } });
    // spaceType 3 is rare: only this preset, Spree and Lowrider write it. tint, depth, bloom,
    // width and spaceMix follow the table.
    add (list, "Isla", bank, { { model, 1 }, { form, 0.7 }, { voices, 2 }, { spread, 5 }, { breath, 0.1 },
        { motion, 0.1 }, { light, 4000 }, { lowCut, 80 }, { attack, 0.005 }, { decay, 0.7 }, { sustain, 0.3 },
        { release, 1.5 }, { drift, 0.15 }, { spaceType, 3 }, { spaceSize, 0.6 }, { spaceDecay, 3 },
        { spacePre, 5 }, { output, 2 }, { peregrinoOn, 1 }, { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.3 },
        { peregrinoMix, 0.4 } });
    // One of the two presets here without peregrino; respiro is on instead, with pace, depth and
    // open written.
    add (list, "Plattenbau", bank, { { model, 1 }, { form, 0.4 }, { voices, 3 }, { spread, 6 },
        { breath, 0.15 }, { motion, 0.1 }, { tint, 600 }, { depth, 0.35 }, { light, 2600 }, { bloom, 0.2 },
        { lowCut, 70 }, { attack, 0.2 }, { decay, 2 }, { sustain, 0.8 }, { release, 2 }, { drift, 0.1 },
        { width, 0.8 }, { spaceType, 1 }, { spaceSize, 0.6 }, { spaceDecay, 3 }, { spacePre, 10 },
        { spaceMix, 0.35 }, { output, 2 }, { respiroOn, 1 }, { respiroPace, 0.6 }, { respiroDepth, 0.6 },
        { respiroOpen, 0.4 } });
    // peregrino gets only its switch and time, so feedback, walk and mix are the table's. spread,
    // depth and decay are too.
    add (list, "Hafen", bank, { { model, 3 }, { form, 0.55 }, { voices, 4 }, { breath, 0.35 }, { motion, 0.2 },
        { octave, -1 }, { tint, 450 }, { light, 2500 }, { bloom, 0.3 }, { lowCut, 40 }, { attack, 0.8 },
        { sustain, 0.8 }, { release, 4 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 0 },
        { spaceSize, 0.85 }, { spaceDecay, 9 }, { spacePre, 40 }, { spaceMix, 0.45 }, { output, 4 },
        { peregrinoOn, 1 }, { peregrinoTime, 6 } });
    // peregrinoFeedback 0.8 is the highest in the file, shared with Grieta; walk comes from the
    // table, as do spacePre and spaceMix.
    add (list, "Suomi", bank, { { model, 4 }, { form, 0.45 }, { voices, 2 }, { spread, 6 }, { breath, 0 },
        { motion, 0.2 }, { tint, 800 }, { light, 3000 }, { bloom, 0.45 }, { lowCut, 90 }, { attack, 0.005 },
        { decay, 0.8 }, { sustain, 0.25 }, { release, 2 }, { drift, 0.1 }, { width, 0.8 }, { spaceType, 0 },
        { spaceSize, 0.8 }, { spaceDecay, 8 }, { output, 4 }, { peregrinoOn, 1 }, { peregrinoFeedback, 0.8 },
        { peregrinoMix, 0.5 } });
    // peregrinoTime 0 and peregrinoWalk 1 are the lowest and highest the file writes for those
    // two. bloom and drift follow the table.
    add (list, "Grieta", bank, { { model, 2 }, { form, 0.9 }, { voices, 2 }, { spread, 20 }, { breath, 0.2 },
        { motion, 0.6 }, { tint, 1500 }, { depth, 0.4 }, { light, 6000 }, { lowCut, 150 }, { attack, 0.005 },
        { decay, 0.3 }, { sustain, 0.1 }, { release, 1 }, { width, 1 }, { spaceType, 1 }, { spaceSize, 0.45 },
        { spaceDecay, 2 }, { spacePre, 5 }, { spaceMix, 0.3 }, { output, 7 }, { peregrinoOn, 1 },
        { peregrinoTime, 0 }, { peregrinoFeedback, 0.8 }, { peregrinoWalk, 1 }, { peregrinoMix, 0.45 } });
    // lfo1Target 11 is a literal list position and lfo1Rate a default. spread, motion, bloom and
    // sustain also come from the table.
    add (list, "Invierno", bank, { { model, 4 }, { form, 0.7 }, { voices, 3 }, { breath, 0 }, { tint, 1400 },
        { depth, 0.2 }, { light, 5000 }, { lowCut, 80 }, { attack, 2 }, { decay, 4 }, { release, 6 },
        { drift, 0.25 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 10 },
        { spaceMix, 0.45 }, { lfo1On, 1 }, { lfo1Wave, 0 }, { lfo1Target, 11 }, { lfo1Depth, 0.35 },
        { peregrinoOn, 1 }, { peregrinoFeedback, 0.5 }, { peregrinoWalk, 0.4 }, { peregrinoMix, 0.25 } });
    // cortejo and peregrino have all their usual settings, while breath, decay, drift, spacePre
    // and spaceMix are left to the table.
    add (list, "Königsforst", bank, { { model, 1 }, { form, 0.5 }, { voices, 3 }, { spread, 8 },
        { motion, 0.2 }, { tint, 750 }, { depth, 0.25 }, { light, 3200 }, { bloom, 0.25 }, { attack, 1.5 },
        { sustain, 0.9 }, { release, 4 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.8 },
        { spaceDecay, 8 }, { cortejoOn, 1 }, { cortejoDepth, 0.4 }, { cortejoRate, 0.2 }, { cortejoMix, 0.35 },
        { peregrinoOn, 1 }, { peregrinoTime, 7 }, { peregrinoFeedback, 0.5 }, { peregrinoWalk, 0.6 },
        { peregrinoMix, 0.25 } });
    add (list, "Halle", bank, { { form, 0.65 }, { spread, 12 }, { breath, 0.1 }, { motion, 0.2 },
        { tint, 1500 }, { depth, 0.25 }, { light, 6500 }, { bloom, 0.2 }, { lowCut, 120 }, { attack, 0.005 },
        { decay, 0.9 }, { sustain, 0.35 }, { release, 2 }, { drift, 0.1 }, { width, 1 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 6 }, { spacePre, 20 }, { spaceMix, 0.5 }, { output, 3 } });
    add (list, "Spree", bank, { { model, 4 }, { form, 0.5 }, { voices, 3 }, { spread, 10 }, { breath, 0 },
        { motion, 0.55 }, { tint, 1000 }, { depth, 0.25 }, { light, 4500 }, { lowCut, 80 }, { attack, 0.5 },
        { decay, 2 }, { sustain, 0.6 }, { release, 3 }, { width, 1 }, { spaceType, 3 }, { spaceSize, 0.6 },
        { spaceDecay, 3.5 }, { spacePre, 10 }, { spaceMix, 0.35 }, { cortejoOn, 1 }, { cortejoDepth, 0.6 },
        { cortejoRate, 0.6 }, { peregrinoOn, 1 }, { peregrinoTime, 2 }, { peregrinoFeedback, 0.6 },
        { peregrinoWalk, 0.8 }, { peregrinoMix, 0.35 } });
}

// Adds fourteen presets, at positions 106 to 119. None writes model, so the bank rests on the
// table's model as bank2 does; each writes its own form, from 0.08 in Znamenny to 0.9 in Monodia.
void bank11 (std::vector<Preset>& list)
{
    const char* bank = "COROS";

    // spread 30 equals the file's highest, here with only 3 voices. lowCut is a default.
    add (list, "Bulgarka", bank, { { form, 0.65 }, { voices, 3 }, { spread, 30 }, { breath, 0.2 },
        { motion, 0.15 }, { octave, 1 }, { tint, 2000 }, { depth, 0.15 }, { light, 9000 }, { bloom, 0.05 },
        { attack, 0.4 }, { decay, 2 }, { sustain, 0.95 }, { release, 2.5 }, { drift, 0.1 }, { width, 0.6 },
        { spaceType, 1 }, { spaceSize, 0.45 }, { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.25 },
        { bocaOn, 1 }, { bocaVowel, 0.7 }, { bocaMove, 0.1 }, { bocaMix, 0.25 } });
    add (list, "Kartuli", bank, { { form, 0.45 }, { voices, 3 }, { spread, 14 }, { breath, 0.15 },
        { motion, 0.2 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.1 }, { attack, 0.4 }, { decay, 2 },
        { sustain, 0.95 }, { release, 3 }, { drift, 0.15 }, { spaceType, 0 }, { spaceSize, 0.7 },
        { spaceDecay, 5 }, { spacePre, 25 }, { spaceMix, 0.35 }, { output, -2 } });
    // spaceDecay 16 is the highest written in this bank, and no extra group is switched on.
    add (list, "Gregoriano", bank, { { form, 0.15 }, { voices, 6 }, { spread, 3 }, { breath, 0.2 },
        { motion, 0.2 }, { tint, 600 }, { depth, 0.1 }, { light, 4000 }, { bloom, 0.1 }, { lowCut, 50 },
        { attack, 0.5 }, { decay, 2 }, { sustain, 0.95 }, { release, 4 }, { drift, 0.15 }, { width, 0.5 },
        { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 16 }, { spacePre, 60 }, { spaceMix, 0.55 } });
    // The only preset of this bank that writes luzLevel, together with campanario's toll, bronze
    // and mix. decay and width are defaults.
    add (list, "Znamenny", bank, { { form, 0.08 }, { voices, 8 }, { spread, 6 }, { breath, 0.15 },
        { motion, 0.3 }, { octave, -1 }, { tint, 380 }, { depth, 0.2 }, { light, 2600 }, { bloom, 0.2 },
        { lowCut, 40 }, { attack, 1.5 }, { sustain, 0.9 }, { release, 6 }, { drift, 0.25 }, { spaceType, 0 },
        { spaceSize, 0.9 }, { spaceDecay, 10 }, { spacePre, 40 }, { spaceMix, 0.45 }, { luzLevel, 0.35 },
        { campanarioOn, 1 }, { campanarioToll, 8 }, { campanarioBronze, 0.95 }, { campanarioMix, 0.45 } });
    // depth 0.5 is the highest in the file, and voices 1 again comes with spread 0.
    add (list, "Khöömei", bank, { { form, 0.8 }, { voices, 1 }, { spread, 0 }, { breath, 0.1 },
        { motion, 0.1 }, { octave, -1 }, { tint, 1800 }, { depth, 0.5 }, { light, 7000 }, { bloom, 0.1 },
        { lowCut, 40 }, { attack, 0.5 }, { decay, 2 }, { sustain, 1 }, { release, 3 }, { drift, 0.1 },
        { width, 0.4 }, { spaceType, 1 }, { spaceSize, 0.6 }, { spaceDecay, 3 }, { spacePre, 15 },
        { spaceMix, 0.3 }, { output, -3 }, { bocaOn, 1 }, { bocaVowel, 0.8 }, { bocaMove, 0.6 },
        { bocaMix, 0.7 } });
    add (list, "Tenore", bank, { { form, 0.35 }, { voices, 4 }, { spread, 6 }, { breath, 0.15 },
        { motion, 0.15 }, { octave, -1 }, { tint, 1100 }, { depth, 0.35 }, { light, 5000 }, { bloom, 0.1 },
        { lowCut, 50 }, { attack, 0.3 }, { decay, 2 }, { sustain, 0.95 }, { release, 2.5 }, { drift, 0.1 },
        { width, 0.6 }, { spaceType, 1 }, { spaceSize, 0.5 }, { spaceDecay, 2 }, { spacePre, 10 },
        { spaceMix, 0.25 }, { veladoraOn, 1 }, { veladoraFlame, 0.5 }, { veladoraDraft, 0.1 } });
    // spread, breath, depth and width all come from the table, and susurroMix does too, so dome
    // and turn are fixed here but the mix is not.
    add (list, "Paghjella", bank, { { form, 0.75 }, { voices, 3 }, { motion, 0.5 }, { tint, 1500 },
        { light, 7500 }, { bloom, 0.15 }, { lowCut, 70 }, { attack, 0.5 }, { decay, 2 }, { sustain, 0.9 },
        { release, 4 }, { drift, 0.35 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spacePre, 40 },
        { spaceMix, 0.45 }, { output, -3 }, { susurroOn, 1 }, { susurroDome, 0.6 }, { susurroTurn, 0.2 } });
    // octave -2 is used only here and in Volcán. breath, depth, decay, width and spaceMix follow
    // the table.
    add (list, "Gyuto", bank, { { form, 0.1 }, { voices, 6 }, { spread, 6 }, { motion, 0.15 }, { octave, -2 },
        { tint, 300 }, { light, 2000 }, { bloom, 0.15 }, { lowCut, 25 }, { attack, 1.5 }, { sustain, 1 },
        { release, 5 }, { drift, 0.15 }, { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 8 },
        { spacePre, 35 }, { output, -6 }, { campanarioToll, 14 }, { campanarioBronze, 0.9 },
        { campanarioMix, 0.35 } });
    add (list, "Mbube", bank, { { form, 0.5 }, { voices, 8 }, { spread, 10 }, { breath, 0.15 }, { tint, 1000 },
        { depth, 0.15 }, { light, 7000 }, { bloom, 0.15 }, { lowCut, 50 }, { attack, 0.25 }, { decay, 2 },
        { sustain, 0.9 }, { release, 2.5 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 1 },
        { spaceSize, 0.55 }, { spaceDecay, 2.5 }, { spacePre, 12 }, { spaceMix, 0.3 } });
    // drift is left to the table; attack 0.15 is the shortest in this bank.
    add (list, "Arpa Sagrada", bank, { { form, 0.6 }, { voices, 8 }, { spread, 16 }, { breath, 0.2 },
        { motion, 0.25 }, { tint, 1300 }, { depth, 0.2 }, { light, 8000 }, { bloom, 0.05 }, { lowCut, 70 },
        { attack, 0.15 }, { decay, 1.5 }, { sustain, 0.95 }, { release, 1.5 }, { width, 1 }, { spaceType, 1 },
        { spaceSize, 0.6 }, { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.3 } });
    // eolicaRing 14 is the file's highest. voices 1 goes with spread 0, and decay follows the
    // table.
    add (list, "Monodia", bank, { { form, 0.9 }, { voices, 1 }, { spread, 0 }, { breath, 0.2 },
        { motion, 0.2 }, { octave, 1 }, { tint, 2400 }, { depth, 0.15 }, { light, 8000 }, { bloom, 0.1 },
        { attack, 1 }, { sustain, 0.95 }, { release, 5 }, { drift, 0.15 }, { width, 0.4 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 12 }, { spacePre, 60 }, { spaceMix, 0.5 }, { eolicaOn, 1 },
        { eolicaRing, 14 }, { eolicaBright, 0.3 }, { eolicaMix, 0.4 } });
    add (list, "Qawwali", bank, { { form, 0.55 }, { voices, 4 }, { spread, 8 }, { breath, 0.2 },
        { tint, 1400 }, { depth, 0.2 }, { light, 8000 }, { bloom, 0.1 }, { lowCut, 80 }, { attack, 0.3 },
        { decay, 2 }, { sustain, 0.9 }, { release, 3 }, { drift, 0.2 }, { spaceType, 1 }, { spaceSize, 0.5 },
        { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.3 }, { eolicaOn, 1 }, { eolicaRing, 9 },
        { eolicaBright, 0.6 } });
    add (list, "Shōmyō", bank, { { form, 0.3 }, { spread, 5 }, { breath, 0.3 }, { motion, 0.15 },
        { octave, -1 }, { tint, 550 }, { depth, 0.2 }, { light, 3500 }, { bloom, 0.15 }, { lowCut, 40 },
        { attack, 1 }, { sustain, 0.95 }, { release, 5 }, { drift, 0.2 }, { width, 0.6 }, { spaceType, 0 },
        { spaceSize, 0.9 }, { spaceDecay, 10 }, { spacePre, 45 }, { spaceMix, 0.45 }, { susurroDome, 0.7 },
        { susurroTurn, 0.4 }, { susurroMix, 0.4 } });
    // spacePre 90 is the file's highest, yet spaceMix isn't listed and follows the table, as
    // breath does.
    add (list, "Joik", bank, { { form, 0.7 }, { voices, 1 }, { spread, 0 }, { motion, 0.3 }, { tint, 1600 },
        { depth, 0.2 }, { light, 8000 }, { bloom, 0.1 }, { lowCut, 90 }, { attack, 0.3 }, { decay, 2 },
        { sustain, 0.9 }, { release, 4 }, { drift, 0.2 }, { width, 0.5 }, { spaceType, 0 }, { spaceSize, 1 },
        { spaceDecay, 8 }, { spacePre, 90 } });
}

// Adds fourteen presets, at positions 120 to 133. Six switch celosia on, and outside this bank
// only bank14 does so. Which celosia settings are written varies from preset to preset, so a
// change to one of those defaults touches some of the six and not others.
void bank12 (std::vector<Preset>& list)
{
    const char* bank = "SINTES";

    // cortejoRate 0.8 is the highest in the file; depth and mix are written with it.
    add (list, "Coro Dos", bank, { { model, 4 }, { form, 0.5 }, { voices, 2 }, { spread, 8 }, { breath, 0 },
        { motion, 0.3 }, { tint, 1200 }, { depth, 0.2 }, { light, 6000 }, { bloom, 0.3 }, { attack, 0.5 },
        { decay, 2 }, { sustain, 0.9 }, { release, 3 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 1 },
        { spaceSize, 0.5 }, { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.25 }, { cortejoOn, 1 },
        { cortejoDepth, 0.7 }, { cortejoRate, 0.8 }, { cortejoMix, 0.6 } });
    // celosiaType isn't listed, so cutoff 1500 applies to the table's type. cortejoRate and
    // cortejoMix are defaults too.
    add (list, "Júpiter", bank, { { model, 4 }, { form, 0.85 }, { voices, 3 }, { spread, 14 }, { breath, 0 },
        { motion, 0.2 }, { tint, 1600 }, { depth, 0.2 }, { light, 9000 }, { bloom, 0.4 }, { attack, 0.3 },
        { decay, 2 }, { sustain, 0.8 }, { release, 2.5 }, { drift, 0.15 }, { width, 1 }, { spaceType, 0 },
        { spaceSize, 0.65 }, { spaceDecay, 4 }, { spacePre, 15 }, { spaceMix, 0.3 }, { output, -3 },
        { cortejoOn, 1 }, { cortejoDepth, 0.6 }, { celosiaOn, 1 }, { celosiaCutoff, 1500 },
        { celosiaRes, 0.2 }, { celosiaEnv, 0.5 }, { celosiaAttack, 0.5 }, { celosiaRelease, 2 },
        { celosiaKey, 0.6 } });
    // celosiaType, celosiaKey and spread come from the table. celosiaEnv 0.8 is the highest
    // written in this bank.
    add (list, "Latón", bank, { { model, 1 }, { form, 0.9 }, { voices, 3 }, { breath, 0.15 }, { motion, 0.15 },
        { tint, 1400 }, { depth, 0.15 }, { light, 7000 }, { bloom, 0.2 }, { lowCut, 80 }, { attack, 0.08 },
        { decay, 1.2 }, { sustain, 0.75 }, { release, 1 }, { drift, 0.15 }, { width, 0.8 }, { spaceType, 1 },
        { spaceSize, 0.5 }, { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.25 }, { output, -5 },
        { celosiaOn, 1 }, { celosiaCutoff, 500 }, { celosiaRes, 0.3 }, { celosiaEnv, 0.8 },
        { celosiaAttack, 0.15 }, { celosiaRelease, 1 } });
    // celosiaType, celosiaEnv and celosiaKey are defaults; cutoff, res, attack and release are
    // set.
    add (list, "Profeta", bank, { { model, 4 }, { form, 0.6 }, { voices, 2 }, { spread, 10 }, { breath, 0 },
        { motion, 0.25 }, { tint, 1100 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.25 }, { attack, 0.8 },
        { decay, 2.5 }, { sustain, 0.8 }, { release, 3 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.7 },
        { spaceDecay, 4 }, { spacePre, 20 }, { spaceMix, 0.3 }, { output, -4 }, { celosiaOn, 1 },
        { celosiaCutoff, 1000 }, { celosiaRes, 0.35 }, { celosiaAttack, 1.2 }, { celosiaRelease, 3 } });
    // model isn't listed here or in Vox Humana, the two presets of this bank that use its default.
    add (list, "Ensemble", bank, { { form, 0.6 }, { voices, 8 }, { spread, 14 }, { breath, 0.1 },
        { motion, 0.3 }, { tint, 1200 }, { depth, 0.1 }, { light, 6500 }, { bloom, 0.2 }, { lowCut, 90 },
        { attack, 0.9 }, { decay, 2 }, { sustain, 0.95 }, { release, 3 }, { drift, 0.2 }, { width, 1 },
        { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 5 }, { spacePre, 25 }, { spaceMix, 0.35 },
        { output, -1 }, { cortejoOn, 1 }, { cortejoDepth, 0.8 }, { cortejoRate, 0.25 }, { cortejoMix, 0.6 } });
    // The one model 3 preset of the bank. veladoraGlow, spread and sustain follow the table.
    add (list, "Flauta de Cinta", bank, { { model, 3 }, { form, 0.7 }, { voices, 2 }, { breath, 0.6 },
        { motion, 0.5 }, { tint, 1500 }, { depth, 0.1 }, { light, 5500 }, { bloom, 0.2 }, { lowCut, 120 },
        { attack, 0.15 }, { decay, 2 }, { release, 1.2 }, { drift, 0.6 }, { width, 0.6 }, { spaceType, 1 },
        { spaceSize, 0.5 }, { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.3 }, { cortejoOn, 1 },
        { cortejoDepth, 0.3 }, { cortejoRate, 0.1 }, { cortejoMix, 0.4 }, { veladoraOn, 1 },
        { veladoraFlame, 0.3 }, { veladoraDraft, 0.4 } });
    add (list, "Ochentas", bank, { { model, 2 }, { form, 0.8 }, { voices, 3 }, { spread, 10 }, { breath, 0.1 },
        { motion, 0.3 }, { tint, 2000 }, { depth, 0.2 }, { light, 11000 }, { bloom, 0.1 }, { lowCut, 100 },
        { attack, 0.05 }, { decay, 2 }, { sustain, 0.6 }, { release, 3 }, { drift, 0.1 }, { width, 1 },
        { spaceType, 2 }, { spaceSize, 0.85 }, { spaceDecay, 6 }, { spacePre, 20 }, { spaceMix, 0.45 },
        { output, 4 }, { cortejoOn, 1 }, { cortejoDepth, 0.8 }, { cortejoRate, 0.45 }, { cortejoMix, 0.55 } });
    // celosiaType 1 is written, as in Cuerdas Setenta; celosiaRes is the one celosia setting left
    // to the table.
    add (list, "Polifónico", bank, { { model, 4 }, { form, 1 }, { voices, 3 }, { spread, 8 }, { breath, 0 },
        { motion, 0.2 }, { tint, 1000 }, { depth, 0.1 }, { light, 8000 }, { bloom, 0.2 }, { attack, 0.02 },
        { decay, 1.5 }, { sustain, 0.7 }, { release, 1.5 }, { drift, 0.2 }, { width, 0.8 }, { spaceType, 1 },
        { spaceSize, 0.55 }, { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.25 }, { output, -4 },
        { celosiaOn, 1 }, { celosiaType, 1 }, { celosiaCutoff, 1800 }, { celosiaEnv, 0.5 },
        { celosiaAttack, 0.3 }, { celosiaRelease, 1.5 }, { celosiaKey, 0.7 } });
    // boca gets only its switch and mix, so vowel and move are the table's; cortejoDepth, motion
    // and decay are too.
    add (list, "Fantasía", bank, { { model, 2 }, { form, 0.65 }, { voices, 4 }, { spread, 8 },
        { breath, 0.35 }, { octave, 1 }, { tint, 1800 }, { depth, 0.2 }, { light, 10000 }, { bloom, 0.15 },
        { attack, 0.02 }, { sustain, 0.55 }, { release, 5 }, { drift, 0.15 }, { width, 1 }, { spaceType, 4 },
        { spaceSize, 0.85 }, { spaceDecay, 9 }, { spacePre, 25 }, { spaceMix, 0.5 }, { cortejoOn, 1 },
        { cortejoRate, 0.4 }, { cortejoMix, 0.4 }, { bocaOn, 1 }, { bocaMix, 0.3 } });
    // lfo1 is on with rate and depth, but its target isn't given, so the table decides what it
    // moves. decay, sustain, drift, spaceSize and spaceMix are defaults.
    add (list, "Vector", bank, { { model, 4 }, { form, 0.5 }, { voices, 3 }, { spread, 10 }, { breath, 0 },
        { motion, 0.6 }, { tint, 1300 }, { depth, 0.2 }, { light, 7500 }, { bloom, 0.25 }, { attack, 1.2 },
        { release, 4 }, { width, 1 }, { spaceType, 0 }, { spaceDecay, 6 }, { spacePre, 25 }, { lfo1On, 1 },
        { lfo1Rate, 8 }, { lfo1Depth, 0.6 } });
    // voices 1 with spread 0 and, as for all of model 4, breath 0. eolica has ring, bright and mix
    // written.
    add (list, "Onda", bank, { { model, 4 }, { form, 0.2 }, { voices, 1 }, { spread, 0 }, { breath, 0 },
        { motion, 0.6 }, { tint, 1000 }, { depth, 0.1 }, { light, 6000 }, { bloom, 0.1 }, { attack, 0.3 },
        { decay, 2 }, { sustain, 0.9 }, { release, 2.5 }, { drift, 0.2 }, { width, 0.5 }, { spaceType, 0 },
        { spaceSize, 0.7 }, { spaceDecay, 5 }, { spacePre, 25 }, { spaceMix, 0.35 }, { output, -1 },
        { eolicaOn, 1 }, { eolicaRing, 4 }, { eolicaBright, 0.5 }, { eolicaMix, 0.3 } });
    add (list, "Vox Humana", bank, { { form, 0.5 }, { voices, 4 }, { spread, 7 }, { breath, 0.15 },
        { motion, 0.45 }, { tint, 1100 }, { depth, 0.15 }, { light, 5500 }, { bloom, 0.15 }, { lowCut, 90 },
        { attack, 0.3 }, { decay, 2 }, { sustain, 0.9 }, { release, 2 }, { drift, 0.25 }, { width, 0.8 },
        { spaceType, 1 }, { spaceSize, 0.55 }, { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.3 },
        { output, -2 }, { cortejoOn, 1 }, { cortejoDepth, 0.6 }, { cortejoRate, 0.7 }, { cortejoMix, 0.45 } });
    // celosiaEnv 0 replaces the default, while celosiaAttack, celosiaRelease and celosiaKey are
    // left to the table. breath 0 appears here without model 4, as in Infancia.
    add (list, "Cuerdas Setenta", bank, { { model, 1 }, { form, 0.75 }, { voices, 4 }, { spread, 16 },
        { breath, 0 }, { motion, 0.3 }, { tint, 1300 }, { depth, 0.1 }, { light, 5000 }, { bloom, 0.25 },
        { lowCut, 110 }, { attack, 0.6 }, { decay, 2 }, { sustain, 0.9 }, { release, 2.5 }, { drift, 0.25 },
        { width, 1 }, { spaceType, 0 }, { spaceSize, 0.6 }, { spaceDecay, 3.5 }, { spacePre, 15 },
        { spaceMix, 0.3 }, { output, -4 }, { cortejoOn, 1 }, { cortejoDepth, 0.9 }, { cortejoRate, 0.3 },
        { cortejoMix, 0.65 }, { celosiaOn, 1 }, { celosiaType, 1 }, { celosiaCutoff, 3500 },
        { celosiaRes, 0.1 }, { celosiaEnv, 0 } });
    // lfo1Target 30 is the highest literal position in the file, so a target added or removed
    // anywhere before it would redirect this LFO; bank14 looks its targets up by name instead.
    // peregrinoTime, peregrinoWalk, celosiaType, bloom and sustain are defaults.
    add (list, "Oxígeno", bank, { { model, 4 }, { form, 0.75 }, { voices, 3 }, { spread, 12 }, { breath, 0 },
        { motion, 0.4 }, { tint, 1500 }, { depth, 0.2 }, { light, 8000 }, { attack, 1 }, { release, 4 },
        { drift, 0.25 }, { width, 1 }, { spaceType, 2 }, { spaceDecay, 6 }, { spacePre, 20 }, { output, -4 },
        { lfo1On, 1 }, { lfo1Wave, 1 }, { lfo1Rate, 9 }, { lfo1Target, 30 }, { lfo1Depth, 0.4 },
        { peregrinoOn, 1 }, { peregrinoFeedback, 0.5 }, { peregrinoMix, 0.25 }, { celosiaOn, 1 },
        { celosiaCutoff, 1400 }, { celosiaRes, 0.45 }, { celosiaEnv, 0.2 }, { celosiaAttack, 1 },
        { celosiaRelease, 3 }, { celosiaKey, 0.4 } });
}

// Adds fifteen presets, at positions 134 to 148. Each switches on at least one named group;
// Ofrenda, Copal, Tepeyac and Real de Catorce switch on two.
void bank13 (std::vector<Preset>& list)
{
    const char* bank = "MÉXICO";

    add (list, "Retablo", bank, { { model, 1 }, { form, 0.95 }, { voices, 3 }, { spread, 7 }, { breath, 0.2 },
        { motion, 0.1 }, { tint, 750 }, { light, 7500 }, { bloom, 0.05 }, { attack, 0.02 }, { decay, 1 },
        { sustain, 1 }, { release, 3 }, { drift, 0.05 }, { width, 0.6 }, { spaceType, 0 }, { spaceSize, 0.9 },
        { spaceDecay, 8 }, { spacePre, 35 }, { spaceMix, 0.45 }, { luzLevel, 0.5 }, { campanarioOn, 1 },
        { campanarioToll, 10 }, { campanarioMix, 0.2 } });
    // manto and veladora are both on with all their usual settings, yet tint, decay, drift,
    // spacePre and spaceMix are table values.
    add (list, "Ofrenda", bank, { { form, 0.35 }, { voices, 4 }, { spread, 6 }, { breath, 0.3 },
        { motion, 0.3 }, { depth, 0.4 }, { light, 4500 }, { bloom, 0.2 }, { attack, 2 }, { sustain, 0.9 },
        { release, 7 }, { width, 0.8 }, { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 8 },
        { mantoOn, 1 }, { mantoBlur, 4 }, { mantoShimmer, 0.3 }, { mantoMix, 0.3 }, { veladoraOn, 1 },
        { veladoraFlame, 0.8 }, { veladoraDraft, 0.4 }, { veladoraGlow, 0.4 } });
    // veladoraFlame and spaceType are defaults. luzLevel 1 is the highest written in the file.
    add (list, "Copal", bank, { { model, 3 }, { form, 0.3 }, { voices, 4 }, { spread, 8 }, { breath, 0.6 },
        { motion, 0.5 }, { octave, -1 }, { tint, 700 }, { depth, 0.35 }, { light, 1500 }, { bloom, 0.2 },
        { lowCut, 50 }, { attack, 3 }, { decay, 4 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.4 },
        { width, 1 }, { spaceSize, 0.85 }, { spaceDecay, 14 }, { spacePre, 40 }, { spaceMix, 0.45 },
        { luzLevel, 1 }, { mantoOn, 1 }, { mantoBlur, 9 }, { mantoShimmer, 0.5 }, { mantoMix, 0.6 },
        { veladoraOn, 1 }, { veladoraDraft, 0.2 }, { veladoraGlow, 0.35 } });
    add (list, "Trío", bank, { { form, 0.5 }, { voices, 3 }, { spread, 8 }, { breath, 0.2 }, { motion, 0.3 },
        { tint, 1100 }, { depth, 0.15 }, { light, 7000 }, { bloom, 0.15 }, { lowCut, 80 }, { attack, 0.4 },
        { decay, 2 }, { sustain, 0.9 }, { release, 3 }, { drift, 0.25 }, { width, 0.8 }, { spaceType, 1 },
        { spaceSize, 0.55 }, { spaceDecay, 2.5 }, { spacePre, 12 }, { spaceMix, 0.3 }, { eolicaOn, 1 },
        { eolicaBright, 0.5 }, { eolicaMix, 0.3 } });
    // tint and width come from the table; this is the only preset of the bank with spaceType 3.
    add (list, "Lowrider", bank, { { model, 1 }, { form, 0.55 }, { voices, 2 }, { spread, 6 }, { breath, 0.2 },
        { motion, 0.2 }, { depth, 0.2 }, { light, 4500 }, { bloom, 0.2 }, { lowCut, 70 }, { attack, 0.02 },
        { decay, 1 }, { sustain, 0.95 }, { release, 0.8 }, { drift, 0.15 }, { spaceType, 3 },
        { spaceSize, 0.55 }, { spaceDecay, 2.5 }, { spacePre, 5 }, { spaceMix, 0.35 }, { output, -2 },
        { respiroOn, 1 }, { respiroPace, 0.7 }, { respiroDepth, 0.5 }, { respiroOpen, 0.6 } });
    // campanarioMix, decay and sustain are defaults; toll and bronze are set.
    add (list, "Zócalo", bank, { { form, 0.45 }, { voices, 8 }, { spread, 20 }, { breath, 0.3 },
        { motion, 0.4 }, { tint, 1000 }, { depth, 0.15 }, { light, 6500 }, { bloom, 0.2 }, { attack, 1 },
        { release, 5 }, { drift, 0.4 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 8 },
        { spacePre, 50 }, { spaceMix, 0.45 }, { campanarioOn, 1 }, { campanarioToll, 9 },
        { campanarioBronze, 0.6 } });
    // susurroDome 0.9 is the highest in the file. depth, bloom and drift follow the table.
    add (list, "Cenote", bank, { { model, 2 }, { form, 0.45 }, { voices, 3 }, { spread, 6 }, { breath, 0.15 },
        { motion, 0.5 }, { octave, -1 }, { tint, 600 }, { light, 3000 }, { lowCut, 40 }, { attack, 1.5 },
        { decay, 4 }, { sustain, 0.8 }, { release, 9 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 1 },
        { spaceDecay, 22 }, { spacePre, 80 }, { spaceMix, 0.6 }, { output, 4 }, { susurroOn, 1 },
        { susurroDome, 0.9 }, { susurroTurn, 0.1 }, { susurroMix, 0.35 } });
    add (list, "Sonora", bank, { { model, 3 }, { form, 0.4 }, { voices, 4 }, { breath, 0.5 }, { tint, 1400 },
        { depth, 0.15 }, { light, 6000 }, { bloom, 0.15 }, { lowCut, 80 }, { attack, 1.5 }, { release, 5 },
        { drift, 0.35 }, { width, 1 }, { spaceType, 1 }, { spaceSize, 0.45 }, { spaceDecay, 2 },
        { spacePre, 15 }, { spaceMix, 0.25 }, { peregrinoOn, 1 }, { peregrinoTime, 5 },
        { peregrinoFeedback, 0.5 }, { peregrinoWalk, 0.4 } });
    // cortejo has depth, rate and mix, while veladora leaves its glow to the table, along with
    // depth, decay and drift.
    add (list, "Tepeyac", bank, { { form, 0.5 }, { voices, 6 }, { spread, 10 }, { breath, 0.3 },
        { motion, 0.4 }, { tint, 1100 }, { light, 5500 }, { bloom, 0.2 }, { attack, 1.5 }, { sustain, 0.9 },
        { release, 6 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 9 },
        { spacePre, 40 }, { spaceMix, 0.45 }, { cortejoOn, 1 }, { cortejoDepth, 0.7 }, { cortejoRate, 0.15 },
        { cortejoMix, 0.4 }, { veladoraOn, 1 }, { veladoraFlame, 0.5 }, { veladoraDraft, 0.4 } });
    // lfo1Target 13 is a literal position. lfo1Depth and cortejoDepth are defaults, so neither
    // amount is fixed here.
    add (list, "Monarca", bank, { { model, 4 }, { form, 0.8 }, { voices, 3 }, { spread, 10 }, { breath, 0 },
        { motion, 0.7 }, { octave, 1 }, { tint, 2200 }, { depth, 0.1 }, { light, 11000 }, { bloom, 0.15 },
        { lowCut, 150 }, { attack, 0.8 }, { sustain, 0.8 }, { release, 6 }, { drift, 0.4 }, { width, 1 },
        { spaceType, 4 }, { spaceSize, 0.8 }, { spaceDecay, 10 }, { spaceMix, 0.5 }, { lfo1On, 1 },
        { lfo1Wave, 5 }, { lfo1Rate, 3 }, { lfo1Target, 13 }, { cortejoOn, 1 }, { cortejoRate, 0.7 },
        { cortejoMix, 0.4 } });
    // veladoraDraft 0.9 is the file's highest. spread, decay and sustain come from the table.
    add (list, "Aguacero", bank, { { model, 3 }, { form, 0.8 }, { voices, 6 }, { breath, 0.9 },
        { motion, 0.6 }, { tint, 2500 }, { depth, 0.1 }, { light, 12000 }, { bloom, 0.1 }, { lowCut, 250 },
        { attack, 1 }, { release, 5 }, { drift, 0.5 }, { width, 1 }, { spaceType, 2 }, { spaceSize, 0.7 },
        { spaceDecay, 5 }, { spacePre, 10 }, { spaceMix, 0.45 }, { veladoraOn, 1 }, { veladoraFlame, 0.2 },
        { veladoraDraft, 0.9 }, { veladoraGlow, 0.2 } });
    // veladoraFlame 0.9 is the file's highest, with veladoraDraft left to the table, as motion is.
    add (list, "Volcán", bank, { { model, 1 }, { form, 0.8 }, { voices, 4 }, { spread, 20 }, { breath, 0.4 },
        { octave, -2 }, { tint, 250 }, { depth, 0.35 }, { light, 1500 }, { bloom, 0.4 }, { lowCut, 25 },
        { attack, 2 }, { decay, 4 }, { sustain, 0.95 }, { release, 7 }, { drift, 0.4 }, { width, 1 },
        { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 12 }, { spacePre, 40 }, { spaceMix, 0.5 },
        { luzLevel, 0.9 }, { veladoraOn, 1 }, { veladoraFlame, 0.9 }, { veladoraGlow, 0.7 } });
    // release 0.6 is the shortest in this bank. respiro has pace, depth and open written.
    add (list, "Cilindrero", bank, { { model, 1 }, { form, 0.8 }, { voices, 3 }, { spread, 22 },
        { breath, 0.3 }, { motion, 0.6 }, { tint, 1300 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.1 },
        { lowCut, 150 }, { attack, 0.03 }, { decay, 1 }, { sustain, 0.9 }, { release, 0.6 }, { drift, 0.7 },
        { width, 0.6 }, { spaceType, 1 }, { spaceSize, 0.4 }, { spaceDecay, 1.5 }, { spacePre, 8 },
        { spaceMix, 0.25 }, { output, -2 }, { respiroOn, 1 }, { respiroPace, 0.5 }, { respiroDepth, 0.35 },
        { respiroOpen, 0.7 } });
    // spacePre follows the table while type, size, decay and mix of the space are set.
    add (list, "Repique", bank, { { model, 2 }, { form, 1 }, { voices, 2 }, { spread, 4 }, { breath, 0.1 },
        { motion, 0.3 }, { tint, 1600 }, { depth, 0.2 }, { light, 10000 }, { bloom, 0.05 }, { lowCut, 100 },
        { attack, 0.005 }, { decay, 2.5 }, { sustain, 0.3 }, { release, 5 }, { drift, 0.1 }, { width, 0.9 },
        { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 9 }, { spaceMix, 0.45 }, { output, 3 },
        { campanarioOn, 1 }, { campanarioToll, 6 }, { campanarioBronze, 0.4 }, { campanarioMix, 0.45 } });
    // peregrinoMix and susurroDome come from the table, so each of the two groups has one value
    // that isn't fixed here.
    add (list, "Real de Catorce", bank, { { model, 4 }, { form, 0.3 }, { voices, 2 }, { spread, 8 },
        { breath, 0 }, { motion, 0.4 }, { tint, 800 }, { depth, 0.2 }, { light, 4000 }, { bloom, 0.3 },
        { attack, 2 }, { decay, 4 }, { sustain, 0.8 }, { release, 8 }, { drift, 0.5 }, { width, 1 },
        { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 12 }, { spacePre, 60 }, { spaceMix, 0.5 },
        { peregrinoOn, 1 }, { peregrinoTime, 6 }, { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.9 },
        { susurroOn, 1 }, { susurroTurn, -0.3 }, { susurroMix, 0.25 } });
}

// Adds eight presets, at positions 149 to 156, the end of the list. All eight switch celosia on
// and none writes lowCut. Four also run lfo1, on a target found by name before the first add:
// three use CUTOFF and one RESONANCE.
void bank14 (std::vector<Preset>& list)
{
    const char* bank = "CELOSÍA";
    // Looked up by name so the LFO entries keep pointing at CUTOFF even if positions shift; the
    // cast lets the value fit the float of Setting inside braces. Persiana, Ojo de Buey and Vela
    // tras Celosía use it.
    const float cutoff = (float) targetPosition ("CUTOFF");
    // Used by Piedra que Canta alone. Both names have to match an entry of the target list
    // exactly, or the presets would carry -1.
    const float resonance = (float) targetPosition ("RESONANCE");

    // celosiaAttack 12 is the highest in the file and celosiaCutoff 160 the lowest. celosiaType
    // follows the table, as do motion, decay and spaceMix.
    add (list, "Amanecer", bank, { { form, 0.45 }, { voices, 6 }, { spread, 8 }, { breath, 0.3 },
        { tint, 1200 }, { depth, 0.15 }, { light, 12000 }, { bloom, 0 }, { attack, 1 }, { sustain, 0.95 },
        { release, 6 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 10 },
        { spacePre, 40 }, { celosiaOn, 1 }, { celosiaCutoff, 160 }, { celosiaRes, 0.35 }, { celosiaEnv, 0.85 },
        { celosiaAttack, 12 }, { celosiaRelease, 8 }, { celosiaKey, 0.2 } });
    // lfo1 targets CUTOFF while celosiaEnv is written as 0; depth and bloom are explicit zeros
    // too, because absent entries would fall back to the defaults.
    add (list, "Persiana", bank, { { model, 4 }, { form, 0.8 }, { voices, 3 }, { spread, 10 }, { breath, 0 },
        { motion, 0.3 }, { tint, 2000 }, { depth, 0 }, { light, 16000 }, { bloom, 0 }, { attack, 0.4 },
        { decay, 2 }, { sustain, 0.9 }, { release, 4 }, { drift, 0.2 }, { width, 1 }, { spaceType, 2 },
        { spaceSize, 0.6 }, { spaceDecay, 4 }, { spacePre, 15 }, { spaceMix, 0.3 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Rate, 8 }, { lfo1Target, cutoff }, { lfo1Depth, 0.7 }, { celosiaOn, 1 },
        { celosiaType, 2 }, { celosiaCutoff, 1100 }, { celosiaRes, 0.7 }, { celosiaEnv, 0 },
        { celosiaAttack, 1 }, { celosiaRelease, 3 }, { celosiaKey, 0.3 } });
    // celosiaType 4 is used only here. celosiaEnv is negative, as in Cierre; voices and decay are
    // table values.
    add (list, "Rejilla", bank, { { form, 0.5 }, { spread, 10 }, { breath, 0.3 }, { motion, 0.3 },
        { tint, 1200 }, { depth, 0.15 }, { light, 10000 }, { bloom, 0.1 }, { attack, 0.8 }, { sustain, 0.9 },
        { release, 4 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 1 }, { spaceSize, 0.6 },
        { spaceDecay, 3 }, { spacePre, 15 }, { spaceMix, 0.3 }, { celosiaOn, 1 }, { celosiaType, 4 },
        { celosiaCutoff, 1500 }, { celosiaRes, 0.6 }, { celosiaEnv, -0.4 }, { celosiaAttack, 3 },
        { celosiaRelease, 4 }, { celosiaKey, 0.8 } });
    // celosiaType, celosiaKey, spaceSize and spaceMix follow the table, although all the lfo1
    // settings are written.
    add (list, "Ojo de Buey", bank, { { model, 2 }, { form, 0.4 }, { voices, 3 }, { spread, 6 },
        { breath, 0.2 }, { motion, 0.3 }, { tint, 1000 }, { depth, 0.15 }, { light, 9000 }, { bloom, 0.1 },
        { attack, 0.6 }, { decay, 2 }, { sustain, 0.9 }, { release, 4 }, { drift, 0.2 }, { width, 0.9 },
        { spaceType, 0 }, { spaceDecay, 6 }, { spacePre, 25 }, { lfo1On, 1 }, { lfo1Wave, 0 }, { lfo1Rate, 7 },
        { lfo1Target, cutoff }, { lfo1Depth, 0.5 }, { celosiaOn, 1 }, { celosiaCutoff, 800 },
        { celosiaRes, 0.55 }, { celosiaEnv, 0.2 }, { celosiaAttack, 1 }, { celosiaRelease, 3 } });
    // celosiaEnv -0.8 is the lowest in the file and goes with its highest celosiaCutoff, 6000;
    // Amanecer is the reverse, with 0.85 and 160. spread follows the table.
    add (list, "Cierre", bank, { { model, 4 }, { form, 0.7 }, { voices, 3 }, { breath, 0 }, { motion, 0.3 },
        { tint, 1500 }, { depth, 0.1 }, { light, 12000 }, { bloom, 0 }, { attack, 0.3 }, { sustain, 0.9 },
        { release, 5 }, { drift, 0.2 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 8 },
        { output, -6 }, { celosiaOn, 1 }, { celosiaType, 1 }, { celosiaCutoff, 6000 }, { celosiaRes, 0.3 },
        { celosiaEnv, -0.8 }, { celosiaAttack, 8 }, { celosiaRelease, 4 }, { celosiaKey, 0.3 } });
    // celosiaRes 0.92 is the highest in the file, and lfo1 works on RESONANCE with a depth of 0.2.
    // lfo1Rate is a default. voices 1 comes with spread 0, and width is 0 as well.
    add (list, "Piedra que Canta", bank, { { model, 4 }, { form, 0.5 }, { voices, 1 }, { spread, 0 },
        { breath, 0 }, { motion, 0.1 }, { depth, 0 }, { light, 14000 }, { bloom, 0 }, { attack, 0.8 },
        { decay, 2 }, { sustain, 0.95 }, { release, 4 }, { drift, 0.2 }, { width, 0 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 14 }, { spacePre, 60 }, { spaceMix, 0.5 }, { luzLevel, 0.3 },
        { lfo1On, 1 }, { lfo1Wave, 0 }, { lfo1Target, resonance }, { lfo1Depth, 0.2 }, { celosiaOn, 1 },
        { celosiaType, 1 }, { celosiaCutoff, 1100 }, { celosiaRes, 0.92 }, { celosiaEnv, 0.1 },
        { celosiaAttack, 2 }, { celosiaRelease, 4 }, { celosiaKey, 1 } });
    // Takes celosiaType from the table, unlike Persiana, and has no lfo1 entries. spread, decay
    // and drift are defaults.
    add (list, "Persiana Baja", bank, { { form, 0.3 }, { voices, 6 }, { breath, 0.2 }, { motion, 0.3 },
        { tint, 700 }, { depth, 0.2 }, { light, 6000 }, { bloom, 0.2 }, { attack, 1.5 }, { sustain, 0.9 },
        { release, 6 }, { width, 1 }, { spaceType, 0 }, { spaceSize, 0.85 }, { spaceDecay, 9 },
        { spacePre, 40 }, { spaceMix, 0.45 }, { celosiaOn, 1 }, { celosiaCutoff, 350 }, { celosiaRes, 0.5 },
        { celosiaEnv, 0.3 }, { celosiaAttack, 4 }, { celosiaRelease, 6 }, { celosiaKey, 0.4 } });
    // veladora and celosia are both on; veladoraGlow and celosiaKey are left to the table. lfo1
    // works on CUTOFF with a depth of 0.25, against 0.7 in Persiana.
    add (list, "Vela tras Celosía", bank, { { model, 4 }, { form, 0.55 }, { voices, 3 }, { spread, 7 },
        { breath, 0 }, { tint, 1200 }, { depth, 0.15 }, { light, 8000 }, { bloom, 0.2 }, { attack, 1 },
        { sustain, 0.9 }, { release, 6 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.8 },
        { spaceDecay, 8 }, { spaceMix, 0.45 }, { lfo1On, 1 }, { lfo1Wave, 5 }, { lfo1Rate, 1 },
        { lfo1Target, cutoff }, { lfo1Depth, 0.25 }, { veladoraOn, 1 }, { veladoraFlame, 0.6 },
        { veladoraDraft, 0.5 }, { celosiaOn, 1 }, { celosiaType, 2 }, { celosiaCutoff, 1200 },
        { celosiaRes, 0.5 }, { celosiaEnv, 0 }, { celosiaAttack, 1 }, { celosiaRelease, 3 } });
}
// clang-format on

void build (std::vector<Preset>& presets)
{
    // Room for INIT plus the 156 bank presets, 157 in all, with three slots spare, so the vector
    // isn't reallocated while it fills. Going past 160 would still work, at the cost of a
    // reallocation.
    presets.reserve (160);
    // Goes in before the banks, so it is element 0. It takes defaultValues() directly and not
    // through Builder, so vozOn isn't forced to 0 here as it is for bank presets.
    presets.push_back ({ "INIT", "INIT", defaultValues() });
    // The call order is the list order: bank1 fills 1 to 7, bank2 starts at 8, and bank14 ends at
    // 156. Moving a call, or adding a preset inside a bank, shifts the position of everything
    // after it, while lookups by name are unaffected.
    bank1 (presets);
    bank2 (presets);
    bank3 (presets);
    bank4 (presets);
    bank5 (presets);
    bank6 (presets);
    bank7 (presets);
    bank8 (presets);
    bank9 (presets);
    bank10 (presets);
    bank11 (presets);
    bank12 (presets);
    bank13 (presets);
    bank14 (presets);
}

} // namespace

// Gives the shared, read-only list: the first call builds it, and later ones return it as it is.
// The reference stays valid until the program's statics are destroyed, so callers can hold it
// without copying.
const std::vector<Preset>& getFactoryPresets()
{
    // Initialising a local static is thread-safe in C++: if two threads make the first call
    // together, one builds the list and the other waits. The lambda, called on the spot, lets
    // build fill a plain vector that is const from then on.
    static const std::vector<Preset> presets = [] {
        std::vector<Preset> list;
        build (list);
        return list;
    }();
    return presets;
}

} // namespace oruk::quarin
