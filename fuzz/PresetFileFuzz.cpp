// A ".quarin" user preset file, read and loaded as the editor loads it.
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    oruk::fuzz::start();
    const auto corpus = oruk::fuzz::emptyCorpus (argc, argv);
    // User preset files as the editor writes them: the state tree of factory presets.
    {
        OrukQuarinProcessor p;
        for (int i = 0; i < p.getNumPrograms(); i += 13)
        {
            p.loadFactoryPreset (i);
            oruk::fuzz::writeSeed (corpus, "preset-" + juce::String (i) + ".quarin", p.makeStateTree().toXmlString());
        }
    }
    oruk::fuzz::writeHostileSeeds (corpus, "ORUK_QUARIN");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace oruk::test::robust::inputs;
    auto& p = oruk::fuzz::processor();
    feedPresetFile (p, oruk::fuzz::home().getChildFile ("input.quarin"), data, size);
    oruk::fuzz::require (parametersSane (p), "parameters in range");
    oruk::fuzz::require (rendersFinite (p, 1), "finite audio");
    return 0;
}
