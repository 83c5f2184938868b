// A sound file dropped on LA VOZ. The first byte picks the file's extension, so every
// reader is met; the rest is the file.
#include "fuzz/FuzzHarness.h"
#include "tests/robust/Rig.h"

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    oruk::fuzz::start();
    const auto corpus = oruk::fuzz::emptyCorpus (argc, argv);
    // Short sounds in each format the writers here make, behind the byte that names it.
    {
        const auto s = oruk::test::robust::makeSample (22050.0, 440.0f, "seed");
        auto write = [&] (juce::AudioFormat&& format, int extension, int bits) {
            juce::MemoryBlock block;
            block.append ("", 1);
            static_cast<char*> (block.getData())[0] = (char) extension;
            {
                auto* stream = new juce::MemoryOutputStream (block, true);
                std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, s->rate, 2, bits, {}, 0));
                if (writer == nullptr)
                {
                    delete stream;
                    return;
                }
                writer->writeFromAudioSampleBuffer (s->audio, 0, 2000);
            }
            oruk::fuzz::writeSeed (corpus, "sound-" + juce::String (extension), block.getData(), block.getSize());
        };
        write (juce::WavAudioFormat(), 0, 24);
        write (juce::AiffAudioFormat(), 1, 16);
        write (juce::FlacAudioFormat(), 2, 16);
        write (juce::OggVorbisAudioFormat(), 3, 16);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace oruk::test::robust::inputs;
    if (size < 1)
        return 0;
    static const char* const extensions[] = { ".wav", ".aiff", ".flac", ".ogg", ".mp3", ".caf" };
    const auto file = oruk::fuzz::home().getChildFile (juce::String ("input") + extensions[data[0] % 6]);
    auto& p = oruk::fuzz::processor();
    oruk::fuzz::require (feedSampleFile (p, file, data + 1, size - 1), "a usable sample or none");
    oruk::fuzz::require (rendersFinite (p, 1), "finite audio");
    // No audio thread runs here: what the swaps retired and recorded can go at once.
    p.retired.clear();
    p.undoManager.clearUndoHistory();
    return 0;
}
