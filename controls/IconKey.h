#pragma once
// Header keys drawn from primitives: the line-drawn icon keys and the round key that
// opens the View menu.
#include <juce_gui_basics/juce_gui_basics.h>

namespace oruk::quarin::ui
{
/** A header key that shows a small icon instead of text:
    0 die, 1 undo, 2 redo, 3 clock, 4 dial, 5 socket, 6 wave, 7 cross-hair. */
class IconKey : public juce::Button
{
public:
    /** Named tip, with tip as its tooltip. */
    IconKey (const juce::String& tip, int type);
    ~IconKey() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** Which icon; anything outside 0..7 draws no icon. */
    int type = 0;

    /** Draws icon `type` in the colour already set, in the 14 x 14 box at topLeft. */
    static void drawIcon (juce::Graphics& g, int type, juce::Point<float> topLeft);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconKey)
};
} // namespace oruk::quarin::ui

/** The round key that opens the View menu (skin and size): a circle with its right
    half filled. */
class SkinButton : public juce::Button
{
public:
    explicit SkinButton (const juce::String& name = {}) : juce::Button (name) {}
    ~SkinButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
