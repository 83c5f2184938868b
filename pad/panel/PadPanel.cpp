/*
 * Turns clicks, menu choices and slider moves into settings on the Engine, then redraws the keys
 * from what the engine reports. The engine holds the settings, so a handler writes to it and calls
 * refresh instead of changing its own key. A handler that changes a setting calls step before
 * writing, because engine.set records into whatever undo transaction is open at that moment. Menus
 * are asynchronous and deliver their result later through targetChosen or choiceChosen. The engine
 * must outlive the panel, whose destructor still calls it.
 */
#include "pad/panel/PadPanel.h"

#include <algorithm>
#include <utility>

namespace oruk::pad
{

namespace
{
// Corners count from W while axes count from X, so index 0 is W in corner mode and X in axis mode.
// keyLetter picks the right one.
const char* const kCornerLetters[] = { "W", "X", "Y", "Z" };

// Makes the numbered property keys of the PAD node: indexed ("c", 2) gives "c2".
juce::String indexed (const char* stem, int i) { return juce::String (stem) + juce::String (i); }

void setCaption (juce::Button& b, const juce::String& text)
{
    if (b.getButtonText() != text)
        b.setButtonText (text);
}

// Sends no notification, so showing the engine's state does not come back as a click.
void setLit (juce::Button& b, bool lit) { b.setToggleState (lit, juce::dontSendNotification); }
} // namespace

// The font function is optional. Without one, JUCE's default typeface is used at the same height.
juce::Font Style::makeFont (float height) const
{
    return font ? font (height) : juce::Font (height);
}

//==============================================================================
Panel::Panel (Engine& engineToUse, Style styleToUse, MidiRequest midi, Say say)
    : engine (engineToUse), style (std::move (styleToUse)), onMidi (std::move (midi)), onSay (std::move (say))
{
    for (int i = 0; i < 4; ++i)
    {
        auto& t = targetKeys[(size_t) i];
        t.onClick = [this, i] { showTargetMenu (i); };
        addAndMakeVisible (t);

        auto& c = cornerKeys[(size_t) i];
        c.onClick = [this, i] {
            engine.endTouch();
            // The sign is that of the state being switched to, so it has to be read before the set
            // below: a corner that now pulls down is labelled "+".
            step ("PAD  " + keyLetter (i, true) + (engine.cornerDown (i) ? "  +" : "  -"));
            engine.set (indexed ("d", i), ! engine.cornerDown (i));
            // An edited set-up no longer matches the template it came from, so its name is
            // cleared.
            engine.set ("template", juce::String());
            refresh();
        };
        c.setTooltip ("+ pulls this corner's control up as the dot comes near, - pulls it down");
        // Added hidden; refresh shows the corner keys in corner mode only.
        addChildComponent (c);
    }

    // A click must not flip the lit state by itself: refresh sets it from the engine.
    onKey.setClickingTogglesState (false);
    onKey.onClick = [this] {
        engine.endTouch();
        step (engine.isOn() ? "PAD  OFF" : "PAD  ON");
        engine.set ("on", ! engine.isOn());
        refresh();
    };
    onKey.setTooltip ("The pad ON / OFF (OFF: moving it changes nothing; every setting stays)");

    modeKey.onClick = [this] {
        engine.endTouch();
        step (engine.isCorners() ? "PAD  AXES" : "PAD  CORNERS");
        engine.set ("corners", ! engine.isCorners());
        refresh();
    };
    modeKey.setTooltip ("AXES: X, Y, Z and W each move one control.  CORNERS: W X Y Z are four corners; the dot blends them");

    // HOLD leaves an open touch open: the hand may still be on the pad.
    holdKey.onClick = [this] {
        step (engine.isHold() ? "PAD  HOLD OFF" : "PAD  HOLD ON");
        engine.set ("hold", ! engine.isHold());
        refresh();
    };
    holdKey.setTooltip ("HOLD off: let go and the controls spring back.  On: they stay where you leave them");

    resetKey.onClick = [this] { reset(); };
    resetKey.setTooltip ("RESET: the dot back to the middle, Z and W to their defaults, DRIVE off (the targets stay; UNDO takes it back)");

    templatesKey.onClick = [this] { showTemplates(); };
    templatesKey.setTooltip ("TEMPLATES: ready-made pad setups, and yours (SAVE THIS PAD AS A TEMPLATE)");

    randomKey.onClick = [this] { randomise(); };
    randomKey.setTooltip ("RANDOM: four new targets for the pad (UNDO takes them back)");

    closeKey.onClick = [this] {
        if (onClose)
            onClose();
    };
    closeKey.setTooltip ("Close the pad (ESC). It keeps working: MIDI and the DAW still move it");

    driveKey.onClick = [this] {
        step (engine.isDriveOn() ? "PAD  DRIVE OFF" : "PAD  DRIVE ON");
        engine.setDrive (! engine.isDriveOn());
        refresh();
    };
    driveKey.setTooltip ("DRIVE: the dot moves by itself in a shape, in time with the song. Touch the pad: your hand takes over; let go and the drive carries on from there");

    shapeKey.onClick = [this] {
        // Six choices, matching shapes 0..5. The menu works with these zero-based values on both
        // sides, and choiceChosen converts the item id back.
        showChoice (shapeKey, "DRIVE SHAPE", engine.driveShape(), 6, driveShapeName,
                    [this] (int v) { chooseShape (v); });
    };
    shapeKey.setTooltip ("The shape the dot draws: CIRCLE, FIGURE 8, SWEEP, BOUNCE, SQUARE (corner to corner), DRIFT (wanders)");

    rateKey.onClick = [this] {
        showChoice (rateKey, "ONE TURN TAKES", engine.driveRate(), 6, driveRateName,
                    [this] (int v) { chooseRate (v); });
    };
    rateKey.setTooltip ("How long one turn of the shape takes, in time with the tempo: 1/4 note .. 8 bars");

    sizeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    sizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 makes the slider continuous between its ends.
    sizeSlider.setRange (0.1, 1.0, 0.0);
    // The step is reported once, at the start of a drag, so the many value changes that follow do
    // not each report their own.
    sizeSlider.onDragStart = [this] { step ("PAD  DRIVE SIZE"); };
    sizeSlider.onValueChange = [this] {
        const float s = juce::jlimit (0.1f, 1.0f, (float) sizeSlider.getValue());
        engine.set ("size", (double) s);
        repaint();
    };
    sizeSlider.setTooltip ("DRIVE SIZE: how far the shape reaches from where the dot was");

    for (auto* c : std::initializer_list<juce::Component*> { &onKey, &modeKey, &holdKey, &resetKey, &templatesKey,
                                                             &closeKey, &driveKey, &shapeKey, &rateKey })
        addAndMakeVisible (c);
    // The key has its handler either way, but it only becomes a child of the panel when RANDOM is
    // offered.
    if (engine.setup.allowRandom)
        addAndMakeVisible (randomKey);
    addAndMakeVisible (sizeSlider);

    setWantsKeyboardFocus (true);
    // Fills in captions and lit states before the first tick, and needs the keys set up above. The
    // timer then runs about 30 times a second.
    refresh();
    startTimer (33);
}

Panel::~Panel()
{
    stopTimer();
    // Closed with the mouse still down on the surface: no release will come, so let go
    // here, or the axis gestures stay open and the drive and the touch's end stay held off.
    engine.letGo();
}

//==============================================================================
juce::String Panel::targetName (int t) const
{
    // Covers no target (-1), an index past the list and a null entry, so callers can pass
    // engine.target's result unchecked.
    if (t < 0 || t >= (int) engine.setup.targets.size() || engine.setup.targets[(size_t) t] == nullptr)
        return "-";
    return engine.setup.targets[(size_t) t]->getName (40).toUpperCase();
}

// Gives an empty id for the same cases in which targetName gives "-". An empty id is how "no
// target" is stored, so targetChosen can pass -1 straight through.
juce::String Panel::targetId (int t) const
{
    if (t < 0 || t >= (int) engine.setup.targets.size() || engine.setup.targets[(size_t) t] == nullptr)
        return {};
    return engine.setup.targets[(size_t) t]->getParameterID();
}

void Panel::step (const juce::String& label)
{
    // Cleared even when no onStep is set.
    wheelAxis = -1;
    if (onStep)
        onStep (label);
}

// The same index names a different letter in each mode: 1 is X for corners and Y for axes.
// Out-of-range indices are clamped to 0..3.
juce::String Panel::keyLetter (int i, bool corners) const
{
    i = juce::jlimit (0, 3, i);
    return corners ? juce::String (kCornerLetters[i]) : axisLetter (i);
}

// Copies the engine's state into the keys and slider. It writes nothing back to the settings, so
// it can be called after a change or when nothing changed.
void Panel::refresh()
{
    const bool corners = engine.isCorners();

    for (int i = 0; i < 4; ++i)
    {
        const auto letter = keyLetter (i, corners);
        auto& t = targetKeys[(size_t) i];
        setCaption (t, letter + "   " + targetName (engine.target (i)));
        t.setTooltip ("What " + letter + " moves (click to choose; MIDI LEARN is in the same menu)");

        auto& c = cornerKeys[(size_t) i];
        c.setVisible (corners);
        setCaption (c, engine.cornerDown (i) ? "-" : "+");
    }

    const bool on = engine.isOn();
    setCaption (onKey, on ? "ON" : "OFF");
    setLit (onKey, on);
    setCaption (modeKey, corners ? "CORNERS" : "AXES");
    setLit (holdKey, engine.isHold());
    const bool drive = engine.isDriveOn();
    setCaption (driveKey, drive ? "DRIVE ON" : "DRIVE");
    setLit (driveKey, drive);
    setCaption (shapeKey, driveShapeName (juce::jlimit (0, 5, engine.driveShape())));
    setCaption (rateKey, driveRateName (juce::jlimit (0, 5, engine.driveRate())));
    // With a notification this would run onValueChange and write the size back into the PAD node
    // on a mere redraw.
    sizeSlider.setValue (engine.driveSize(), juce::dontSendNotification);

    // The layout is redone only when the mode differs from the one last laid out; other refreshes
    // just repaint.
    if (corners != layoutCorners)
    {
        layoutCorners = corners;
        resized();
    }
    repaint();
}

//==============================================================================
juce::PopupMenu Panel::targetMenu (int i)
{
    const bool corners = engine.isCorners();
    const auto letter = keyLetter (i, corners);
    juce::PopupMenu menu;

    if (corners)
        menu.addSectionHeader ("CORNER " + letter);
    else if (i == 0)
        menu.addSectionHeader (letter + " (left / right)");
    else if (i == 1)
        menu.addSectionHeader (letter + " (down / up)");
    else if (i == 2)
        menu.addSectionHeader (letter + " (the bar at the pad's right, or scroll)");
    else
        menu.addSectionHeader (letter + " (the bar at the pad's left, or Shift+scroll)");

    if (! corners)
        menu.addItem (90000, "MIDI LEARN " + letter + "  -  right-click the pad for all four");

    // A negative index means no target and ticks NOTHING.
    const int current = engine.target (i);
    menu.addItem (90001, "NOTHING", true, current < 0);
    menu.addSeparator();

    // Groups in the order first met, each with its items in target order.
    std::vector<std::pair<juce::String, juce::PopupMenu>> groups;
    const auto& targets = engine.setup.targets;
    for (int t = 0; t < (int) targets.size(); ++t)
    {
        const auto group = engine.setup.groupOf ? engine.setup.groupOf (t) : juce::String();
        auto it = std::find_if (groups.begin(), groups.end(), [&] (const auto& g) { return g.first == group; });
        if (it == groups.end())
        {
            groups.emplace_back (group, juce::PopupMenu());
            // emplace_back may move the vector's storage, so the old iterator can't be used; this
            // points at the group just added.
            it = groups.end() - 1;
        }
        it->second.addItem (t + 1, targetName (t), true, t == current);
    }

    // A single nameless group, as when groupOf is not set, is listed directly instead of behind
    // one lone submenu. Once there are several groups, the nameless one appears as OTHER.
    if (groups.size() == 1 && groups.front().first.isEmpty())
    {
        for (juce::PopupMenu::MenuItemIterator items (groups.front().second); items.next();)
            menu.addItem (items.getItem());
    }
    else
    {
        for (auto& [name, sub] : groups)
            menu.addSubMenu (name.isEmpty() ? juce::String ("OTHER") : name, sub);
    }
    return menu;
}

void Panel::showTargetMenu (int i)
{
    auto menu = targetMenu (i);
    // The menu may still be open when the panel is deleted. The callback then finds a null pointer
    // and drops the result.
    juce::Component::SafePointer<Panel> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&targetKeys[(size_t) juce::jlimit (0, 3, i)]),
                        [safe, i] (int r) {
                            if (safe != nullptr)
                                safe->targetChosen (i, r);
                        });
}

