/*
 * Sets up a plug-in instance for the tests and drives it through time. A load picks the hosting
 * format, finds the plug-in, creates the instance and leaves it prepared, so a render can follow
 * at once. Rendering cuts the requested length into blocks, hands each block its notes, collects
 * the output and then moves the transport on. No render prepares the instance again, so voices and
 * tails carry over from one render to the next.
 */
#include "HostRig.h"

#include <cmath>

namespace hostrig
{

const char* formatName (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

namespace
{
// The formats live as long as the program: instances keep pointers into their format's world.
juce::AudioPluginFormat& formatFor (Format format)
{
    if (format == Format::vst3)
    {
        static juce::VST3PluginFormat vst3;
        return vst3;
    }

    // LV2 hosts read the bundles found under ~/.lv2 when they start.
    static const bool installed = [] {
        const juce::File bundle (QUARIN_LV2_BUNDLE);
        const auto target = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                .getChildFile (".lv2")
                                .getChildFile (bundle.getFileName());
        // Clearing the earlier copy first keeps files that the current build no longer has from
        // lingering in the installed bundle.
        target.deleteRecursively();
        return target.getParentDirectory().createDirectory() && bundle.copyDirectoryTo (target);
    }();
    juce::ignoreUnused (installed);
    // Constructed only after the copy above, because the bundles are read when the format starts.
    static juce::LV2PluginFormat lv2;
    return lv2;
}
} // namespace

Loaded load (Format format, double rate, int block)
{
    Loaded loaded;
    auto& host = formatFor (format);
    juce::OwnedArray<juce::PluginDescription> found;
    // The VST3 bundle holds its module in Contents/x86_64-linux.
    const auto vst3Bundle = juce::File (QUARIN_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();
    // VST3 is looked up by the path of its bundle, LV2 by the plug-in's URI.
    host.findAllTypesForFile (found, format == Format::vst3 ? vst3Bundle.getFullPathName() : juce::String (QUARIN_LV2_URI));
    if (found.isEmpty())
    {
        loaded.error = juce::String ("no plug-in found by the ") + formatName (format) + " format";
        return loaded;
    }

    loaded.instance = host.createInstanceFromDescription (*found[0], rate, block, loaded.error);
    if (loaded.instance == nullptr)
        return loaded;

    auto& plugin = *loaded.instance;
    // The bus layout has to be settled before prepareToPlay, which sizes the processing for it.
    auto layout = plugin.getBusesLayout();
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    plugin.setBusesLayout (layout);
    plugin.setRateAndBufferSizeDetails (rate, block);
    plugin.prepareToPlay (rate, block);
    return loaded;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostClock::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    // A 4/4 bar is four quarter notes: at ppq 9.5 the last bar started at floor (2.375) * 4 = 8.
    info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setIsPlaying (playing);
    info.setTimeInSamples (samples);
    info.setTimeInSeconds ((double) samples / rate);
    return info;
}

void HostClock::advance (int numSamples)
{
    // The sample count runs on while stopped; only the beat position waits for play. At 90 BPM and
    // 48000 Hz, 512 samples add 0.016 beats.
    samples += numSamples;
    if (playing)
        ppq += numSamples * bpm / 60.0 / rate;
}

bool Heard::finite() const
{
    for (const auto* channel : { &left, &right })
        for (float s : *channel)
            if (! std::isfinite (s))
                return false;
    return true;
}

float Heard::peak() const
{
    // Stays 0 for an empty render. A NaN sample loses the comparison in std::max and leaves no
    // trace here, so finite() has to be checked separately.
    float p = 0.0f;
    for (const auto* channel : { &left, &right })
        for (float s : *channel)
            p = std::max (p, std::abs (s));
    return p;
}

Heard render (juce::AudioPluginInstance& plugin, int block, int total, const std::vector<Note>& notes, HostClock* clock)
{
    Heard heard;
    heard.left.reserve ((size_t) total);
    heard.right.reserve ((size_t) total);
    // One buffer carries input and output, so it takes the larger count, and at least two
    // channels.
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2);
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    plugin.setPlayHead (clock);

    for (int start = 0; start < total; start += block)
    {
        const int n = juce::jmin (block, total - start);
        // The last argument keeps the allocation when the final block is shorter: 1300 samples in
        // blocks of 512 end with 276.
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        midi.clear();
        // The window is half open, so with blocks of 512 a note at sample 512 goes to the second
        // block at offset 0, and none is sent twice. Notes at or beyond total are never sent.
        for (const auto& e : notes)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100)
                                    : juce::MidiMessage::noteOff (1, e.note),
                               e.sample - start);
        plugin.processBlock (buffer, midi);
        const int outs = plugin.getTotalNumOutputChannels();
        const float* l = buffer.getReadPointer (0);
        // A mono plug-in is heard as the same signal on both sides.
        const float* r = buffer.getReadPointer (outs > 1 ? 1 : 0);
        heard.left.insert (heard.left.end(), l, l + n);
        heard.right.insert (heard.right.end(), r, r + n);
        // Advanced after processing, so during a block the plug-in reads the position of its first
        // sample.
        if (clock != nullptr)
            clock->advance (n);
    }
    // The clock belongs to the caller and may be gone before the plug-in is, so no pointer to it
    // stays behind.
    plugin.setPlayHead (nullptr);
    return heard;
}

void automate (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

} // namespace hostrig
