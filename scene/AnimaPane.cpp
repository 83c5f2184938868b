#include "scene/AnimaPane.h"

#include "controls/HistoryPanel.h"
#include "controls/MidiMenus.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"
#include "scene/Shapes.h"
#include "scene/WindowView.h"

#include <cmath>

namespace oruk::quarin::ui
{
namespace
{
using oruk::anima::Drag;
using oruk::anima::Touch;
using oruk::anima::Zone;
namespace shapes = oruk::anima::shapes;

using Shape = bool (*) (juce::Point<float>, float W, float H, float hz);
using RoseShape = bool (*) (juce::Point<float>, float W, float H);

// Indices of the parameters the sun, the heart, the falling light and the sky move.
// Where each of them sits in pressValues.
constexpr int kPressIndex[] = { pid::tint, pid::depth, pid::light, pid::spaceMix, pid::spaceDecay, pid::attack };

juce::String tipOf (std::initializer_list<const char*> parts)
{
    juce::StringArray texts;
    for (auto* part : parts)
        texts.add (juce::String::fromUTF8 (part));
    return texts.joinIntoString (juce::String::fromUTF8 ("  \xc2\xb7  "));
}

bool sideways (const Drag& d) { return d.axis == 2 && ! d.wheel; }
} // namespace

AnimaPane::~AnimaPane()
{
    letGoAll();
}

float AnimaPane::raw (int index) const
{
    if (processor == nullptr)
        return 0.0f;
    return processor->rawValues[(size_t) juce::jlimit (0, kNumParams - 1, index)]->load();
}

float AnimaPane::heard (int index) const
{
    if (processor == nullptr)
        return 0.0f;
    const auto i = (size_t) juce::jlimit (0, kNumParams - 1, index);
    const std::uint32_t age = juce::Time::getMillisecondCounter() - processor->heardAt.load();
    return age <= 399u ? processor->heardValues[i].load() : processor->rawValues[i]->load();
}

bool AnimaPane::push (int note, bool on)
{
    return processor == nullptr || processor->postNote (note & 0x7f, on);
}

void AnimaPane::setHeld (int pc, int note)
{
    if (pc < 0 || pc >= 12 || held[pc] == note)
        return;
    if (held[pc] >= 0)
    {
        if (! push (held[pc], false))
            return;
        held[pc] = -1;
    }
    if (note >= 0 && push (note, true))
        held[pc] = note;
}

oruk::anima::Zone* AnimaPane::zoneAt (juce::Point<float> p)
{
    for (auto& zone : touch.zones)
        if (zone.hit && zone.hit (p))
            return &zone;
    return nullptr;
}

void AnimaPane::letGoAll()
{
    for (int pc = 0; pc < 12; ++pc)
    {
        if (held[pc] < 0)
            continue;
        setHeld (pc, -1);
    }
}

void AnimaPane::setKnob (Touch& t, const juce::String& label, int index, float value)
{
    if (processor == nullptr || index < 0 || index >= kNumParams)
        return;
    auto* p = processor->params[(size_t) index];

    if (! t.gestures.contains (p))
    {
        t.gestures.add (p);
        p->beginChangeGesture();
    }
    p->setValueNotifyingHost (p->convertTo0to1 (value));

    if (label != shownLabel)
    {
        knobCaption.set (label, juce::Time::getMillisecondCounterHiRes());
        shownLabel = label;
    }
    valueText = p->getCurrentValueAsText();
    t.text = label + "  " + valueText;
}

void AnimaPane::setupZones()
{
    touch.onName = [this] (const juce::String& label)
    {
        // Through the processor, so knob moves still pending land in the step before.
        if (processor != nullptr)
            processor->beginStep (HistoryPanel::name (label));
    };
    touch.onHold = [this]
    {
        if (processor != nullptr)
            processor->toggleHold();
    };
    touch.onMidi = [this] (juce::RangedAudioParameter* param, const juce::MouseEvent&)
    {
        if (processor == nullptr || param == nullptr)
            return;
        const auto& all = processor->params;
        const auto it = std::find (all.begin(), all.end(), param);
        if (it == all.end())
            return;
        showMidiMenu (*processor->midiMap, OrukQuarinProcessor::describeMidiTarget, (int) (it - all.begin()), owner,
                      say);
    };

    auto local = [this] (juce::Point<float> p) { return p - bounds.getPosition(); };
    auto shaped = [this, local] (Shape shape)
    {
        return [this, local, shape] (juce::Point<float> p)
        {
            return bounds.contains (p)
                && shape (local (p), bounds.getWidth(), bounds.getHeight(), scene.horizonFraction);
        };
    };
    // The rose's parts lie by the picture's size alone, whatever the horizon.
    auto rosePart = [this, local] (RoseShape shape)
    {
        return [this, local, shape] (juce::Point<float> p)
        {
            return bounds.contains (p) && shape (local (p), bounds.getWidth(), bounds.getHeight());
        };
    };
    auto param = [this] (int index) -> juce::RangedAudioParameter*
    {
        return processor != nullptr ? processor->params[(size_t) index] : nullptr;
    };
    auto pressShared = [this] (juce::Point<float>)
    {
        for (int i = 0; i < 6; ++i)
            pressValues[i] = raw (kPressIndex[i]);
    };
    // A plain value from the value at press times base^(movement / span), kept in range.
    auto setPlain = [this] (Touch& t, const juce::String& label, int index, float value, float lo, float hi)
    {
        setKnob (t, label, index, juce::jlimit (lo, hi, value));
    };

    // What every zone has: its name and tip, where it is hit, one axis or two, its cursor.
    auto zoneOf = [] (const char* name, juce::String tip, std::function<bool (juce::Point<float>)> hit, bool knob,
                      int cursor)
    {
        Zone z;
        z.name = name;
        z.tip = std::move (tip);
        z.hit = std::move (hit);
        z.knob = knob;
        z.cursor = cursor;
        return z;
    };

    auto& zones = touch.zones;
    zones.clear();

    {
        auto sunHit = [this, local] (juce::Point<float> p)
        {
            return bounds.contains (p)
                && shapes::sun (local (p), bounds.getWidth(), bounds.getHeight(), scene.horizonFraction, heard (pid::light));
        };
        auto z = zoneOf ("sun", tipOf ({ "THE SUN: UP = MORE LIGHT, DOWN = DARKER (LIGHT)", "DOUBLE-CLICK: HOLD" }), sunHit,
                         false, juce::MouseCursor::UpDownResizeCursor);
        z.press = pressShared;
        z.drag = [this, setPlain] (const Drag& d, Touch& t)
        {
            const float span = std::max (1.0f, 0.62f * scene.horizonFraction * bounds.getHeight());
            setPlain (t, "LIGHT", pid::light, pressValues[2] * std::pow (60.0f, -d.offset.y / span), 300.0f, 18000.0f);
        };
        z.label = [] (int) { return juce::String ("LIGHT"); };
        z.param = [param] (int) { return param (pid::light); };
        zones.push_back (z);
    }
    {
        auto z = zoneOf ("petals",
                         tipOf ({ "THE PETALS: CLICK = PLAY THAT NOTE, AGAIN = LET GO", "DRAG ACROSS = A CHORD",
                                  "HEART-SIDE LOW, RIM HIGH", "CLICK THE HEART: LET ALL GO" }),
                         rosePart (shapes::petals), false, juce::MouseCursor::PointingHandCursor);
        z.label = [] (int) { return juce::String ("PLAY"); };
        zones.push_back (z);
    }
    {
        auto z = zoneOf ("rose",
                         tipOf ({ "THE HEART: SIDEWAYS = TINT (AMBER .. BLUE)", "UP / DOWN = DEPTH (CLEAR .. DEEP)",
                                  "CLICK: LET ALL GO", "DOUBLE-CLICK: HOLD" }),
                         rosePart (shapes::heart), true, juce::MouseCursor::DraggingHandCursor);
        z.press = pressShared;
        z.drag = [this, setPlain] (const Drag& d, Touch& t)
        {
            const float W = bounds.getWidth(), H = bounds.getHeight();
            if (sideways (d))
                setPlain (t, "TINT", pid::tint, pressValues[0] * std::pow (20.0f, d.offset.x / std::max (1.0f, 0.6f * W)),
                          200.0f, 4000.0f);
            else
                setPlain (t, "DEPTH", pid::depth, pressValues[1] + d.offset.y / ((H * -0.31f) * 1.6f), 0.0f, 1.0f);
        };
        z.label = [] (int axis) { return juce::String (axis == 2 ? "TINT" : "DEPTH"); };
        z.param = [param] (int axis) { return param (axis == 2 ? pid::tint : pid::depth); };
        zones.push_back (z);
    }

    struct Axis
    {
        int index;
        const char* label;
        float span; // of the picture's height (up/down) or width (sideways)
    };
    auto knobZone = [&] (const char* name, juce::String tip, Shape shape, Axis upDown, Axis side)
    {
        auto z = zoneOf (name, tip, shaped (shape), true, juce::MouseCursor::DraggingHandCursor);
        z.press = [this, upDown, side] (juce::Point<float>)
        {
            knobStart[upDown.index] = raw (upDown.index);
            knobStart[side.index] = raw (side.index);
        };
        z.drag = [this, upDown, side] (const Drag& d, Touch& t)
        {
            if (processor == nullptr)
                return;
            const bool across = sideways (d);
            const Axis& a = across ? side : upDown;
            auto* p = processor->params[(size_t) a.index];
            const float span = std::max (1.0f, a.span * (across ? bounds.getWidth() : bounds.getHeight()));
            float n = p->convertTo0to1 (knobStart[a.index]);
            n = across ? n + d.offset.x / span : n - d.offset.y / span;
            setKnob (t, juce::String::fromUTF8 (a.label), a.index, p->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, n)));
        };
        z.label = [upDown, side] (int axis) { return juce::String::fromUTF8 (axis == 2 ? side.label : upDown.label); };
        z.param = [param, upDown, side] (int axis) { return param (axis == 2 ? side.index : upDown.index); };
        zones.push_back (z);
    };

    knobZone ("lips",
              tipOf ({ "BOCA, THE LIPS: SIDEWAYS = VOWEL (U O A E I)", "UP / DOWN = MOVE (HOW MUCH THE MOUTH WANDERS)",
                       "OFF? CLICK THEM" }),
              shapes::lips, { pid::bocaMove, "MOVE", 0.5f }, { pid::bocaVowel, "MOUTH VOWEL", 0.3f });
    knobZone ("candle",
              tipOf ({ "VELADORA, THE CANDLE: UP / DOWN = FLAME", "SIDEWAYS = DRAFT (A STILL CHURCH .. AN OPEN DOOR)",
                       "OFF? CLICK IT" }),
              shapes::candle, { pid::veladoraFlame, "FLAME", 0.5f }, { pid::veladoraDraft, "DRAFT", 0.3f });
    knobZone ("tower",
              tipOf ({ "CAMPANARIO, THE TOWER: UP / DOWN = TOLL (HOW LONG)", "SIDEWAYS = BRONZE (OLD .. NEW)",
                       "OFF? CLICK IT" }),
              shapes::tower, { pid::campanarioToll, "TOLL", 0.6f }, { pid::campanarioBronze, "BRONZE", 0.3f });
    knobZone ("arch",
              tipOf ({ "RESPIRO, THE ARCH BREATHING: UP / DOWN = DEPTH", "SIDEWAYS = PACE (ASLEEP .. RUNNING)",
                       "OFF? CLICK IT" }),
              shapes::arch, { pid::respiroDepth, "BREATH DEPTH", 0.6f }, { pid::respiroPace, "PACE", 0.4f });
    knobZone ("dome",
              tipOf ({ "SUSURRO, THE DOME: UP / DOWN = HOW BIG", "SIDEWAYS = TURN (THE WHISPERS GO ROUND, EITHER WAY)",
                       "OFF? CLICK IT" }),
              shapes::dome, { pid::susurroDome, "DOME", 0.6f }, { pid::susurroTurn, "TURN", 0.5f });
    knobZone ("mist",
              tipOf ({ "MANTO, THE MIST: UP / DOWN = BLUR (HOW LONG IT LINGERS)", "SIDEWAYS = SHIMMER", "OFF? CLICK IT" }),
              shapes::mist, { pid::mantoBlur, "BLUR", 0.6f }, { pid::mantoShimmer, "SHIMMER", 0.3f });
    knobZone ("lattice",
              tipOf ({ "LA CELOS\xc3\x8d" "A, THE LATTICE (THE FILTER): UP / DOWN = CUTOFF", "SIDEWAYS = RESONANCE",
                       "OFF? CLICK IT" }),
              shapes::lattice, { pid::celosiaCutoff, "CUTOFF", 0.5f }, { pid::celosiaRes, "RESONANCE", 0.4f });
    knobZone ("frame",
              tipOf ({ "CORTEJO, THE FRAME WALKING: UP / DOWN = DEPTH", "SIDEWAYS = RATE (A WALK .. A SHIVER)",
                       "OFF? CLICK IT" }),
              shapes::frame, { pid::cortejoDepth, "CORTEJO DEPTH", 0.6f }, { pid::cortejoRate, "CORTEJO RATE", 0.4f });
    knobZone ("motes",
              tipOf ({ "ASCENSI\xc3\x93N, THE MOTES RISING: UP / DOWN = RISE (BELOW THE MIDDLE THEY FALL)",
                       "SIDEWAYS = HEIGHT", "OFF? CLICK THEM" }),
              shapes::motes, { pid::ascensionRise, "RISE", 0.8f }, { pid::ascensionHeight, "HEIGHT", 0.4f });
    knobZone ("echoes",
              tipOf ({ "PEREGRINO, THE ECHOES: UP / DOWN = REPEAT", "SIDEWAYS = WALK (CLEAN .. A CLOUD EACH)",
                       "OFF? CLICK THEM" }),
              shapes::echoes, { pid::peregrinoFeedback, "REPEAT", 0.7f }, { pid::peregrinoWalk, "WALK", 0.4f });
    knobZone ("harp",
              tipOf ({ "E\xc3\x93LICA, THE HARP: UP / DOWN = RING (HOW LONG)", "SIDEWAYS = BRIGHT (GUT .. WIRE)",
                       "OFF? CLICK IT" }),
              shapes::harp, { pid::eolicaRing, "RING", 0.7f }, { pid::eolicaBright, "BRIGHT", 0.3f });

    {
        auto z = zoneOf ("shafts",
                         tipOf ({ "THE LIGHT FALLING: UP / DOWN = SPACE MIX",
                                  "SIDEWAYS = SPACE DECAY (HOW FAR IT REACHES)" }),
                         shaped (shapes::shafts), true, juce::MouseCursor::DraggingHandCursor);
        z.press = pressShared;
        z.drag = [this, setPlain] (const Drag& d, Touch& t)
        {
            const float W = bounds.getWidth(), H = bounds.getHeight();
            if (sideways (d))
                setPlain (t, "SPACE DECAY", pid::spaceDecay,
                          pressValues[4] * std::pow (60.0f, d.offset.x / std::max (1.0f, 0.5f * W)), 0.5f, 30.0f);
            else
                setPlain (t, "SPACE MIX", pid::spaceMix, pressValues[3] + d.offset.y / (H * -0.45f), 0.0f, 1.0f);
        };
        z.label = [] (int axis) { return juce::String (axis == 2 ? "SPACE DECAY" : "SPACE MIX"); };
        z.param = [param] (int axis) { return param (axis == 2 ? pid::spaceDecay : pid::spaceMix); };
        zones.push_back (z);
    }
    {
        auto z = zoneOf ("sky",
                         tipOf ({ "THE SKY: UP = THE LIGHT COMES SLOWER, DOWN = SOONER (ATTACK)", "DOUBLE-CLICK: HOLD" }),
                         [this] (juce::Point<float> p) { return bounds.contains (p); }, false,
                         juce::MouseCursor::UpDownResizeCursor);
        z.press = pressShared;
        z.drag = [this, setPlain] (const Drag& d, Touch& t)
        {
            const float span = std::max (1.0f, 0.9f * bounds.getHeight());
            setPlain (t, "ATTACK", pid::attack,
                      std::max (pressValues[5], 0.005f) * std::pow (4000.0f, -d.offset.y / span), 0.005f, 20.0f);
        };
        z.label = [] (int) { return juce::String ("ATTACK"); };
        z.param = [param] (int) { return param (pid::attack); };
        zones.push_back (z);
    }
}
} // namespace oruk::quarin::ui