void Panel::targetChosen (int i, int r)
{
    // 0 means the menu was dismissed, which must leave the settings and the undo steps untouched.
    if (r <= 0)
        return;
    const int key = juce::jlimit (0, 3, i);

    // Returns before endTouch and step, since asking for MIDI learn changes no pad setting. The
    // menu offers this item in axis mode only, hence axisLetter and not keyLetter.
    if (r == 90000)
    {
        if (onMidi)
            onMidi ({ i }, "PAD " + axisLetter (key), &targetKeys[(size_t) key]);
        return;
    }

    // Undoes the id coding of targetMenu: 1 is target 0, and 90001 becomes -1, which is stored as
    // an empty id.
    const int t = r == 90001 ? -1 : r - 1;
    engine.endTouch();
    step ("PAD  " + keyLetter (key, engine.isCorners()) + "  " + (t < 0 ? juce::String ("NOTHING") : targetName (t)));
    // The mode may have changed while the menu was open: store under the current one.
    engine.set (indexed (engine.isCorners() ? "c" : "t", i), targetId (t));
    engine.set ("template", juce::String());
    refresh();
}

juce::PopupMenu Panel::choiceMenu (const juce::String& title, int current, int count, juce::String (*name) (int))
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);
    // Ids start at 1 because 0 means dismissed, so the name and the tick use k - 1.
    for (int k = 1; k <= count; ++k)
        menu.addItem (k, name (k - 1), true, k - 1 == current);
    return menu;
}

