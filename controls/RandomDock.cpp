/*
 * Runs a panel of toggle chips with quick picks, optional radio choices, an amount slider and
 * action keys, and reports to its owner through callbacks, each tested before use. Chip clicks and
 * picks both end in chipsChanged, which decides whether the action key is enabled; roll gathers
 * the ticked names and passes them on with the amount. Slider moves go out as a start, changes and
 * an end. getState and setState carry the ticks, amount and radio index as text, and paint places
 * its captions from the bounds that resized has set.
 */
#include "controls/RandomDock.h"

#include "controls/LookAndFeel.h"
#include "controls/Skins.h"

#include <algorithm>

namespace oruk::quarin::ui
{
namespace
{
const char* const kAmountTip = "AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). After a roll it is live: "
                               "drag it and the roll fades in / out from what you had (all the way left: yours back). "
                               "Double-click = 60%";

void makePill (juce::Button& key)
{
    key.getProperties().set ("style", "pill");
    // A clicked key would take the keyboard focus and turn Return into a click on itself
    // (flipping a chip); the dock keeps the focus, so Return rolls and Escape closes.
    key.setWantsKeyboardFocus (false);
}

// The leading decimal integer of a stored text: white space and a sign first, reading stops
// at the first other character, 0 without digits. Large figures saturate instead of wrapping.
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    // The terminating zero is neither white space nor a digit, so both loops stop at the end of
    // the text without a length check.
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Capping at every digit keeps the product at 10,000,000,009 or less, far inside long
        // long, and the result inside int. "-12x" gives -12, and "+ 5" gives 0 because the space
        // ends the reading.
        value = std::min (value * 10 + (long long) (*p - '0'), (long long) 1000000000);
        ++p;
    }
    return (int) (negative ? -value : value);
}

int captionWidth (const juce::String& caption)
{
    return (int) LookAndFeel::font (12.5f).getStringWidthFloat (caption);
}
} // namespace

RandomDock::RandomDock (std::vector<Chip> chips, std::vector<Quick> quicks, const juce::StringArray& ticked, Words w)
    : words (std::move (w))
{
    setWantsKeyboardFocus (true);

    for (auto& chip : chips)
    {
        auto key = std::make_unique<ChipButton>();
        key->name = chip.name;
        key->setButtonText (chip.name);
        key->setTooltip (chip.tip);
        // JUCE flips the toggle before it calls onClick, so chipsChanged already sees the new
        // state.
        key->setClickingTogglesState (true);
        makePill (*key);
        key->onClick = [this] { chipsChanged(); };
        addAndMakeVisible (*key);
        chipKeys.push_back (std::move (key));
    }

    for (auto& quick : quicks)
    {
        auto key = std::make_unique<juce::TextButton> (quick.label);
        makePill (*key);
        // Only the count decides the wording: with 12 chips, a quick pick of 12 names reads as the
        // whole set.
        key->setTooltip (quick.names.size() == (int) chips.size()
                             ? juce::String ("Tick everything")
                             : "Tick " + quick.names.joinIntoString (", "));
        // The key needs a copy of its own, since the quicks passed in are gone once the
        // constructor returns.
        auto names = quick.names;
        key->onClick = [this, names] { pick (names); };
        addAndMakeVisible (*key);
        quickKeys.emplace_back (std::move (key), quick.names);
    }

    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    amountSlider.setRange (0.0, 100.0, 1.0);
    amountSlider.setValue (60.0, juce::dontSendNotification);
    amountSlider.setDoubleClickReturnValue (true, 60.0);
    amountSlider.setTooltip (kAmountTip);
    // A drag sends one start, a change per new value and one end. The flag tells onValueChange
    // that the start has gone out and the end is still to come.
    amountSlider.onDragStart = [this] {
        dragging = true;
        if (onAmountStart)
            onAmountStart();
    };
    amountSlider.onValueChange = [this] {
        // The word and figure beside the slider are painted by the dock, so the slider's own
        // repaint would leave them stale.
        repaint();
        const float v = amount();
        if (dragging)
        {
            if (onAmountChange)
                onAmountChange (v);
            return;
        }
        // A change outside a drag (double-click, keys) is a whole gesture of its own.
        if (onAmountStart)
            onAmountStart();
        if (onAmountChange)
            onAmountChange (v);
        if (onAmountEnd)
            onAmountEnd (v);
    };
    amountSlider.onDragEnd = [this] {
        // Cleared before the owner is called, so a value the owner sets with notification from
        // onAmountEnd counts as a new gesture.
        dragging = false;
        if (onAmountEnd)
            onAmountEnd (amount());
    };
    addChildComponent (amountSlider);
    // Without the row the slider is only hidden: it keeps its value, which roll and getState still
    // read.
    amountSlider.setVisible (words.amountRow);

    for (int i = 0; i < words.choices.size(); ++i)
    {
        auto key = std::make_unique<juce::TextButton> (words.choices[i]);
        makePill (*key);
        key->setTooltip (words.choiceTips[i]); // empty past the end
        key->onClick = [this, i] { selectRadio (i); };
        addAndMakeVisible (*key);
        radioKeys.push_back (std::move (key));
    }
    if (! radioKeys.empty())
        selectRadio (0);

    makePill (actionKey);
    // The on state is for looks only; clicking does not toggle this key, so it stays on.
    actionKey.setToggleState (true, juce::dontSendNotification);
    actionKey.setButtonText (words.action);
    actionKey.setTooltip (words.actionTip);
    actionKey.onClick = [this] { roll(); };
    addAndMakeVisible (actionKey);

    makePill (closeKey);
    closeKey.setButtonText (words.close);
    closeKey.setTooltip (words.closeTip);
    closeKey.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeKey);

    makePill (originalKey);
    originalKey.onClick = [this] {
        if (onOriginal)
            onOriginal();
    };
    addChildComponent (originalKey);

    // originalState is still -1 here, so this first call gets past the unchanged test and gives
    // the key its caption, tip and place.
    setOriginal (false, false);
    // Has to follow the chip loop, as it works on chipKeys; it also sets the action key's first
    // enabled state.
    pick (ticked);
}

