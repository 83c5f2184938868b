/*
 * Shows and edits a set of eight shores, either as a row of slots above a ferry track or as a
 * square pad with four corners, as a parameter decides. Painting reads the parameters, the shores
 * and the live position from the processor each time, so the strip holds no copies that could go
 * stale. A press on the track or the pad opens an undo step and a change gesture, dragging writes
 * the parameters, and the release closes the gesture and flushes the step. Shore edits run from a
 * press through an asynchronous menu to shoreChosen(), which hands the processor a complete new
 * set.
 */
#include "controls/VaivenStrip.h"

#include "controls/HistoryPanel.h"
#include "controls/LookAndFeel.h"
#include "controls/MidiMenus.h"
#include "controls/Skins.h"
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin::ui
{
namespace
{
// Where the pad's four rows begin. The square is at most 131 wide and its grab margin ends before
// 136, so a press cannot belong to both.
constexpr int kRowsLeft = 160;

// The accented letter is written as its UTF-8 bytes, so it does not depend on the encoding of the
// source.
juce::String vaivenWord() { return juce::String::fromUTF8 ("VAIV\xc3\x89N"); }

juce::String letter (int i) { return juce::String::charToString ((juce::juce_wchar) ('A' + i)); }

juce::String corner (int i)
{
    static const char* const names[] { "W", "X", "Y", "Z" };
    return names[std::clamp (i, 0, 3)];
}

bool isPopup (const juce::MouseEvent& e) { return e.mods.isRightButtonDown() || e.mods.isCtrlDown(); }

juce::Colour mutedText (const Palette& p)
{
    // Mixing with the panel colour dims the text, and reach() then lifts it again wherever that
    // left the contrast below 3.
    const auto c = p[7].withAlpha (1.0f).interpolatedWith (p[1], 0.35f);
    return legible::reach (c, p[1], 3.0f);
}

juce::Colour withAlpha (juce::Colour c, float alpha)
{
    // The clamp comes before the cast because an 8-bit alpha wraps round: 1.2 would give 306 and
    // end up as 50.
    return c.withAlpha ((juce::uint8) juce::roundToInt (std::clamp (alpha, 0.0f, 1.0f) * 255.0f));
}
} // namespace

VaivenStrip::VaivenStrip (OrukQuarinProcessor& processorToUse) : processor (processorToUse)
{
    draggingFerry = false;
    draggingPuck = false;
    // A replaceable function, so the menus can be shown in another way. The call returns at once
    // and the choice arrives later through done.
    showMenu = [] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done) { menu.showMenuAsync (options, std::move (done)); };
}

VaivenStrip::~VaivenStrip() = default;

//==============================================================================
float VaivenStrip::raw (int index) const { return processor.rawValues[(size_t) index]->load (std::memory_order_relaxed); }
bool VaivenStrip::padMode() const { return raw (pid::vaivenPad) > 0.5f; }
bool VaivenStrip::vaivenOn() const { return raw (pid::vaivenOn) > 0.5f; }

int VaivenStrip::routeCount() const
{
    // The route's choice holds r + 2 shores; a value outside its range never widens the row.
    return std::clamp ((int) raw (pid::vaivenRoute) + 2, 2, 8);
}

bool VaivenStrip::present (int slot) const
{
    // Slot 0 stands for the knobs themselves and has no stored shore to check, so it counts as
    // filled.
    if (slot == 0)
        return true;
    return slot > 0 && slot < 8 && processor.shores[(size_t) slot].has_value();
}

void VaivenStrip::setFerry (float x)
{
    const float u = (float) getWidth() / 8.0f;
    // The ferry travels from the centre of the first slot to the centre of the last one on the
    // route. At a width of 800 with five shores the span is 400, so x = 250 gives (250 - 50) / 400
    // = 0.5. The lower limit of 1 avoids dividing by zero while the strip has no width.
    const float span = std::max (1.0f, (float) (routeCount() - 1) * u);
    const float p = std::clamp ((x - u / 2.0f) / span, 0.0f, 1.0f);
    processor.params[(size_t) pid::vaivenPos]->setValueNotifyingHost (p);
}

