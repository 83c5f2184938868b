#pragma once
// What the processor needs from the GUI above it, lent by the application and the plug-ins.
#include <juce_audio_processors/juce_audio_processors.h>

class OrukQuarinProcessor;

namespace oruk::quarin
{
/** A new editor over processor. */
juce::AudioProcessorEditor* makeEditor (OrukQuarinProcessor& processor);

/** Gives processor its editor maker and the pad engine its window side job: while the
    application is in the background the open menus close and the program's visible
    always-on-top windows drop that flag; they get it back when the application returns
    (those deleted meanwhile aside). Called on every processor the application and the
    plug-ins make. */
void installGui (OrukQuarinProcessor& processor);
} // namespace oruk::quarin
