// The panel's surface: layout, painting, the square and the bars under the mouse and
// the wheel, Escape, and the 33 ms tick with the dot's trail.
#include "pad/panel/PadPanel.h"

#include <algorithm>
#include <cmath>

namespace oruk::pad
{

namespace
{
// The order is top left, top right, bottom left, bottom right. paintCornerPulls reads its weights,
// points and text places by the same index, so the arrays must change together.
const char* const kCornerLetters[] = { "W", "X", "Y", "Z" };

float clamp01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }
} // namespace

//==============================================================================
void Panel::resized()
{
    // Each strip is cut from what the cuts before it left, so the order of the removeFrom calls is
    // the layout.
    auto area = getLocalBounds().reduced (12);
    auto titleRow = area.removeFromTop (24);
    area.removeFromTop (6);
    closeKey.setBounds (titleRow.removeFromRight (64).reduced (0, 1));

    auto column = area.removeFromLeft (196);
    auto play = area;
    // The panel's own copy of the mode, not the engine's live one, so a mode change moves nothing
    // until refresh() lays out again.
    const bool corners = layoutCorners;

    for (int i = 0; i < 4; ++i)
    {
        auto row = column.removeFromTop (28).reduced (0, 2);
        if (corners)
            cornerKeys[(size_t) i].setBounds (row.removeFromRight (28).withTrimmedLeft (3));
        // In corner mode the row has already lost 28 px to the corner key, so the target key gets
        // 168 px of a full 196 px column; in axis mode it gets them all.
        targetKeys[(size_t) i].setBounds (row);
    }

    column.removeFromTop (8);
    {
        auto row = column.removeFromTop (26);
        // Cutting rows from the top leaves the column's width alone, so a cell is 196 / 4 = 49 px.
        // RESET takes whatever the three cells leave, including a remainder of the division.
        const int cell = column.getWidth() / 4;
        for (auto* key : { &onKey, &modeKey, &holdKey })
            key->setBounds (row.removeFromLeft (cell).reduced (1, 2));
        resetKey.setBounds (row.reduced (1, 2));
    }
    {
        auto row = column.removeFromTop (26);
        if (engine.setup.allowRandom)
        {
            templatesKey.setBounds (row.removeFromLeft (column.getWidth() / 2).reduced (1, 2));
            randomKey.setBounds (row.reduced (1, 2));
        }
        else
        {
            templatesKey.setBounds (row.reduced (1, 2));
        }
    }

    auto driveColumn = play.removeFromRight (128);
    play.removeFromRight (10);
    play.removeFromLeft (10);
    if (corners)
    {
        // Empty rectangles switch the bars off in corner mode: contains() fails for mouse and
        // wheel, paintBar returns early and timerCallback leaves them out of its repaint.
        barZ = {};
        barW = {};
    }
    else
    {
        barW = play.removeFromLeft (24);
        play.removeFromLeft (6);
        barZ = play.removeFromRight (24);
        play.removeFromRight (6);
    }
    square = play;

    driveKey.setBounds (driveColumn.removeFromTop (30));
    driveColumn.removeFromTop (6);
    shapeKey.setBounds (driveColumn.removeFromTop (24));
    driveColumn.removeFromTop (4);
    rateKey.setBounds (driveColumn.removeFromTop (24));
    // This gap holds the SIZE caption, which paintFrame draws starting 16 px above the slider; a
    // gap under 16 px would run it into the rate key.
    driveColumn.removeFromTop (22);
    sizeSlider.setBounds (driveColumn.removeFromTop (22));
}

//==============================================================================
float Panel::axisValue (int axis) const
{
    auto* p = engine.axes[(size_t) axis];
    return p != nullptr ? p->getValue() : 0.0f;
}

void Panel::setAxis (int axis, float value)
{
    // An axis without a parameter is skipped. The clamp sits here so that callers may pass values
    // past either end, as a drag outside the square does.
    if (auto* p = engine.axes[(size_t) axis])
        p->setValueNotifyingHost (clamp01 (value));
}

juce::Rectangle<float> Panel::inner() const
{
    // The 8 px margin is wider than the dot's 6 px radius, so the dot stays whole inside the well
    // at the ends of both axes. setFromPoint repeats the margin as 8 and 16; the numbers must
    // change together.
    return square.reduced (8).toFloat();
}