void VaivenStrip::setPuck (juce::Point<float> at)
{
    // The same side length as in padView() and mouseDown(), and the three must agree or the puck
    // would not land under the pointer. Y is turned over because screen y grows downwards: with a
    // side of 131, y = 0.5 gives 1 and y = 131.5 gives 0.
    const float s = (float) (std::min (getHeight(), 132) - 1);
    processor.params[(size_t) pid::vaivenPadX]->setValueNotifyingHost (std::clamp ((at.x - 0.5f) / s, 0.0f, 1.0f));
    processor.params[(size_t) pid::vaivenPadY]->setValueNotifyingHost (std::clamp ((s + 0.5f - at.y) / s, 0.0f, 1.0f));
}

//==============================================================================
void VaivenStrip::mouseDown (const juce::MouseEvent& e)
{
    const auto pos = e.position;
    const float w = (float) getWidth();
    const bool pad = padMode();
    const float s = (float) (std::min (getHeight(), 132) - 1);
    // Reaches 4 pixels past the square on all sides, so a puck on the edge can still be grabbed.
    // setPuck() clamps what lies outside.
    const bool inSquare = pos.x >= -3.5f && pos.x < s + 4.5f && pos.y >= -3.5f && pos.y < s + 4.5f;

    // Handled first and always left by returning, so a menu click cannot start a drag or open a
    // shore's menu.
    if (isPopup (e))
    {
        if (pad && inSquare && showMenu)
        {
            // The MIDI-learn menu of PAD X and PAD Y, beside the strip.
            auto midi = makeMidiMenuFor (*processor.midiMap, OrukQuarinProcessor::describeMidiTarget, { pid::vaivenPadX, pid::vaivenPadY },
                                         "THE PAD", say);
            showMenu (std::move (midi.menu), juce::PopupMenu::Options().withTargetComponent (this), std::move (midi.onResult));
        }
        return;
    }

    if (! pad)
    {
        const float u = w / 8.0f;
        // The track takes the full width from y = 32 down. The two pixels between it and the slots
        // belong to neither.
        if (pos.y >= 32.0f)
        {
            draggingFerry = true;
            // The step is opened before the gesture and the first write, so the jump to the
            // pressed point is filed together with the drag that follows.
            processor.beginStep (HistoryPanel::name (vaivenWord() + "  THE FERRY"));
            processor.params[(size_t) pid::vaivenPos]->beginChangeGesture();
            setFerry (pos.x);
            repaint();
            return;
        }
        if (pos.y < 0.0f || pos.y >= 30.0f)
            return;
        for (int i = 0; i < 8; ++i)
        {
            // Matches the slots as painted, 2 pixels in from either side: at a width of 800, slot
            // 1 answers from 102 up to 198, and a press in a gap does nothing.
            const float left = (float) i * u + 2.0f;
            if (pos.x < left || pos.x >= left + u - 4.0f)
                continue;
            if (i == 0)
            {
                if (say)
                    say ("SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES");
            }
            else
            {
                // Slots past the end of the route open their menu too, so a shore can be filled
                // before the route reaches it.
                showShoreMenu (i);
            }
            return;
        }
        return;
    }

    if (inSquare)
    {
        draggingPuck = true;
        processor.beginStep (HistoryPanel::name (vaivenWord() + "  THE PUCK"));
        // Both axes need an open gesture, because a single drag move writes both. mouseUp() closes
        // the pair.
        processor.params[(size_t) pid::vaivenPadX]->beginChangeGesture();
        processor.params[(size_t) pid::vaivenPadY]->beginChangeGesture();
        setPuck (pos);
        repaint();
        return;
    }

    if (pos.x < (float) kRowsLeft || pos.x >= w)
        return;
    for (int r = 0; r < 4; ++r)
    {
        // Rows are 19 high at a pitch of 21, as in paintShoreRows(): row 2 answers from 42 up to
        // 61.
        if (pos.y < (float) (21 * r) || pos.y >= (float) (21 * r + 19))
            continue;
        if (r == 0)
        {
            if (say)
                say ("CORNER W  |  ALWAYS THE KNOBS  |  TURN A KNOB AND W CHANGES");
        }
        else
        {
            showShoreMenu (r);
        }
        return;
    }
}

