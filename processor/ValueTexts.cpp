/*
 * Formats parameter values as short display texts: note names, octave shifts and numbers with
 * their unit. unitText picks the scale and decimals by unit and size, using two small helpers for
 * plain and signed numbers.
 */
#include "processor/ValueTexts.h"

namespace oruk::quarin
{
namespace
{
juce::String fixed (float value, int decimals)
{
    // + 0.0f turns -0 into 0, so a zero never reads "-0.0".
    return juce::String ((double) (value + 0.0f), decimals);
}

juce::String signedFixed (float value, int decimals)
{
    // Only the plus is added here; a minus comes with the number itself.
    return (value > 0.0f ? "+" : "") + fixed (value, decimals);
}
} // namespace

juce::String noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // For 61, 61 % 12 = 1 gives "C#" and 61 / 12 - 1 = 4 gives "C#4"; 0 reads "C-1".
    const int n = juce::jlimit (0, 127, note);
    return juce::String (names[n % 12]) + juce::String (n / 12 - 1);
}

juce::String octaveText (int octave)
{
    return (octave > 0 ? "+" : "") + juce::String (octave) + " OCT";
}

juce::String unitText (const ParamSpec& spec, float value)
{
    const auto& unit = spec.unit;
    if (unit == "BPM")
        return fixed (value, 1) + " BPM";
    if (unit == "ms")
        return fixed (value, 1) + " ms";
    if (unit == "s")
        return fixed (value, value < 10.0f ? 2 : 1) + " s";
    if (unit == "Hz")
    {
        // 1500 reads "1.50 kHz" and 12000 reads "12.0 kHz".
        if (value >= 1000.0f)
            return fixed (value / 1000.0f, value < 10000.0f ? 2 : 1) + " kHz";
        return juce::String (juce::roundToInt (value)) + " Hz";
    }
    if (unit == "ct")
        return signedFixed (value, 1) + " ct";
    if (unit == "dB")
        return signedFixed (value, 1) + " dB";
    if (unit == "st")
        return signedFixed (value, 2) + " st";
    // Any other unit is taken as a fraction: 0.25 reads "25%".
    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

} // namespace oruk::quarin
