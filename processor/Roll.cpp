// RANDOM: a fully varied target for the ticked parts, then every parameter moved from the
// current sound towards it by the strength, as one undo step.

#include "processor/OrukQuarinProcessor.h"

#include "model/FactoryPresets.h"
#include "model/Lfo.h"
#include "model/ParamIndex.h"
#include "model/StepNames.h"

#include <algorithm>
#include <cmath>

namespace pid = oruk::quarin::pid;

using oruk::quarin::getParamSpec;

namespace
{
using Values = OrukQuarinProcessor::Values;

// Reads each parameter's 0..1 value and converts it to plain units, the scale in which the roll's
// base, target and applied values are kept and compared.
Values currentValues (const OrukQuarinProcessor& p)
{
    Values v {};
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
    {
        auto* param = p.params[(size_t) i];
        v[(size_t) i] = param->convertFrom0to1 (param->getValue());
    }
    return v;
}

/** The random moves of the target, one part at a time; every draw comes from random. */
class Target
{
public:
    Target (Values& values, juce::Random& r) : t (values), random (r) {}

    // The call is qualified because a bare nudge would find this member. The result overwrites the
    // target in place, so a limit must be applied after the nudge it bounds.
    void nudge (int i, float amount = 1.0f) { t[(size_t) i] = oruk::quarin::nudge (t[(size_t) i], i, amount, random); }
    void atLeast (int i, float low) { t[(size_t) i] = std::max (t[(size_t) i], low); }
    void atMost (int i, float high) { t[(size_t) i] = std::min (t[(size_t) i], high); }
    void clamp (int i, float low, float high) { t[(size_t) i] = juce::jlimit (low, high, t[(size_t) i]); }

    // The draw is spent whether or not the switch flips. A value above 0.5 counts as on, and
    // chance 0.1 flips about one switch in ten.
    void flipWhenBelow (int i, float chance)
    {
        if (random.nextFloat() < chance)
            t[(size_t) i] = t[(size_t) i] > 0.5f ? 0.0f : 1.0f;
    }

    /** Any of the choices, when a draw is at most chance. */
    void redrawWhenAtMost (int i, float chance)
    {
        // nextInt leaves out its bound, so the + 1 keeps the highest choice reachable: a max of 3
        // draws 0 to 3. The draw may land on the choice already set, so real changes are rarer
        // than chance suggests.
        if (random.nextFloat() <= chance)
            t[(size_t) i] = (float) random.nextInt ((int) getParamSpec (i).max + 1);
    }

    void luz()
    {
        redrawWhenAtMost (pid::model, 0.79f);
        for (int i : { pid::form, pid::voices, pid::spread, pid::breath, pid::motion })
            nudge (i);
        if (random.nextFloat() < 0.25f)
        {
            const float step = random.nextBool() ? 1.0f : -1.0f;
            // One whole step up or down, held to -1..1: from 1 a step up stays at 1, a step down
            // gives 0.
            t[pid::octave] = juce::jlimit (-1.0f, 1.0f, t[pid::octave] + step);
        }
    }

    void voz()
    {
        redrawWhenAtMost (pid::vozMode, 0.72f);
        for (int i : { pid::start, pid::length, pid::scan, pid::grain, pid::smear, pid::density, pid::xfade })
            nudge (i);
        atLeast (pid::length, 0.08f);
    }

    void vidrio()
    {
        flipWhenBelow (pid::glassOn, 0.1f);
        nudge (pid::tint);
        nudge (pid::depth);
        nudge (pid::light);
        atLeast (pid::light, 900.0f);
        nudge (pid::bloom);
        nudge (pid::lowCut, 0.5f);
        atMost (pid::lowCut, 250.0f);
    }

    void aliento()
    {
        nudge (pid::attack);
        atLeast (pid::attack, 0.3f);
        nudge (pid::decay);
        nudge (pid::sustain);
        nudge (pid::release);
        // These limits also lift a value that was already below them, so ticking this part can
        // raise the sustain even when the nudge barely moved it.
        atLeast (pid::sustain, 0.45f);
        atLeast (pid::release, 1.5f);
        nudge (pid::drift);
        nudge (pid::width);
        atLeast (pid::width, 0.3f);
    }