juce::Rectangle<float> Panel::readoutBox (juce::Rectangle<float> in, juce::Point<float> dot, float width, float height)
{
    const auto area = in.reduced (4.0f);
    width = std::min (width, area.getWidth());
    height = std::min (height, area.getHeight());
    const float gap = 14.0f;
    // With both sides free, a dot in the left half gets the box on its right and the other way
    // round. For an inner area from x = 100 to 400, a dot at 380 and a box 80 wide, the right has
    // 396 - 394 = 2 px and the left 366 - 104 = 262 px, so the box starts at 380 - 14 - 80 = 286.
    // With neither side free, it goes against the edge with more room.
    const float rightRoom = area.getRight() - (dot.x + gap), leftRoom = (dot.x - gap) - area.getX();
    float x = 0.0f;
    if (rightRoom >= width && (leftRoom < width || dot.x <= in.getCentreX()))
        x = dot.x + gap;
    else if (leftRoom >= width)
        x = dot.x - gap - width;
    else
        x = rightRoom >= leftRoom ? area.getRight() - width : area.getX();
    // Above the dot, clear of the Y label at the top and the X label at the foot when there is room.
    const float top = std::min (area.getY() + 10.0f, area.getBottom() - height);
    // The max keeps the lower limit from passing the upper one in a low square, which jlimit
    // requires.
    const float bottom = std::max (top, area.getBottom() - 26.0f - height + 12.0f);
    // Two lines, 24 px high, end 10 px above the dot's centre and so clear its 6 px radius. Near
    // the top the limit wins, and the box may then lie level with the dot or below it.
    const float y = juce::jlimit (top, bottom, dot.y - 34.0f);
    return { juce::jlimit (area.getX(), area.getRight() - width, x), y, width, height };
}

juce::Point<float> Panel::dotAt (float x, float y) const
{
    const auto in = inner();
    // Screen y grows downwards and the axis upwards, so y = 1 is the top edge and y = 0 the
    // bottom. setFromPoint is the inverse.
    return { in.getX() + x * in.getWidth(), in.getY() + in.getHeight() - y * in.getHeight() };
}

void Panel::setFromPoint (juce::Point<float> p)
{
    // A square too small for an inner area maps everything to its edge values.
    const float w = (float) juce::jmax (square.getWidth() - 16, 1);
    // h is only the divisor and is kept at 1 or more; ih is the real inner height and may be 0.
    // Using h for both would shift the bottom edge by a pixel in a square 16 px high or less.
    const float h = (float) juce::jmax (square.getHeight() - 16, 1);
    const float ih = (float) juce::jmax (square.getHeight() - 16, 0);
    setAxis (0, (p.x - (float) (square.getX() + 8)) / w);
    setAxis (1, ((float) (square.getY() + 8) + ih - p.y) / h);
}

float Panel::barValue (const juce::Rectangle<int>& bar, int y) const
{
    // The 22 px at each end belong to the letter and the number, so the range is the track that
    // paintBar draws. In a bar 244 px high t is 200: 22 px below the top gives 1, 122 px gives
    // 0.5, and 222 px or more gives 0.
    const int t = juce::jmax (bar.getHeight() - 44, 0);
    return clamp01 ((float) (bar.getY() + 22 + t - y) / (float) juce::jmax (t, 1));
}