void VaivenStrip::mouseDrag (const juce::MouseEvent& e)
{
    // The flags set at the press decide, not padMode(), so a change of mode in mid-drag does not
    // swap the marker being moved. Positions outside the strip are fine, since both setters clamp.
    if (draggingPuck)
        setPuck (e.position);
    else if (draggingFerry)
        setFerry (e.position.x);
    repaint();
}

void VaivenStrip::mouseUp (const juce::MouseEvent&)
{
    const bool heard = raw (pid::vaivenOn) >= 0.5f;
    // A release after a menu or a message has neither flag set and passes both branches, so no
    // gesture is ended that was not begun.
    if (draggingPuck)
    {
        draggingPuck = false;
        processor.params[(size_t) pid::vaivenPadX]->endChangeGesture();
        processor.params[(size_t) pid::vaivenPadY]->endChangeGesture();
        // Filed now, so the drag stays in its own step whatever opens next.
        processor.flushParameterTree();
        if (! heard && say)
            say (vaivenWord() + " IS OFF  |  TURN IT ON TO HEAR THE PAD");
    }
    else if (draggingFerry)
    {
        draggingFerry = false;
        processor.params[(size_t) pid::vaivenPos]->endChangeGesture();
        processor.flushParameterTree();
        if (! heard && say)
            say (vaivenWord() + " IS OFF  |  TURN IT ON TO HEAR THE CROSSING");
    }
}

//==============================================================================
VaivenStrip::ShoreMenu VaivenStrip::makeShoreMenu (int index)
{
    ShoreMenu out;
    auto& menu = out.menu;

    if (padMode())
        menu.addSectionHeader ("CORNER " + corner (index) + "  (SHORE " + letter (index) + ")");
    else
        menu.addSectionHeader ("SHORE " + letter (index));

    // The ids carry the choice to shoreChosen(): 1 the knobs, 2 empty, from 100 the factory
    // presets and from 1000 the user's files, both by index. That leaves room for 900 factory
    // presets before the two ranges would overlap. 0 is what JUCE reports for a dismissed menu.
    menu.addItem (1, "THE KNOBS NOW  (" + processor.held.presetName.toUpperCase() + ")");

    juce::PopupMenu factory;
    const auto& presets = getFactoryPresets();
    // The outer loop has no step of its own; the inner one moves k through a run of presets with
    // the same bank. Presets of a bank must therefore stand together in the list, or the bank
    // would get a second submenu.
    for (size_t k = 0; k < presets.size();)
    {
        const auto& bank = presets[k].bank;
        juce::PopupMenu sub;
        for (; k < presets.size() && presets[k].bank == bank; ++k)
            sub.addItem (100 + (int) k, presets[k].name);
        factory.addSubMenu (bank, sub);
    }
    menu.addSubMenu ("A FACTORY PRESET", factory);

    const auto files = OrukQuarinProcessor::getUserPresetFolder().findChildFiles (juce::File::findFiles, false, "*.quarin");
    if (! files.isEmpty())
    {
        juce::PopupMenu mine;
        for (int j = 0; j < files.size(); ++j)
            mine.addItem (1000 + j, files[j].getFileNameWithoutExtension());
        menu.addSubMenu ("MY PRESETS", mine);
    }

    menu.addSeparator();
    // Greyed out when the slot holds nothing to clear.
    menu.addItem (2, "EMPTY", present (index));

    const float u = (float) getWidth() / 8.0f;
    out.area = { juce::roundToInt ((float) index * u + 2.0f), 0, juce::roundToInt (u - 4.0f), 30 };

    // The menu is answered after this call has returned, when the strip may already be gone. The
    // safe pointer turns null in that case.
    juce::Component::SafePointer<VaivenStrip> safe (this);
    // The file list is captured by value, so an id still means the file that was shown even if the
    // folder has changed since.
    out.onResult = [safe, index, files] (int result) {
        if (result == 0 || safe == nullptr)
            return;
        safe->shoreChosen (index, result, files);
    };
    return out;
}

void VaivenStrip::showShoreMenu (int index)
{
    auto shoreMenu = makeShoreMenu (index);
    if (showMenu)
        showMenu (std::move (shoreMenu.menu), juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (shoreMenu.area)),
                  std::move (shoreMenu.onResult));
}

