// The window picture's per-tick step: smoothing of what the painters read, the test of
// whether anything moves, the scene's step and the frame pacing of the "animaRate" setting.
#include "model/ParamIndex.h"
#include "scene/AnimaPane.h"
#include "scene/WindowView.h"

#include <algorithm>
#include <cmath>

namespace pid = oruk::quarin::pid;

namespace oruk::quarin::ui
{
namespace
{
float clamp01 (float v) noexcept { return v > 0.0f ? std::min (v, 1.0f) : 0.0f; }

// Module switches whose objects keep moving in silence.
constexpr int kMovingSwitches[] = { pid::cortejoOn, pid::ascensionOn, pid::mantoOn, pid::susurroOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn };
} // namespace

void AnimaPane::tick (const oruk::anima::Meters& snapshot)
{
    const bool showing = owner != nullptr && owner->isShowing();
    if (stepAt (snapshot, juce::Time::getMillisecondCounterHiRes(), showing) && owner != nullptr)
        owner->repaint();
}

bool AnimaPane::stepAt (const oruk::anima::Meters& snapshot, double now, bool showing)
{
    meters = snapshot;

    // A stalled message loop or a clock jump never makes a value overshoot.
    const float dt = lastStep == 0.0 ? 1.0f / 30.0f : (float) juce::jlimit (0.0, 0.1, (now - lastStep) * 0.001);
    lastStep = now;

    // Three kinds of movement: the user acting on the picture, a value it shows changing,
    // and the animation of what sounds or of a module that moves by itself.
    bool acted = false, changed = false, animated = false;
    for (int i = 0; i < 12; ++i)
    {
        const float target = clamp01 (meters.levels[i]);
        const float before = levels[i];
        const float rate = levels[i] < target ? 6.0f : 3.0f;
        levels[i] += std::min (rate * dt, 1.0f) * (target - levels[i]);
        changed = changed || std::abs (levels[i] - before) > 0.001f;
    }

    const float quick = std::min (5.0f * dt, 1.0f);
    vozEnergy += quick * (clamp01 (3.0f * meters.energy[1]) - vozEnergy);
    holdGlow += quick * ((meters.holdLatched ? 1.0f : 0.0f) - holdGlow);
    clock += dt;

    for (auto& glow : glows)
    {
        acted = acted || glow > 0.0f;
        glow = std::max (0.0f, glow - 2.5f * dt);
    }

    for (int i = 0; i < 12; ++i)
        animated = animated || meters.claustro[i] > 0.002f;
    for (int index : kMovingSwitches)
        animated = animated || raw (index) >= 0.5f;
    animated = animated || meters.claustro[12] > 0.002f || meters.claustro[16] > 0.002f;
    for (int note : held)
        animated = animated || note >= 0;

    acted = acted || touch.active != nullptr || (! knobCaption.cells.empty() && knobCaption.end > now);
    moved = acted || changed || animated;

    const double fdt = lastFrame == 0.0 ? 1.0 / 30.0 : juce::jlimit (0.0, 0.2, (now - lastFrame) * 0.001);
    lastFrame = now;
    bool repaint = false;
    if (showing)
    {
        frameClock += fdt;
        frameCount += 1;
        repaint = frameDue (acted, changed);
    }

    // The scene steps at every tick while hidden or at 30 FPS; at the slower rates only at
    // the ticks it is drawn, by the time gone since its last step.
    sceneDt += dt;
    if (! showing || repaint || (animaRate != 1 && animaRate != 2) || ! sparePainting())
    {
        scene.advance (sceneDt, levels, meters.peak, bounds.getWidth(), bounds.getHeight(), heard (pid::light));
        sceneDt = 0.0f;
    }
    return repaint;
}

bool AnimaPane::frameDue (bool acted, bool changed)
{
    switch (animaRate)
    {
        case 1:
            // 15 frames a second, moving or not.
            if (! sparePainting())
                return frameCount % 2 == 0 || moved;
            return frameCount % 2 == 0;
        case 2:
        {
            if (! sparePainting())
                return moved;
            // Still: at once for the user's hand; a changed value at most every eighth tick
            // (under four frames a second); the picture's own motion never.
            changePending = changePending || changed || shownChanged();
            if (acted)
                return true;
            if (changePending && frameCount % kStillFrames == 0)
            {
                changePending = false;
                return true;
            }
            return false;
        }
        default: return true; // 30 frames a second
    }
}

bool AnimaPane::shownChanged()
{
    bool differs = meters.holdLatched != shownHold;
    shownHold = meters.holdLatched;
    if (processor != nullptr)
        for (int i = 0; i < kNumParams; ++i)
        {
            const float v = heard (i);
            differs = differs || v != shownValues[i];
            shownValues[i] = v;
        }
    if (caption)
    {
        auto text = caption();
        if (text != shownCaption)
        {
            shownCaption = std::move (text);
            differs = true;
        }
    }
    return differs;
}

bool& sparePainting()
{
    static bool on = true;
    return on;
}
} // namespace oruk::quarin::ui
