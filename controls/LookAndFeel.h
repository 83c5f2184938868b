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

    // Drawing of the standard controls. They read the current palette and the control
    // properties "style" (buttons), "side" and "bipolar" (knobs) and "heard" (a value the
    // processor plays that differs from the control's own) at every paint.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    /** 15 px, and never under 11 px on screen however far the menu is scaled down with
        the window it stands by. */
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool highlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeaderWithOptions (juce::Graphics&, const juce::Rectangle<int>& area,
                                                const juce::String& name, const juce::PopupMenu::Options&) override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool separator, int standardHeight,
                                               int& width, int& height, const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    /** The standard field of keys, choice boxes and the sample view: a dark rounded box,
        lighter with a brighter outline under the mouse. */
    static void drawField (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted);
    /** What a toggle shows: its "heard" property when it has one, else its own state. */
    static bool shownOn (const juce::Button& button);
    /** Tooltip text in 14-pixel text, lines balanced within maxWidth. */
    static juce::TextLayout tooltipLayout (const juce::String& text, float maxWidth);

    /** The scale of the menu being measured or drawn, 1 outside of that. */
    float menuScale = 1.0f;

    /** Saira Condensed SemiBold, the default sans-serif typeface under this look. */
    juce::Typeface::Ptr sans;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeel)
};
} // namespace oruk::quarin
