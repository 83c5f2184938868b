/*
 * Joins a step's label to the wall-clock time in milliseconds with the control character 0x1f
 * between them, and cuts the label back out.
 */
#include "controls/HistoryNames.h"

#include <chrono>

namespace oruk::quarin::ui
{

juce::String HistoryPanel::name (const juce::String& label)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds> (system_clock::now().time_since_epoch()).count();
    const auto seconds = micros / 1000000;
    // Whole milliseconds: 1234567890 microseconds give 1234 * 1000 + 567 = 1234567.
    const auto millis = seconds * 1000 + (micros - seconds * 1000000) / 1000;
    return label + juce::String::charToString ((juce::juce_wchar) 0x1f) + juce::String ((juce::int64) millis);
}

juce::String HistoryPanel::labelOf (const juce::String& stepName)
{
    const int cut = stepName.indexOfChar ((juce::juce_wchar) 0x1f);
    const auto label = cut < 0 ? stepName : stepName.substring (0, cut);
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}

} // namespace oruk::quarin::ui
