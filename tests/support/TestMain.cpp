// One main for every test program: a temporary HOME so no test touches a user's
// files, a UTF-8 character locale for upper-casing accented names, and JUCE's
// message manager for code that needs timers.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/quarin-test-home-XXXXXX";
    const char* home = ::mkdtemp (pattern);
    if (home != nullptr)
        ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_MUSIC_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");
    std::setlocale (LC_CTYPE, "C.UTF-8");

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    if (home != nullptr)
        juce::File (home).deleteRecursively();
    return result;
}
