#pragma once

// The editor's names for the controls, panels and window picture it holds. Each name is
// either the real class or, until that class is part of the build, a small stand-in
// with the interface the editor uses. Stand-ins live only here and in this namespace,
// so they never clash with the real classes.

#include "controls/HistoryNames.h"
#include "controls/LookAndFeel.h"
#include "controls/RandomDock.h"
#include "controls/Skins.h"
#include "pad/PadEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class OrukQuarinProcessor;

namespace oruk::quarin::edit
{
using SayFn = std::function<void (const juce::String&)>;

//==============================================================================
// Knob and the right-click wrapper
class Slider : public juce::Slider
{
public:
    std::function<void()> onWheelStart;
    std::function<void()> onWheelEnd;
    bool dragging = false;
    bool wheeling = false;
    std::uint32_t captionUntil = 0;

    void mouseDown (const juce::MouseEvent& e) override
    {
        dragging = true;
        juce::Slider::mouseDown (e);
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        juce::Slider::mouseUp (e);
        dragging = false;
    }
};

template <typename T>
class Learnable : public T
{
public:
    using T::T;
    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            T::mouseDown (e);
    }
    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            T::mouseDrag (e);
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            T::mouseUp (e);
    }
};

//==============================================================================
// Header keys
class IconKey : public juce::Button
{
public:
    IconKey (const juce::String& tip, int iconType) : juce::Button (tip), type (iconType) { setTooltip (tip); }
    void paintButton (juce::Graphics& g, bool, bool) override
    {
        g.setColour (getPalette (currentSkin())[getToggleState() ? 9 : 8]);
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (3.0f), 3.0f, 1.0f);
    }
    int type = 0;
};

class SkinButton : public juce::Button
{
public:
    explicit SkinButton (const juce::String& name) : juce::Button (name) {}
    void paintButton (juce::Graphics& g, bool, bool) override
    {
        auto r = getLocalBounds().toFloat().reduced (6.0f);
        g.setColour (getPalette (currentSkin())[8]);
        g.drawEllipse (r, 1.2f);
        g.fillRect (r.withTrimmedTop (r.getHeight() * 0.5f).reduced (r.getWidth() * 0.2f, 0.0f));
    }
};

//==============================================================================
// LA VOZ's sample view, the LFO scopes and the VAIVÉN strip
class SampleView : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    explicit SampleView (OrukQuarinProcessor& p) : processor (p) {}
    void mouseDoubleClick (const juce::MouseEvent&) override
    {
        if (onLoad)
            onLoad();
    }
    void paint (juce::Graphics& g) override
    {
        g.setColour (getPalette (currentSkin())[3]);
        g.fillRect (getLocalBounds());
    }
    std::function<void()> onLoad;
    OrukQuarinProcessor& processor;
    float playhead = -1.0f;
};

class LfoScope : public juce::Component
{
public:
    static constexpr int kLength = 60;
    LfoScope (OrukQuarinProcessor& p, int lfo) : processor (p), index (lfo) { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override
    {
        g.setColour (getPalette (currentSkin())[3]);
        g.fillRect (getLocalBounds());
    }
    OrukQuarinProcessor& processor;
    int index;
    std::array<float, kLength> ring {};
    int head = 0;
};

class VaivenStrip : public juce::Component
{
public:
    explicit VaivenStrip (OrukQuarinProcessor& p) : processor (p) {}
    void paint (juce::Graphics& g) override
    {
        g.setColour (getPalette (currentSkin())[3]);
        g.fillRect (getLocalBounds());
    }
    OrukQuarinProcessor& processor;
    SayFn say;
};

//==============================================================================
// Overlays
class HistoryPanel : public juce::Component
{
public:
    explicit HistoryPanel (juce::UndoManager& um) : undo (um) {}
    juce::UndoManager& undo;
    std::function<void()> onClose;
    SayFn onSay;
};

struct PadStyle
{
    juce::String title { "PAD" };
    juce::Colour panel { 0xff1b1c1a }, well { 0xff111210 }, text { 0xffe8e4d8 }, dim { 0xff8a877d },
        accent { 0xffd9a441 }, line { 0xff3a3a36 };
    std::function<juce::Font (float)> font;
    std::function<void (juce::Graphics&, juce::Rectangle<float>, const juce::String&)> frame;
};

class PadPanel : public juce::Component
{
public:
    using MidiRequest = std::function<void (std::vector<int>, const juce::String&, juce::Component*)>;
    PadPanel (oruk::pad::Engine& e, PadStyle s, MidiRequest midi, SayFn say)
        : engine (e), style (std::move (s)), onMidi (std::move (midi)), onSay (std::move (say)) {}
    oruk::pad::Engine& engine;
    PadStyle style;
    MidiRequest onMidi;
    SayFn onSay;
    std::function<void()> onClose;
};

//==============================================================================
// Credits
class NameSpot : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    std::function<void()> onClick;
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu() && getLocalBounds().contains (e.getPosition()) && onClick)
            onClick();
    }
};

