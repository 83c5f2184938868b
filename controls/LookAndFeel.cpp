/*
 * Supplies the toolkit colours, the fonts and the panel frame. The constructor loads the embedded
 * sans-serif typeface and then copies palette entries into the toolkit's colour ids. Those copies
 * go stale when the skin changes, until applyColours() runs again, whereas heading() and
 * drawPanel() read the palette at each call. drawPanel() takes its badge font from data() and its
 * title font from heading(), which falls back on font().
 */
#include "controls/LookAndFeel.h"

#include "QuarinBinaryData.h"

#include <algorithm>

namespace oruk::quarin
{
LookAndFeel::LookAndFeel()
{
    sans = juce::Typeface::createSystemTypefaceFor (BinaryData::SairaCondensedSemiBold_ttf,
                                                    (size_t) BinaryData::SairaCondensedSemiBold_ttfSize);
    // Also clears the toolkit's typeface cache; an empty pointer leaves the toolkit's own default.
    setDefaultSansSerifTypeface (sans);
    applyColours();
}

void LookAndFeel::applyColours()
{
    const auto& p = getPalette (currentSkin());
    setColour (juce::ResizableWindow::backgroundColourId, p[0]);
    setColour (juce::PopupMenu::backgroundColourId, p[3]);
    setColour (juce::PopupMenu::textColourId, p[8]);
    setColour (juce::PopupMenu::headerTextColourId, p[7]);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.withAlpha (8, 0xD9));
    setColour (juce::PopupMenu::highlightedTextColourId, p[3]);
    setColour (juce::TooltipWindow::backgroundColourId, p[3]);
    setColour (juce::TooltipWindow::textColourId, p[8]);
    setColour (juce::AlertWindow::backgroundColourId, p[1]);
    setColour (juce::AlertWindow::textColourId, p[8]);
    setColour (juce::TextEditor::backgroundColourId, p[3]);
    setColour (juce::TextEditor::textColourId, p[8]);
    setColour (juce::TextEditor::outlineColourId, p[6]);
    setColour (juce::TextEditor::focusedOutlineColourId, p[8]);
    setColour (juce::TextButton::buttonColourId, p[4]);
    setColour (juce::TextButton::textColourOffId, p[8]);
    setColour (juce::BubbleComponent::backgroundColourId, p[3]);
    setColour (juce::BubbleComponent::outlineColourId, p[2]);
}

juce::Font LookAndFeel::font (float size)
{
    // The toolkit resolves the default sans-serif name through its default look, so the embedded
    // typeface appears here only while an object of this class is that default.
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), std::max (14.0f, size), juce::Font::plain)
        .withExtraKerningFactor (0.06f);
}

juce::Font LookAndFeel::heading (float size)
{
    // Without display headings, sizes under 16 are enlarged: 12 becomes 15.6. The panel title's
    // 10.5 becomes 13.65, which font() then raises to 14.
    if (! getPalette (currentSkin()).displayHeadings)
        return font (size < 16.0f ? 1.3f * size : size);

    // Loaded on the first call that gets this far and kept for the rest of the run. A failed load
    // is kept too, so later calls go on taking the fallback below.
    static const juce::Typeface::Ptr display =
        juce::Typeface::createSystemTypefaceFor (BinaryData::SyncopateBold_ttf, (size_t) BinaryData::SyncopateBold_ttfSize);
    if (display == nullptr)
        return font (size < 16.0f ? 1.3f * size : size);
    // The floor takes effect below a size of about 12: the panel title's 10.5 would give 7.56 and
    // is raised to 8.658.
    return juce::Font (display).withHeight (std::max (8.658009f, 0.72f * size)).withExtraKerningFactor (0.2f);
}

juce::Font LookAndFeel::data (float size)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), "Regular", std::max (10.0f, size))
        .withExtraKerningFactor (0.04f);
}

void LookAndFeel::drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, bool lit)
{
    const auto& p = getPalette (currentSkin());
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (p.withAlpha (1, 0xDB));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (lit ? p[2] : p.withAlpha (2, 0x80));
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 4.0f, 1.0f);

    if (title.isEmpty())
        return;

    // "01  EL ROSETÓN" splits at index 2 into "01" and the rest, where trim() removes the second
    // space. If the first word is not made of digits, the whole title becomes the heading.
    const int space = title.indexOfChar (' ');
    juce::String number = space < 0 ? title : title.substring (0, space);
    juce::String rest = space < 0 ? juce::String() : title.substring (space + 1).trim();
    if (! number.containsOnly ("0123456789"))
    {
        number = {};
        rest = title;
    }

    const float bx = x + 12.0f, by = y + 10.0f;
    float tx = x + 12.0f;
    if (number.isNotEmpty())
    {
        const juce::Rectangle<float> badge (bx, by, 20.0f, 13.0f);
        g.setColour (lit ? p.withAlpha (8, 0xD1) : p.withAlpha (7, 0x99));
        g.fillRoundedRectangle (badge, 2.0f);
        g.setColour (p[3]);
        g.setFont (data (10.0f));
        g.drawText (number, badge, juce::Justification::centred, true);
        // A margin of 12, the badge's 20 and a gap of 6.
        tx = x + 38.0f;
    }

    g.setColour (lit ? p.withAlpha (8, 0xD9) : oruk::legible::reach (p[7], p[1], 5.0f));
    g.setFont (heading (10.5f));
    g.drawText (rest, juce::Rectangle<float> (tx, y + 9.0f, 300.0f, 15.0f), juce::Justification::centredLeft, true);
}
} // namespace oruk::quarin