    void espacio()
    {
        redrawWhenAtMost (pid::spaceType, 0.72f);
        nudge (pid::spaceSize);
        nudge (pid::spaceDecay);
        atLeast (pid::spaceDecay, 2.0f);
        nudge (pid::spacePre, 0.7f);
        nudge (pid::spaceMix);
        clamp (pid::spaceMix, 0.15f, 0.85f);
    }

    void claustro()
    {
        for (int i : { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn, pid::mantoOn, pid::susurroOn, pid::campanarioOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn })
            flipWhenBelow (i, 0.3f);
        for (int i : { pid::mantoBlur, pid::mantoShimmer, pid::susurroDome, pid::susurroTurn, pid::campanarioToll, pid::campanarioBronze, pid::respiroPace, pid::respiroDepth, pid::respiroOpen, pid::bocaVowel, pid::bocaMove, pid::veladoraFlame, pid::veladoraDraft, pid::veladoraGlow })
            nudge (i);
        for (int i : { pid::mantoMix, pid::susurroMix, pid::campanarioMix, pid::bocaMix })
        {
            nudge (i);
            clamp (i, 0.1f, 0.6f);
        }
        for (int i : { pid::eolicaRing, pid::eolicaBright, pid::cortejoDepth, pid::cortejoRate, pid::ascensionRise, pid::ascensionHeight, pid::peregrinoWalk })
            nudge (i);
        redrawWhenAtMost (pid::peregrinoTime, 0.72f);
        nudge (pid::peregrinoFeedback);
        atMost (pid::peregrinoFeedback, 0.8f);
        for (int i : { pid::eolicaMix, pid::cortejoMix, pid::ascensionMix, pid::peregrinoMix })
        {
            nudge (i);
            clamp (i, 0.1f, 0.6f);
        }
    }

    void celosia()
    {
        flipWhenBelow (pid::celosiaOn, 0.45f);
        // About three times in four the type stays as it is; otherwise one of 0 to 4 is drawn.
        if (random.nextFloat() < 0.25f)
            t[pid::celosiaType] = (float) random.nextInt (5);
        nudge (pid::celosiaCutoff);
        nudge (pid::celosiaRes);
        clamp (pid::celosiaCutoff, 200.0f, 12000.0f);
        atMost (pid::celosiaRes, 0.8f);
        for (int i : { pid::celosiaEnv, pid::celosiaKey, pid::celosiaAttack, pid::celosiaRelease })
            nudge (i);
        atLeast (pid::celosiaAttack, 0.2f);
        atLeast (pid::celosiaRelease, 1.0f);
    }

    void mixer()
    {
        for (int i : { pid::luzLevel, pid::vozLevel })
        {
            nudge (i, 0.4f);
            atLeast (i, 0.4f);
        }
    }