void VaivenStrip::shoreChosen (int index, int result, const juce::Array<juce::File>& files)
{
    if (result == 0)
        return;

    // Slot 0 is the knobs and is not stored, so only 1 to 7 can be written.
    if (index >= 1 && index <= 7)
    {
        // Works on a copy and passes the whole set on at the end. The label also tells whether
        // anything changed: it stays empty when a file gives no values, when the slot to clear was
        // empty already or when the id fits no range, and then changeShores() is not called.
        auto set = processor.shores;
        auto& slot = set[(size_t) index];
        const auto head = "SHORE " + letter (index) + "  ";
        const auto& presets = getFactoryPresets();
        juce::String label;

        if (result == 1)
        {
            OrukQuarinProcessor::Shore shore;
            shore.name = processor.held.presetName;
            for (size_t i = 0; i < shore.values.size(); ++i)
            {
                auto* param = processor.params[i];
                // getValue() runs from 0 to 1, so it is turned into the parameter's plain value
                // before it is stored.
                shore.values[i] = param->convertFrom0to1 (param->getValue());
            }
            slot = std::move (shore);
            label = head + processor.held.presetName + " (THE KNOBS)";
        }
        else if (result == 2)
        {
            if (slot.has_value())
            {
                slot.reset();
                label = head + "EMPTY";
            }
        }
        else if (result >= 100 && result < 100 + (int) presets.size())
        {
            const auto& preset = presets[(size_t) (result - 100)];
            slot = OrukQuarinProcessor::Shore { preset.name, preset.values };
            label = head + preset.name;
        }
        else if (result >= 1000 && result - 1000 < files.size())
        {
            const auto& file = files.getReference (result - 1000);
            if (auto values = processor.filePresetValues (file))
            {
                const auto name = file.getFileNameWithoutExtension();
                slot = OrukQuarinProcessor::Shore { name, *values };
                label = head + name;
            }
        }

        if (label.isNotEmpty())
            processor.changeShores (set, label);
    }

    if (say)
    {
        // Looks at the processor's set and not at the local copy, so the message names what the
        // slot holds now.
        const bool filled = index >= 1 && index <= 7 && processor.shores[(size_t) index].has_value();
        say ("SHORE " + letter (index) + "  |  "
             + (filled ? processor.shores[(size_t) index]->name.toUpperCase() : juce::String ("EMPTY"))
             + "  |  UNDO TAKES IT BACK");
    }
    repaint();
}

//==============================================================================
void VaivenStrip::paint (juce::Graphics& g)
{
    if (padMode())
        paintPad (g);
    else
        paintLine (g);
}

// Tries shorter and shorter forms until one fits. WARM NIGHT PAD becomes WARM NP, then WNP, and
// after that WARM loses letters from its end.
juce::String VaivenStrip::shortName (const juce::String& name, const juce::Font& font, float width, float minimumScale)
{
    // Allows for the squeezing that drawFittedText() does later: at a minimum scale of 0.6, text
    // 100 wide still fits a width of 60.
    const auto fits = [&] (const juce::String& s) { return font.getStringWidthFloat (s) * minimumScale <= width; };
    const auto whole = name.trim();
    if (fits (whole))
        return whole;

    auto words = juce::StringArray::fromTokens (whole, " ", "");
    words.removeEmptyStrings();
    if (words.size() > 1)
    {
        juce::String initials;
        for (int i = 1; i < words.size(); ++i)
            initials += words[i].substring (0, 1);
        if (fits (words[0] + " " + initials))
            return words[0] + " " + initials;
        if (fits (words[0].substring (0, 1) + initials))
            return words[0].substring (0, 1) + initials;
    }
    auto cut = words.isEmpty() ? whole : words[0];
    // Stops at one letter even if that is too wide, so a name does not vanish altogether.
    while (cut.length() > 1 && ! fits (cut))
        cut = cut.dropLastCharacters (1);
    return cut;
}

