// How the standard controls are drawn: keys and toggles, choice boxes, knobs, linear
// sliders, pop-up menus and tooltips. Everything is read afresh at each paint from the
// current palette and from the control's own properties, so a skin change or a new
// "heard" value shows with the next repaint.
#include "controls/LookAndFeel.h"

#include "controls/Descifre.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{
namespace
{
// The four names are function-local statics, so each Identifier is built once, on first use, and
// not at every paint.
const juce::Identifier& styleId()
{
    static const juce::Identifier id ("style");
    return id;
}

const juce::Identifier& sideId()
{
    static const juce::Identifier id ("side");
    return id;
}

const juce::Identifier& bipolarId()
{
    static const juce::Identifier id ("bipolar");
    return id;
}

// This property is read in two ways: as a yes or no by keys and choice boxes, and as a proportion
// from 0 to 1 by knobs and sliders.
const juce::Identifier& heardId()
{
    static const juce::Identifier id ("heard");
    return id;
}

/** The control's "style", "pill" when it has none. */
juce::String styleOf (const juce::Component& c)
{
    const juce::var& v = c.getProperties()[styleId()];
    return v.isVoid() ? juce::String ("pill") : v.toString();
}

/** The "heard" property of a knob or slider as a proportion of the travel, or nothing. */
bool heardProportion (const juce::Component& c, float& proportion)
{
    // A property that is missing and one that is set but void both count as nothing heard; the
    // proportion is then left untouched.
    const juce::var* v = c.getProperties().getVarPointer (heardId());
    if (v == nullptr || v->isVoid())
        return false;
    const double d = static_cast<double> (*v);
    // Values outside the travel are clamped, so 1.3 becomes 1. NaN or infinity becomes 0 and still
    // counts as heard, which keeps bad numbers out of the drawing coordinates.
    proportion = std::isfinite (d) ? (float) juce::jlimit (0.0, 1.0, d) : 0.0f;
    return true;
}

/** Whole-pixel size less one, never below zero: the frame of keys and choice boxes. */
float inner (int size)
{
    // Callers start the frame at 0.5, so a key 100 wide runs from 0.5 to 99.5. A one-pixel outline
    // centred on those edges then fills whole pixels and is not cut off by the control's bounds.
    return (float) std::max (0, size - 1);
}

const Palette& palette()
{
    return getPalette (currentSkin());
}
} // namespace

// ---------------------------------------------------------------------------------------
// Fields and toggles

