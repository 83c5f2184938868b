// One voyage line, read against the default sound.
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    oruk::fuzz::start();
    const auto corpus = oruk::fuzz::emptyCorpus (argc, argv);
    // Every line of the factory voyages.
    int n = 0;
    for (const auto& voyage : oruk::quarin::voyages::getFactoryVoyages())
        for (const auto& line : voyage.lines)
            if (line.isNotEmpty())
                oruk::fuzz::writeSeed (corpus, "line-" + juce::String (n++), line);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    oruk::fuzz::require (oruk::test::robust::inputs::feedVoyageLine (data, size), "values inside their ranges");
    return 0;
}
