#pragma once

// What the fuzz targets of outside files share: a temporary HOME, JUCE initialised once,
// one processor kept between inputs (as a host keeps its plug-in), seeds written into an
// empty corpus, and a check that stops the run when an invariant breaks.

#include "tests/robust/Inputs.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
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

/** A HOME of the process's own in the temporary folder, so every file the processor writes
    (the MIDI map, pad templates) stays out of the user's. It goes at exit; one left by a
    run that crashed or timed out (libFuzzer then leaves without exit handlers) goes when a
    later run starts, found by the process id in its name. */
inline void makeHome()
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (const auto& old : temp.findChildFiles (juce::File::findDirectories, false, "quarin-fuzz-home-*-*"))
    {
        const auto pid = old.getFileName().fromFirstOccurrenceOf ("quarin-fuzz-home-", false, false).upToFirstOccurrenceOf ("-", false, false).getIntValue();
        if (pid > 0 && ::kill ((pid_t) pid, 0) != 0 && errno == ESRCH)
            old.deleteRecursively();
    }

    static char pattern[64];
    std::snprintf (pattern, sizeof (pattern), "%s/quarin-fuzz-home-%d-XXXXXX", temp.getFullPathName().toRawUTF8(),
                   (int) ::getpid());
    if (const char* made = ::mkdtemp (pattern))
    {
        ::setenv ("HOME", made, 1);
        home() = juce::File (made);
        std::atexit ([] { juce::File (pattern).deleteRecursively(); });
    }
    ::unsetenv ("XDG_MUSIC_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");
}

inline void start()
{
    makeHome();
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

/** The crafted files that once crashed or hung JUCE's XML reader, as further seeds (cut to
    the runs' 16 KB input limit). */
inline void writeHostileSeeds (const juce::File& corpus, const std::string& root)
{
    for (const auto& [what, bytes] : oruk::test::robust::inputs::hostileXml (root))
    {
        const auto name = juce::String ("hostile ") + what;
        writeSeed (corpus, juce::File::createLegalFileName (name.replaceCharacter ('/', '_')), bytes.data(),
                   std::min<std::size_t> (bytes.size(), 16384));
    }
}

inline OrukQuarinProcessor& processor()
{
    static auto* p = [] {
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