    void lfo()
    {
        const int targets = oruk::quarin::getLfoTargetNames().size();
        for (int first : { pid::lfo1On, pid::lfo2On, pid::lfo3On })
        {
            flipWhenBelow (first, 0.55f);
            // Offsets 1 to 4 from the switch reach the same LFO's other parameters, so the table
            // must keep each block of five together and in this order.
            t[(size_t) first + 1] = (float) random.nextInt (7);
            // Either draw can give 8 to 11: the first branch gives nothing else, the second
            // spreads over 5 to 11. Together 8 to 11 comes up about 76% of the time (0.45 + 0.55 *
            // 4/7).
            t[(size_t) first + 2] = random.nextFloat() < 0.45f ? (float) (8 + random.nextInt (4))
                                                               : (float) (5 + random.nextInt (7));
            if (random.nextFloat() < 0.9f)
                t[(size_t) first + 3] = (float) random.nextInt (targets);
            nudge (first + 4);
            clamp (first + 4, -1.0f, 1.0f);
        }
    }

private:
    Values& t;
    juce::Random& random;
};

// A boundary belongs to the stronger word: 0.25 is MILD, 0.5 BOLD and 0.8 WILD.
juce::String strengthWord (float amount)
{
    if (amount < 0.25f)
        return "SUBTLE";
    if (amount < 0.5f)
        return "MILD";
    if (amount < 0.8f)
        return "BOLD";
    return "WILD";
}

/** What parameter i becomes at strength a (0..1) between base b and target t, with the
    parameter's own threshold for the switches, choices and whole numbers. */
float blend (int i, float b, float t, float a, float threshold)
{
    // Returning early spares an unmoved value the trip through the 0..1 scale, whose rounding
    // could shift it slightly.
    if (b == t)
        return b;
    const auto& spec = getParamSpec (i);
    // These values cannot sit halfway, so they jump once the strength passes their threshold. With
    // a threshold of 0.4, strength 0.4 still gives the base and 0.41 the target.
    if (spec.kind != 0)
        return threshold < a ? t : b;
    if (a <= 0.0f)
        return b;
    if (a >= 1.0f)
        return t;
    // The mix is made on the 0..1 scale, so the strength follows the parameter's own curve: from
    // 0.2 to 0.8 at strength 0.25 gives 0.35, which is then turned back into plain units.
    const float from = oruk::quarin::toNormalised (spec, b);
    const float to = oruk::quarin::toNormalised (spec, t);
    return oruk::quarin::fromNormalised (spec, juce::jlimit (0.0f, 1.0f, from + (to - from) * a));
}

/** Moves the parameters from the roll's base towards its target by amount, inside the
    open transaction. A parameter changed since the roll last set it keeps its value. */
void applyRoll (OrukQuarinProcessor& p, float amount)
{
    // A reference, so the changes to base, target and applied last into later calls. rollBase must
    // hold a value here: rollAmount checks for it and roll sets it beforehand.
    auto& work = *p.rollBase;
    const Values current = currentValues (p);
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
    {
        // With base and target both set to the moved value, blend returns it at every strength. A
        // knob set to 0.5 by the roll and since turned to 0.7 stays at 0.7 however the strength
        // moves.
        if (std::abs (current[(size_t) i] - work.applied[(size_t) i]) > 1.0e-6f)
            work.base[(size_t) i] = work.target[(size_t) i] = current[(size_t) i];
    }

    const float a = juce::jlimit (0.0f, 1.0f, amount);

    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
    {
        const float r = blend (i, work.base[(size_t) i], work.target[(size_t) i], a, work.thresholds[(size_t) i]);
        // Written as a negated test so that a NaN result is skipped too, since every comparison
        // with NaN is false. Unchanged parameters send the host no gesture.
        if (! (std::abs (r - current[(size_t) i]) > 1.0e-6f))
            continue;
        auto* param = p.params[(size_t) i];
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 (r));
        param->endChangeGesture();
    }

    // Filed now, so the changes land in the roll's own step.
    p.flushParameterTree();

    // Read back instead of storing the blended values: conversion to the 0..1 scale and back may
    // round, and the next call would take that difference for a knob move.
    work.applied = currentValues (p);
}
} // namespace

// Blends again from the stored base, target and thresholds without drawing anything, so going back
// to an earlier strength brings back the same sound. Without a roll, or with NaN, nothing changes.
// When newStep is false no step is begun here.
void OrukQuarinProcessor::rollAmount (float amount, bool newStep)
{
    if (! rollBase.has_value() || std::isnan (amount))
        return;
    if (newStep)
        beginStep (oruk::quarin::steps::name ("RANDOM  AMOUNT"));
    applyRoll (*this, amount);
    afterRoll = { currentValues (*this), held };
    atOriginal = false;
}

