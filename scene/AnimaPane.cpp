/*
 * Turns pointer and wheel movement over the window picture into parameter changes and held notes.
 * setupZones fills the touch with an ordered list of zones, and zoneAt picks the first one that
 * takes a point. A zone's press stores starting values in the pane, its drag computes a new value
 * from those and the offset, and setKnob sends the result to the host and the readout. Notes take
 * a separate path through setHeld and push, with the held array recording what was posted. The
 * zones hold references to the pane, so it must stay in place while they exist.
 */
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

// The parts hold UTF-8 bytes for accented letters, so each is decoded explicitly before joining;
// the separator is a middle dot with two spaces on either side.
juce::String tipOf (std::initializer_list<const char*> parts)
{
    juce::StringArray texts;
    for (auto* part : parts)
        texts.add (juce::String::fromUTF8 (part));
    return texts.joinIntoString (juce::String::fromUTF8 ("  \xc2\xb7  "));
}

// A wheel move never counts as sideways, whatever its axis, so on a two-axis zone the wheel turns
// the up/down parameter.
bool sideways (const Drag& d) { return d.axis == 2 && ! d.wheel; }
} // namespace

AnimaPane::~AnimaPane()
{
    // Posts note-offs through the processor, which must therefore outlive the pane unless the
    // pointer was set to null first.
    letGoAll();
}

float AnimaPane::raw (int index) const
{
    if (processor == nullptr)
        return 0.0f;
    // An index out of range is clamped and reads the first or last parameter instead of running
    // past the array.
    return processor->rawValues[(size_t) juce::jlimit (0, kNumParams - 1, index)]->load();
}

float AnimaPane::heard (int index) const
{
    if (processor == nullptr)
        return 0.0f;
    const auto i = (size_t) juce::jlimit (0, kNumParams - 1, index);
    // Unsigned subtraction keeps the age right when the millisecond counter wraps: heard at
    // 4294967290 and read at 10 gives 16. If heardAt is slightly ahead of the reading, the age
    // becomes huge and the plain parameter value is used.
    const std::uint32_t age = juce::Time::getMillisecondCounter() - processor->heardAt.load();
    return age <= 399u ? processor->heardValues[i].load() : processor->rawValues[i]->load();
}

bool AnimaPane::push (int note, bool on)
{
    // The mask keeps the code within 0 to 127, but it would also turn -1 into 127, so callers must
    // test for "none" before posting, as setHeld does.
    return processor == nullptr || processor->postNote (note & 0x7f, on);
}

void AnimaPane::setHeld (int pc, int note)
{
    // Asking for the note already held does nothing, so repeated calls with the same note do not
    // strike it again.
    if (pc < 0 || pc >= 12 || held[pc] == note)
        return;
    if (held[pc] >= 0)
    {
        // The old note goes off before the new one goes on. If the note-off is dropped, the new
        // note is not tried, since the slot can remember only one note.
        if (! push (held[pc], false))
            return;
        // Cleared before the note-on is tried, so a dropped note-on leaves the petal empty and not
        // marked with a note that was already released.
        held[pc] = -1;
    }
    if (note >= 0 && push (note, true))
        held[pc] = note;
}

// Order in the list settles overlaps, because the first hit wins. The pointer refers into the
// vector, so it must not be kept across setupZones, which clears and refills it.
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
        // A dropped note-off leaves this entry held, and a later call tries it again.
        setHeld (pc, -1);
    }
}