//==============================================================================
void Panel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // For a bar, place is also its axis number, 2 or 3; 0 stands for the whole square and -1 for a
    // press elsewhere, which is ignored.
    const int place = barZ.contains (p) ? 2 : barW.contains (p) ? 3
                                          : square.contains (p) ? 0
                                                                : -1;
    if (place < 0)
        return;

    // Ctrl-click asks for the menu as well, as it does on a one-button mouse.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        // This comes before the test for the pad being on, so MIDI learn can be reached while it
        // is off. The return below leaves the axes, the undo steps and engine.pressed alone.
        if (onMidi)
        {
            if (place > 0)
                onMidi ({ place }, "PAD " + axisLetter (place), this);
            else
                onMidi ({ 0, 1, 2, 3 }, "THE PAD", this);
        }
        return;
    }

    // Returning before pressed is set also keeps the drag that follows from moving anything.
    if (! engine.isOn())
    {
        if (onSay)
            onSay ("PAD IS OFF  |  PRESS ON");
        return;
    }

    // The same test as further down, made early because the undo label must name the axis before
    // anything changes. Alt means Z and Shift means W; with both held Alt wins, here and there.
    const bool modifierDrag = place == 0 && ! engine.isCorners() && (e.mods.isAltDown() || e.mods.isShiftDown());
    step ("PAD  " + (place > 0 ? axisLetter (place) : modifierDrag ? axisLetter (e.mods.isAltDown() ? 2 : 3)
                                                                   : juce::String ("X / Y")));
    engine.pressed = true;
    // The touch and the change gestures open before the first setAxis, so the host sees the jump
    // at the press as part of the gesture. All four axes are opened, whichever of them the drag
    // will move; mouseUp leaves the end of the press to letGo().
    engine.beginTouch();
    for (auto* a : engine.axes)
        if (a != nullptr)
            a->beginChangeGesture();

    const bool corners = engine.isCorners();
    if (place > 0)
    {
        dragBar = place;
        float v = 0.0f;
        // A double-click takes the default of the parameter the axis steers, not of the axis
        // itself: a default of 0.3 puts the bar at 0.3. Without a valid target v stays 0.
        if (e.getNumberOfClicks() >= 2)
        {
            const int t = corners ? -1 : engine.axisTarget (place);
            if (t >= 0 && t < (int) engine.setup.targets.size() && engine.setup.targets[(size_t) t] != nullptr)
                v = engine.setup.targets[(size_t) t]->getDefaultValue();
        }
        else
        {
            v = barValue (place == 2 ? barZ : barW, p.y);
        }
        setAxis (place, v);
        sayBar (place);
        return;
    }

    if (! corners && (e.mods.isAltDown() || e.mods.isShiftDown()))
    {
        // Which axis a modifier drag moves is settled here, so letting go of the key halfway
        // changes nothing. The drag is relative: the press only notes the value and height it
        // starts from, and the dot does not jump to the mouse.
        modAxis = e.mods.isAltDown() ? 2 : 3;
        modStartValue = axisValue (modAxis);
        modStartY = p.y;
        return;
    }

    modAxis = -1;
    // A plain press moves the dot to the mouse at once, without waiting for a drag.
    setFromPoint (e.position);
}

void Panel::mouseDrag (const juce::MouseEvent& e)
{
    // A press that opened the MIDI menu, found the pad off or missed the square and bars did not
    // set pressed, so its drag must not reach the axes.
    if (! engine.pressed)
        return;

    const int y = e.getPosition().y;
    if (dragBar >= 0)
    {
        setAxis (dragBar, barValue (dragBar == 2 ? barZ : barW, y));
        sayBar (dragBar);
    }
    else if (modAxis >= 0)
    {
        // The full height of the square is the full range. From 0.4 in a square 200 px high, a
        // drag 50 px up gives 0.4 + 50 / 200 = 0.65.
        setAxis (modAxis, modStartValue + (float) (modStartY - y) / (float) juce::jmax (1, square.getHeight()));
    }
    else
    {
        setFromPoint (e.position);
    }
}

void Panel::mouseUp (const juce::MouseEvent&)
{
    // Cleared before the repaint, since paintBar draws the bar named by dragBar with a lit
    // outline.
    dragBar = -1;
    modAxis = -1;
    engine.letGo();
    repaint();
}

void Panel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto p = e.getPosition();
    int axis = -1;
    // Over a bar the wheel moves that bar's axis. Over the square it moves Z, or W with Shift; in
    // corner mode it does nothing there.
    if (barZ.contains (p))
        axis = 2;
    else if (barW.contains (p))
        axis = 3;
    else if (square.contains (p) && ! engine.isCorners())
        axis = e.mods.isShiftDown() ? 3 : 2;
    if (axis < 0)
        return;

    // A burst of wheel steps on one axis is one undo step, as on the knobs.
    const double now = (double) e.eventTime.toMilliseconds();
    // The 400 ms count from the last wheel step, not the first: steps at 0, 300 and 600 ms share
    // one undo step, and one at 1100 ms opens another. Event times follow the system clock, so a
    // time before the last one also starts a new burst.
    if (axis != wheelAxis || now - lastWheelMs > 400.0 || now < lastWheelMs)
    {
        step ("PAD  " + axisLetter (axis));
        wheelAxis = axis;
    }
    lastWheelMs = now;

    // The larger movement counts because some systems report Shift + wheel as sideways scrolling,
    // which would leave deltaY at 0 for W.
    const float d = std::abs (wheel.deltaY) > std::abs (wheel.deltaX) ? wheel.deltaY : wheel.deltaX;
    // A delta of 0.2 moves the axis by 0.1.
    setAxis (axis, axisValue (axis) + 0.5f * d);
}

bool Panel::keyPressed (const juce::KeyPress& key)
{
    // Escape with a modifier, or with no onClose set, returns false so that the key can go on to
    // the parent.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown() && onClose)
    {
        onClose();
        return true;
    }
    return false;
}

