#pragma once
// A processor with its pad engine and a pad panel over it at the editor's size, with
// what the panel says, asks for MIDI and closes recorded.
#include "pad/panel/PadPanel.h"
#include "processor/OrukQuarinProcessor.h"

#include "padhost/PadHostRig.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace padpaneltest
{

struct MidiCall
{
    std::vector<int> axes;
    juce::String name;
    juce::Component* near = nullptr;
};

/** Callbacks recorded for one panel. */
struct Calls
{
    std::vector<juce::String> said;
    std::vector<MidiCall> midi;
    int closes = 0;

    std::unique_ptr<oruk::pad::Panel> makePanel (oruk::pad::Engine& engine, oruk::pad::Style style = {})
    {
        auto panel = std::make_unique<oruk::pad::Panel> (
            engine, std::move (style),
            [this] (std::vector<int> axes, const juce::String& name, juce::Component* near) { midi.push_back ({ std::move (axes), name, near }); },
            [this] (const juce::String& text) { said.push_back (text); });
        panel->onClose = [this] { ++closes; };
        panel->setBounds (0, 0, 700, 300);
        return panel;
    }
};

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1)
{
    return oruk::test::mouseEvent (c, p, mods, p, clicks);
}

inline const juce::ModifierKeys kLeft { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys kRight { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys kAlt { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };
inline const juce::ModifierKeys kShift { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** Ids and names of the instrument's pad targets, the panel under test over its engine. */
struct PanelRig : ::testing::Test, Calls
{
    OrukQuarinProcessor proc;
    oruk::pad::Engine& pad = *proc.pad;
    std::unique_ptr<oruk::pad::Panel> panel;
    padtest::GestureLog gestures;
    padtest::HostGestures heard { gestures };

    void SetUp() override
    {
        panel = makePanel (pad);
        proc.addListener (&heard);
    }
    void TearDown() override
    {
        proc.removeListener (&heard);
        panel.reset();
    }

    oruk::pad::Parameter& axis (int a) { return *pad.axes[(size_t) a]; }
    juce::var prop (const juce::String& key) { return pad.node().getProperty (key); }
    void store (const juce::String& key, const juce::var& v) { pad.node().setProperty (key, v, nullptr); }
    int targetIndex (const juce::String& id)
    {
        for (size_t i = 0; i < pad.setup.targets.size(); ++i)
            if (pad.setup.targets[i]->getParameterID() == id)
                return (int) i;
        return -1;
    }
    oruk::pad::Parameter& target (int t) { return *pad.setup.targets[(size_t) t]; }
    juce::String nameOf (int t) { return target (t).getName (40).toUpperCase(); }
    int hostIndex (oruk::pad::Parameter& p) { return proc.apvts.getParameter (p.getParameterID())->getParameterIndex(); }

    void press (juce::Point<float> p, juce::ModifierKeys mods = kLeft, int clicks = 1)
    {
        panel->mouseDown (mouseAt (*panel, p, mods, clicks));
    }
    void drag (juce::Point<float> p, juce::ModifierKeys mods = kLeft) { panel->mouseDrag (mouseAt (*panel, p, mods)); }
    void release (juce::Point<float> p) { panel->mouseUp (mouseAt (*panel, p, juce::ModifierKeys())); }
    void wheel (juce::Point<float> p, float dx, float dy, juce::ModifierKeys mods = juce::ModifierKeys())
    {
        panel->mouseWheelMove (mouseAt (*panel, p, mods), oruk::test::wheelOf (dx, dy));
    }

    /** Pumps the message loop until the pad engine's timer has run n more times. */
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const double before = pad.lastTick;
            const auto end = juce::Time::getMillisecondCounter() + 5000;
            while (pad.lastTick == before && juce::Time::getMillisecondCounter() < end)
                pump (4);
        }
    }

    /** The point on the panel for pad values (x, y) at the standard size in axis mode. */
    static juce::Point<float> padPoint (float x, float y, bool corners = false)
    {
        const float left = corners ? 226.0f : 256.0f, width = corners ? 316.0f : 256.0f;
        return { left + x * width, 50.0f + 230.0f - y * 230.0f };
    }
};

/** A small pad over the plain test processor, for set-ups the instrument never has. */
struct SmallPad : Calls
{
    padtest::TestProcessor proc;
    std::unique_ptr<oruk::pad::Engine> pad;

    explicit SmallPad (const std::function<void (oruk::pad::Engine::Setup&)>& change)
    {
        auto setup = padtest::makeSetup (proc.parameters());
        change (setup);
        pad = std::make_unique<oruk::pad::Engine> (proc.parameters(), std::move (setup));
    }
};

} // namespace padpaneltest
