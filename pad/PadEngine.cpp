/*
 * Turns the movement of up to four axis parameters into movement of the parameters assigned to
 * them. Listener callbacks only raise flags; a 16 ms timer collects them, opens a touch that
 * remembers each target's starting value, and writes the targets, either one per axis or as a
 * blend of four corners. The drive moves the first two axes along a path, and those changes come
 * back through the same listener. Letting go keeps the result, hands over to the drive, or springs
 * back to the remembered values. Assignments and switches live in a PAD child of the parameter
 * state, so they are saved and replaced with it.
 */
#include "pad/PadEngine.h"

#include "pad/PadTemplateFile.h"

#include <cmath>

namespace oruk::pad
{

namespace
{
const juce::Identifier& padType()
{
    static const juce::Identifier id ("PAD");
    return id;
}

juce::String indexed (const char* stem, int i) { return juce::String (stem) + juce::String (i); }

// Rounding down keeps the result in 0..1 for negative input too: -0.25 gives 0.75.
double frac (double v) { return v - std::floor (v); }
// Triangle wave of period 1 between -1 and 1: 0 gives -1, 0.25 gives 0, 0.5 gives 1, 0.75 gives 0
// again.
double tri (double v)
{
    const auto f = frac (v);
    return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}
} // namespace

// Beats per turn of the drive, with a bar taken as 4 beats. The entries pair by index with the
// names in driveRateName, and out-of-range rates take the nearest end.
int driveBeats (int rate) noexcept
{
    static constexpr int beats[] = { 1, 2, 4, 8, 16, 32 };
    return beats[juce::jlimit (0, 5, rate)];
}

juce::String driveRateName (int rate)
{
    static const char* const names[] = { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS" };
    return names[juce::jlimit (0, 5, rate)];
}

juce::String driveShapeName (int shape)
{
    static const char* const names[] = { "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT" };
    return names[juce::jlimit (0, 5, shape)];
}

juce::String axisLetter (int axis)
{
    static const char* const letters[] = { "X", "Y", "Z", "W" };
    return letters[juce::jlimit (0, 3, axis)];
}

// The shapes are computed as offsets in -1..1, scaled by half the size around the centre and
// clamped to the pad. Size 0.7 around 0.5 spans 0.15 to 0.85; near an edge the path flattens
// against it. Phase counts whole turns and may be negative.
Spot<double> drivePoint (int shape, double phase, float size, float centreX, float centreY) noexcept
{
    static constexpr double xs[] = { -1.0, 1.0, 1.0, -1.0 };
    static constexpr double ys[] = { 1.0, 1.0, -1.0, -1.0 };
    const double a = juce::MathConstants<double>::twoPi * phase;
    double ox = 0.0, oy = 0.0;

    switch (shape)
    {
        case 1:
            // The vertical part runs twice as fast at half the height, which makes the path cross
            // itself at the centre.
            ox = std::sin (a);
            oy = 0.5 * std::sin (2.0 * a);
            break;
        case 2:
            ox = std::sin (a);
            oy = 0.0;
            break;
        case 3:
            // The vertical triangle runs 1.5 times per turn, so the path repeats only after two
            // turns.
            ox = tri (phase);
            oy = tri (1.5 * phase + 0.25);
            break;
        case 4:
        {
            // Each quarter turn belongs to one corner: the first fifth glides in from the previous
            // corner, the rest waits. At phase 0.025 m is 0.5, halfway from corner 3 to corner 0;
            // from 0.05 to 0.25 the point rests on corner 0.
            const double q = std::floor (4.0 * phase);
            const double m = juce::jlimit (0.0, 1.0, (4.0 * phase - q) / 0.2);
            const double e = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * m);
            // Both corner indices stay in 0..3 for negative turns as well.
            const double qm = q - 4.0 * std::floor (q / 4.0);
            const int to = juce::jlimit (0, 3, (int) qm);
            const int from = (to + 3) % 4;
            ox = xs[from] + (xs[to] - xs[from]) * e;
            oy = ys[from] + (ys[to] - ys[from]) * e;
            break;
        }
        default:
            ox = std::cos (a);
            oy = std::sin (a);
            break;
    }

    return { juce::jlimit (0.0, 1.0, (double) centreX + 0.5 * (double) size * ox),
             juce::jlimit (0.0, 1.0, (double) centreY + 0.5 * (double) size * oy) };
}

//==============================================================================
Engine::Engine (Parameters& parametersToUse, Setup setupToUse)
    : parameters (parametersToUse), setup (std::move (setupToUse))
{
    for (auto& d : dirty)
        d.store (false);
    random.setSeedRandomly();

    // A missing axis parameter leaves a null pointer, which the rest of the engine tolerates and
    // reads as 0. Recording the current value in last keeps the first tick from taking it for a
    // movement.
    for (int i = 0; i < 4; ++i)
    {
        axisIds[(size_t) i] = setup.prefix + axisLetter (i);
        axes[(size_t) i] = parameters.getParameter (axisIds[(size_t) i]);
        if (axes[(size_t) i] != nullptr)
            parameters.addParameterListener (axisIds[(size_t) i], this);
        last[(size_t) i] = axisValue (i);
    }

    // The default setup is written before the engine listens to the state, and the timer starts
    // last, when all it uses is ready.
    ensureSetup();
    parameters.getState().addListener (this);
    startTimer (16);
}

Engine::~Engine()
{
    stopTimer();
    parameters.getState().removeListener (this);
    for (const auto& id : axisIds)
        parameters.removeParameterListener (id, this);
}

//==============================================================================
juce::ValueTree Engine::node()
{
    // Fetched anew on each call, because replacing the state would leave a stored node pointing
    // into the old tree. Creating it is not an undo step.
    return parameters.getState().getOrCreateChildWithName (padType(), nullptr);
}

// The defaults below apply while a property is absent: pad on, axis mode, no hold, no drive, 1
// bar, circle, size 0.7.
bool Engine::isOn() { return (bool) node().getProperty ("on", true); }
bool Engine::isCorners() { return (bool) node().getProperty ("corners", false); }
bool Engine::isHold() { return (bool) node().getProperty ("hold", false); }
bool Engine::isDriveOn() { return (bool) node().getProperty ("drive", false); }
int Engine::driveRate() { return (int) node().getProperty ("rate", 2); }
int Engine::driveShape() { return (int) node().getProperty ("shape", 0); }
float Engine::driveSize() { return (float) (double) node().getProperty ("size", 0.7); }
juce::String Engine::templateName() { return node().getProperty ("template").toString(); }

int Engine::axisTarget (int axis) { return findTarget (node().getProperty (indexed ("t", axis)).toString()); }
int Engine::cornerTarget (int corner) { return findTarget (node().getProperty (indexed ("c", corner)).toString()); }
bool Engine::cornerDown (int corner) { return (bool) node().getProperty (indexed ("d", corner), false); }
int Engine::target (int i) { return isCorners() ? cornerTarget (i) : axisTarget (i); }

// Assignments are stored as parameter IDs, so they survive a reordering of the target list. An
// empty or unknown ID gives -1; any other result indexes a non-null target, which callers rely on
// when they dereference it.
int Engine::findTarget (const juce::String& id) const
{
    if (id.isEmpty())
        return -1;
    for (size_t i = 0; i < setup.targets.size(); ++i)
        if (auto* p = setup.targets[i]; p != nullptr && p->getParameterID() == id)
            return (int) i;
    return -1;
}

juce::String Engine::valueText (int targetIndex, float value) const
{
    if (targetIndex < 0 || targetIndex >= (int) setup.targets.size() || setup.targets[(size_t) targetIndex] == nullptr)
        return {};
    auto& p = *setup.targets[(size_t) targetIndex];
    const auto text = p.getText (value, 12).trim();
    // The unit is added only when the text does not already end with it, so "3 dB" does not become
    // "3 dB dB".
    const auto label = p.getLabel().trim();
    if (label.isEmpty() || text.endsWithIgnoreCase (label))
        return text;
    return text + " " + label;
}

float Engine::axisValue (int axis) const
{
    auto* p = axes[(size_t) axis];
    return p != nullptr ? p->getValue() : 0.0f;
}

//==============================================================================
void Engine::set (const juce::String& key, const juce::var& value)
{
    node().setProperty (key, value, parameters.getUndoManager());
    ++changeCount;
}

void Engine::setDrive (bool on)
{
    // Switching on twice must not restart the path or move its centre.
    if (on == isDriveOn())
        return;
    if (on)
    {
        // The path is laid around the puck's present position, and -1 tells driveStep that drift
        // has no previous point yet.
        centre = { axisValue (0), axisValue (1) };
        phase = 0.0;
        driftQuarter = -1;
    }
    else
    {
        endTouch();
    }
    set ("drive", on);
}

void Engine::setHold (bool on) { set ("hold", on); }

void Engine::beginTouch()
{
    if (touching)
        return;
    touching = true;
    // rest and the start values in touched are what letGo returns to. They are taken once per
    // touch; later calls return early and leave them alone.
    rest = { axisValue (0), axisValue (1) };
    touched.clear();

    for (int i = 0; i < 4; ++i)
    {
        const int t = target (i);
        if (t < 0)
            continue;
        // A target assigned twice gets one entry, so its gesture is begun and ended once.
        bool seen = false;
        for (const auto& e : touched)
            seen = seen || e.first == t;
        if (seen)
            continue;
        auto* p = setup.targets[(size_t) t];
        touched.emplace_back (t, p->getValue());
        p->beginChangeGesture();
    }
}

void Engine::endTouch()
{
    if (! touching)
        return;
    touching = false;
    // Works from touched rather than the present assignments, so each gesture begun is the one
    // ended. The targets keep the values they have reached.
    for (const auto& e : touched)
        setup.targets[(size_t) e.first]->endChangeGesture();
    touched.clear();
    ++changeCount;
}

void Engine::letGo()
{
    if (! pressed)
        return;
    pressed = false;
    for (auto* a : axes)
        if (a != nullptr)
            a->endChangeGesture();

    if (isDriveOn())
    {
        // With the drive on, the spot where the puck is dropped becomes the new centre.
        centre = { axisValue (0), axisValue (1) };
        phase = 0.0;
        driftQuarter = -1;
        endTouch();
        return;
    }
    if (isHold())
    {
        endTouch();
        return;
    }
    if (! touching)
        return;

    // Not done through endTouch, because the start values must be written back while the gestures
    // are still open.
    touching = false;
    const bool axisMode = ! isCorners();
    const int tx = axisTarget (0), ty = axisTarget (1), tz = axisTarget (2), tw = axisTarget (3);
    for (const auto& [t, start] : touched)
    {
        auto* p = setup.targets[(size_t) t];
        // Z and W do not spring back, so a target that only they move in axis mode keeps its
        // value. One assigned to both X and Z is restored.
        const bool onlyZW = axisMode && (t == tz || t == tw) && t != tx && t != ty;
        if (! onlyZW)
            p->setValueNotifyingHost (start);
        p->endChangeGesture();
    }

    const float restValues[] = { rest.x, rest.y };
    for (int i = 0; i < 2; ++i)
    {
        if (auto* a = axes[(size_t) i])
        {
            // Without quiet, the listener would flag this return as a movement and the next tick
            // would begin a new touch from it.
            quiet.store (true);
            a->setValueNotifyingHost (restValues[i]);
            quiet.store (false);
            // Drops a flag left from before the release, and makes the rest position the base for
            // the next comparison.
            dirty[(size_t) i].store (false);
            last[(size_t) i] = a->getValue();
        }
    }
    touched.clear();
    ++changeCount;
}

//==============================================================================
void Engine::applyTemplate (const Template& t, bool undoable)
{
    // The open touch belongs to the old assignments, so it is closed before they change.
    endTouch();
    auto* um = undoable ? parameters.getUndoManager() : nullptr;
    auto n = node();
    n.setProperty ("corners", t.corners, um);
    for (int i = 0; i < 4; ++i)
    {
        n.setProperty (indexed ("t", i), t.axis[(size_t) i], um);
        n.setProperty (indexed ("c", i), t.corner[(size_t) i], um);
        n.setProperty (indexed ("d", i), t.down[(size_t) i], um);
    }
    n.setProperty ("template", t.name, um);
    ++changeCount;
}

void Engine::ensureSetup()
{
    auto n = node();
    // Having either key counts as set up, even with an empty value, so a pad cleared on purpose is
    // not refilled. The timer repeats this check because a loaded state may carry no PAD data. The
    // default is written without an undo step.
    if (n.hasProperty ("t0") || n.hasProperty ("c0"))
        return;
    if (! setup.templates.empty())
        applyTemplate (setup.templates.front(), false);
}

std::vector<Template> Engine::userTemplates() const
{
    return readTemplateFile (setup.userFile);
}

juce::Result Engine::writeUserTemplates (const std::vector<Template>& list)
{
    return writeTemplateFile (setup.userFile, list);
}

//==============================================================================
void Engine::timerCallback()
{
    // After the state has been replaced, the loaded axis values become the new baseline. Otherwise
    // they would count as movement and overwrite the loaded target values.
    if (resync.exchange (false))
    {
        endTouch();
        for (int i = 0; i < 4; ++i)
        {
            dirty[(size_t) i].store (false);
            last[(size_t) i] = axisValue (i);
        }
        centre = { axisValue (0), axisValue (1) };
    }

    ensureSetup();

    bool moved[4] = { false, false, false, false };
    bool anyMoved = false;
    for (int i = 0; i < 4; ++i)
    {
        // The flag is cleared before the value is read, so a change arriving in between raises it
        // again and is seen on the next tick.
        if (! dirty[(size_t) i].exchange (false))
            continue;
        const float v = axisValue (i);
        if (std::abs (v - last[(size_t) i]) > 0.000001f)
        {
            // Updated even while the pad is off, so switching it on later does not replay old
            // movement.
            last[(size_t) i] = v;
            moved[i] = anyMoved = true;
        }
    }

    if (anyMoved)
    {
        ++changeCount;
        if (isOn())
        {
            touchedAt = juce::Time::getMillisecondCounter();
            // Must come before any target is written, since it records the values the blend and
            // the release start from.
            beginTouch();
            if (isCorners())
            {
                if (moved[0] || moved[1])
                    cornerBlend();
            }
            else
            {
                // If two moved axes share a target, the higher axis is written last and wins.
                for (int i = 0; i < 4; ++i)
                    if (moved[i])
                        if (const int t = axisTarget (i); t >= 0)
                            setup.targets[(size_t) t]->setValueNotifyingHost (last[(size_t) i]);
            }
        }
    }

    const double now = juce::Time::getMillisecondCounterHiRes();
    // The first tick counts as no time, and a stall of 2 s counts as 0.25 s, which limits the jump
    // of the free-running phase.
    const double dt = lastTick <= 0.0 ? 0.0 : juce::jlimit (0.0, 0.25, (now - lastTick) / 1000.0);
    lastTick = now;

    // A press suspends the drive. Without a press or a running drive, as with host automation, the
    // touch ends after 400 ms without axis movement.
    if (isDriveOn() && ! pressed && isOn())
        driveStep (dt);
    else if (touching && ! pressed && juce::Time::getMillisecondCounter() - touchedAt > 400u)
        endTouch();

    if (windowSideJob)
        windowSideJob();
}

// Each target moves from its start value towards 1, or 0 for a corner marked down, by the weight
// of its corners. A start of 0.4 with an up corner at weight 0.5 gives 0.4 + 0.6 * 0.5 = 0.7.
// Starting from the remembered value keeps repeated ticks from adding up.
void Engine::cornerBlend()
{
    const float x = last[0], y = last[1];
    // Bilinear weights that sum to 1: x 0.25 and y 0.5 give 0.375, 0.125, 0.375, 0.125.
    const float w[4] = { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };
    int corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = cornerTarget (i);

    for (int i = 0; i < 4; ++i)
    {
        const int t = corners[i];
        if (t < 0)
            continue;
        // A target on several corners is handled at its first one, where all its pulls are summed
        // into a single write.
        bool earlier = false;
        for (int k = 0; k < i; ++k)
            earlier = earlier || corners[k] == t;
        if (earlier)
            continue;

        auto* p = setup.targets[(size_t) t];
        // The present value serves only when the target was not assigned as the touch began.
        float u = p->getValue();
        for (const auto& e : touched)
            if (e.first == t)
            {
                u = e.second;
                break;
            }

        float v = u;
        for (int k = 0; k < 4; ++k)
            if (corners[k] == t)
                v += ((cornerDown (k) ? 0.0f : 1.0f) - u) * w[k];
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, v));
    }
}

