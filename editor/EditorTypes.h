#pragma once

// The editor's short names for the controls, panels and window picture it holds, and
// thin adaptors over the hand-drawn lettering.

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
#include "controls/Thanks.h"
#include "controls/VaivenStrip.h"
#include "controls/Skins.h"
#include "editor/ControlKinds.h"
#include "pad/PadEngine.h"
#include "pad/panel/PadPanel.h"
#include "scene/Meters.h"
#include "scene/WindowView.h"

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

using VaivenStrip = oruk::quarin::ui::VaivenStrip;
using NameSpot = oruk::thanks::NameSpot;
using CreditsPage = oruk::thanks::Page;
using Meters = oruk::anima::Meters;
using AnimaPane = oruk::quarin::ui::AnimaPane;
using WindowView = ::WindowView;

using Dock = oruk::quarin::ui::RandomDock;
} // namespace oruk::quarin::edit