void OrukQuarinProcessor::roll (const juce::StringArray& parts, float amount)
{
    // A strength that is not a number rolls as the weakest, rather than writing NaN into
    // the parameters.
    if (std::isnan (amount))
        amount = 0.0f;

    // Knob moves not yet filed belong to the step they were made in, not to this one.
    flushParameterTree();

    // Rolls made in a row keep the sound from before the first one; it is taken afresh only when
    // none is stored or atOriginal is set.
    if (! beforeRoll.has_value() || atOriginal)
    {
        beforeRoll = currentValues (*this);
        beforeRollHeld = held;
    }

    RollBase work;
    work.base = currentValues (*this);
    // Starting the target as a copy of the base leaves parameters outside the chosen parts equal
    // on both sides, so blend passes them through.
    work.target = work.base;
    work.applied = work.base;
    work.thresholds.fill (0.0f);

    Target target (work.target, random);
    // This table, not the order of parts, fixes the order of the steps and so which random draws
    // each one receives.
    const std::pair<const char*, void (Target::*)()> order[] = {
        { "LUZ", &Target::luz },
        { "VOZ", &Target::voz },
        { "VIDRIO", &Target::vidrio },
        { "ALIENTO", &Target::aliento },
        { "ESPACIO", &Target::espacio },
        { "CLAUSTRO", &Target::claustro },
        { "CELOSIA", &Target::celosia },
        { "MIXER", &Target::mixer },
        { "LFO", &Target::lfo },
    };
    for (const auto& [name, step] : order)
        if (parts.contains (name))
            (target.*step)();

    // The thresholds lie between 0.02 and 0.98, so strength 0 switches nothing and strength 1
    // switches everything. They stay fixed for the roll, which keeps the switches from flickering
    // as the strength moves.
    for (auto& threshold : work.thresholds)
        threshold = 0.02f + 0.96f * random.nextFloat();

    const bool vaiven = parts.contains ("VAIVEN");
    if (vaiven)
    {
        // Equal base and target make the value hold at any strength. applied keeps the earlier
        // value, so applyRoll can tell this change from a knob move and write it.
        auto both = [&work] (int i, float v) { work.base[(size_t) i] = work.target[(size_t) i] = v; };
        both (pid::vaivenOn, 1.0f);
        both (pid::vaivenPos, 0.0f);
        both (pid::vaivenRoute, (float) random.nextInt (3));
        // The chance grows with the strength: 0.3 at 0, 0.6 at 0.5 and 0.9 at 1.
        const bool tide = random.nextFloat() < 0.6f * amount + 0.3f;
        both (pid::vaivenTide, tide ? 1.0f : 0.0f);
        if (tide)
        {
            const int rates = getParamSpec (pid::vaivenTideRate).choices.size();
            // Leaves out the first two rates and the last: ten choices give 2 to 8. The max keeps
            // the bound at 1 or more, as nextInt needs.
            both (pid::vaivenTideRate, (float) (2 + random.nextInt (std::max (rates, 4) - 3)));
            both (pid::vaivenTideShape, (float) random.nextInt (std::max (1, getParamSpec (pid::vaivenTideShape).choices.size())));
        }
    }

    rollBase = work;

    // Begun before the shores and parameters change, so that both fall into this step.
    beginStep (oruk::quarin::steps::name (
        "RANDOM  " + parts.joinIntoString (" ") + "  (" + strengthWord (amount) + ")"));

    if (vaiven)
    {
        const auto& presets = oruk::quarin::getFactoryPresets();
        std::array<std::optional<Shore>, 8> set;
        // Routes 0, 1 and 2 fill one, two or three slots from slot 1 on. Preset 0 is never drawn,
        // and the same preset may land in two slots.
        const int count = std::min (7, (int) rollBase->target[pid::vaivenRoute] + 1);
        for (int k = 1; k <= count && presets.size() > 1; ++k)
        {
            const auto& preset = presets[(size_t) (1 + random.nextInt ((int) presets.size() - 1))];
            set[(size_t) k] = Shore { preset.name, preset.values };
        }
        changeShores (set, {});
    }

    applyRoll (*this, amount);

    afterRoll = { currentValues (*this), held };
    atOriginal = false;
}
