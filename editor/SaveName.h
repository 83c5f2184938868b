#pragma once

// The file a save dialog's answer is written to. A dialog on Linux hands back the name as
// typed: a dot in it ("Pad 2.5", "Mr. Sandman") belongs to the name, and only a real
// extension the user typed ("Noche.txt") gives way to ours. Replacing "2.5"'s ".5" would
// write over another of the user's files ("Pad 2") without asking.

#include <juce_core/juce_core.h>

namespace oruk::quarin::edit
{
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
} // namespace oruk::quarin::edit