void LookAndFeel::drawField (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted)
{
    const auto& p = palette();
    g.setColour (highlighted ? p[4].brighter (0.06f) : p[3]);
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (highlighted ? p.withAlpha (8, 0x73) : p[2]);
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

// The heard state wins over the key's own toggle whenever it is present. The background and the
// text both ask here, so the fill and the lettering on it change together.
bool LookAndFeel::shownOn (const juce::Button& button)
{
    const juce::var* v = button.getProperties().getVarPointer (heardId());
    if (v != nullptr && ! v->isVoid())
        return static_cast<bool> (*v);
    return button.getToggleState();
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto& p = palette();
    const juce::String style = styleOf (button);
    const float w = inner (button.getWidth()), h = inner (button.getHeight());
    const juce::Rectangle<float> frame (0.5f, 0.5f, w, h);

    // Preset keys are lettering alone; drawButtonText shows the pointer over them by changing the
    // colour.
    if (style == "preset")
        return;

    if (style == "icon")
    {
        // Icon keys have no frame at rest, only a faint wash under the pointer or while pressed,
        // and they show no toggle state in the background.
        if (highlighted || down)
        {
            g.setColour (p.withAlpha (8, 0x14));
            g.fillRect (frame);
        }
        return;
    }

    const bool roll = style == "roll";
    const int accent = roll ? 9 : 8;
    // A disabled key is dimmed whatever its toggle state: never the lit fill.
    const bool on = shownOn (button) && button.isEnabled();
    // Handled in full before the lit fill and the gold frame, so a disabled key shows neither,
    // even when what is heard differs from what is set.
    if (! button.isEnabled())
    {
        g.setColour (p[4].withMultipliedAlpha (0.5f));
        g.fillRoundedRectangle (frame, 3.0f);
        g.setColour (p[2].withMultipliedAlpha (0.6f));
        g.drawRoundedRectangle (frame, 3.0f, 1.0f);
        if (roll)
        {
            g.setColour (p.withAlpha (accent, 0x40));
            g.fillEllipse (4.5f, 0.5f + h / 2.0f - 2.0f, 4.0f, 4.0f);
        }
        return;
    }

    if (on)
    {
        g.setColour (p.withAlpha (accent, 0xD9));
        g.fillRoundedRectangle (frame, 3.0f);
    }
    else
    {
        drawField (g, frame, highlighted);
    }

    if (roll)
    {
        // On a lit key the fill is already the accent colour, so the dot changes to the dark field
        // colour used for the text, or it would vanish.
        g.setColour (on ? p[3] : p.withAlpha (accent, 0x73));
        g.fillEllipse (4.5f, 0.5f + h / 2.0f - 2.0f, 4.0f, 4.0f);
    }

    // The processor plays another state than the key holds: say so in gold.
    if (on != button.getToggleState())
    {
        // The key is enabled here, so the two states can differ only through the heard property.
        // With heard true and the toggle off, the key is filled as lit and framed in gold. The
        // frame sits half a pixel further in, to keep its thicker line inside the bounds.
        g.setColour (p[10]);
        g.drawRoundedRectangle (1.0f, 1.0f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 3.0f, 1.4f);
    }
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto& p = palette();
    const juce::String style = styleOf (button);
    // The dim colour is fitted against the palette's entry 1 with a contrast target of 5, so quiet
    // text stays readable whatever the skin.
    const juce::Colour dim = legible::reach (p[7], p[1], 5.0f);

    juce::Colour colour;
    if (style == "icon")
        colour = highlighted ? p[8] : dim;
    else if (style == "preset")
        colour = highlighted ? p[8] : p.withAlpha (8, 0xE6);
    else
        colour = shownOn (button) ? p[3] : (highlighted ? p[8] : dim);

    if (! button.isEnabled())
    {
        // Fades the text 35 % of the way to the background entry, whatever the style or toggle
        // state. Only if that leaves the contrast under 3 is the colour brought back to 3.
        colour = p[7].interpolatedWith (p[1], 0.35f);
        if (legible::contrast (colour, p[1]) < 3.0f)
            colour = legible::reach (colour, p[1], 3.0f);
    }

    const float size = style == "preset" ? 15.5f : (style == "icon" ? 16.0f : 12.0f);
    auto area = button.getLocalBounds();
    // The dot spans 4.5 to 8.5 pixels from the left. Taking 6 off that side moves the centre of
    // the text 3 pixels right; the minimum keeps a very narrow key from giving more than it has.
    if (style == "roll")
        area.removeFromLeft (std::min (6, area.getWidth())); // room for the dot

    const auto f = font (size);
    g.setColour (colour);
    auto text = button.getButtonText();

    // A closing "▾" (a menu key) is drawn as a path: the text typeface has no such glyph.
    const auto arrow = juce::String::charToString ((juce::juce_wchar) 0x25BE);
    if (! text.endsWith (arrow))
    {
        descifre::draw (g, text, f, area.toFloat(), juce::Justification::centred, 0.75f);
        return;
    }
    text = text.dropLastCharacters (1).trimEnd();
    // At size 12 the arrow is 6 wide and the gap 4. With no text left the gap is dropped, so the
    // arrow is centred alone.
    const float a = std::round (0.5f * size), gap = text.isEmpty() ? 0.0f : std::round (0.35f * size);
    const float tw = descifre::widthOf (text, f);
    auto room = area.toFloat();
    // Centres text, gap and arrow as one group. In a key 80 wide, text of 40 with a gap of 4 and
    // an arrow of 6 starts at 15, and the arrow runs from 59 to 65.
    float left = room.getCentreX() - (tw + gap + a) / 2.0f;
    // When the group does not fit, the arrow's share is set aside first and the text is drawn in
    // what remains, so the two do not overlap.
    if (tw + gap + a > room.getWidth())
    {
        left = room.getX();
        descifre::draw (g, text, f, room.withTrimmedRight (gap + a), juce::Justification::centred, 0.75f);
    }
    else
    {
        descifre::draw (g, text, f, { left, room.getY(), tw, room.getHeight() }, juce::Justification::centredLeft);
    }
    // The minimum holds the arrow against the right edge in the crowded case, where the full text
    // width would push it outside the key.
    const float ax = std::min (room.getRight() - a, left + tw + gap), ay = room.getCentreY() - 0.2f * a;
    juce::Path triangle;
    triangle.addTriangle (ax, ay, ax + a, ay, ax + 0.5f * a, ay + 0.6f * a);
    g.fillPath (triangle);
}

// ---------------------------------------------------------------------------------------
// Pop-up menus

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = palette();
    g.fillAll (p[3]);
    g.setColour (p.withAlpha (8, 0x4C));
    g.drawRect (0, 0, width, height, 1);
}

