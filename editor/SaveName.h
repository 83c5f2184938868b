#pragma once

// The file a save dialog's answer is written to. A dialog on Linux hands back the name as
// typed: a dot in it ("Pad 2.5", "Mr. Sandman") belongs to the name, and only a real
// extension the user typed ("Noche.txt") gives way to ours. Replacing "2.5"'s ".5" would
// write over another of the user's files ("Pad 2") without asking.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oruk::quarin::edit
{
/** How the preset and voyage save dialogs are launched. A Mac's save panel always asks
    before it replaces a file; the dialogs on Linux only ask when told to, and a preset
    written over by a slip of the keyboard is gone. */
constexpr int kSaveChooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting;

/** True when text (what follows the last dot of a file name) reads as a file extension:
    letters and digits only, at least one letter. */
inline bool readsAsExtension (const juce::String& text)
{
    if (text.isEmpty())
        return true; // a trailing dot
    bool letter = false;
    for (auto c : text)
    {
        if (c > 127 || ! juce::CharacterFunctions::isLetterOrDigit (c))
            return false;
        letter = letter || juce::CharacterFunctions::isLetter (c);
    }
    return letter;
}

/** chosen with the extension ext (without its dot): a typed extension is replaced, any
    other dot stays part of the name. An empty file stays empty. */
inline juce::File savedAs (const juce::File& chosen, const juce::String& ext)
{
    if (chosen.getFullPathName().isEmpty())
        return {};
    const auto typed = chosen.getFileExtension(); // with its dot, or empty
    if (typed.isEmpty() || ! readsAsExtension (typed.substring (1)))
        return chosen.getSiblingFile (chosen.getFileName() + "." + ext);
    return chosen.withFileExtension (ext);
}
/** True when the file a save would write (savedAs) is already there although the dialog
    was answered with another name ("Dawn" for "Dawn.quarin"): the dialog never asked. */
inline bool replacesUnasked (const juce::File& chosen, const juce::String& ext)
{
    const auto file = savedAs (chosen, ext);
    return file.getFullPathName().isNotEmpty() && file != chosen && file.existsAsFile();
}

/** Runs write at once, or, when it would replace a file the dialog did not ask about,
    after the user agreed; nothing happens when the user declines or over is gone. */
inline void saveAsking (juce::Component* over, const juce::File& chosen, const juce::String& ext,
                        std::function<void()> write)
{
    if (! replacesUnasked (chosen, ext))
    {
        write();
        return;
    }
    const auto file = savedAs (chosen, ext);
    juce::Component::SafePointer<juce::Component> safe (over);
    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::WarningIcon, "REPLACE " + file.getFileNameWithoutExtension().toUpperCase() + "?",
        "\"" + file.getFileName() + "\" is already there. Replace it?", "REPLACE", "CANCEL", over,
        juce::ModalCallbackFunction::create (
            [safe, write = std::move (write)] (int result) {
                if (result != 0 && safe != nullptr)
                    write();
            }));
}
} // namespace oruk::quarin::edit