void Panel::sayBar (int axis)
{
    if (! onSay)
        return;
    // The text shows the value of the steered parameter, not the axis position. A target outside
    // the list and an empty entry in it both count as none.
    const int t = engine.axisTarget (axis);
    juce::String part;
    if (t < 0 || t >= (int) engine.setup.targets.size() || engine.setup.targets[(size_t) t] == nullptr)
        part = "NOTHING YET (CHOOSE ITS TARGET)";
    else
        part = targetName (t) + " " + engine.valueText (t, engine.setup.targets[(size_t) t]->getValue());
    onSay ("PAD  |  " + axisLetter (axis) + "  " + part + "  |  DRAG UP / DOWN  |  DOUBLE-CLICK = DEFAULT");
}

//==============================================================================
void Panel::timerCallback()
{
    const juce::Point<float> now { axisValue (0), axisValue (1) };
    // lastTrail starts at -1, -1, which no axis can reach, so the first tick stores a point. After
    // that a resting dot adds none.
    if (now != lastTrail)
    {
        lastTrail = now;
        trail[(size_t) trailHead] = { now.x, now.y, 0.0f };
        trailHead = (trailHead + 1) % (int) trail.size();
    }
    // A point fades out in about 25 ticks, some 0.8 s. The ring has 32 slots and takes at most one
    // point a tick, so a slot has faded before it is written again.
    for (auto& point : trail)
        point.age = juce::jmin (point.age + 0.04f, 1.0f);

    const int count = engine.changeCount.load();
    if (count != seenChange)
    {
        // The count that was read is stored before refresh() runs, so a change landing meanwhile
        // still differs at the next tick. refresh() repaints the whole panel, hence the return.
        seenChange = count;
        refresh();
        return;
    }

    // On a tick without an engine change only the area around the square and the bars is
    // repainted, dot moved or not, because the trail has to go on fading.
    juce::Rectangle<int> dirty;
    for (const auto& r : { square, barZ, barW })
        if (! r.isEmpty())
            dirty = dirty.isEmpty() ? r : dirty.getUnion (r);
    if (! dirty.isEmpty())
        repaint (dirty.expanded (4).getIntersection (getLocalBounds()));
}

//==============================================================================
void Panel::paint (juce::Graphics& g)
{
    // Painted from back to front: the frame's fill would cover anything drawn before it, and the
    // dot has to lie over the trail and the readouts.
    paintFrame (g);
    paintBar (g, 2);
    paintBar (g, 3);
    paintSquare (g);
    paintTrail (g);

    const float x = axisValue (0), y = axisValue (1);
    // Both readout painters draw with this font, and paintAxisReadout also measures its text with
    // it, so it must be set before they are called.
    g.setFont (style.makeFont (10.5f));
    if (engine.isCorners())
        paintCornerPulls (g, x, y);
    else
        paintAxisReadout (g, x, y);

    const auto dot = dotAt (x, y);
    g.setColour (engine.pressed ? style.accent : style.text);
    g.fillEllipse (dot.x - 6.0f, dot.y - 6.0f, 12.0f, 12.0f);

    if (! engine.isOn())
    {
        // The veil goes over the square last, so the dot stays faintly visible under the message.
        // The bars are not veiled.
        g.setColour (style.panel.withAlpha (0.7f));
        g.fillRoundedRectangle (square.toFloat(), 3.0f);
        g.setColour (style.dim);
        g.setFont (style.makeFont (14.0f));
        g.drawText ("PAD OFF  |  press ON", square, juce::Justification::centred, true);
    }
}

void Panel::paintFrame (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float w = bounds.getWidth(), h = bounds.getHeight();
    const bool corners = engine.isCorners();

    g.setColour (style.panel.withAlpha (0.96f));
    g.fillRoundedRectangle (bounds, 3.0f);

    // A frame callback takes over both the outline and the title; the branch below draws them only
    // when there is none.
    if (style.frame)
    {
        style.frame (g, juce::Rectangle<float> (0.0f, 0.0f, w, h), style.title);
    }
    else
    {
        g.setColour (style.line);
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
        g.setColour (style.text);
        g.setFont (style.makeFont (14.0f));
        g.drawText (style.title, juce::Rectangle<int> (14, 12, 200, 24), juce::Justification::centredLeft, true);
    }

    g.setColour (style.dim);
    g.setFont (style.makeFont (11.0f));
    {
        auto hint = engine.templateName();
        if (hint.isNotEmpty())
            hint << "   ";
        hint << (corners ? "DRAG THE DOT   RIGHT-CLICK: MIDI LEARN"
                         : "DRAG X / Y   Z / W: THE BARS (OR SCROLL)   RIGHT-CLICK: MIDI LEARN");
        g.drawText (hint, juce::Rectangle<int> (64, 12, getWidth() - 150, 24), juce::Justification::centredLeft, true);
    }
    {
        const auto s = sizeSlider.getBounds();
        g.drawText ("SIZE  " + juce::String (juce::roundToInt (engine.driveSize() * 100.0f)) + "%",
                    juce::Rectangle<int> (s.getX(), s.getY() - 16, s.getWidth(), 14), juce::Justification::centredLeft, true);
    }
}

