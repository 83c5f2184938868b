/*
 * Turns a set of shores into a value tree and back, with each shore's parameters packed into one
 * text property. Writing goes from shoresTree to shoreText, reading from readShores to
 * readShoreText. Parameters are matched by id, so token order does not matter, and those absent
 * from the text come back as defaults. No state is kept between calls.
 */
#include "processor/Shores.h"

#include <algorithm>
#include <cmath>

namespace oruk::vaiven
{
namespace
{
const juce::Identifier kVaivenTag ("VAIVEN");
const juce::Identifier kShoreTag ("SHORE");
const juce::Identifier kVoyage ("voyage");
const juce::Identifier kIndex ("index");
const juce::Identifier kName ("name");
const juce::Identifier kValues ("values");
} // namespace

juce::String shoreText (const quarin::Values& values)
{
    juce::String text;
    text.preallocateBytes (4096);
    for (int i = 0; i < quarin::kNumParams; ++i)
    {
        if (leftOutOfText (i))
            continue;
        // The separator goes before each token but the first, so skipped parameters leave no
        // double spaces.
        if (text.isNotEmpty())
            text << ' ';
        text << quarin::getParamSpec (i).id << '=' << juce::String (values[(size_t) i]);
    }
    return text;
}

quarin::Values readShoreText (const juce::String& text)
{
    auto values = quarin::defaultValues();

    juce::StringArray tokens;
    tokens.addTokens (text, " ", {});

    for (const auto& token : tokens)
    {
        if (token.isEmpty())
            continue;
        // A token without an equals sign is taken as a bare key with empty text, which reads as 0
        // and is then clamped.
        const int eq = token.indexOfChar ('=');
        const auto key = eq < 0 ? token : token.substring (0, eq);
        const auto valueText = eq < 0 ? juce::String() : token.substring (eq + 1);

        for (int i = 0; i < quarin::kNumParams; ++i)
        {
            const auto& spec = quarin::getParamSpec (i);
            if (spec.id != key)
                continue;
            auto v = (float) valueText.getDoubleValue();
            // Tested before the clamp, which would let NaN through because its comparisons are all
            // false.
            if (std::isnan (v)) // "nan" is no number a shore can hold
                v = 0.0f;
            // With a range of 0 to 1, "3" becomes 1. When an id appears twice, the later token
            // wins.
            values[(size_t) i] = std::clamp (v, spec.min, spec.max);
        }
    }
    return values;
}

juce::ValueTree shoresTree (const Shores& shores, const juce::String& voyage)
{
    juce::ValueTree tree (kVaivenTag);
    if (voyage.isNotEmpty())
        tree.setProperty (kVoyage, voyage, nullptr);

    for (int slot = 1; slot < kSlots; ++slot)
    {
        // Empty slots write no child, so each child carries its slot number and gaps survive the
        // round trip.
        if (! shores[(size_t) slot].has_value())
            continue;
        const auto& shore = *shores[(size_t) slot];
        juce::ValueTree child (kShoreTag);
        child.setProperty (kIndex, slot, nullptr);
        child.setProperty (kName, shore.name, nullptr);
        child.setProperty (kValues, shoreText (shore.values), nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

Shores readShores (const juce::ValueTree& vaiven)
{
    Shores shores;
    if (! vaiven.isValid())
        return shores;

    for (const auto& child : vaiven)
    {
        // A missing index reads as 0 and is refused below, which also keeps slot 0 empty.
        const int index = child.getProperty (kIndex, 0);
        if (! child.hasType (kShoreTag) || index < 1 || index >= kSlots)
            continue;

        Shore shore;
        shore.name = child.getProperty (kName).toString();
        shore.values = readShoreText (child.getProperty (kValues).toString());
        // If two children share an index, the later one replaces the earlier.
        shores[(size_t) index] = std::move (shore);
    }
    return shores;
}

} // namespace oruk::vaiven
