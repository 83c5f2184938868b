// "Pad Templates.xml": read, and each template applied to the pad.
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    oruk::fuzz::start();
    const auto corpus = oruk::fuzz::emptyCorpus (argc, argv);
    // The template file as the pad writes it, with the ten factory templates.
    oruk::fuzz::writeSeed (corpus, "templates.xml", oruk::pad::templateFileText (oruk::fuzz::processor().pad->setup.templates));
    oruk::fuzz::writeHostileSeeds (corpus, "PADTEMPLATES");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace oruk::test::robust::inputs;
    auto& p = oruk::fuzz::processor();
    feedPadTemplates (p, oruk::fuzz::home().getChildFile ("Pad Templates.xml"), data, size);
    oruk::fuzz::require (parametersSane (p), "parameters in range");
    return 0;
}