// The size is in the menu's own units, so it grows as the menu shrinks: 15 at scale 1, but 11 /
// 0.5 + 2 = 24 at scale 0.5. The change comes at a scale of about 0.85. The division relies on
// menuScale never being zero, which MenuScale sees to.
juce::Font LookAndFeel::getPopupMenuFont()
{
    // An item draws its text at (row height - 2) / 1.3, a little under this size: 2 px more keeps it at 11.
    return font (std::max (15.0f, 11.0f / menuScale + 2.0f));
}

namespace
{
/** The scale a menu with these options is drawn at (as the toolkit works it out), held in
    the look's menuScale while it lives. */
struct MenuScale
{
    MenuScale (LookAndFeel& lookToUse, const juce::PopupMenu::Options& options) : look (lookToUse)
    {
        auto* target = options.getTargetComponent();
        // A menu without a target, or one placed inside a parent component, leaves menuScale as it
        // stands.
        if (target != nullptr && options.getParentComponent() == nullptr
            && look.shouldPopupMenuScaleWithTargetComponent (options))
        {
            const float s = juce::Component::getApproximateScaleFactorForComponent (target);
            // A scale that is not finite, or is 0.01 or less, is replaced by 1, because
            // getPopupMenuFont divides by it.
            look.menuScale = std::isfinite (s) && s > 0.01f ? s : 1.0f;
        }
    }
    // Goes back to 1 and not to an earlier value, so two of these must not be nested on one look:
    // the inner one would end the outer one's scale.
    ~MenuScale() { look.menuScale = 1.0f; }
    LookAndFeel& look;
};
} // namespace

void LookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool highlighted,
                                                const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options)
{
    // The object needs its name: an unnamed temporary would be destroyed at once, and the base
    // class, which asks for getPopupMenuFont while drawing, would find the scale already back at
    // 1.
    const MenuScale scale (*this, options);
    LookAndFeel_V4::drawPopupMenuItemWithOptions (g, area, highlighted, item, options);
}

void LookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         const juce::String& name, const juce::PopupMenu::Options& options)
{
    const MenuScale scale (*this, options);
    LookAndFeel_V4::drawPopupMenuSectionHeaderWithOptions (g, area, name, options);
}

void LookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool separator, int standardHeight,
                                                        int& width, int& height, const juce::PopupMenu::Options& options)
{
    // Measuring takes the same scale as drawing; otherwise rows would be sized for one font and
    // painted with another.
    const MenuScale scale (*this, options);
    LookAndFeel_V4::getIdealPopupMenuItemSizeWithOptions (text, separator, standardHeight, width, height, options);
}

int LookAndFeel::getPopupMenuBorderSize()
{
    return 4;
}

// ---------------------------------------------------------------------------------------
// Choice boxes

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    const auto& p = palette();
    const float w = inner (width), h = inner (height);

    // The argument counts child components too. The label covers most of the box, and without it
    // the highlight would go out whenever the pointer was over the text.
    drawField (g, { 0.5f, 0.5f, w, h }, box.isMouseOver (true));

    // Here heard is only a flag for the gold frame, and the box goes on showing its own text. A
    // missing property reads as false.
    if (static_cast<bool> (box.getProperties()[heardId()]))
    {
        g.setColour (p[10]);
        g.drawRoundedRectangle (1.0f, 1.0f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 3.0f, 1.2f);
    }

    // The small downward arrow, drawn as a path: the typeface has no such glyph.
    const float ax = 0.5f + w - 9.0f, ay = 0.5f + h / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (ax - 3.0f, ay - 1.5f, ax + 3.0f, ay - 1.5f, ax, ay + 2.0f);
    g.setColour (box.isEnabled() ? p.withAlpha (8, 0x99) : p.withAlpha (7, 0x66));
    g.fillPath (arrow);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font (12.5f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // In a box 100 wide the label runs from 4 to 88, and drawComboBox centres the arrow at 90.5.
    // Change the two together.
    label.setBounds (4, 0, std::max (0, box.getWidth() - 16), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, palette()[8]);
    label.setJustificationType (juce::Justification::centredLeft);
}