void VaivenStrip::paintLine (juce::Graphics& g)
{
    const auto& p = getPalette (currentSkin());
    const auto muted = mutedText (p);
    const float u = (float) getWidth() / 8.0f;
    const int count = routeCount();
    const bool on = vaivenOn();

    for (int i = 0; i < 8; ++i)
    {
        const float x = (float) i * u;
        const juce::Rectangle<float> slot (x + 2.0f, 0.0f, u - 4.0f, 30.0f);
        g.setColour (p[3]);
        g.fillRoundedRectangle (slot, 3.0f);
        g.setColour (p[2]);
        g.drawRoundedRectangle (slot, 3.0f, 1.0f);

        const bool onRoute = i < count;
        // Lit only when VAIVEN is on, the slot is on the route and something is in it. Slots past
        // the route stay visible but muted.
        if (onRoute && on && present (i))
        {
            g.setColour (p.withAlpha (9, 0x2E));
            g.fillRoundedRectangle ({ x + 3.0f, 1.0f, std::max (0.0f, u - 6.0f), 28.0f }, 3.0f);
        }

        g.setFont (LookAndFeel::heading (11.0f));
        g.setColour (onRoute ? p[8] : muted);
        g.drawText (letter (i), juce::Rectangle<float> (x + 2.0f, 2.0f, u - 4.0f, 14.0f), juce::Justification::centred, true);

        const auto nameFont = LookAndFeel::data (8.5f);
        const juce::Rectangle<int> nameArea (juce::roundToInt (x + 5.0f), 15, juce::roundToInt (std::max (0.0f, u - 10.0f)), 15);
        // The scale of 0.6 has to match the one given to drawFittedText() below. A larger one here
        // would shorten names without need, a smaller one would let through names that do not fit.
        const juce::String name = i == 0        ? juce::String ("KNOBS")
                                  : present (i) ? shortName (processor.shores[(size_t) i]->name.toUpperCase(), nameFont,
                                                             (float) nameArea.getWidth(), 0.6f)
                                                : juce::String ("+");
        g.setFont (nameFont);
        g.setColour (present (i) && onRoute ? p.withAlpha (8, 0xCC) : muted);
        g.drawFittedText (name, nameArea, juce::Justification::centred, 1, 0.6f);
    }

    const auto lineColour = p[6].brighter (0.3f);
    g.setColour (lineColour);
    // Runs from the first slot's centre to the last one's on the route: with slots of 100 and
    // three shores, from 50 to 250. setFerry() uses the same ends.
    g.drawLine (u / 2.0f, 43.0f, ((float) count - 0.5f) * u, 43.0f, 1.0f);
    for (int j = 0; j < count; ++j)
        g.fillEllipse (((float) j + 0.5f) * u - 2.0f, 41.0f, 4.0f, 4.0f);

    const float span = (float) (count - 1) * u;
    const float p0 = raw (pid::vaivenPos);
    g.setColour (p[7]);
    g.drawEllipse (u / 2.0f + p0 * span - 5.0f, 38.0f, 10.0f, 10.0f, 1.0f);

    // The ring stays at the position the parameter holds, while the dot follows the live one. With
    // VAIVEN off the dot sits inside the ring.
    const float p1 = on ? processor.ferry.lineNow.load (std::memory_order_relaxed) : p0;
    g.setColour (on ? p[9] : p[7]);
    g.fillEllipse (u / 2.0f + p1 * span - 4.0f, 39.0f, 8.0f, 8.0f);
}

void VaivenStrip::paintPad (juce::Graphics& g)
{
    // One snapshot serves all the layers, so a live position that changes in mid-paint cannot set
    // the glows and the dot at odds. The square goes first because it fills the background that
    // the rest is drawn on.
    const auto v = padView();
    paintPadSquare (g, v);
    paintCornerGlows (g, v);
    paintTideLoop (g, v);
    paintPadDots (g, v);
    paintShoreRows (g, v);
}

