#pragma once

// What the fuzz targets of outside files share: a temporary HOME, JUCE initialised once,
// one processor kept between inputs (as a host keeps its plug-in), seeds written into an
// empty corpus, and a check that stops the run when an invariant breaks.

#include "tests/robust/Inputs.h"

#include <juce_events/juce_events.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace oruk::fuzz
{
inline juce::File& home()
{
    static juce::File folder;
    return folder;
}

inline void start()
{
    char pattern[] = "/tmp/quarin-fuzz-home-XXXXXX";
    if (const char* made = ::mkdtemp (pattern))
    {
        ::setenv ("HOME", made, 1);
        home() = juce::File (made);
    }
    ::unsetenv ("XDG_MUSIC_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");
    std::setlocale (LC_CTYPE, "C.UTF-8");
    // Kept to the end of the process: the fuzzer leaves through exit(), and JUCE's shutdown
    // after the processor's static destruction is no part of what is tested.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    (void) juce;
}

/** The corpus folder libFuzzer was given (the first argument that is not an option), when
    it exists and is still empty: the target then writes its seeds there. */
inline juce::File emptyCorpus (int* argc, char*** argv)
{
    for (int i = 1; argc != nullptr && i < *argc; ++i)
    {
        const juce::String arg ((*argv)[i]);
        if (arg.startsWith ("-"))
            continue;
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (arg));
        if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            return folder;
        return {};
    }
    return {};
}

inline void writeSeed (const juce::File& corpus, const juce::String& name, const void* data, std::size_t size)
{
    if (corpus != juce::File())
        corpus.getChildFile (name).replaceWithData (data, size);
}

inline void writeSeed (const juce::File& corpus, const juce::String& name, const juce::String& text)
{
    writeSeed (corpus, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline OrukQuarinProcessor& processor()
{
    static auto* p = []
    {
        auto* made = new OrukQuarinProcessor();
        made->setPlayConfigDetails (2, 2, 48000.0, 256);
        made->prepareToPlay (48000.0, 256);
        return made;
    }();
    return *p;
}

inline void require (bool ok, const char* what)
{
    if (! ok)
    {
        std::fprintf (stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
} // namespace oruk::fuzz
