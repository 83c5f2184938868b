/*
 * Builds the right pop-up for linking on-screen controls to a MIDI controller and carries out what
 * is picked. Making and showing are separate: the make functions return a menu together with the
 * handler of its ids, and the show functions hand both to JUCE, which calls the handler later. The
 * handlers work through the map's learn fields, which the audio thread also uses, and report each
 * action through the caller's say function. They hold the map by reference, so it must outlive an
 * open menu.
 */
#include "controls/MidiMenus.h"

#include "processor/MidiMap.h"

#include <optional>

namespace oruk::quarin::ui
{

namespace
{
constexpr int kLearnId = 1;
constexpr int kForgetId = 2;
constexpr int kCancelId = 3;
// Several-target ids run upwards from here in pairs, clear of the fixed ids, so cancel can keep
// the same id in both kinds of menu.
constexpr int kFirstTargetId = 100;

const juce::String kLearnHint = "  -  then move a knob or fader on your controller";

/** The link a forget item names: the first of the target's links in the map's order. */
std::optional<oruk::MidiMap::Link> firstLinkOf (const oruk::MidiMap& map, int target)
{
    for (const auto& link : map.getLinks())
        if (link.target == target)
            return link;
    return std::nullopt;
}

/** Whatever the link listens to, its number stands after "CC". */
juce::String linkText (const oruk::MidiMap::Link& link)
{
    return "(CC " + juce::String (link.number) + ", channel " + juce::String (link.channel) + ")";
}

void say (const SayFn& fn, const juce::String& text)
{
    // Calling an empty std::function throws, so a caller without a message line may pass none.
    if (fn)
        fn (text);
}

void arm (oruk::MidiMap& map, int target, const juce::String& description, const SayFn& sayFn)
{
    // The time and both counters are stored as they stand now, as the baseline of this learn, and
    // the two flags drop whatever an earlier learn left in them.
    map.learnStartMs = juce::Time::getMillisecondCounter();
    map.midiBlocksAtLearn = map.midiBlocks.load();
    map.keyHitsAtLearn = map.keyHits.load();
    map.learnHinted = false;
    map.learnSawKey = false;
    // Last, so the audio thread never links under an arm whose counters are not yet taken.
    map.learnTarget.exchange (target);
    say (sayFn, "MIDI LEARN  |  " + description + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
}

void forget (oruk::MidiMap& map, int target, const juce::String& description, const SayFn& sayFn)
{
    map.forget (target);
    say (sayFn, "MIDI  |  " + description + "  |  FORGOTTEN");
}

void cancel (oruk::MidiMap& map, const SayFn& sayFn)
{
    // -1 stands for nothing armed; addCancelWhileArmed relies on real targets being 0 or more.
    map.learnTarget.exchange (-1);
    say (sayFn, "MIDI LEARN  |  CANCELLED");
}

void addCancelWhileArmed (juce::PopupMenu& menu, const oruk::MidiMap& map)
{
    if (map.learnTarget.load() >= 0)
        menu.addItem (kCancelId, "CANCEL MIDI LEARN");
}

void show (MidiMenu built, juce::Component* component)
{
    // Returns before a choice is made, so the handler is moved into JUCE's keeping. A dismissed
    // menu reports 0, which neither handler acts on.
    built.menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (component),
                              std::move (built.onResult));
}
} // namespace

MidiMenu makeMidiMenu (oruk::MidiMap& map, DescribeFn describe, int target, SayFn sayFn)
{
    const auto description = describe (target);

    MidiMenu built;
    built.menu.addSectionHeader (description + "  |  MIDI");
    built.menu.addItem (kLearnId, "MIDI LEARN" + kLearnHint);
    if (const auto link = firstLinkOf (map, target))
        built.menu.addItem (kForgetId, "FORGET MIDI  " + linkText (*link));
    addCancelWhileArmed (built.menu, map);

    // The name is captured as text, so the message repeats the heading even if the target's name
    // changes while the menu is open.
    built.onResult = [&m = map, target, description, sayFn = std::move (sayFn)] (int id) {
        if (id == kLearnId)
            arm (m, target, description, sayFn);
        else if (id == kForgetId)
            forget (m, target, description, sayFn);
        else if (id == kCancelId)
            cancel (m, sayFn);
    };
    return built;
}

MidiMenu makeMidiMenuFor (oruk::MidiMap& map, DescribeFn describe, std::vector<int> targets,
                          const juce::String& heading, SayFn sayFn)
{
    MidiMenu built;
    built.menu.addSectionHeader (heading + "  |  MIDI");
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const int target = targets[i];
        const auto description = describe (target);
        // The third target (i = 2) gets 104 for learn and 105 for forget. The forget id stays
        // reserved when there is no link, which keeps the pairs regular.
        const int id = kFirstTargetId + 2 * (int) i;
        built.menu.addItem (id, "MIDI LEARN " + description + kLearnHint);
        if (const auto link = firstLinkOf (map, target))
            built.menu.addItem (id + 1, "FORGET MIDI " + description + "  " + linkText (*link));
    }
    addCancelWhileArmed (built.menu, map);

    built.onResult = [&m = map, describe, targets = std::move (targets), sayFn = std::move (sayFn)] (int id) {
        if (id == kCancelId)
        {
            cancel (m, sayFn);
            return;
        }
        if (id < kFirstTargetId)
            return;
        // Undoes the numbering above: 105 gives 5 / 2 = 2, the third target, and the odd remainder
        // means forget. Ids past the list are dropped.
        const auto position = (size_t) ((id - kFirstTargetId) / 2);
        if (position >= targets.size())
            return;
        const int target = targets[position];
        const auto description = describe (target);
        if ((id - kFirstTargetId) % 2 == 0)
            arm (m, target, description, sayFn);
        else
            forget (m, target, description, sayFn);
    };
    return built;
}

void showMidiMenu (oruk::MidiMap& map, DescribeFn describe, int target, juce::Component* component, SayFn sayFn)
{
    show (makeMidiMenu (map, std::move (describe), target, std::move (sayFn)), component);
}

void showMidiMenuFor (oruk::MidiMap& map, DescribeFn describe, std::vector<int> targets,
                      const juce::String& heading, juce::Component* component, SayFn sayFn)
{
    show (makeMidiMenuFor (map, std::move (describe), std::move (targets), heading, std::move (sayFn)), component);
}

} // namespace oruk::quarin::ui
