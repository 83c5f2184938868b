/*
 * Lends the processor two callables: one builds its editor, the other adjusts the desktop's
 * windows as the application leaves or regains the foreground. That job compares the present state
 * with the last one it saw, so repeated calls without a change do nothing. What it lowers on
 * leaving is the list it raises on returning.
 */
#include "editor/ProcessorGui.h"

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

#include <vector>

namespace oruk::quarin
{
namespace
{
/** The window side job's memory: whether the application was last seen in the background,
    and the windows whose always-on-top flag it cleared then. */
struct AlwaysOnTopWindows
{
    bool inactive = false;
    std::vector<juce::Component::SafePointer<juce::Component>> lowered;

    void operator()()
    {
        static const bool sandboxed = juce::SystemStats::isRunningInAppExtensionSandbox();
        if (sandboxed)
            return;

        const bool applicationActive = juce::Process::isForegroundProcess();
        if (! applicationActive && ! inactive)
        {
            inactive = true;
            juce::PopupMenu::dismissAllActiveMenus();
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && c->isAlwaysOnTop())
                {
                    // Windows without the flag are left out, so the return doesn't raise ordinary
                    // ones.
                    lowered.emplace_back (c);
                    c->setAlwaysOnTop (false);
                }
        }
        else if (applicationActive && inactive)
        {
            inactive = false;
            for (auto& c : lowered)
                if (c != nullptr)
                    c->setAlwaysOnTop (true);
            // Otherwise the next return would also raise windows from this round.
            lowered.clear();
        }
    }
};
} // namespace

juce::AudioProcessorEditor* makeEditor (OrukQuarinProcessor& processor)
{
    return new OrukQuarinEditor (processor);
}

void installGui (OrukQuarinProcessor& processor)
{
    processor.editorMaker = makeEditor;
    // Each install starts with a fresh memory, so repeating it in the background forgets the
    // windows still to raise. The pad must already exist here.
    processor.pad->windowSideJob = AlwaysOnTopWindows {};
}
} // namespace oruk::quarin
