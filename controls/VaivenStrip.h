#pragma once
// VAIVÉN's own control: the shores in a row with the ferry's line under them, or the
// square whose corners are the knobs and shores B, C and D. Presses fill or empty a
// shore through the shore menu and move the ferry or the puck by hand.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class OrukQuarinProcessor;

namespace oruk::quarin::ui
{
class VaivenStrip : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    explicit VaivenStrip (OrukQuarinProcessor& processorToUse);
    ~VaivenStrip() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The shore menu of one slot before it is shown, with the handler of its result. */
    struct ShoreMenu
    {
        juce::PopupMenu menu;
        /** Where the menu stands, in the strip's own coordinates: the slot's row rectangle. */
        juce::Rectangle<int> area;
        /** Carries out a chosen item id; does nothing for 0 or once the strip is gone. */
        std::function<void (int)> onResult;
    };

    /** Builds the menu of shore slot index (1..7; PAD corners X, Y, Z are 1..3). */
    ShoreMenu makeShoreMenu (int index);
    /** Builds the menu of shore slot index and opens it asynchronously. */
    void showShoreMenu (int index);
    /** Stores the choice result of the menu of slot index (files: the presets it listed)
        as one undo step, then reports the slot. */
    void shoreChosen (int index, int result, const juce::Array<juce::File>& files);

    /** A shore's name as it fits `width` in `font` squeezed to `minimumScale`: whole, else
        its first word and the initials of the rest ("LUZ DN"), else the initials, else as
        many of its first letters as fit. Never an ellipsis. */
    static juce::String shortName (const juce::String& name, const juce::Font& font, float width, float minimumScale);

    std::function<void (const juce::String&)> say;
    OrukQuarinProcessor& processor;
    /** Puts the shore menus and the pad's MIDI-learn menu on screen: the toolkit's
        asynchronous menu unless replaced (a test without a display looks at them here). */
    std::function<void (juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)> showMenu;
    bool draggingFerry = false;
    bool draggingPuck = false;

private:
    float raw (int index) const;
    bool padMode() const;
    bool vaivenOn() const;
    int routeCount() const;
    bool present (int slot) const;
    void setFerry (float x);
    void setPuck (juce::Point<float> p);
    void paintLine (juce::Graphics& g);
    void paintPad (juce::Graphics& g);

    /** What the pad's painters share: the square's side, where the puck is set and where
        the ferry has it, and each corner's weight there. */
    struct PadView
    {
        float s = 0.0f;
        juce::Rectangle<float> square;
        bool on = false;
        float manualX = 0.0f, manualY = 0.0f;
        float px = 0.0f, py = 0.0f;
        /** The corners' glow: full while VAIVÉN runs, faint while it rests. */
        float strength = 0.4f;
        float weights[4] {};
        /** A pad position (y up) in the square. */
        juce::Point<float> at (float x, float y) const { return { 0.5f + s * x, 0.5f + s - s * y }; }
    };
    PadView padView() const;
    /** The well, its eighth lines and its edge. */
    void paintPadSquare (juce::Graphics& g, const PadView& v);
    /** Each corner's glow by its weight and its letter, dimmed while its shore is empty. */
    void paintCornerGlows (juce::Graphics& g, const PadView& v);
    /** The loop the tide takes round the puck, while the tide is on. */
    void paintTideLoop (juce::Graphics& g, const PadView& v);
    /** The cross through the ferry's point, the puck's ring and the ferry's dot. */
    void paintPadDots (juce::Graphics& g, const PadView& v);
    /** The four rows beside the square: the knobs and shores X, Y, Z, lit by their weight. */
    void paintShoreRows (juce::Graphics& g, const PadView& v);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VaivenStrip)
};
} // namespace oruk::quarin::ui