// ---------------------------------------------------------------------------------------
// Linear sliders

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto& p = palette();
    const auto style = slider.getSliderStyle();
    // Styles not named here fall through to the horizontal drawing.
    const bool vertical = style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical
                          || style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
    const float fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    if (vertical)
    {
        const float cx = fx + fw / 2.0f, bottom = fy + fh;
        g.setColour (p[3]);
        g.fillRoundedRectangle (cx - 3.0f, fy, 6.0f, fh, 3.0f);

        float heard = 0.0f;
        const bool hasHeard = heardProportion (slider, heard);
        // Pixels grow downwards, so the proportion is taken up from the bottom: with the track
        // from 10 to 110 and 0.25 heard, the fill starts at 85. With nothing heard it starts at
        // the thumb.
        const float top = hasHeard ? bottom - heard * fh : sliderPos;

        g.setColour (slider.isEnabled() ? p.withAlpha (9, 0xBF) : p.withAlpha (7, 0x66));
        g.fillRoundedRectangle (cx - 2.0f, top, 4.0f, std::max (0.0f, bottom - top), 2.0f);

        if (hasHeard)
        {
            g.setColour (p[10]);
            g.fillRect (cx - 6.0f, top - 1.0f, 12.0f, 2.0f);
        }

        // The thumb stays at the set position whatever is heard. It is drawn last and is larger
        // than the gold mark, so the mark lies under it when the two agree.
        g.setColour (slider.isMouseOverOrDragging() ? p[8] : p.withAlpha (8, 0xD9));
        g.fillRoundedRectangle (cx - 9.0f, sliderPos - 3.0f, 18.0f, 6.0f, 2.0f);
        return;
    }

    // Horizontal sliders show only the set value; the heard property is not read for them.
    const float cy = fy + fh / 2.0f;
    g.setColour (p[6]);
    g.fillRect (fx, cy - 0.5f, fw, 1.0f);

    // A range that goes below zero fills from its middle.
    const float origin = slider.getMinimum() < 0.0 ? fx + fw / 2.0f : fx;
    g.setColour (p.withAlpha (8, 0xCC));
    // The bar may run either way from its origin. On a track from 0 to 200 with its origin at 100,
    // a position of 60 fills from 60 for a width of 40.
    g.fillRect (std::min (sliderPos, origin), cy - 1.5f, std::abs (sliderPos - origin), 3.0f);
    g.fillRect (sliderPos - 1.0f, cy - 5.5f, 2.0f, 11.0f);
}

// ---------------------------------------------------------------------------------------
// Knobs

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float startAngle, float endAngle, juce::Slider& slider)
{
    const auto& p = palette();
    const auto& props = slider.getProperties();
    const bool bipolar = static_cast<bool> (props[bipolarId()]);
    const bool roll = props[sideId()].toString() == "roll";
    const juce::Colour side = roll ? p[9] : p.withAlpha (8, 0xCC);
    const bool enabled = slider.isEnabled();

    // The margin of 2 pixels leaves room for the heard mark, which reaches one pixel beyond the
    // ring's radius.
    const juce::Rectangle<float> area ((float) x + 2.0f, (float) y + 2.0f, (float) std::max (0, width - 4),
                                       (float) std::max (0, height - 4));
    const float cx = area.getCentreX(), cy = area.getCentreY();
    const float d = std::min (area.getWidth(), area.getHeight());
    const float radius = d / 2.0f;
    // Angle 0 points straight up and angles grow clockwise, as the toolkit's rotary angles do.
    // Negative radii are held at the centre; otherwise a tick on a tiny knob would come out on the
    // opposite side.
    const auto at = [cx, cy] (float angle, float r) {
        r = std::max (0.0f, r);
        return juce::Point<float> (cx + r * std::sin (angle), cy - r * std::cos (angle));
    };
    const auto ray = [&g, &at] (float angle, float from, float to, float thickness) {
        g.drawLine ({ at (angle, from), at (angle, to) }, thickness);
    };

    const float span = endAngle - startAngle;
    // The position is a proportion of the travel. Between angles -2 and 2, a position of 0.75
    // points to 1; the ring then lights from 0 on a bipolar knob and from -2 on any other.
    const float valueAngle = startAngle + sliderPos * span;
    const float originAngle = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;
    float heard = 0.0f;
    const bool hasHeard = heardProportion (slider, heard);
    const float heardAngle = hasHeard ? startAngle + heard * span : valueAngle;

    // The ring lights from the origin to what is heard; the pointer shows what is set.
    const int ticks = d > 44.0f ? 28 : 20;
    // Sorted because a bipolar knob can stand on either side of its origin.
    const float litFrom = std::min (heardAngle, originAngle), litTo = std::max (heardAngle, originAngle);
    const juce::Colour unlit = p[6].brighter (0.3f);
    for (int i = 0; i < ticks; ++i)
    {
        // Each tick sits in the middle of its slice, so none falls on either end of the travel.
        // With 20 ticks they stand at 0.025, 0.075 and so on to 0.975: a plain knob at 0 lights
        // none, at 0.5 ten, and at 1 all of them.
        const float theta = startAngle + ((float) i + 0.5f) * span / (float) ticks;
        if (enabled && theta >= litFrom && theta <= litTo)
        {
            g.setColour (side);
            ray (theta, radius - 1.0f, radius - 6.0f, 2.0f);
        }
        else
        {
            g.setColour (unlit);
            ray (theta, radius - 1.0f, radius - 3.5f, 1.0f);
        }
    }

    if (hasHeard)
    {
        g.setColour (p[10]);
        // Longer than both kinds of tick, so the mark stands out on the lit and the unlit part of
        // the ring alike.
        ray (heardAngle, radius + 1.0f, radius - 7.0f, 2.2f);
    }

    // Knobs under 23 pixels have no room for a body: the ring alone shows them.
    const float body = radius - 9.0f;
    // At 22 pixels the margins leave 18, a radius of 9 and no body; at 23 the body's radius is
    // 0.5. This return must come after the ring and the heard mark.
    if (body <= 0.0f)
        return;

    g.setColour (p[3]);
    g.fillEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body);
    g.setColour (slider.isMouseOverOrDragging() ? p.withAlpha (8, 0x99) : p[2].brighter (0.2f));
    g.drawEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body, 1.0f);

    g.setColour (p.withAlpha (8, enabled ? 0xF2 : 0x59));
    // Uses the set angle, never the heard one, so the pointer stays with the user's setting while
    // the ring moves.
    ray (valueAngle, 0.25f * body, 0.92f * body, 1.6f);
}

