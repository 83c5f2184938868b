// The reference renders of the pinned engine: reads parameter vectors (118 floats each, raw) from a
// file, renders each through the performance in PresetRender.h at the given rate and writes the
// renders one after the other, raw floats, to the output file.
//   quarin_pinned_render <values file> <rate> <output file>
#include "PresetRender.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s <values file> <rate> <output file>\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen (argv[1], "rb");
    if (in == nullptr)
    {
        std::fprintf (stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<presetrender::Values> list;
    presetrender::Values v {};
    while (std::fread (v.data(), sizeof (float), v.size(), in) == v.size())
        list.push_back (v);
    std::fclose (in);

    const double rate = std::atof (argv[2]);
    if (! (rate >= 8000.0 && rate <= 384000.0))
    {
        std::fprintf (stderr, "unusable rate %s\n", argv[2]);
        return 2;
    }
    const auto sample = presetrender::makeSample();
    std::FILE* out = std::fopen (argv[3], "wb");
    if (out == nullptr)
    {
        std::fprintf (stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    for (const auto& values : list)
    {
        const auto rendered = presetrender::render (values, rate, sample.get());
        if (std::fwrite (rendered.data(), sizeof (float), rendered.size(), out) != rendered.size())
        {
            std::fclose (out);
            return 1;
        }
    }
    return std::fclose (out) == 0 ? 0 : 1;
}
