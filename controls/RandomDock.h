#pragma once
// The RANDOM dock and the RESET panel: tickable chips naming parts of the sound, quick
// picks, AMOUNT and the action keys. The dock does no sound work: it hands the ticked
// names and the amount to its owner, and keeps its ticks and amount in a one-line text.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace oruk::quarin::ui
{
class RandomDock : public juce::Component
{
public:
    /** One part that can be ticked: its name is the caption and the word kept in the state text. */
    struct Chip
    {
        juce::String name;
        juce::String tip;
    };

    /** A key that ticks a prepared set of chips. */
    struct Quick
    {
        juce::String label;
        juce::StringArray names;
    };

    /** The captions that make a dock the RANDOM dock (the defaults) or the RESET panel. */
    struct Words
    {
        juce::String title { "RANDOM" };
        juce::String action { "ROLL" };
        juce::String close { "CLOSE" };
        juce::String actionTip { "ROLL (RETURN): roll again. Every roll is one undo step" };
        juce::String closeTip { "Close RANDOM (ESC; the RANDOM key opens it again)" };
        juce::String hint { "TICK WHAT CHANGES, THEN ROLL" };
        bool amountRow = true;
        juce::StringArray choices;
        juce::StringArray choiceTips;
    };

    /** A chip key: the name, not the caption, is what rolls and the state text use. */
    class ChipButton : public juce::TextButton
    {
    public:
        juce::String name;
    };

    RandomDock (std::vector<Chip> chips, std::vector<Quick> quicks, const juce::StringArray& ticked, Words words);
    ~RandomDock() override;

    /** Hands the ticked names (chip order) and the amount in 0..1 to onRoll; nothing when no chip is ticked. */
    void roll();
    /** Ticks exactly the chips named (case-sensitive), unticks the rest. */
    void pick (const juce::StringArray& names);
    /** Shows or hides the ORIGINAL toggle and chooses its face; free when nothing changed. */
    void setOriginal (bool visible, bool showingOriginal);
    /** "amount|ticked names|radio index", for example "60|LUZ VOZ|0". */
    juce::String getState() const;
    /** Applies a state text; a text without "|" changes nothing. */
    void setState (const juce::String& text);

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    std::function<void (const juce::StringArray& names, float amount)> onRoll;
    std::function<void()> onClose;
    std::function<void()> onOriginal;
    std::function<void()> onAmountStart;
    std::function<void (float)> onAmountChange;
    std::function<void (float)> onAmountEnd;

    std::vector<std::unique_ptr<ChipButton>> chipKeys;
    std::vector<std::pair<std::unique_ptr<juce::TextButton>, juce::StringArray>> quickKeys;
    juce::TextButton actionKey { "ROLL" };
    juce::TextButton closeKey { "CLOSE" };
    juce::TextButton originalKey { "ORIGINAL" };
    juce::Slider amountSlider;
    /** A line of the owner's own, shown in place of the hint while not empty. */
    juce::String note;
    Words words;
    bool wide = true;
    /** showing + 2 x visible of the last setOriginal; -1 before the first. */
    int originalState = -1;
    std::vector<std::unique_ptr<juce::TextButton>> radioKeys;
    int radioIndex = 0;
    bool dragging = false;

    /** The word and figure shown beside AMOUNT for a value 0..100, e.g. "BOLD  60%". */
    static juce::String amountText (double value);

private:
    void chipsChanged();
    void selectRadio (int index);
    float amount() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomDock)
};
} // namespace oruk::quarin::ui