void AnimaPane::setKnob (Touch& t, const juce::String& label, int index, float value)
{
    if (processor == nullptr || index < 0 || index >= kNumParams)
        return;
    auto* p = processor->params[(size_t) index];

    // The list in the touch records which gestures are open, so a parameter's gesture begins once
    // per entry however many moves follow, and a touch that moves two parameters opens one for
    // each. Nothing here ends a gesture.
    if (! t.gestures.contains (p))
    {
        t.gestures.add (p);
        p->beginChangeGesture();
    }
    // The host takes a normalized value, while callers pass plain units.
    p->setValueNotifyingHost (p->convertTo0to1 (value));

    // Set only when the label changes, so further moves of the same knob do not set the caption
    // again with a later time. The time comes from the same clock tick uses, which stepAt compares
    // with the caption's end.
    if (label != shownLabel)
    {
        knobCaption.set (label, juce::Time::getMillisecondCounterHiRes());
        shownLabel = label;
    }
    // Read back after the change, so the readout shows what the parameter holds, not the value
    // asked for.
    valueText = p->getCurrentValueAsText();
    t.text = label + "  " + valueText;
}

namespace
{
using Hit = std::function<bool (juce::Point<float>)>;

/** The hit test of a shape of the picture, whose parts move with the horizon. */
Hit hitOf (AnimaPane& pane, Shape shape)
{
    // The horizon and bounds are read at each test, not at setup, so the hit area follows the
    // scene and a resize. Shapes get the point relative to the picture's top-left corner.
    return [&pane, shape] (juce::Point<float> p) {
        return pane.bounds.contains (p)
               && shape (p - pane.bounds.getPosition(), pane.bounds.getWidth(), pane.bounds.getHeight(),
                         pane.scene.horizonFraction);
    };
}

/** The hit test of a part of the rose, which lies by the picture's size alone, whatever the horizon. */
Hit roseHitOf (AnimaPane& pane, RoseShape shape)
{
    return [&pane, shape] (juce::Point<float> p) {
        return pane.bounds.contains (p)
               && shape (p - pane.bounds.getPosition(), pane.bounds.getWidth(), pane.bounds.getHeight());
    };
}

juce::RangedAudioParameter* paramOf (const AnimaPane& pane, int index)
{
    // The index is not checked, so it must be a valid parameter index. A null result is handled by
    // the MIDI callback, which then opens no menu.
    return pane.processor != nullptr ? pane.processor->params[(size_t) index] : nullptr;
}

/** A press on the sun, the heart, the falling light or the sky keeps the values their
    drags start from. */
std::function<void (juce::Point<float>)> keepPressValues (AnimaPane& pane)
{
    return [&pane] (juce::Point<float>) {
        // The order of kPressIndex must match the literal positions the drags read: 0 TINT, 1
        // DEPTH, 2 LIGHT, 3 SPACE MIX, 4 SPACE DECAY, 5 ATTACK.
        for (int i = 0; i < 6; ++i)
            pane.pressValues[i] = pane.raw (kPressIndex[i]);
    };
}

/** A plain value from the value at press times base^(movement / span), kept in range. */
void setPlain (AnimaPane& pane, Touch& t, const juce::String& label, int index, float value, float lo, float hi)
{
    // The caller has already done the arithmetic, by a power or by addition; only the clamp
    // happens here.
    pane.setKnob (t, label, index, juce::jlimit (lo, hi, value));
}

/** What every zone has: its name and tip, where it is hit, one axis or two, its cursor. */
Zone zoneOf (const char* name, juce::String tip, Hit hit, bool knob, int cursor)
{
    // Press, drag, label and param are left unset for the caller to fill in where the zone needs
    // them.
    Zone z;
    z.name = name;
    z.tip = std::move (tip);
    z.hit = std::move (hit);
    z.knob = knob;
    z.cursor = cursor;
    return z;
}

/** Undo steps named through the processor, HOLD, and the MIDI menu of a zone's parameter. */
void setTouchCallbacks (AnimaPane& pane)
{
    pane.touch.onName = [&pane] (const juce::String& label) {
        // Through the processor, so knob moves still pending land in the step before.
        if (pane.processor != nullptr)
            pane.processor->beginStep (HistoryPanel::name (label));
    };
    pane.touch.onHold = [&pane] {
        if (pane.processor != nullptr)
            pane.processor->toggleHold();
    };
    pane.touch.onMidi = [&pane] (juce::RangedAudioParameter* param, const juce::MouseEvent&) {
        if (pane.processor == nullptr || param == nullptr)
            return;
        const auto& all = pane.processor->params;
        // The menu works with a parameter index, so the pointer is looked up to find its place;
        // one that is not in the list opens nothing.
        const auto it = std::find (all.begin(), all.end(), param);
        if (it == all.end())
            return;
        showMidiMenu (*pane.processor->midiMap, OrukQuarinProcessor::describeMidiTarget, (int) (it - all.begin()),
                      pane.owner, pane.say);
    };
}

/** The sun (LIGHT), the petals that play and the heart (TINT and DEPTH). */
void addSunAndRoseZones (AnimaPane& pane, std::vector<Zone>& zones)
{
    {
        // The sun's shape also depends on LIGHT, so hitOf cannot serve it. It uses the heard
        // value, the same one stepAt passes to the scene.
        auto sunHit = [&pane] (juce::Point<float> p) {
            return pane.bounds.contains (p)
                   && shapes::sun (p - pane.bounds.getPosition(), pane.bounds.getWidth(), pane.bounds.getHeight(),
                                   pane.scene.horizonFraction, pane.heard (pid::light));
        };
        auto z = zoneOf ("sun", tipOf ({ "THE SUN: UP = MORE LIGHT, DOWN = DARKER (LIGHT)", "DOUBLE-CLICK: HOLD" }), sunHit,
                         false, juce::MouseCursor::UpDownResizeCursor);
        z.press = keepPressValues (pane);
        z.drag = [&pane] (const Drag& d, Touch& t) {
            // One span multiplies LIGHT by 60, the whole range from 300 to 18000. With a horizon
            // of 0.5 and a height of 1000 the span is 310, so a press at 5000 moved up 31 gives
            // 5000 * 60^0.1, about 7530. The floor of 1 avoids dividing by zero in an empty
            // picture.
            const float span = std::max (1.0f, 0.62f * pane.scene.horizonFraction * pane.bounds.getHeight());
            setPlain (pane, t, "LIGHT", pid::light, pane.pressValues[2] * std::pow (60.0f, -d.offset.y / span), 300.0f,
                      18000.0f);
        };
        z.label = [] (int) { return juce::String ("LIGHT"); };
        z.param = [&pane] (int) { return paramOf (pane, pid::light); };
        zones.push_back (z);
    }
    {
        // Has no press, drag or param, so this zone changes no parameter by itself. It comes
        // before the heart and wins where the two overlap.
        auto z = zoneOf ("petals",
                         tipOf ({ "THE PETALS: CLICK = PLAY THAT NOTE, AGAIN = LET GO", "DRAG ACROSS = A CHORD",
                                  "HEART-SIDE LOW, RIM HIGH", "CLICK THE HEART: LET ALL GO" }),
                         roseHitOf (pane, shapes::petals), false, juce::MouseCursor::PointingHandCursor);
        z.label = [] (int) { return juce::String ("PLAY"); };
        zones.push_back (z);
    }
    {
        auto z = zoneOf ("rose",
                         tipOf ({ "THE HEART: SIDEWAYS = TINT (AMBER .. BLUE)", "UP / DOWN = DEPTH (CLEAR .. DEEP)",
                                  "CLICK: LET ALL GO", "DOUBLE-CLICK: HOLD" }),
                         roseHitOf (pane, shapes::heart), true, juce::MouseCursor::DraggingHandCursor);
        z.press = keepPressValues (pane);
        // TINT is multiplied by 20 over 0.6 of the width, its range from 200 to 4000; DEPTH is
        // added to, a full turn taking 0.496 of the height. At a height of 1000, moving up 124
        // raises DEPTH by 0.25, from 0.3 to 0.55.
        z.drag = [&pane] (const Drag& d, Touch& t) {
            const float W = pane.bounds.getWidth(), H = pane.bounds.getHeight();
            if (sideways (d))
                setPlain (pane, t, "TINT", pid::tint,
                          pane.pressValues[0] * std::pow (20.0f, d.offset.x / std::max (1.0f, 0.6f * W)), 200.0f, 4000.0f);
            else
                setPlain (pane, t, "DEPTH", pid::depth, pane.pressValues[1] + d.offset.y / ((H * -0.31f) * 1.6f), 0.0f,
                          1.0f);
        };
        z.label = [] (int axis) { return juce::String (axis == 2 ? "TINT" : "DEPTH"); };
        z.param = [&pane] (int axis) { return paramOf (pane, axis == 2 ? pid::tint : pid::depth); };
        zones.push_back (z);
    }
}

/** One axis of a module object: its parameter, its readout and the share of the picture
    a full turn takes (of its height up and down, of its width sideways). */
struct Axis
{
    int index;
    // Kept as a bare pointer inside callbacks that outlive the setup call, so it must point to a
    // string literal or other static text.
    const char* label;
    float span;
};

/** A module object as a knob of two axes: up and down for one parameter, sideways for another. */
Zone objectZone (AnimaPane& pane, const char* name, juce::String tip, Shape shape, Axis upDown, Axis side)
{
    auto z = zoneOf (name, std::move (tip), hitOf (pane, shape), true, juce::MouseCursor::DraggingHandCursor);
    // Both axes are stored, since the drag may turn out to go either way. knobStart is indexed by
    // parameter, so objects need no slots of their own.
    z.press = [&pane, upDown, side] (juce::Point<float>) {
        pane.knobStart[upDown.index] = pane.raw (upDown.index);
        pane.knobStart[side.index] = pane.raw (side.index);
    };
    z.drag = [&pane, upDown, side] (const Drag& d, Touch& t) {
        if (pane.processor == nullptr)
            return;
        const bool across = sideways (d);
        const Axis& a = across ? side : upDown;
        auto* p = pane.processor->params[(size_t) a.index];
        const float span = std::max (1.0f, a.span * (across ? pane.bounds.getWidth() : pane.bounds.getHeight()));
        // The movement is applied to the normalized value, so the parameter's own scaling shapes
        // the feel, and it starts from the value at press, so rounding does not build up between
        // moves. CUTOFF has a span of 0.5: at a height of 1000, moving up 125 takes 0.4 to 0.65. Y
        // grows downwards, hence the minus.
        float n = p->convertTo0to1 (pane.knobStart[a.index]);
        n = across ? n + d.offset.x / span : n - d.offset.y / span;
        pane.setKnob (t, juce::String::fromUTF8 (a.label), a.index, p->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, n)));
    };
    z.label = [upDown, side] (int axis) { return juce::String::fromUTF8 (axis == 2 ? side.label : upDown.label); };
    z.param = [&pane, upDown, side] (int axis) { return paramOf (pane, axis == 2 ? side.index : upDown.index); };
    return z;
}

