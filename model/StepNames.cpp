/*
 * Packs a label and the current time into one step name and takes the two apart again. Both
 * readers cut at the first separator, so a label must not contain that character itself.
 */
#include "model/StepNames.h"

#include <chrono>

namespace oruk::quarin::steps
{
namespace
{
constexpr juce::juce_wchar kSeparator = 0x1f;
} // namespace

juce::String name (const juce::String& label)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds> (system_clock::now().time_since_epoch()).count();
    const auto seconds = micros / 1000000;
    // Whole milliseconds, the rest dropped: 1234567 microseconds are 1 second and 234567 over,
    // giving 1234.
    const auto millis = seconds * 1000 + (micros - seconds * 1000000) / 1000;
    return label + juce::String::charToString (kSeparator) + juce::String ((juce::int64) millis);
}

juce::String labelOf (const juce::String& stepName)
{
    const int cut = stepName.indexOfChar (kSeparator);
    const auto label = cut < 0 ? stepName : stepName.substring (0, cut);
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}

juce::int64 millisOf (const juce::String& stepName)
{
    // Only the leading digits count; more than 18 of them cannot be a time.
    const int cut = stepName.indexOfChar (kSeparator);
    if (cut < 0)
        return 0;
    const auto digits = stepName.substring (cut + 1).initialSectionContainingOnly ("0123456789");
    // Eighteen digits always fit in a signed 64-bit integer, so the conversion below cannot
    // overflow.
    if (digits.isEmpty() || digits.length() > 18)
        return 0;
    return digits.getLargeIntValue();
}

} // namespace oruk::quarin::steps
