#pragma once
// The instrument's look: the embedded typefaces, the three font makers, the numbered
// panel frame, and the toolkit colours taken from the current skin.
#include "controls/Skins.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace oruk::quarin
{
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override = default;

    /** Hands the current palette to the toolkit's own colour ids (menus, alerts,
        tooltips, text editors, bubbles). Called again after every skin change. */
    void applyColours();

    /** The default text font: at least 14 pixels high. */
    static juce::Font font (float size);
    /** The current skin's heading font. */
    static juce::Font heading (float size);
    /** The font for numbers: monospaced, at least 10 pixels high. */
    static juce::Font data (float size);
    /** The panel frame: fill, outline, and a title such as "01  EL ROSETÓN" drawn as a
        number badge and a heading. */
    static void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, bool lit);

    /** Saira Condensed SemiBold, the default sans-serif typeface under this look. */
    juce::Typeface::Ptr sans;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeel)
};
} // namespace oruk::quarin
