// The MIDI key: cancelling an armed learn, the menu of learned links and MIDI settings.

#include "editor/OrukQuarinEditor.h"
#include "editor/WindowFit.h"
#include "processor/OrukQuarinProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
// Caps the listed links so the menu stays bounded: 60 links give 48 rows and a line reading "...
// and 12 more".
constexpr int kMaxListed = 48;

// The standalone shell offers its audio and MIDI settings through the application's hook.
bool hasStandaloneHolder()
{
    const auto& shell = oruk::fit::shell();
    // hasHolder is tested before it is called, as a shell may leave it unset; without an
    // application object the answer is false at once.
    return juce::JUCEApplicationBase::getInstance() != nullptr && shell.hasHolder && shell.hasHolder();
}
} // namespace

// Channel 0 stands for OMNI: (0, true) gives "MIDI  |  OMNI  |  PROGRAM CHANGE ON", and (5, false)
// gives "MIDI  |  CHANNEL 5  |  PROGRAM CHANGE OFF".
juce::String OrukQuarinEditor::midiSettingsText (int channel, bool programChange)
{
    return "MIDI  |  " + (channel == 0 ? juce::String ("OMNI") : "CHANNEL " + juce::String (channel))
           + "  |  PROGRAM CHANGE " + (programChange ? "ON" : "OFF");
}

// The key has two jobs: with a learn armed (learnTarget of 0 or more) a press cancels it and opens
// nothing; otherwise the menu opens and midiChosen gets the answer.
void OrukQuarinEditor::showMidiLinks()
{
    if (processor.midiMap != nullptr && processor.midiMap->learnTarget.load() >= 0)
    {
        processor.midiMap->learnTarget.exchange (-1);
        say ("MIDI LEARN  |  CANCELLED");
        return;
    }

    auto menu = makeMidiMenu();
    // The menu answers after this method has returned, so the callback must cope with an editor
    // deleted meanwhile.
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiKey),
                        [safe] (int result) {
                            if (safe != nullptr)
                                safe->midiChosen (result);
                        });
}

// Builds rows whose ids midiChosen decodes, so the two must change together: 1 forgets the links,
// 1000 to 1016 pick a channel, 1020 flips program change, 1041 opens the ports. Rows with id -1 or
// 1063 are disabled and serve as text.
juce::PopupMenu OrukQuarinEditor::makeMidiMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Right-click any knob, switch or fader > MIDI LEARN");

    std::vector<oruk::MidiMap::Link> links;
    if (processor.midiMap != nullptr)
        links = processor.midiMap->getLinks();

    const int count = (int) links.size();
    for (int i = 0; i < juce::jmin (count, kMaxListed); ++i)
    {
        const auto& link = links[(size_t) i];
        menu.addItem (-1,
                      "CC " + juce::String (link.number) + "  ch " + juce::String (link.channel) + "   >   "
                          + processor.describeMidiTarget (link.target),
                      false, false);
    }
    if (count > kMaxListed)
        menu.addItem (-1, "... and " + juce::String (count - kMaxListed) + " more", false, false);
    if (count == 0)
        menu.addItem (-1, "Nothing learned yet", false, false);

    menu.addSeparator();
    menu.addItem (-1, "PROGRAM CHANGE picks a factory preset", false, false);
    menu.addItem (1, "Forget all MIDI learn", count > 0, false);
    menu.addSeparator();

    menu.addSectionHeader ("MIDI SETTINGS  (kept with the project)");
    // Read once, so the tick and the submenu title agree even if the channel changes meanwhile.
    const int channel = processor.midiSettings.channel.load();
    juce::PopupMenu channels;
    channels.addItem (1000, "OMNI  (every channel)", true, channel == 0);
    // The id carries the channel: CHANNEL 5 is 1005, and midiChosen takes the 1000 off again.
    for (int n = 1; n <= 16; ++n)
        channels.addItem (1000 + n, "CHANNEL " + juce::String (n), true, channel == n);
    menu.addSubMenu ("LISTENS ON:  " + (channel == 0 ? juce::String ("OMNI") : juce::String (channel)), channels);

    menu.addItem (1020, "PROGRAM CHANGE PICKS PRESETS", true, processor.midiSettings.programChange.load());

    if (hasStandaloneHolder())
        menu.addItem (1041, "PORTS ...  (the standalone's audio and MIDI devices)", true, false);
    else
        menu.addItem (1063, "PORTS: the host's (in a DAW or any host, the host routes MIDI)", false, false);
    return menu;
}

// A dismissed menu gives 0, which matches no branch and changes nothing.
void OrukQuarinEditor::midiChosen (int result)
{
    auto& midi = processor.midiSettings;

    if (result == 1)
    {
        if (processor.midiMap != nullptr)
            processor.midiMap->forgetAll();
        say ("MIDI LEARN  |  ALL LINKS FORGOTTEN");
    }
    else if (result >= 1000 && result <= 1016)
    {
        midi.channel.exchange (result - 1000);
        say (midiSettingsText (result - 1000, midi.programChange.load()));
    }
    else if (result == 1020)
    {
        const bool on = ! midi.programChange.load();
        midi.programChange.exchange (on);
        say (midiSettingsText (midi.channel.load(), on));
    }
    else if (result == 1041)
    {
        // Asked again because the menu was built earlier and the holder may have gone since.
        if (hasStandaloneHolder())
        {
            oruk::fit::openAudioSettings();
            say ("MIDI  |  PORTS");
        }
    }
}
