// Everything on the design canvas that is not a control: background, wordmark and
// title, status line, module panels, input meter, hint line and knob captions.

#include "controls/Mark.h"
#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <cmath>

namespace pid = oruk::quarin::pid;

using oruk::quarin::LookAndFeel;

namespace
{
// Parameters hold switches as floats, so the middle decides; a missing raw value counts as off.
bool switchOn (const OrukQuarinProcessor& p, int index)
{
    auto* raw = p.rawValues[(size_t) index];
    return raw != nullptr && raw->load() > 0.5f;
}

template <typename Indices>
bool anyOn (const OrukQuarinProcessor& p, const Indices& indices)
{
    for (int i : indices)
        if (switchOn (p, i))
            return true;
    return false;
}

// Needed beside the template because a braced list such as { pid::lfo1On, pid::lfo2On } can't be
// deduced as its type. The template argument is spelled out so that the call reaches the template
// instead of coming back here.
bool anyOn (const OrukQuarinProcessor& p, std::initializer_list<int> indices)
{
    return anyOn<std::initializer_list<int>> (p, indices);
}

/** The letter whose glyph draws c: upper case, with the accented capitals folded. */
juce::juce_wchar glyphLetter (juce::juce_wchar c)
{
    // Upper case comes first, so the accented capitals below cover small letters too: 0xe9 becomes
    // 0xc9 and then 'E'.
    c = juce::CharacterFunctions::toUpperCase (c);
    switch (c)
    {
        case 0xc1: return 'A';
        case 0xc9: return 'E';
        case 0xcd: return 'I';
        case 0xd1: return 'N';
        case 0xd3:
        case 0xd8: return 'O';
        case 0xda: return 'U';
        default: return c;
    }
}

} // namespace

// Maps a linear level to 0 to 1 over a range of 60 dB: 1.0 is 0 dB and fills the meter, 0.1 is -20
// dB and gives 40 / 60 = 0.67, and 0.001 or less gives 0. Zero and negative input skip the
// logarithm, which has no finite value there, and louder input is held at 1.
float OrukQuarinEditor::inputMeterFill (float input)
{
    const float dB = input > 0.0f ? juce::jmax (20.0f * std::log10 (input), -60.0f) : -60.0f;
    return juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f);
}

// Gives the value while the knob is dragged, wheeled or still within its caption time, and the
// label otherwise. active tells the caller which of the two it got, so that it can choose the
// colour.
juce::String OrukQuarinEditor::knobCaption (const juce::Component& knobComponent, const juce::String& label,
                                            bool& active) const
{
    active = false;
    if (auto* k = dynamic_cast<const oruk::feel::Slider*> (&knobComponent))
    {
        active = k->dragging || k->wheeling || juce::Time::getMillisecondCounter() < k->captionUntil;
        // getTextFromValue isn't const in JUCE, hence the cast; the knob is only asked for its
        // text.
        if (active)
            return const_cast<oruk::feel::Slider*> (k)->getTextFromValue (k->getValue()).trim();
    }

    // The resting label can depend on the model, so luzPanel has the last word. The index is held
    // to 0 to 4, and a missing value counts as 0.
    auto* raw = processor.rawValues[pid::model];
    const int model = juce::jlimit (0, 4, raw != nullptr ? (int) raw->load() : 0);
    return luzPanel.captionOf (knobComponent, label, model);
}

