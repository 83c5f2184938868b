#include "editor/ProcessorGui.h"
#include "editor/WindowFit.h"
#include "processor/OrukQuarinProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <atomic>
#include <csignal>

namespace
{
volatile std::sig_atomic_t quitSignalled = 0;

void onQuitSignal (int)
{
    quitSignalled = 1;
}

/** Ctrl-C in a terminal and a session's SIGTERM quit the application the way its own quit
    does, so the shell stores the processor state first. JUCE's own SIGINT handling ends the
    application without that. */
struct QuitOnSignal : public juce::Timer,
                      public juce::DeletedAtShutdown
{
    QuitOnSignal()
    {
        struct sigaction action
        {};
        action.sa_handler = onQuitSignal;
        sigemptyset (&action.sa_mask);
        sigaction (SIGINT, &action, nullptr);
        sigaction (SIGTERM, &action, nullptr);
        startTimer (100);
    }

    void timerCallback() override
    {
        if (quitSignalled == 0)
            return;
        quitSignalled = 0;
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    }
};
} // namespace

// The standalone shell asks the plug-in client for its one processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    static std::atomic<bool> installed { false };
    if (juce::JUCEApplicationBase::isStandaloneApp() && ! installed.exchange (true))
    {
        new QuitOnSignal();
        // The editor cannot see the shell's classes: it reaches the audio settings here.
        auto& shell = oruk::fit::shell();
        shell.hasHolder = [] { return juce::StandalonePluginHolder::getInstance() != nullptr; };
        shell.showAudioSettings = [] {
            if (auto* holder = juce::StandalonePluginHolder::getInstance())
                holder->showAudioSettingsDialog();
        };
        shell.inputMuted = [] {
            auto* holder = juce::StandalonePluginHolder::getInstance();
            return holder != nullptr && (bool) holder->getMuteInputValue().getValue();
        };
    }
    auto* processor = new OrukQuarinProcessor();
    oruk::quarin::installGui (*processor);
    return processor;
}
