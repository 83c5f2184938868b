#pragma once
// A plain caption with the deciphering caption's shape, used by the knob readout until the
// deciphering caption is available to the window picture.
#include <juce_core/juce_core.h>

#include <vector>

namespace oruk::anima
{
struct Caption
{
    struct Cell
    {
        int letter = 0;
        double start = 0;
    };

    void set (const juce::String& newText, double)
    {
        text = newText;
        cells.clear();
        end = 0;
    }

    juce::String shown (double) const { return text; }

    juce::String text;
    std::vector<Cell> cells;
    double end = 0;
};
} // namespace oruk::anima