RandomDock::~RandomDock()
{
    // The keys are members and go before the component base: let go of them first.
    removeAllChildren();
}

float RandomDock::amount() const
{
    return (float) (amountSlider.getValue() / 100.0);
}

void RandomDock::roll()
{
    juce::StringArray names;
    for (auto& key : chipKeys)
        if (key->getToggleState())
            names.add (key->name);

    // The empty test matters for Return, which calls roll directly and so bypasses a disabled
    // action key.
    if (names.isEmpty() || ! onRoll)
        return;
    onRoll (names, amount());
}

void RandomDock::pick (const juce::StringArray& names)
{
    for (auto& key : chipKeys)
    {
        // A chip without a name stays unticked even if the list holds an empty string. The toggles
        // change silently, and one chipsChanged afterwards covers them all.
        const bool on = key->name.isNotEmpty() && names.contains (key->name, false);
        key->setToggleState (on, juce::dontSendNotification);
    }
    chipsChanged();
}

void RandomDock::chipsChanged()
{
    const bool any = std::any_of (chipKeys.begin(), chipKeys.end(), [] (auto& key) { return key->getToggleState(); });
    actionKey.setEnabled (any);
    repaint();
}

void RandomDock::selectRadio (int index)
{
    // jlimit needs an upper bound of at least 0, so a dock without choices leaves here with index
    // 0, whatever was asked.
    if (radioKeys.empty())
    {
        radioIndex = 0;
        repaint();
        return;
    }
    // With three choices an index of 9 from a stored text becomes 2, and a negative one becomes 0.
    radioIndex = juce::jlimit (0, (int) radioKeys.size() - 1, index);
    // Radio keys do not toggle themselves; this loop alone turns one on and the others off.
    for (int i = 0; i < (int) radioKeys.size(); ++i)
        radioKeys[(size_t) i]->setToggleState (i == radioIndex, juce::dontSendNotification);
    repaint();
}

