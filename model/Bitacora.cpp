/*
 * Turns the text lines of a voyage into parameter values. parseLine splits off the label after the
 * first bar and reads the rest as one preset reference or as a list of edits; readLine calls it,
 * then works out plain values from current or from the preset it looks up. What the code knows
 * about parameters comes through Knobs, and one rejected piece rejects its whole line. Parameters
 * a line leaves alone stay NaN, so a caller can tell them from a real 0.
 */
#include "model/Bitacora.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace oruk::bitacora
{
namespace
{

juce::String fromC (const char* text)
{
    return text == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (text));
}

// Exact, first-match search; -1 also when no id callback is set, which makes parseEdit reject the
// edit.
int findId (const Knobs& knobs, const juce::String& id)
{
    if (! knobs.id)
        return -1;
    for (int i = 0; i < knobs.count; ++i)
        if (knobs.id (i) == id)
            return i;
    return -1;
}

// Without a mayVoyage callback every parameter counts as movable.
bool mayVoyage (const Knobs& knobs, int index)
{
    return ! knobs.mayVoyage || knobs.mayVoyage (index);
}

// One "id op value" piece; nothing when it breaks a rule.
std::optional<Edit> parseEdit (const juce::String& piece, const Knobs& knobs)
{
    const int at = piece.indexOfAnyOf ("+-=");
    // Position 0 means an empty id and -1 no operator, so both are refused.
    if (at <= 0)
        return std::nullopt;

    const auto id = piece.substring (0, at);
    const auto number = piece.substring (at + 1);
    // The sign lives in the operator, so "a+-1" fails here, while an empty number passes and reads
    // as 0.
    if (! number.containsOnly ("0123456789."))
        return std::nullopt;

    Edit edit;
    edit.index = findId (knobs, id);
    if (edit.index < 0 || ! mayVoyage (knobs, edit.index))
        return std::nullopt;
    edit.op = (char) piece[at];
    edit.value = number.isEmpty() ? 0.0f : std::strtof (number.toRawUTF8(), nullptr);
    return edit;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
float roundHalfAway (float z)
{
    // The offset is the float just under 0.5; a full 0.5 would lift 0.49999997 to 1.
    return std::trunc (z + std::copysign (0.49999997f, z));
}

} // namespace

Voyage line (const char* name, const char* description, int shores, bool tide, int tideRate, int tideShape,
             int crossing, std::initializer_list<const char*> lines)
{
    Voyage v;
    v.name = fromC (name);
    v.description = fromC (description);
    // Five shores give route 3; eight or more give 6.
    v.route = std::min (shores, 8) - 2;
    v.tide = tide;
    v.tideRate = tideRate;
    v.tideShape = tideShape;
    v.crossing = crossing;

    size_t i = 0;
    for (const char* text : lines)
    {
        if (i == v.lines.size())
            break;
        v.lines[i++] = fromC (text);
    }

    v.kind = "TEMPLATES";
    for (const auto& text : v.lines)
        if (text.contains ("preset:"))
            v.kind = "PRESETS";
    return v;
}

std::optional<ParsedLine> parseLine (const juce::String& text, const Knobs& knobs, const PresetLookup& lookup)
{
    ParsedLine parsed;
    const int bar = text.indexOfChar ('|');
    const auto editPart = (bar < 0 ? text : text.substring (0, bar)).trim();
    parsed.label = bar < 0 ? juce::String() : text.substring (bar + 1).trim();

    if (editPart.isEmpty())
        return std::nullopt;

    if (editPart.startsWith ("preset:"))
    {
        parsed.kind = ParsedLine::Kind::preset;
        const auto rest = editPart.fromFirstOccurrenceOf ("preset:", false, false);
        parsed.presetName = rest.upToFirstOccurrenceOf ("/", false, false);
        parsed.part = rest.fromFirstOccurrenceOf ("/", false, false);

        if (! lookup || ! lookup (parsed.presetName).has_value())
            return std::nullopt;

        // A part has to own at least one movable parameter, or the line would change nothing.
        if (parsed.part.isNotEmpty())
        {
            bool any = false;
            for (int i = 0; i < knobs.count && ! any; ++i)
                any = mayVoyage (knobs, i) && knobs.partName && knobs.partName (i) == parsed.part;
            if (! any)
                return std::nullopt;
        }
        return parsed;
    }

    parsed.kind = ParsedLine::Kind::edits;
    for (const auto& piece : juce::StringArray::fromTokens (editPart, " ", ""))
    {
        // Repeated spaces leave empty tokens.
        if (piece.trim().isEmpty())
            continue;
        const auto edit = parseEdit (piece, knobs);
        if (! edit)
            return std::nullopt;
        parsed.edits.push_back (*edit);
    }
    if (parsed.edits.empty())
        return std::nullopt;
    return parsed;
}

std::optional<ShoreLine> readLine (const juce::String& text, const Knobs& knobs,
                                   const oruk::quarin::Values& current, const PresetLookup& lookup)
{
    const auto parsed = parseLine (text, knobs, lookup);
    if (! parsed)
        return std::nullopt;

    ShoreLine shore;
    shore.values.fill (std::numeric_limits<float>::quiet_NaN());
    const int count = std::min (knobs.count, (int) shore.values.size());

    if (parsed->kind == ParsedLine::Kind::preset)
    {
        const auto preset = lookup (parsed->presetName);
        if (! preset)
            return std::nullopt;
        for (int i = 0; i < count; ++i)
        {
            const bool inPart = parsed->part.isEmpty() || (knobs.partName && knobs.partName (i) == parsed->part);
            if (mayVoyage (knobs, i) && inPart)
                shore.values[(size_t) i] = (*preset)[(size_t) i];
        }
        shore.name = parsed->label.isNotEmpty() ? parsed->label
                     : parsed->part.isEmpty()   ? parsed->presetName
                                                : parsed->presetName + " / " + parsed->part;
        return shore;
    }

    // Each edit starts from current, not from the edit before it, so "a+0.1 a+0.2" ends at x +
    // 0.2.
    for (const auto& edit : parsed->edits)
    {
        if (edit.index >= count)
            return std::nullopt;
        const float x = knobs.normalise (edit.index, current[(size_t) edit.index]);
        float y = edit.op == '=' ? edit.value : (edit.op == '+' ? x + edit.value : x - edit.value);
        // Clamped as a 0..1 position before denormalise: 0.9 + 0.3 gives 1.
        y = std::min (1.0f, y);
        if (y < 0.0f || std::isnan (y))
            y = 0.0f;
        float z = knobs.denormalise (edit.index, y);
        // Rounding follows denormalise because the steps are whole in plain values, not in 0..1
        // positions.
        if (knobs.isDiscrete && knobs.isDiscrete (edit.index))
            z = roundHalfAway (z);
        shore.values[(size_t) edit.index] = z;
    }
    shore.name = parsed->label;
    return shore;
}

} // namespace oruk::bitacora