void OrukQuarinEditor::paintTitle (juce::Graphics& g, float x, juce::Colour plain, juce::Colour highlight,
                                   juce::Colour hand)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    const auto& final = titleCaption.text;

    // The usual state: no running animation, so the whole title is drawn in one call. The rest of
    // the method serves the frames in which letters are still changing.
    if (titleCaption.cells.empty() || now >= titleCaption.end)
    {
        oruk::mark::word (g, final, x, 35.5f, 15.0f, { plain, highlight }, hand, true, {}, true);
        return;
    }

    // Looks through the whole title beforehand, because the last letter is drawn differently when
    // an accent mark occurs anywhere in it.
    bool accented = false;
    for (int i = 0; i < final.length(); ++i)
        if (! oruk::mark::markOf ((wchar_t) final[i]).isEmpty())
            accented = true;

    // Taken once per paint, so that the letters of one frame belong to the same moment.
    const auto shown = titleCaption.shown (now);
    float units = 0.0f;
    for (int i = 0; i < final.length(); ++i)
    {
        const auto letter = final[i];
        const auto glyph = oruk::mark::glyph ((wchar_t) glyphLetter (letter));
        // Glyph units become pixels at 15 / 48 = 0.3125, so a letter that starts 40 units in
        // stands 12.5 pixels to the right of x.
        const float lx = x + units * 0.3125f;
        // The shown text may be shorter than the title; places beyond its end count as blank.
        const auto sign = i < shown.length() ? shown[i] : (juce::juce_wchar) ' ';

        if (sign == letter)
        {
            const bool last = i == final.length() - 1;
            oruk::mark::word (g, juce::String::charToString (letter), lx, 35.5f, 15.0f, { plain, highlight }, hand,
                              last && ! accented, {}, true);
        }
        else
        {
            g.setColour (plain.withMultipliedAlpha (0.7f));
            // The cell is 4 pixels wider than the glyph on either side, so a sign broader than the
            // letter still has room: an extent of 32 gives 10 + 8 = 18 pixels.
            const juce::Rectangle<float> cell (lx - 4.0f, 16.5f, glyph.extent * 0.3125f + 8.0f, 23.0f);
            const auto signText = juce::String::charToString (sign);
            if (oruk::descifre::isKana ((int) sign))
            {
                oruk::descifre::draw (g, signText, LookAndFeel::heading (20.0f), cell, juce::Justification::centred);
            }
            else
            {
                g.setFont (LookAndFeel::heading (20.0f));
                g.drawText (signText, cell, juce::Justification::centred, false);
            }
        }
        // Moves on by the final letter's advance, not the sign's, so the letters keep their places
        // while the signs change.
        units += glyph.advance;
    }
}

void OrukQuarinEditor::paintContent (juce::Graphics& g)
{
    // What depends only on the skin, the size, the lit panels and the layout is painted
    // once into an image at the canvas's pixel size; each paint copies what it needs of it
    // and paints the rest over it.
    if (! oruk::quarin::ui::sparePainting())
    {
        // Without the cached image, both kinds of content are painted in one pass, straight to the
        // target.
        paintCanvas (g, true, true);
        return;
    }
    // The lower limits here and below keep a tiny or zero scale from asking for an empty image. At
    // a scale of 1.5, the 1400 x 864 canvas needs 2100 x 1296 pixels.
    const float s = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int W = juce::jmax (1, juce::roundToInt ((float) kCanvasWidth * s));
    const int H = juce::jmax (1, juce::roundToInt ((float) kCanvasHeight * s));
    auto key = canvasKey (W, H);
    // The picture is rebuilt when a value in the key differs; otherwise the one from the last
    // paint serves again.
    if (canvasImage.isNull() || key != shownCanvasKey)
    {
        canvasImage = juce::Image (juce::Image::RGB, W, H, false, juce::SoftwareImageType());
        juce::Graphics still (canvasImage);
        // The scale is taken from the rounded size rather than from s, so that the canvas fills
        // the image exactly to its right and bottom edges.
        still.addTransform (juce::AffineTransform::scale ((float) W / (float) kCanvasWidth, (float) H / (float) kCanvasHeight));
        paintCanvas (still, true, false);
        shownCanvasKey = std::move (key);
    }
    {
        juce::Graphics::ScopedSaveState state (g);
        // The image already has the target's pixel size, so a cheap copy is enough. The saved
        // state puts the quality back before the moving parts are painted.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (canvasImage, juce::AffineTransform::scale ((float) kCanvasWidth / (float) W,
                                                                           (float) kCanvasHeight / (float) H));
    }
    paintCanvas (g, false, true);
}

// Whatever the static pass draws from has to be in here: a value left out would leave an old
// picture standing after it changed. The entries are compared by position, so their order must not
// vary between calls. Colours are covered by the skin.
std::vector<int> OrukQuarinEditor::canvasKey (int width, int height) const
{
    const auto& p = processor;
    std::vector<int> key { (int) oruk::quarin::currentSkin(), width, height, vaivenPanel.positionKnob.isVisible() ? 1 : 0 };
    for (int i : { pid::luzOn, pid::vozOn, pid::glassOn, pid::spaceOn, pid::vaivenOn, pid::celosiaOn })
        key.push_back (switchOn (p, i) ? 1 : 0);
    // The panel is lit by any of its switches, so one entry for the group is enough: turning on a
    // second one changes nothing in the picture.
    key.push_back (anyOn (p, oruk::quarin::edit::ClaustroPanel::kSwitches) ? 1 : 0);
    key.push_back (anyOn (p, { pid::lfo1On, pid::lfo2On, pid::lfo3On }) ? 1 : 0);
    for (const auto& r : { windowPanel, mixerPanel.area(), luzPanel.area(), vozPanel.area(), vidrioPanel.area(), alientoPanel.area(), espacioPanel.area(), vaivenPanel.area(),
                           claustroPanel.area(), celosiaPanel.area(), lfoPanel.area(), vozPanel.inputMeterBox, vozPanel.inputLabelBox, presetsKey.getBounds(),
                           vaivenPanel.padXKnob.getBounds(), vaivenPanel.positionKnob.getBounds(), vaivenPanel.tideShapeBox.getBounds() })
        key.insert (key.end(), { r.getX(), r.getY(), r.getWidth(), r.getHeight() });
    return key;
}