// Returns at once, before anything is chosen. choose is moved into the callback, so whatever it
// captures must still be valid when the menu closes; the panel itself is guarded by the safe
// pointer.
void Panel::showChoice (juce::Button& near, const juce::String& title, int current, int count,
                        juce::String (*name) (int), std::function<void (int)> choose)
{
    juce::Component::SafePointer<Panel> safe (this);
    choiceMenu (title, current, count, name)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&near),
                        [safe, choose = std::move (choose)] (int r) {
                            if (safe != nullptr)
                                safe->choiceChosen (r, choose);
                        });
}

// Takes the menu's one-based id and hands choose the zero-based value: id 3 in the rate menu
// becomes rate 2, "1 BAR".
void Panel::choiceChosen (int r, const std::function<void (int)>& choose)
{
    if (r <= 0)
        return;
    if (choose)
        choose (r - 1);
    refresh();
}

void Panel::chooseShape (int v)
{
    step ("PAD  DRIVE SHAPE  " + driveShapeName (juce::jlimit (0, 5, v)));
    engine.set ("shape", juce::jlimit (0, 5, v));
    // Puts the drift state back to the value a new Engine starts with.
    engine.driftQuarter = -1;
}

void Panel::chooseRate (int v)
{
    step ("PAD  DRIVE RATE  " + driveRateName (juce::jlimit (0, 5, v)));
    engine.set ("rate", juce::jlimit (0, 5, v));
}