VaivenStrip::PadView VaivenStrip::padView() const
{
    PadView v;
    v.s = (float) (std::min (getHeight(), 132) - 1);
    v.square = { 0.5f, 0.5f, v.s, v.s };
    v.on = vaivenOn();
    v.manualX = raw (pid::vaivenPadX);
    v.manualY = raw (pid::vaivenPadY);
    v.px = v.manualX;
    v.py = v.manualY;
    if (v.on)
    {
        v.px = processor.ferry.padNow[0].load (std::memory_order_relaxed);
        v.py = processor.ferry.padNow[1].load (std::memory_order_relaxed);
        v.strength = 1.0f;
    }
    const float px = v.px, py = v.py;
    // Each corner's share by its closeness: W bottom left, X bottom right, Y top left, Z top
    // right. They add up to 1; at x = 0.25 and y = 0.5 they are 0.375, 0.125, 0.375 and 0.125.
    v.weights[0] = (1.0f - px) * (1.0f - py);
    v.weights[1] = px * (1.0f - py);
    v.weights[2] = (1.0f - px) * py;
    v.weights[3] = px * py;
    return v;
}

void VaivenStrip::paintPadSquare (juce::Graphics& g, const PadView& v)
{
    const auto& p = getPalette (currentSkin());
    const float s = v.s;
    g.setColour (p[3].darker (0.4f));
    g.fillRect (v.square);

    g.setColour (p.withAlpha (8, 0x12));
    for (int k = 1; k <= 7; ++k)
    {
        const float at = (float) k * s / 8.0f + 0.5f;
        g.fillRect (at, 0.5f, 0.6f, s);
        g.fillRect (0.5f, at, s, 0.6f);
    }

    g.setColour (p.withAlpha (8, 0x59));
    g.drawRect (v.square, 0.8f);
}

void VaivenStrip::paintCornerGlows (juce::Graphics& g, const PadView& v)
{
    const auto& p = getPalette (currentSkin());
    // In the order of the weights, W X Y Z, with the larger y at the bottom of the screen. The
    // offsets below pull the letters inside the square and follow the same order.
    const juce::Point<float> corners[4] { { 0.5f, v.s + 0.5f }, { v.s + 0.5f, v.s + 0.5f }, { 0.5f, 0.5f }, { v.s + 0.5f, 0.5f } };
    const juce::Point<float> offsets[4] { { 10.0f, -9.0f }, { -10.0f, -9.0f }, { 10.0f, 9.0f }, { -10.0f, 9.0f } };
    const auto dimLetter = legible::reach (p[7], p[1], 5.0f);

    for (int c = 0; c < 4; ++c)
    {
        const float glow = v.weights[c] * v.strength;
        if (glow > 0.01f)
        {
            // A radial gradient whose second point only sets the radius, 0.6 of the side. It may
            // therefore lie outside the square, as it does for X and Z.
            juce::ColourGradient gradient (withAlpha (p[9], 0.55f * glow), corners[c], p[9].withAlpha ((juce::uint8) 0),
                                           corners[c].translated (0.6f * v.s, 0.0f), true);
            g.setGradientFill (gradient);
            g.fillRect (v.square);
        }
        g.setFont (LookAndFeel::heading (11.0f));
        g.setColour (c == 0 || present (c) ? p[8] : dimLetter);
        const auto centre = corners[c] + offsets[c];
        g.drawText (corner (c), juce::Rectangle<float> (16.0f, 14.0f).withCentre (centre), juce::Justification::centred, false);
    }
}