// The order is the stacking: later parts cover earlier ones. With the cached image, the static
// parts of the five steps all lie below the moving ones, so a static part can't be counted on to
// cover a moving one.
void OrukQuarinEditor::paintCanvas (juce::Graphics& g, bool statics, bool dynamics)
{
    paintGround (g, statics);
    paintHeader (g, statics, dynamics);
    paintPanels (g, statics, dynamics);
    paintHint (g, dynamics);
    paintCaptions (g, statics, dynamics);
}

void OrukQuarinEditor::paintGround (juce::Graphics& g, bool statics)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());

    // Background.
    if (statics)
    {
        g.setGradientFill (juce::ColourGradient (pal[0].brighter (0.06f), 0.0f, 0.0f, pal[0].darker (0.25f), 0.0f,
                                                 (float) kCanvasHeight, false));
        g.fillRect (0, 0, kCanvasWidth, kCanvasHeight);
    }

    // Specks: the same ones at every paint.
    if (statics)
    {
        // The fixed seed repeats the same sequence, which is what keeps the specks still. The four
        // draws per speck must keep their number and order, or the specks after them move as well.
        juce::Random random (2026);
        for (int i = 0; i < 140; ++i)
        {
            const float x = random.nextFloat() * (float) kCanvasWidth;
            const float y = random.nextFloat() * (float) kCanvasHeight;
            // Diameters run from 0.6 to 1.9 and, on the next line, opacities from 0.03 to 0.08.
            const float d = random.nextFloat() * 1.3f + 0.6f;
            const float a = random.nextFloat() * 0.05f + 0.03f;
            g.setColour (pal[8].withAlpha (a));
            g.fillEllipse (x, y, d, d);
        }
    }
}

void OrukQuarinEditor::paintHeader (juce::Graphics& g, bool statics, bool dynamics)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    // False throughout a static pass; in the others, it also spares the work for areas outside the
    // region being repainted.
    const auto wanted = [&g, dynamics] (juce::Rectangle<int> area) { return dynamics && g.clipRegionIntersects (area); };
    const auto& m = meterSnapshot;

    // The wordmark and the title.
    if (statics)
    {
        const auto ink = pal[7].brighter (0.2f);
        const float W = oruk::mark::word (g, "ORUK", 24.0f, 35.5f, 15.0f, { ink, ink }, ink, false, {}, false);
        // Measured in the static pass and kept for the moving one, which draws the title from it.
        // The first paint has no image yet and so runs the static pass first; later paints rely on
        // the stored value.
        titleLeft = 24.0f + W + 16.5f;
    }
    if (wanted ({ 0, 0, kCanvasWidth, 64 }))
    {
        // HOLD shifts the title's plain colour 35 percent of the way towards its highlight.
        const auto plain = pal[8].interpolatedWith (pal[9], m.holdLatched ? 0.35f : 0.0f);
        paintTitle (g, titleLeft, plain, pal[9], pal[7]);
    }

    // Status line.
    if (wanted (statusStrip()) && statusText.isNotEmpty())
    {
        g.setColour (pal[8].withAlpha ((juce::uint8) 0xd9));
        g.setFont (LookAndFeel::font (11.0f));
        g.drawFittedText (statusText, { 200, 49, 600, 13 }, juce::Justification::centred, 1, 0.7f);
    }

    // The box behind the preset keys.
    if (statics)
    {
        const auto k = presetsKey.getBounds();
        const auto box = juce::Rectangle<int> (k.getX() - 26, k.getY(), k.getWidth() + 52, k.getHeight()).toFloat();
        g.setColour (pal[3]);
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (pal[2]);
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
    }
}