//==============================================================================
void Panel::randomise()
{
    // Checked here as well as at the key, so a direct call cannot randomise a pad that doesn't
    // offer it.
    if (! engine.setup.allowRandom)
    {
        refresh();
        return;
    }

    std::vector<int> pool;
    const auto& targets = engine.setup.targets;
    // Parameters with fewer than 17 steps, such as switches and short choices, are left out.
    for (int t = 0; t < (int) targets.size(); ++t)
        if (auto* p = targets[(size_t) t]; p != nullptr && p->getNumSteps() >= 17)
            pool.push_back (t);

    // Four different targets are needed. With fewer, it returns before step, so the pad stays as
    // it was and no step is reported.
    if (pool.size() < 4)
    {
        refresh();
        return;
    }

    // A Fisher-Yates shuffle. nextInt excludes its upper bound, so position k swaps with one of
    // 0..k, possibly itself. With five entries k runs 4, 3, 2, 1. The first four entries are then
    // a random pick without repeats.
    for (int k = (int) pool.size() - 1; k >= 1; --k)
        std::swap (pool[(size_t) k], pool[(size_t) random.nextInt (k + 1)]);

    engine.endTouch();
    step ("PAD  RANDOM");
    // Only the current mode's targets are replaced; those of the other mode stay. The pull
    // directions are drawn at random in corner mode alone.
    const bool corners = engine.isCorners();
    juce::StringArray names;
    for (int k = 0; k < 4; ++k)
    {
        engine.set (indexed (corners ? "c" : "t", k), targetId (pool[(size_t) k]));
        if (corners)
            engine.set (indexed ("d", k), random.nextBool());
        names.add (targetName (pool[(size_t) k]));
    }
    engine.set ("template", juce::String());

    if (onSay)
        onSay ("PAD  |  RANDOM  |  " + names.joinIntoString (" / "));
    refresh();
}

void Panel::reset()
{
    engine.endTouch();
    step ("PAD  RESET");
    // The drive is switched off before the axes are set, or a later tick would carry the dot away
    // from the middle again.
    engine.setDrive (false);
    engine.endTouch();

    // An axis pointer may be null, in which case that axis is skipped. 0.5 is the middle of the
    // normalised range.
    if (auto* x = engine.axes[0])
        x->setValueNotifyingHost (0.5f);
    if (auto* y = engine.axes[1])
        y->setValueNotifyingHost (0.5f);

    // In axis mode Z and W take the default of the control they steer, so a target with default
    // 0.3 puts its axis at 0.3. Without a target, and for both axes in corner mode, the value is
    // 0.
    const bool corners = engine.isCorners();
    for (int axis = 2; axis < 4; ++axis)
    {
        float v = 0.0f;
        if (! corners)
            if (const int t = engine.axisTarget (axis); t >= 0 && t < (int) engine.setup.targets.size()
                                                        && engine.setup.targets[(size_t) t] != nullptr)
                v = engine.setup.targets[(size_t) t]->getDefaultValue();
        if (auto* a = engine.axes[(size_t) axis])
            a->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, v));
    }

    engine.endTouch();
    if (onSay)
        onSay ("PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W TO DEFAULT, DRIVE OFF");
    refresh();
}

} // namespace oruk::pad
