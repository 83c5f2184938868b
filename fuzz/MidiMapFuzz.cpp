// "MIDI Map.xml" read at start-up, then MIDI through every kind of link.
#include "fuzz/FuzzHarness.h"
#include "tests/robust/Rig.h"

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    oruk::fuzz::start();
    const auto corpus = oruk::fuzz::emptyCorpus (argc, argv);
    // Map files as the instrument writes them: every kind of link, and a controller map.
    {
        auto& p = oruk::fuzz::processor();
        const auto map = oruk::test::robust::mapTreeWithControllerMap();
        p.midiMap->fromTree (map, false);
        if (corpus != juce::File())
            p.midiMap->writeFile (corpus.getChildFile ("map.xml"));
        p.midiMap->forgetAll();
    }
    oruk::fuzz::writeHostileSeeds (corpus, "MIDI_MAP");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace oruk::test::robust::inputs;
    auto& p = oruk::fuzz::processor();
    feedMidiMapFile (p, data, size);
    for (const auto& link : p.midiMap->getLinks())
        oruk::fuzz::require (p.midiMap->isTarget (link.target), "links name real targets");
    playMappedMidi (p);
    oruk::fuzz::require (parametersSane (p), "parameters in range");
    return 0;
}