class CreditsPage : public juce::Component,
                    public juce::Timer
{
public:
    void showOver (juce::Component& over)
    {
        if (getParentComponent() != &over)
            over.addChildComponent (this);
        setBounds (over.getLocalBounds());
        setVisible (true);
        startTimer (33);
        toFront (true);
    }
    void timerCallback() override {}
    std::function<void()> onClose;
};

//==============================================================================
// Lettering and deciphering captions
class Caption
{
public:
    void set (const juce::String& newText, double) { text = newText; cells.clear(); end = 0; }
    juce::String shown (double) const { return text; }
    struct Cell
    {
        int letter = 0;
    };
    juce::String text;
    std::vector<Cell> cells;
    double end = 0;
};

inline bool& decipheringOn()
{
    static bool on = true;
    return on;
}

struct Glyph
{
    juce::Path path;
    float advance = 34;
    float extent = 34;
};

inline Glyph glyph (juce::juce_wchar) { return {}; }
inline juce::Path markOf (juce::juce_wchar) { return {}; }
inline float wordUnits (const juce::String& text) { return 34.0f * (float) text.length(); }

/** Draws text in the hand-drawn capitals at (x, baseline y); returns the width drawn. */
inline float word (juce::Graphics& g, const juce::String& text, float x, float y, float size, juce::Colour plain,
                   juce::Colour highlight, juce::Colour hand, bool markLast, std::set<int> highlighted, bool extra)
{
    juce::ignoreUnused (highlight, hand, markLast, highlighted, extra);
    const float w = wordUnits (text) * size / 48.0f;
    g.setColour (plain);
    g.setFont (juce::Font (size * 1.2f));
    g.drawText (text, juce::Rectangle<float> (x, y - size, w, size * 1.3f), juce::Justification::centredLeft, false);
    return w;
}

//==============================================================================
// MIDI-learn menus
inline void showMidiMenu (OrukQuarinProcessor&, int, juce::Component*, SayFn) {}
inline void showMidiMenuFor (OrukQuarinProcessor&, std::vector<int>, const juce::String&, juce::Component*, SayFn) {}

//==============================================================================
// The window picture
struct Meters
{
    float levels[12] {};
    int voices = 0;
    float energy[2] {};
    float peak = 0.0f;
    float input = 0.0f;
    float playhead = -1.0f;
    bool holdLatched = false;
    bool hasSample = false;
    int recState = 0;
    float recSeconds = 0.0f;
    float claustro[20] { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0 };
};

class WindowView;

class AnimaPane
{
public:
    void setupZones() {}
    void tick (const Meters& snapshot) { meters = snapshot; }
    std::function<juce::String()> caption;
    SayFn say;
    int animaRate = 0;
    OrukQuarinProcessor* processor = nullptr;
    WindowView* owner = nullptr;
    Meters meters;
};

class WindowView : public juce::Component
{
public:
    AnimaPane pane;
    void paint (juce::Graphics& g) override
    {
        g.setColour (getPalette (currentSkin())[3]);
        g.fillRect (getLocalBounds());
    }
};

//==============================================================================
using Toggle = Learnable<juce::TextButton>;
using Knob = Learnable<Slider>;
using LearnIconKey = Learnable<IconKey>;
using Dock = oruk::quarin::ui::RandomDock;
} // namespace oruk::quarin::edit
