#pragma once

#include <juce_core/juce_core.h>

namespace oruk::quarin
{

/** Settings kept in one file in the form of JUCE's PropertiesFile as XML (a PROPERTIES
    element of VALUE name="..." val="..." elements, or a child element for a value that
    is XML), so a file JUCE wrote reads back and JUCE can read ours. Unlike JUCE's own:
    read through the shared text step (a damaged file is first moved aside and the
    settings start empty), values that hold XML are parsed through it as well, and every
    save goes through the checked writer and says whether the file really holds it. */
class StoredSettings : public juce::PropertySet
{
public:
    explicit StoredSettings (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }

    /** Writes the file when a value changed since the last save that worked. */
    juce::Result saveIfNeeded();
    /** Writes the file now. */
    juce::Result save();

    /** Called after every change; the default saves at once and passes on a failure. */
    std::function<void (const juce::Result&)> onSaved;

protected:
    void propertyChanged() override;

private:
    juce::File file;
    bool needsWriting = false;
    bool loading = false;
};

} // namespace oruk::quarin
