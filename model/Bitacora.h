#pragma once

#include "model/ParamTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace oruk::bitacora
{

/** A ready-made VAIVÉN journey: how the ferry moves and up to seven shore lines (B..H). */
struct Voyage
{
    juce::String name;
    juce::String kind { "TEMPLATES" };
    juce::String description;
    bool pad = false;
    int route = 0;
    bool tide = false;
    int tideRate = 4;
    int tideShape = 0;
    int crossing = 4;
    float pos = 0.0f;
    float padX = 0.0f;
    float padY = 0.0f;
    std::array<juce::String, 7> lines;
};

/** A voyage with route = min (shores, 8) - 2 and the first seven lines; kind "PRESETS"
    when a stored line contains "preset:". pad, pos, padX and padY stay 0. */
Voyage line (const char* name, const char* description, int shores, bool tide, int tideRate, int tideShape,
             int crossing, std::initializer_list<const char*> lines);

/** How voyage lines see the parameters: ids, 0..1 positions, rounding and what may move. */
struct Knobs
{
    int count = 0;
    std::function<juce::String (int)> id;
    std::function<float (int, float)> normalise;
    std::function<float (int, float)> denormalise;
    std::function<bool (int)> isDiscrete;
    std::function<bool (int)> mayVoyage;
    std::function<juce::String (int)> partName;
};

/** One "id", operator and number of an edit line. */
struct Edit
{
    int index = -1;
    char op = '=';
    float value = 0.0f;
};

/** A voyage line taken apart. An edit line lists its edits; a preset line names a factory
    preset and, after a "/", a part; the label is the text after the first "|". */
struct ParsedLine
{
    enum class Kind
    {
        edits,
        preset
    };

    Kind kind = Kind::edits;
    juce::String label;
    std::vector<Edit> edits;
    juce::String presetName;
    juce::String part;
};

/** Finds a factory preset's values by exact name (INIT excluded). */
using PresetLookup = std::function<std::optional<oruk::quarin::Values> (const juce::String&)>;

/** Reads one line by the voyage grammar; nothing when the line is rejected. A preset line
    is checked against lookup; with no lookup every preset line is rejected. */
std::optional<ParsedLine> parseLine (const juce::String& text, const Knobs& knobs, const PresetLookup& lookup);

/** What one accepted line makes of the sound the voyage starts from. */
struct ShoreLine
{
    /** The label, or for a preset line without one the preset name (and " / " part);
        empty when the caller must name the shore. */
    juce::String name;
    /** A plain value for each parameter the line sets, quiet NaN where it leaves one alone. */
    oruk::quarin::Values values {};
};

/** Parses text and applies it to current: edits move 0..1 positions from current and are
    clamped and rounded for discrete parameters; a preset line takes the preset's values of
    the parameters a voyage may move. Nothing when the line is rejected. */
std::optional<ShoreLine> readLine (const juce::String& text, const Knobs& knobs,
                                   const oruk::quarin::Values& current, const PresetLookup& lookup);

} // namespace oruk::bitacora
