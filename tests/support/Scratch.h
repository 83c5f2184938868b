#pragma once
// A folder for files a test writes. Every test program runs with its own temporary
// HOME, so tests that ctest runs side by side never see each other's files, even when
// they pick the same names.
#include <juce_core/juce_core.h>

namespace oruk::test
{
/** An empty folder of this name inside the test program's HOME. */
inline juce::File scratchFolder (const juce::String& name)
{
    auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    dir.deleteRecursively();
    dir.createDirectory();
    return dir;
}
} // namespace oruk::test
