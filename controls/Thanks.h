#pragma once
// The thank-you page that opens from the wordmark: the maker's mark, a dedication,
// groups of names in centred rows and a closing line, fading in under a drifting light.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oruk::thanks
{
/** One row of the page's content. Kinds: 0 group heading, 1 name, 3 closing line with a
    note, 4 dedication with a note. */
struct Entry
{
    int kind;
    const char* text;
    const char* note;
};

constexpr int kEntryCount = 16;
extern const Entry entries[kEntryCount];

/** The invisible spot over the header wordmark; a plain click inside it opens the page. */
class NameSpot : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<void()> onClick;

    void mouseUp (const juce::MouseEvent& e) override;
};

class Page : public juce::Component, public juce::Timer
{
public:
    enum class Style
    {
        heading = 1, // the dedication's and the closing line's main text
        note = 2,    // the product line and the notes
        label = 3,   // "THANK YOU" and the group headings, between two short rules
        name = 4,    // one name; brightens under the pointer
        mark = 5     // the wordmark
    };

    /** One laid-out piece of text; `y` is in page coordinates, before the scroll. */
    struct Item
    {
        juce::String text;
        juce::Font font;
        float x = 0, y = 0, w = 0, h = 0;
        Style style = Style::note;
        float order = 0;   // rank in the fade-in
        juce::String note; // shown in a bar while a name is hovered
    };

    Page();
    ~Page() override = default;

    /** Adds the page to the host (when it is not there yet), covers it, and starts the
        fade-in from the beginning with the page scrolled to the top. */
    void showOver (juce::Component& host);

    /** A plain font of the default typeface with no minimum size. */
    static juce::Font engraved (float size, float kerning);

    /** Lays the page out for this size; does nothing for an empty size. */
    void build (float width, float height);

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void timerCallback() override;

    std::function<void()> onClose;
    juce::String title;
    std::vector<Item> items;
    float scroll = 0;
    float time = 0;
    float contentHeight = 0;
    int hovered = -1;

private:
    void close();
    void scrollTo (float offset);
    float maxScroll() const;
    /** Lays out every item with names of this size; the content's height. */
    float layOut (float width, float nameSize);
    void paintWordmark (juce::Graphics& g, const Item& item, float top, float fade) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
} // namespace oruk::thanks