// The lit state handed to the frames comes from the same switches that canvasKey records, so
// flipping one brings a rebuild. A frame that starts to depend on another switch needs that switch
// in the key too.
void OrukQuarinEditor::paintPanels (juce::Graphics& g, bool statics, bool dynamics)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    const auto wanted = [&g, dynamics] (juce::Rectangle<int> area) { return dynamics && g.clipRegionIntersects (area); };
    const auto& m = meterSnapshot;

    // Module panels, dimmed while their module is off.
    if (statics)
    {
        const auto& p = processor;
        auto panel = [&g] (juce::Rectangle<int> r, const char* title, bool lit) {
            LookAndFeel::drawPanel (g, r.toFloat(), juce::String::fromUTF8 (title), lit);
        };
        // The window picture has no switch of its own and is always drawn lit.
        panel (windowPanel, "01  EL ROSET\xc3\x93N", true);
        luzPanel.paintFrame (g, switchOn (p, pid::luzOn));
        vozPanel.paintFrame (g, switchOn (p, pid::vozOn));
        vidrioPanel.paintFrame (g, switchOn (p, pid::glassOn));
        alientoPanel.paintFrame (g, true);
        espacioPanel.paintFrame (g, switchOn (p, pid::spaceOn));
        vaivenPanel.paintFrame (g, switchOn (p, pid::vaivenOn));
        celosiaPanel.paintFrame (g, switchOn (p, pid::celosiaOn));
        claustroPanel.paintFrame (g, anyOn (p, oruk::quarin::edit::ClaustroPanel::kSwitches));
        lfoPanel.paintFrame (g, anyOn (p, { pid::lfo1On, pid::lfo2On, pid::lfo3On }));
    }

    if (statics)
        mixerPanel.paintStatics (g, pal);

    // The rules between the CLAUSTRO modules and between the LFOs.
    if (statics)
        claustroPanel.paintSeparators (g, pal);
    if (statics)
        lfoPanel.paintSeparators (g, pal);

    // Input meter beside REC IN.
    vozPanel.paintInputMeter (g, pal, statics, wanted (vozPanel.inputMeterBox), m.input, inputMeterFill (m.input),
                              m.recState == 2);

    // Sound files over the editor: LA VOZ takes them.
    if (wanted (vozPanel.area()) && dropHover)
        vozPanel.paintDropRing (g, pal);
}

void OrukQuarinEditor::paintHint (juce::Graphics& g, bool dynamics)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    const auto wanted = [&g, dynamics] (juce::Rectangle<int> area) { return dynamics && g.clipRegionIntersects (area); };

    // Hint line.
    if (wanted (windowPanel.withHeight (30)) && hintText.isNotEmpty())
    {
        g.setColour (pal[11]);
        g.setFont (LookAndFeel::font (11.0f));
        // Starts 160 pixels in, clear of the panel's title, and ends 160 + 426 = 586 pixels in, 14
        // short of the right edge.
        g.drawText (hintText, windowPanel.getX() + 160, windowPanel.getY() + 9, windowPanel.getWidth() - 174, 14,
                    juce::Justification::centredRight, true);
    }
}

void OrukQuarinEditor::paintCaptions (juce::Graphics& g, bool statics, bool dynamics)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    const auto wanted = [&g, dynamics] (juce::Rectangle<int> area) { return dynamics && g.clipRegionIntersects (area); };
    const auto& m = meterSnapshot;

    // Knob captions: the label at rest, the value while the knob moves.
    g.setFont (LookAndFeel::font (10.5f));
    // The captions are painted here rather than by the knobs, at the place where each knob stands
    // now, so hidden knobs have to be skipped by hand.
    for (const auto& [component, label] : knobLabels)
    {
        if (component == nullptr || ! component->isVisible())
            continue;
        const auto k = component->getBounds();
        // The strip reaches 18 pixels past the knob on either side, as a label or value can be
        // wider than the knob.
        const juce::Rectangle<int> place (k.getX() - 18, k.getBottom(), k.getWidth() + 36, 15);
        // Tested before the text is made, so knobs outside the repainted region cost next to
        // nothing.
        if (! wanted (place))
            continue;
        bool active = false;
        const auto text = knobCaption (*component, label, active);
        g.setColour (active ? pal[8] : oruk::quarin::edit::captionColour (pal));
        g.drawText (text, place, juce::Justification::centred, true);
    }

    if (statics)
        vaivenPanel.paintCaption (g, pal);

    // HOLD glows while it holds notes.
    if (wanted (mixerPanel.holdGlowArea (4)) && m.holdLatched)
        mixerPanel.paintHoldGlow (g, pal);
}