void RandomDock::setOriginal (bool visible, bool showingOriginal)
{
    // Called on every refresh tick of the owner: an unchanged pair costs nothing.
    const int state = (showingOriginal ? 1 : 0) + (visible ? 2 : 0);
    if (state == originalState)
        return;
    originalState = state;

    originalKey.setVisible (visible);
    originalKey.setButtonText (showingOriginal ? "BACK TO RANDOM" : "ORIGINAL");
    originalKey.setToggleState (showingOriginal, juce::dontSendNotification);
    originalKey.setTooltip (showingOriginal
                                ? "BACK TO RANDOM: the last roll again (one undo step)"
                                : "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");
    // The key is wider with its longer caption, so the bar must be laid out again whenever the
    // face changes.
    resized();
    repaint();
}

juce::String RandomDock::getState() const
{
    juce::StringArray names;
    for (auto& key : chipKeys)
        if (key->getToggleState())
            names.add (key->name);

    // Spaces separate the names and bars the fields, so a chip name must contain neither to
    // survive the trip through setState.
    return juce::String ((int) amountSlider.getValue()) + "|" + names.joinIntoString (" ") + "|"
           + juce::String (radioIndex);
}

void RandomDock::setState (const juce::String& text)
{
    // "60|LUZ VOZ|1" splits at 2 into amount 60 and the rest; the second bar, at 7 of the rest,
    // leaves two names and radio index 1.
    const int bar = text.indexOfChar ('|');
    if (bar < 0)
        return;

    // Set silently, so restoring a state is not reported to the owner as an amount gesture. A
    // stored 250 becomes 100.
    amountSlider.setValue ((double) juce::jlimit (0, 100, leadingInteger (text.substring (0, bar))),
                           juce::dontSendNotification);

    const auto rest = text.substring (bar + 1);
    const int secondBar = rest.indexOfChar ('|');
    const auto nameText = secondBar < 0 ? rest : rest.substring (0, secondBar);

    juce::StringArray names;
    names.addTokens (nameText, " ", "");
    names.removeEmptyStrings (false); // two spaces in a row name nothing
    pick (names);

    // A text with only one bar selects the first choice.
    selectRadio (secondBar < 0 ? 0 : leadingInteger (rest.substring (secondBar + 1)));
    repaint();
}

juce::String RandomDock::amountText (double value)
{
    // A limit belongs to the band above it: 25 is MILD, 50 is BOLD and 80 is WILD.
    const char* word = value < 25.0 ? "SUBTLE" : value < 50.0 ? "MILD"
                                             : value < 80.0   ? "BOLD"
                                                              : "WILD";
    return juce::String (word) + "  " + juce::String ((int) value) + "%";
}

bool RandomDock::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets JUCE offer the key elsewhere, so shortcuts such as ctrl+Return are not
    // swallowed by the dock.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        roll();
        return true;
    }
    return false;
}