// ---------------------------------------------------------------------------------------
// Tooltips

juce::TextLayout LookAndFeel::tooltipLayout (const juce::String& text, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, font (13.5f), palette()[8]);

    juce::TextLayout layout;
    // Balancing evens out the lines, so the finished layout can be narrower than maxWidth;
    // getTooltipBounds therefore measures the result.
    layout.createLayoutWithBalancedLineLengths (s, maxWidth);
    return layout;
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                                    juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout (text, 300.0f);
    // The 22 and 16 are margins of 11 at each side and 8 above and below, and drawTooltip takes
    // off the same amounts. Rounding up keeps the second layout from being narrower than this one
    // and wrapping differently.
    const int w = (int) std::ceil (layout.getWidth()) + 22;
    const int h = (int) std::ceil (layout.getHeight()) + 16;

    // Away from the nearer edges: right of the pointer in the left half, left of it in the
    // right half; below it in the upper half, above it in the lower half.
    const int midX = parentArea.getX() + parentArea.getWidth() / 2;
    const int midY = parentArea.getY() + parentArea.getHeight() / 2;
    // In a parent 1000 wide, a pointer at 800 puts a tip of width 200 at 588, ending 12 pixels
    // short of the pointer; a pointer at 100 puts it at 116.
    int x = mouse.x > midX ? mouse.x - (w + 12) : mouse.x + 16;
    int y = mouse.y > midY ? mouse.y - (h + 8) : mouse.y + 20;

    // The size is cut to the parent before the position is limited, so the upper limits below
    // cannot fall under the lower ones.
    const int cw = std::min (w, parentArea.getWidth()), ch = std::min (h, parentArea.getHeight());
    x = juce::jlimit (parentArea.getX(), parentArea.getRight() - cw, x);
    y = juce::jlimit (parentArea.getY(), parentArea.getBottom() - ch, y);
    return { x, y, cw, ch };
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto& p = palette();
    g.setColour (p[3]);
    g.fillRect (0, 0, width, height);

    g.setColour (p.withAlpha (8, 0x66));
    g.drawRect (0, 0, width, height, 1);
    g.fillRect (0, 0, 3, height);

    // Lays the text out again for the width actually given, so a tip that was cut to its parent
    // wraps to the narrower space.
    tooltipLayout (text, (float) (width - 22))
        .draw (g, { 11.0f, 8.0f, (float) std::max (0, width - 22), (float) std::max (0, height - 16) });
}
} // namespace oruk::quarin