void Panel::paintSquare (juce::Graphics& g)
{
    const auto sq = square.toFloat();
    g.setColour (style.well);
    g.fillRoundedRectangle (sq, 3.0f);
    g.setColour (style.line);
    g.drawRoundedRectangle (sq.getX() + 0.5f, sq.getY() + 0.5f, sq.getWidth() - 1.0f, sq.getHeight() - 1.0f, 3.0f, 1.0f);

    const auto in = inner();
    g.setColour (style.line.withAlpha (0.5f));
    for (int k = 1; k <= 3; ++k)
    {
        // Rounding down to whole pixels keeps the 1 px lines sharp.
        const float vx = std::floor (in.getX() + in.getWidth() * (float) k / 4.0f);
        g.fillRect (juce::Rectangle<float> (vx, in.getY(), 1.0f, in.getHeight()));
        const float hy = std::floor (in.getY() + in.getHeight() * (float) k / 4.0f);
        g.fillRect (juce::Rectangle<float> (in.getX(), hy, in.getWidth(), 1.0f));
    }
}

void Panel::paintTrail (juce::Graphics& g)
{
    for (const auto& point : trail)
    {
        // Unused slots start at age 1, so they are skipped like faded ones and no stray points
        // appear at the bottom left.
        if (point.age >= 1.0f)
            continue;
        g.setColour (style.accent.withAlpha ((1.0f - point.age) * 0.35f));
        const auto at = dotAt (point.x, point.y);
        g.fillEllipse (at.x - 2.5f, at.y - 2.5f, 5.0f, 5.0f);
    }

    if (engine.isDriveOn())
    {
        // DRIFT wanders at random: its path is drawn as the circle it stays within.
        const int shape = engine.driveShape();
        const float size = engine.driveSize();
        juce::Path path;
        // Both ends are included: 97 points make 96 segments, and the fraction runs from 0 to
        // exactly 1. The path is worked out at each paint from the engine's present shape, size
        // and centre.
        for (int i = 0; i <= 96; ++i)
        {
            const auto q = drivePoint (shape, (double) i / 96.0, size, engine.centre.x, engine.centre.y);
            const auto at = dotAt ((float) q.x, (float) q.y);
            if (i == 0)
                path.startNewSubPath (at);
            else
                path.lineTo (at);
        }
        g.setColour (style.accent.withAlpha (0.25f));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}

void Panel::paintCornerPulls (juce::Graphics& g, float x, float y)
{
    const auto in = inner();
    const auto dot = dotAt (x, y);
    const auto labels = in.reduced (4.0f).toNearestInt();
    // Each weight is the product of the dot's nearness along both axes, and the four add up to 1.
    // At x = 0.25, y = 0.5 the two left corners get 0.375 each and the two right ones 0.125 each.
    const float weights[] = { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };
    const juce::Point<float> points[] = { in.getTopLeft(), in.getTopRight(), in.getBottomLeft(), in.getBottomRight() };
    const juce::Justification places[] = { juce::Justification::topLeft, juce::Justification::topRight,
                                           juce::Justification::bottomLeft, juce::Justification::bottomRight };
    for (int i = 0; i < 4; ++i)
    {
        const float wt = weights[i];
        // The added constants keep a corner with weight 0 in sight: its line is still 1 px wide at
        // 0.08 alpha, and its label keeps 0.4.
        g.setColour (style.accent.withAlpha (0.6f * wt + 0.08f));
        g.drawLine (juce::Line<float> (dot, points[i]), 2.0f * wt + 1.0f);
        g.setColour (style.text.withAlpha (0.6f * wt + 0.4f));
        g.drawText (juce::String (kCornerLetters[i]) + (engine.cornerDown (i) ? " - " : " + ")
                        + targetName (engine.cornerTarget (i)),
                    labels, places[i], true);
    }
}

void Panel::paintAxisReadout (juce::Graphics& g, float x, float y)
{
    const auto in = inner();
    const auto dot = dotAt (x, y);
    const auto labels = in.reduced (4.0f).toNearestInt();
    g.setColour (style.text.withAlpha (0.18f));
    g.fillRect (juce::Rectangle<float> (std::floor (dot.x), in.getY(), 1.0f, in.getHeight()));
    g.fillRect (juce::Rectangle<float> (in.getX(), std::floor (dot.y), in.getWidth(), 1.0f));

    const int tx = engine.axisTarget (0), ty = engine.axisTarget (1);
    g.setColour (style.dim);
    g.drawText ("X  " + targetName (tx), labels, juce::Justification::bottomRight, true);
    g.drawText ("Y  " + targetName (ty), labels, juce::Justification::topLeft, true);

    // Guards the values below against an axis without a target, an index past the list and an
    // empty entry in it; such an axis adds no part to the readout.
    const auto valid = [this] (int t) { return t >= 0 && t < (int) engine.setup.targets.size() && engine.setup.targets[(size_t) t] != nullptr; };
    juce::StringArray parts;
    if (valid (tx))
        parts.add (targetName (tx) + " " + engine.valueText (tx, engine.setup.targets[(size_t) tx]->getValue()));
    if (valid (ty))
        parts.add (targetName (ty) + " " + engine.valueText (ty, engine.setup.targets[(size_t) ty]->getValue()));

    // One line when it fits the square, else X over Y.
    const auto font = g.getCurrentFont();
    // The same width as the area readoutBox places the box in, which is the inner area less 4 px
    // on both sides.
    const float room = in.getWidth() - 8.0f;
    if (! parts.isEmpty() && font.getStringWidthFloat (parts.joinIntoString ("   ")) <= room)
        parts = juce::StringArray (parts.joinIntoString ("   "));
    float width = 0.0f;
    for (const auto& part : parts)
        width = std::max (width, font.getStringWidthFloat (part) + 1.0f);
    const auto box = readoutBox (in, dot, std::min (width, room), 12.0f * (float) parts.size());
    // The text is aligned towards the dot, so a line shorter than the box still sits next to it.
    const bool right = box.getX() > dot.x;
    g.setColour (style.text);
    for (int i = 0; i < parts.size(); ++i)
        g.drawFittedText (parts[i], box.withHeight (12.0f).translated (0.0f, 12.0f * (float) i).toNearestInt(),
                          right ? juce::Justification::centredLeft : juce::Justification::centredRight, 1, 0.8f);
}

void Panel::paintBar (juce::Graphics& g, int axis)
{
    const auto r = (axis == 2 ? barZ : barW).toFloat();
    if (r.getWidth() < 1.0f || r.getHeight() < 1.0f)
        return;

    const bool held = dragBar == axis;
    g.setColour (style.well);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (held ? style.accent : style.line);
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, r.getWidth() - 1.0f, r.getHeight() - 1.0f, 3.0f, 1.0f);

    // Has to match barValue, which leaves out the same 22 px at both ends; otherwise the fill
    // would not meet the mouse.
    const juce::Rectangle<float> track (r.getX() + 4.0f, r.getY() + 22.0f, r.getWidth() - 8.0f, r.getHeight() - 44.0f);
    g.setColour (style.text.withAlpha (0.15f));
    g.fillRoundedRectangle (track, 2.0f);

    const float v = clamp01 (axisValue (axis));
    // A press anywhere on the pad lights the fill of both bars, while the outline above lights
    // only for the bar being dragged.
    g.setColour (held || engine.pressed ? style.accent : style.text);
    // The fill grows up from the foot of the track: 0.25 on a 200 px track is 50 px high.
    g.fillRoundedRectangle (track.withTop (track.getBottom() - v * track.getHeight()), 2.0f);

    const auto ri = r.toNearestInt();
    g.setFont (style.makeFont (11.0f));
    g.setColour (engine.axisTarget (axis) >= 0 ? style.text : style.dim);
    g.drawText (axisLetter (axis), ri.withHeight (20), juce::Justification::centred, true);

    g.setFont (style.makeFont (9.5f));
    g.setColour (style.dim);
    g.drawText (juce::String (juce::roundToInt (v * 100.0f)), ri.withTrimmedTop (ri.getHeight() - 20),
                juce::Justification::centred, true);
}

} // namespace oruk::pad