/** The module objects, each a knob of two axes: the ten of EL CLAUSTRO and LA CELOSÍA's lattice. */
void addObjectZones (AnimaPane& pane, std::vector<Zone>& zones)
{
    // The order of the calls below is the order of testing: where two objects overlap, the one
    // added earlier takes the point.
    auto add = [&] (const char* name, juce::String tip, Shape shape, Axis upDown, Axis side) { zones.push_back (objectZone (pane, name, std::move (tip), shape, upDown, side)); };

    add ("lips",
         tipOf ({ "BOCA, THE LIPS: SIDEWAYS = VOWEL (U O A E I)", "UP / DOWN = MOVE (HOW MUCH THE MOUTH WANDERS)",
                  "OFF? CLICK THEM" }),
         shapes::lips, { pid::bocaMove, "MOVE", 0.5f }, { pid::bocaVowel, "MOUTH VOWEL", 0.3f });
    add ("candle",
         tipOf ({ "VELADORA, THE CANDLE: UP / DOWN = FLAME", "SIDEWAYS = DRAFT (A STILL CHURCH .. AN OPEN DOOR)",
                  "OFF? CLICK IT" }),
         shapes::candle, { pid::veladoraFlame, "FLAME", 0.5f }, { pid::veladoraDraft, "DRAFT", 0.3f });
    add ("tower",
         tipOf ({ "CAMPANARIO, THE TOWER: UP / DOWN = TOLL (HOW LONG)", "SIDEWAYS = BRONZE (OLD .. NEW)",
                  "OFF? CLICK IT" }),
         shapes::tower, { pid::campanarioToll, "TOLL", 0.6f }, { pid::campanarioBronze, "BRONZE", 0.3f });
    add ("arch",
         tipOf ({ "RESPIRO, THE ARCH BREATHING: UP / DOWN = DEPTH", "SIDEWAYS = PACE (ASLEEP .. RUNNING)",
                  "OFF? CLICK IT" }),
         shapes::arch, { pid::respiroDepth, "BREATH DEPTH", 0.6f }, { pid::respiroPace, "PACE", 0.4f });
    // TURN needs half the width for its full range, the longest sideways travel among these
    // objects.
    add ("dome",
         tipOf ({ "SUSURRO, THE DOME: UP / DOWN = HOW BIG", "SIDEWAYS = TURN (THE WHISPERS GO ROUND, EITHER WAY)",
                  "OFF? CLICK IT" }),
         shapes::dome, { pid::susurroDome, "DOME", 0.6f }, { pid::susurroTurn, "TURN", 0.5f });
    add ("mist",
         tipOf ({ "MANTO, THE MIST: UP / DOWN = BLUR (HOW LONG IT LINGERS)", "SIDEWAYS = SHIMMER", "OFF? CLICK IT" }),
         shapes::mist, { pid::mantoBlur, "BLUR", 0.6f }, { pid::mantoShimmer, "SHIMMER", 0.3f });
    // The name is split into two literals because A is a hex digit: written together, the escape
    // before it would swallow the letter.
    add ("lattice",
         tipOf ({ "LA CELOS\xc3\x8d"
                  "A, THE LATTICE (THE FILTER): UP / DOWN = CUTOFF",
                  "SIDEWAYS = RESONANCE",
                  "OFF? CLICK IT" }),
         shapes::lattice, { pid::celosiaCutoff, "CUTOFF", 0.5f }, { pid::celosiaRes, "RESONANCE", 0.4f });
    add ("frame",
         tipOf ({ "CORTEJO, THE FRAME WALKING: UP / DOWN = DEPTH", "SIDEWAYS = RATE (A WALK .. A SHIVER)",
                  "OFF? CLICK IT" }),
         shapes::frame, { pid::cortejoDepth, "CORTEJO DEPTH", 0.6f }, { pid::cortejoRate, "CORTEJO RATE", 0.4f });
    // RISE has the longest vertical travel of these objects: at a height of 1000, moving 80
    // changes it by 0.1 of its range, against 0.16 for the lips' MOVE.
    add ("motes",
         tipOf ({ "ASCENSI\xc3\x93N, THE MOTES RISING: UP / DOWN = RISE (BELOW THE MIDDLE THEY FALL)",
                  "SIDEWAYS = HEIGHT", "OFF? CLICK THEM" }),
         shapes::motes, { pid::ascensionRise, "RISE", 0.8f }, { pid::ascensionHeight, "HEIGHT", 0.4f });
    add ("echoes",
         tipOf ({ "PEREGRINO, THE ECHOES: UP / DOWN = REPEAT", "SIDEWAYS = WALK (CLEAN .. A CLOUD EACH)",
                  "OFF? CLICK THEM" }),
         shapes::echoes, { pid::peregrinoFeedback, "REPEAT", 0.7f }, { pid::peregrinoWalk, "WALK", 0.4f });
    add ("harp",
         tipOf ({ "E\xc3\x93LICA, THE HARP: UP / DOWN = RING (HOW LONG)", "SIDEWAYS = BRIGHT (GUT .. WIRE)",
                  "OFF? CLICK IT" }),
         shapes::harp, { pid::eolicaRing, "RING", 0.7f }, { pid::eolicaBright, "BRIGHT", 0.3f });
}

