// The standalone application: JUCE's standalone window and holder over a settings file of
// our own. JUCE's own shell keeps its state in a PropertiesFile that reads with JUCE's
// parser alone and reports a save cut short by a full disk as done; this one reads
// through the shared text step, writes through the checked writer and says on the status
// line when the state could not be saved.
#include "model/StoredSettings.h"
#include "processor/OrukQuarinProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
juce::File settingsFile()
{
    // Where JUCE's shell keeps "ORUK QUARIN.settings", so a file it wrote goes on being used.
    juce::PropertiesFile::Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#endif
    return options.getDefaultFile();
}

class Window : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

    /** The close button quits the way the application's own quit does. */
    void closeButtonPressed() override
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    }
};

class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        settings = std::make_unique<oruk::quarin::StoredSettings> (settingsFile());
        settings->onSaved = [this] (const juce::Result& saved) {
            if (saved.failed())
                say ("ORUK QUARIN  |  STATE NOT SAVED: " + saved.getErrorMessage());
        };
        window = std::make_unique<Window> (getApplicationName(),
                                           juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                           settings.get(), false);
        window->setVisible (true);
    }

    void shutdown() override
    {
        window = nullptr;
        if (settings != nullptr)
            (void) settings->saveIfNeeded();
        settings = nullptr;
    }

    /** The state is stored first. When it could not be, the first request to quit says so
        and leaves the window open; another one quits without it. */
    void systemRequestedQuit() override
    {
        if (window != nullptr)
        {
            window->pluginHolder->savePluginState();
            const auto saved = settings->saveIfNeeded();
            if (saved.failed() && ! quitUnsaved)
            {
                quitUnsaved = true;
                say ("ORUK QUARIN  |  STATE NOT SAVED: " + saved.getErrorMessage() + "  |  QUIT AGAIN TO LEAVE WITHOUT IT");
                return;
            }
        }

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    void say (const juce::String& text)
    {
        if (window == nullptr)
            return;
        if (auto* p = dynamic_cast<OrukQuarinProcessor*> (window->pluginHolder->processor.get()); p != nullptr && p->onSay)
            p->onSay (text);
    }

    std::unique_ptr<oruk::quarin::StoredSettings> settings;
    std::unique_ptr<Window> window;
    bool quitUnsaved = false;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
