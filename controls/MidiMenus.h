#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oruk
{
class MidiMap;
}

namespace oruk::quarin::ui
{

using SayFn = std::function<void (const juce::String&)>;
/** The on-screen name of a MIDI target (OrukQuarinProcessor::describeMidiTarget). */
using DescribeFn = std::function<juce::String (int target)>;

/** A MIDI-learn menu and the handler of its result, before it is shown. */
struct MidiMenu
{
    juce::PopupMenu menu;
    /** Carries out the chosen item id (0 or an unknown id does nothing). */
    std::function<void (int)> onResult;
};

/** The menu of one MIDI target: a heading, MIDI LEARN (1), FORGET MIDI (2) when the target
    has a link, CANCEL MIDI LEARN (3) while any learn is armed. */
MidiMenu makeMidiMenu (oruk::MidiMap& map, DescribeFn describe, int target, SayFn say);

/** The menu of several targets under one heading: for target i, learn (100 + 2i) and, when
    it has a link, forget (101 + 2i); CANCEL MIDI LEARN (3) while any learn is armed. */
MidiMenu makeMidiMenuFor (oruk::MidiMap& map, DescribeFn describe, std::vector<int> targets,
                          const juce::String& heading, SayFn say);

/** Shows the one-target menu beside the component and returns at once. */
void showMidiMenu (oruk::MidiMap& map, DescribeFn describe, int target, juce::Component* component, SayFn say);

/** Shows the several-target menu beside the component and returns at once. */
void showMidiMenuFor (oruk::MidiMap& map, DescribeFn describe, std::vector<int> targets,
                      const juce::String& heading, juce::Component* component, SayFn say);

} // namespace oruk::quarin::ui