void RandomDock::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int inner = std::max (0, width - 32);

    juce::Rectangle<int> area (16, 0, inner, std::max (0, height));
    area.removeFromTop (std::min (height, 38));

    // The chip grid: as many columns of at least 72 px as fit, rows filled in chip order.
    const int count = (int) chipKeys.size();
    if (count > 0)
    {
        // The last column has no gap after it, hence the extra 6. A width of 500 leaves inner 468:
        // 474 / 78 gives 6 columns, and (474 - 36) / 6 makes each chip 73 px, so six chips and
        // five gaps fill 468 exactly. There is at least one column and never more than there are
        // chips.
        const int columns = std::min (std::max (1, (inner + 6) / 78), count);
        // Rounds up: 13 chips in 6 columns take 3 rows, the last one part filled.
        const int rows = (count + columns - 1) / columns;
        const int chipWidth = std::max (0, (inner + 6 - 6 * columns) / columns);
        for (int row = 0; row < rows; ++row)
        {
            auto band = area.removeFromTop (24);
            for (int column = 0; column < columns; ++column)
            {
                const int index = row * columns + column;
                if (index >= count)
                    break;
                chipKeys[(size_t) index]->setBounds (band.removeFromLeft (chipWidth));
                band.removeFromLeft (6);
            }
            area.removeFromTop (6);
        }
    }

    if (! radioKeys.empty())
    {
        auto band = area.removeFromTop (24);
        band.removeFromLeft (64); // room for the WHERE caption
        for (auto& key : radioKeys)
        {
            // The padding comes on top of the minimum here, so the narrowest radio key is 78 px;
            // for the quick keys below it counts towards the minimum.
            key->setBounds (band.removeFromLeft (std::max (56, captionWidth (key->getButtonText())) + 22));
            band.removeFromLeft (6);
        }
        area.removeFromTop (6);
    }

    area.removeFromTop (4);
    auto band = area.removeFromTop (24);
    const int least = width >= 540 ? 66 : 56;
    for (auto& quick : quickKeys)
    {
        quick.first->setBounds (band.removeFromLeft (std::max (least, captionWidth (quick.first->getButtonText()) + 22)));
        band.removeFromLeft (6);
    }

    // Kept for paint, which draws the AMOUNT caption only in a wide dock, in the 70 px left free
    // here.
    wide = width >= 540;
    const int sliderX = band.getX() + (wide ? 70 : 4);
    // The slider gets what the quick keys leave, up to 160 px, with 96 held back for the figure on
    // its right. In a 540 px dock whose quick keys end at 300, it starts at 370 and is 74 wide.
    amountSlider.setBounds (sliderX, band.getY(), std::max (0, std::min (160, width - sliderX - 96)), band.getHeight());

    // Normally a 24 px row starting 36 px above the bottom edge; a dock lower than 36 px starts it
    // at 0 and shrinks it instead.
    juce::Rectangle<int> bar (16, height < 36 ? 0 : height - 36, inner, std::max (0, std::min (height, 36) - 12));
    actionKey.setBounds (bar.removeFromRight (88));
    bar.removeFromRight (6);
    closeKey.setBounds (bar.removeFromRight (76));
    bar.removeFromRight (6);
    // Placed last and so leftmost: hiding this key leaves the other two where they are and frees
    // its room for the hint.
    originalKey.setBounds (bar.removeFromRight (originalKey.getToggleState() ? 128 : 92));
}

void RandomDock::paint (juce::Graphics& g)
{
    const auto& palette = getPalette (currentSkin());
    const auto caption = oruk::legible::reach (palette[7], palette[1], 5.0f);
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (palette.withAlpha (0, 0xF0));
    g.fillRoundedRectangle (bounds, 3.0f);
    LookAndFeel::drawPanel (g, bounds, words.title, true);

    g.setFont (LookAndFeel::font (12.5f));
    if (! radioKeys.empty())
    {
        const auto& first = *radioKeys.front();
        g.setColour (caption);
        g.drawText ("WHERE", juce::Rectangle<int> (16, first.getY(), 58, first.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    if (words.amountRow)
    {
        const auto s = amountSlider.getBounds();
        if (wide)
        {
            g.setColour (caption);
            g.drawText ("AMOUNT", juce::Rectangle<int> (s.getX() - 64, s.getY(), 58, s.getHeight()),
                        juce::Justification::centredRight, false);
        }
        g.setColour (palette[8]);
        g.drawText (amountText (amountSlider.getValue()), juce::Rectangle<int> (s.getRight() + 8, s.getY(), 90, s.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    // The note is a plain member, so an owner that changes it must also call repaint.
    const bool ownLine = note.isNotEmpty();
    g.setColour (ownLine ? palette.withAlpha (8, 0xCC) : caption);
    g.setFont (LookAndFeel::font (13.0f));
    // The line stops 12 px short of the leftmost key showing, and the width is held at 0 or more
    // when the keys reach the left margin.
    const int end = (originalKey.isVisible() ? originalKey.getX() : closeKey.getX()) - 12;
    g.drawText (ownLine ? note : words.hint, juce::Rectangle<int> (16, getHeight() - 36, std::max (0, end - 16), 24),
                juce::Justification::centredLeft, true);
}
} // namespace oruk::quarin::ui