/** The falling light (SPACE MIX and SPACE DECAY) and the sky (ATTACK). */
void addLightAndSkyZones (AnimaPane& pane, std::vector<Zone>& zones)
{
    {
        auto z = zoneOf ("shafts",
                         tipOf ({ "THE LIGHT FALLING: UP / DOWN = SPACE MIX",
                                  "SIDEWAYS = SPACE DECAY (HOW FAR IT REACHES)" }),
                         hitOf (pane, shapes::shafts), true, juce::MouseCursor::DraggingHandCursor);
        z.press = keepPressValues (pane);
        // SPACE DECAY is multiplied by 60 over half the width, its range from 0.5 to 30: at a
        // width of 1000, moving right 100 takes 7 to about 15.9. SPACE MIX is added to, so moving
        // up 90 at a height of 1000 takes 0.4 to 0.6.
        z.drag = [&pane] (const Drag& d, Touch& t) {
            const float W = pane.bounds.getWidth(), H = pane.bounds.getHeight();
            if (sideways (d))
                setPlain (pane, t, "SPACE DECAY", pid::spaceDecay,
                          pane.pressValues[4] * std::pow (60.0f, d.offset.x / std::max (1.0f, 0.5f * W)), 0.5f, 30.0f);
            else
                setPlain (pane, t, "SPACE MIX", pid::spaceMix, pane.pressValues[3] + d.offset.y / (H * -0.45f), 0.0f, 1.0f);
        };
        z.label = [] (int axis) { return juce::String (axis == 2 ? "SPACE DECAY" : "SPACE MIX"); };
        z.param = [&pane] (int axis) { return paramOf (pane, axis == 2 ? pid::spaceDecay : pid::spaceMix); };
        zones.push_back (z);
    }
    {
        // Takes every point inside the picture, so it must stay last; zoneAt would never reach a
        // zone added after it.
        auto z = zoneOf (
            "sky",
            tipOf ({ "THE SKY: UP = THE LIGHT COMES SLOWER, DOWN = SOONER (ATTACK)", "DOUBLE-CLICK: HOLD" }),
            [&pane] (juce::Point<float> p) { return pane.bounds.contains (p); }, false,
            juce::MouseCursor::UpDownResizeCursor);
        z.press = keepPressValues (pane);
        z.drag = [&pane] (const Drag& d, Touch& t) {
            const float span = std::max (1.0f, 0.9f * pane.bounds.getHeight());
            // The starting value is raised to at least 0.005, because a zero would stay zero under
            // multiplication. One span covers a factor of 4000, from 0.005 to 20: at a height of
            // 1000, moving up 90 takes 1.5 to about 3.44.
            setPlain (pane, t, "ATTACK", pid::attack,
                      std::max (pane.pressValues[5], 0.005f) * std::pow (4000.0f, -d.offset.y / span), 0.005f, 20.0f);
        };
        z.label = [] (int) { return juce::String ("ATTACK"); };
        z.param = [&pane] (int) { return paramOf (pane, pid::attack); };
        zones.push_back (z);
    }
}
} // namespace

void AnimaPane::setupZones()
{
    setTouchCallbacks (*this);
    auto& zones = touch.zones;
    // Clearing first keeps a second call from doubling the zones. The three calls after it set the
    // priority: sun and rose, then the objects, then the light and the sky.
    zones.clear();
    addSunAndRoseZones (*this, zones);
    addObjectZones (*this, zones);
    addLightAndSkyZones (*this, zones);
}
} // namespace oruk::quarin::ui
