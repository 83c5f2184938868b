#include "processor/OrukQuarinProcessor.h"

// The standalone shell asks the plug-in client for its one processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrukQuarinProcessor();
}
