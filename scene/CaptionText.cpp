#include "scene/CaptionText.h"

#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"

#include <cmath>

namespace pid = oruk::quarin::pid;

namespace oruk::anima
{
juce::String captionText (const Meters& snapshot, const OrukQuarinProcessor& processor)
{
    static const char* const kNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    juce::StringArray notes;
    for (int pc = 0; pc < 12; ++pc)
        if (snapshot.levels[pc] > 0.05f)
            notes.add (kNames[pc]);

    const auto raw = [&processor] (int i) { return processor.rawValues[(size_t) i]->load(); };

    juce::String head = "LUZ OFF";
    if (raw (pid::luzOn) > 0.5f)
    {
        // The model the last block played while that is fresh, else the knob's.
        const std::uint32_t age = juce::Time::getMillisecondCounter() - processor.heardAt.load();
        const float model = age <= 399u ? processor.heardValues[(size_t) pid::model].load() : raw (pid::model);
        const auto& choices = oruk::quarin::getParamSpec (pid::model).choices;
        // Compared as a float first, so a value far out of range never reaches the cast.
        head = model > -1.0f && model < (float) choices.size() ? choices[(int) model] : juce::String();
    }
    const juce::String voice = snapshot.hasSample && raw (pid::vozOn) > 0.5f ? "  +  VOZ" : "";
    return head + voice + "   " + (notes.isEmpty() ? juce::String ("SILENCE") : notes.joinIntoString (" "));
}
} // namespace oruk::anima

namespace oruk::anima
{
juce::String clockText (double t)
{
    // A clock that is not a sensible number reads as the start.
    if (! (t >= 0.0 && t < 1.0e9))
        t = 0.0;
    return juce::String::formatted ("%02d:%02d:%02d", (int) t / 60, (int) t % 60, (int) ((t - std::floor (t)) * 30.0));
}
} // namespace oruk::anima