void VaivenStrip::paintTideLoop (juce::Graphics& g, const PadView& v)
{
    if (! (raw (pid::vaivenTide) > 0.5f))
        return;
    const auto& p = getPalette (currentSkin());
    // Kept 0.3 from the edges, which is the loop's reach, so the curve stays whole: a puck at x =
    // 0.1 gets a loop centred on 0.3. Shapes 2 and 3 run along the pad's corners and ignore this
    // centre.
    const juce::Point<float> centre (std::clamp (v.manualX, 0.3f, 0.7f), std::clamp (v.manualY, 0.3f, 0.7f));
    const int shape = (int) raw (pid::vaivenTideShape);
    static constexpr float loop[4][2] { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    juce::Path path;
    for (int k = 0; k <= 96; ++k)
    {
        // The remainder brings the last of the 97 points back to the first, which closes the
        // outline.
        const float t = (float) (k % 96) / 96.0f;
        juce::Point<float> at;
        if (shape == 1)
        {
            // Two vertical swings for one horizontal swing draw a figure of eight lying on its
            // side.
            at = centre + juce::Point<float> (0.3f * std::sin (twoPi * t), 0.18f * std::sin (2.0f * twoPi * t));
        }
        else if (shape == 2 || shape == 3)
        {
            // The quarter of the cycle, and so the corner, that t falls in. Shape 2 stops there
            // and jumps from corner to corner.
            const int q = std::min ((int) std::floor (4.0f * t), 3);
            at = { loop[q][0], loop[q][1] };
            if (shape == 3)
            {
                // Shape 3 rests on the corner for half of the quarter and glides to the next in
                // the other half. At t = 0.1875, 4t is 0.75, so m is 0.5 and the eased e is 0.5,
                // halfway along the side.
                const float m = std::clamp (2.0f * (4.0f * t - (float) q - 0.5f), 0.0f, 1.0f);
                const float e = m * m * (3.0f - 2.0f * m);
                const int next = (q + 1) % 4;
                at += juce::Point<float> (loop[next][0] - loop[q][0], loop[next][1] - loop[q][1]) * e;
            }
        }
        else
        {
            at = centre + juce::Point<float> (std::cos (twoPi * t), std::sin (twoPi * t)) * 0.3f;
        }
        const auto point = v.at (std::clamp (at.x, 0.0f, 1.0f), std::clamp (at.y, 0.0f, 1.0f));
        if (k == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    g.setColour (p.withAlpha (9, 0x59));
    g.strokePath (path, juce::PathStrokeType (0.8f));
}

void VaivenStrip::paintPadDots (juce::Graphics& g, const PadView& v)
{
    const auto& p = getPalette (currentSkin());
    const auto live = v.at (v.px, v.py);
    g.setColour (p.withAlpha (8, 0x40));
    g.fillRect (0.5f, live.y, v.s, 0.6f);
    g.fillRect (live.x, 0.5f, 0.6f, v.s);

    const auto manual = v.at (v.manualX, v.manualY);
    g.setColour (p[7]);
    // The ring marks the position set by hand and is wider than the live dot, so it still shows
    // when the two meet.
    g.drawEllipse (manual.x - 6.0f, manual.y - 6.0f, 12.0f, 12.0f, 1.0f);

    g.setColour (v.on ? p[9] : p[7]);
    g.fillEllipse (live.x - 4.5f, live.y - 4.5f, 9.0f, 9.0f);
}

void VaivenStrip::paintShoreRows (juce::Graphics& g, const PadView& v)
{
    const auto& p = getPalette (currentSkin());
    const float w = (float) getWidth();
    const auto muted = mutedText (p);
    for (int r = 0; r < 4; ++r)
    {
        const float top = (float) (21 * r);
        const juce::Rectangle<float> row ((float) kRowsLeft, top, w - (float) kRowsLeft, 19.0f);
        g.setColour (p[3]);
        g.fillRoundedRectangle (row, 3.0f);
        g.setColour (p[2]);
        g.drawRoundedRectangle (row, 3.0f, 1.0f);

        if (v.on && present (r))
        {
            g.setColour (withAlpha (p[9], 0.35f * v.weights[r] + 0.1f));
            // The 0.08 keeps a sliver visible for a filled corner of weight 0. At weight 1 the bar
            // is w - 162 wide and fills the row up to its outline.
            g.fillRect (161.0f, top + 1.0f, std::max (0.0f, (0.92f * v.weights[r] + 0.08f) * (w - 162.0f)), 17.0f);
        }

        g.setFont (LookAndFeel::heading (10.5f));
        g.setColour (p[8]);
        g.drawText (corner (r), juce::Rectangle<float> ((float) kRowsLeft, top, 20.0f, 19.0f), juce::Justification::centred, false);

        const juce::String name = r == 0        ? juce::String ("THE KNOBS")
                                  : present (r) ? processor.shores[(size_t) r]->name.toUpperCase()
                                                : juce::String ("+  A PRESET");
        g.setFont (LookAndFeel::data (8.5f));
        // An empty corner's invitation is muted, while the knobs and filled corners get the
        // brighter text.
        g.setColour (present (r) ? p.withAlpha (8, 0xCC) : muted);
        g.drawFittedText (name, { 184, 21 * r, std::max (0, getWidth() - 186), 19 }, juce::Justification::centredLeft, 1, 0.7f);
    }
}
} // namespace oruk::quarin::ui