void Engine::driveStep (double dt)
{
    const double beats = (double) driveBeats (driveRate());
    double h;
    if (playing.load (std::memory_order_relaxed))
    {
        // While the host plays, the position follows the song, so the same bar gives the same
        // point on the fixed shapes: at 4 beats per turn, beat 6 is 1.5 turns.
        h = ppq.load (std::memory_order_relaxed) / beats;
    }
    else
    {
        // Free running: 0.016 s at 120 bpm and 4 beats per turn adds 0.008 of a turn.
        phase += dt * bpm.load (std::memory_order_relaxed) / 60.0 / beats;
        h = phase;
    }

    Spot<double> dot;
    if (driveShape() == 5)
    {
        const int q = (int) std::floor (4.0 * h);
        // Each quarter turn draws a new random point within half the size of the centre. The glide
        // starts at the previous destination, which keeps the path continuous from one quarter to
        // the next.
        if (q != driftQuarter)
        {
            driftFrom = driftQuarter < 0 ? centre : driftTo;
            const float s = 0.5f * driveSize();
            const float r1 = random.nextFloat();
            const float r2 = random.nextFloat();
            driftTo = { juce::jlimit (0.0f, 1.0f, centre.x + s * (2.0f * r1 - 1.0f)),
                        juce::jlimit (0.0f, 1.0f, centre.y + s * (2.0f * r2 - 1.0f)) };
            driftQuarter = q;
        }
        const float e = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) (4.0 * h - q));
        dot = { (double) (driftFrom.x + (driftTo.x - driftFrom.x) * e), (double) (driftFrom.y + (driftTo.y - driftFrom.y) * e) };
    }
    else
    {
        dot = drivePoint (driveShape(), h, driveSize(), centre.x, centre.y);
    }

    // Only the axes are written here; the listener flags them and the next tick carries the change
    // to the targets.
    if (auto* a = axes[0])
        a->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, dot.x));
    if (auto* a = axes[1])
        a->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, dot.y));
}

//==============================================================================
void Engine::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (tree.hasType (padType()))
        ++changeCount;
}

void Engine::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (child.hasType (padType()))
        ++changeCount;
}

void Engine::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    if (child.hasType (padType()))
        ++changeCount;
}

void Engine::valueTreeRedirected (juce::ValueTree&)
{
    // Only leaves a request; the timer does the realignment at the start of its next tick.
    resync.exchange (true);
    ++changeCount;
}

// JUCE may call this from the audio thread, so it does no more than raise atomic flags for the
// timer.
void Engine::parameterChanged (const juce::String& parameterID, float)
{
    if (quiet.load())
        return;
    for (size_t i = 0; i < 4; ++i)
        if (parameterID == axisIds[i])
            dirty[i].store (true);
}

} // namespace oruk::pad
