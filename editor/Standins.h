#pragma once

// The editor's names for the controls, panels and window picture it holds. Each name is
// either the real class or, until that class is part of the build, a small stand-in
// with the interface the editor uses. Stand-ins live only here and in this namespace,
// so they never clash with the real classes.

#include "controls/Descifre.h"
#include "controls/FeelSlider.h"
#include "controls/HistoryPanel.h"
#include "controls/IconKey.h"
#include "controls/Learnable.h"
#include "controls/LfoScope.h"
#include "controls/LookAndFeel.h"
#include "controls/Mark.h"
#include "controls/MidiMenus.h"
#include "controls/RandomDock.h"
#include "controls/SampleView.h"
#include "controls/Skins.h"
#include "pad/PadEngine.h"
#include "pad/panel/PadPanel.h"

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
// The real controls and panels
using Slider = oruk::feel::Slider;
template <typename T>
using Learnable = oruk::quarin::ui::Learnable<T>;
using IconKey = oruk::quarin::ui::IconKey;
using SkinButton = ::SkinButton;
using SampleView = ::SampleView;
using LfoScope = ::LfoScope;
using HistoryPanel = oruk::quarin::ui::HistoryPanel;
using PadStyle = oruk::pad::Style;
using PadPanel = oruk::pad::Panel;
using Caption = oruk::descifre::Text;
using oruk::quarin::ui::showMidiMenu;
using oruk::quarin::ui::showMidiMenuFor;

inline bool& decipheringOn() { return oruk::descifre::enabled(); }

struct Glyph
{
    juce::Path path;
    float advance = 34;
    float extent = 34;
};

/** A letter's path, its advance and its ink width in letter units. */
inline Glyph glyph (juce::juce_wchar c)
{
    auto g = oruk::mark::glyph ((wchar_t) c);
    return { g.path, g.advance, g.extent };
}
inline juce::Path markOf (juce::juce_wchar c) { return oruk::mark::markOf ((wchar_t) c); }
inline float wordUnits (const juce::String& text) { return oruk::mark::wordUnits (text); }

/** Draws text in the hand-drawn capitals at (x, baseline y); returns the width drawn. */
inline float word (juce::Graphics& g, const juce::String& text, float x, float y, float size, juce::Colour plain,
                   juce::Colour highlight, juce::Colour hand, bool markLast, std::set<int> highlighted, bool extra)
{
    return oruk::mark::word (g, text, x, y, size, { plain, highlight }, oruk::mark::Hand (hand), markLast,
                             std::move (highlighted), extra);
}

//==============================================================================
// Stand-ins until their classes are built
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
