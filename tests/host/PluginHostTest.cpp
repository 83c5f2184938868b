// The built LV2 and VST3 plug-ins in a host, checked the way a strict plug-in validator
// checks them: parameters, sample rates and block sizes, sound, state, the host's
// transport, automation from another thread, the editor and the real-time rules.
#include "HostRig.h"

#include "model/ParamTable.h"
#include "processor/ValueTexts.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <atomic>
#include <thread>

using hostrig::Format;
namespace pid = oruk::quarin::pid;

namespace
{
constexpr int kHostParams = 122;
const std::vector<hostrig::Note> kChord { { 0, 48, true }, { 0, 55, true }, { 0, 60, true }, { 0, 64, true } };

std::vector<hostrig::Note> chordReleasedAt (int sample)
{
    auto notes = kChord;
    for (const auto& n : kChord)
        notes.push_back ({ sample, n.note, false });
    return notes;
}

juce::String expectedName (int index)
{
    if (index < oruk::quarin::kNumParams)
        return oruk::quarin::getParamSpec (index).name;
    return "WXYZ " + juce::String::charToString (juce::String ("XYZW")[index - oruk::quarin::kNumParams]);
}

juce::String expectedId (int index)
{
    if (index < oruk::quarin::kNumParams)
        return oruk::quarin::getParamSpec (index).id;
    return "pad" + juce::String::charToString (juce::String ("XYZW")[index - oruk::quarin::kNumParams]);
}

/** The id a host keys a parameter's automation on: VST3 a hash of the id string, LV2 the id
    under the plug-in's URI. */
juce::String hostId (Format format, int index)
{
    const auto id = expectedId (index);
    if (format == Format::vst3)
        return juce::String ((juce::int64) ((juce::uint32) id.hashCode() & 0x7fffffffu));
    return juce::String ("des:") + QUARIN_LV2_URI + ":" + id;
}

/** JUCE installs its X error handlers only inside a JUCEApplication: a host program installs
    its own, or Xlib ends the program on the first error it reports. */
void forgiveXErrors()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

class PluginHost : public ::testing::TestWithParam<Format>
{
protected:
    /** The instrument's 122 parameters in its own order, found by their host ids (an LV2 host
        lists them in an order of its own); null where one is missing. */
    std::vector<juce::AudioProcessorParameter*> ours (juce::AudioPluginInstance& plugin) const
    {
        std::vector<juce::AudioProcessorParameter*> found ((size_t) kHostParams, nullptr);
        for (auto* p : plugin.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                for (int i = 0; i < kHostParams; ++i)
                    if (hosted->getParameterID() == hostId (GetParam(), i))
                        found[(size_t) i] = p;
        return found;
    }

    /** Sets our parameter index to a plain value, as a host's automation does. */
    void setPlain (juce::AudioPluginInstance& plugin, int index, float plain) const
    {
        auto* p = ours (plugin)[(size_t) index];
        ASSERT_NE (p, nullptr);
        hostrig::automate (*p, normalised (index, plain));
    }

    std::unique_ptr<juce::AudioPluginInstance> loadAt (double rate, int block)
    {
        auto loaded = hostrig::load (GetParam(), rate, block);
        EXPECT_NE (loaded.instance, nullptr) << loaded.error;
        return std::move (loaded.instance);
    }

    /** The host's 0..1 value for a parameter's plain value: VST3 follows the plug-in's own
        skew, an LV2 host sees plain values between the declared minimum and maximum. */
    float normalised (int index, float plain) const
    {
        const auto& spec = oruk::quarin::getParamSpec (index);
        if (spec.kind == 0 && GetParam() == Format::vst3)
            return oruk::quarin::toNormalised (spec, plain);
        return (plain - spec.min) / (spec.max - spec.min);
    }
};

std::string formatLabel (const ::testing::TestParamInfo<Format>& info)
{
    return hostrig::formatName (info.param);
}

//==============================================================================
TEST_P (PluginHost, ExposesTheParametersWithTheirIdsNamesAndValueTexts)
{
    auto plugin = loadAt (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    const auto params = ours (*plugin);
    const auto& all = plugin->getParameters();

    for (int i = 0; i < kHostParams; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i) + " " + expectedId (i).toStdString());
        auto* p = params[(size_t) i];
        ASSERT_NE (p, nullptr);
        // VST3 hosts list the parameters in the instrument's order.
        if (GetParam() == Format::vst3)
        {
            EXPECT_EQ (all[i], p);
        }
        EXPECT_EQ (p->getName (1024), expectedName (i));
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_TRUE (p->getText (p->getValue(), 1024).isNotEmpty());

        if (i >= oruk::quarin::kNumParams)
            continue;
        const auto& spec = oruk::quarin::getParamSpec (i);
        EXPECT_NEAR (p->getDefaultValue(), normalised (i, spec.def), 1.0e-4f);
        if (spec.kind == 3)
        {
            // Every choice reads as its own name at its own position. JUCE's LV2 host reads a
            // scale point's UTF-8 label byte by byte, so "ÓRGANO" arrives as its bytes.
            for (int c = 0; c < spec.choices.size(); ++c)
            {
                const auto label = GetParam() == Format::lv2 ? juce::String (spec.choices[c].toRawUTF8()) : spec.choices[c];
                EXPECT_EQ (p->getText (hostrig::stepValue (c, spec.choices.size()), 1024), label);
            }
        }
        else if (spec.kind == 0 && GetParam() == Format::vst3)
        {
            // VST3 asks the plug-in for its text: the value in the row's unit.
            for (float v : { 0.0f, 0.37f, 1.0f })
                EXPECT_EQ (p->getText (v, 1024), oruk::quarin::unitText (spec, oruk::quarin::fromNormalised (spec, v)));
        }
    }

    // Whatever else the wrapper adds (bypass, program, MIDI controller stand-ins) never
    // repeats one of the instrument's names.
    juce::StringArray names;
    for (int i = 0; i < kHostParams; ++i)
        names.add (expectedName (i));
    for (auto* p : all)
    {
        if (std::find (params.begin(), params.end(), p) == params.end())
        {
            EXPECT_FALSE (names.contains (p->getName (1024))) << p->getName (1024);
        }
    }
}

TEST_P (PluginHost, ListsTheFactoryProgramsAndSwitchesBetweenThem)
{
    auto plugin = loadAt (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    juce::StringArray names;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        names.add (plugin->getProgramName (i));
    ASSERT_GT (names.size(), 1);
    // VST3 keeps the factory order; an LV2 host lists the presets in an order of its own.
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (names[0], "INIT");
        EXPECT_EQ (names[1], "Lux Aeterna");
    }
    EXPECT_TRUE (names.contains ("INIT"));
    EXPECT_TRUE (names.contains ("Lux Aeterna"));

    const auto before = hostrig::saveState (*plugin);
    const int lux = names.indexOf ("Lux Aeterna");
    plugin->setCurrentProgram (lux);
    hostrig::render (*plugin, 512, 1024, {});
    EXPECT_EQ (plugin->getCurrentProgram(), lux);
    EXPECT_NE (hostrig::saveState (*plugin), before);
}

TEST_P (PluginHost, PlaysAHeldChordAtEveryRateAndBlockSize)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int block : { 64, 512, 1024, 333 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block));
            auto plugin = loadAt (rate, block);
            ASSERT_NE (plugin, nullptr);
            const int second = (int) rate;
            const auto heard = hostrig::render (*plugin, block, second, kChord);
            EXPECT_TRUE (heard.finite());
            EXPECT_LE (heard.peak(), 1.0f);
            EXPECT_GT (testsignals::rms (heard.left, (size_t) second / 2), 1.0e-3);
            EXPECT_GT (testsignals::rms (heard.right, (size_t) second / 2), 1.0e-3);
        }
    }
}

TEST_P (PluginHost, FallsSilentAfterTheChordIsReleased)
{
    constexpr double rate = 48000.0;
    auto plugin = loadAt (rate, 512);
    ASSERT_NE (plugin, nullptr);
    const int held = (int) rate * 2;
    // The tail the plug-in declares (JUCE's LV2 host does not pass it on).
    EXPECT_EQ (plugin->getTailLengthSeconds(), GetParam() == Format::vst3 ? 30.0 : 0.0);
    const int total = (int) rate * 30 + held;
    const auto heard = hostrig::render (*plugin, 512, total, chordReleasedAt (held));
    ASSERT_TRUE (heard.finite());
    EXPECT_LE (heard.peak(), 1.0f);
    EXPECT_GT (testsignals::rms (heard.left, (size_t) held / 2, held / 2), 1.0e-3);
    // Within the tail the plug-in declares, the sound dies below -80 dBFS.
    EXPECT_LT (testsignals::peak (heard.left, heard.left.size() - (size_t) rate / 2), 1.0e-4);
    EXPECT_LT (testsignals::peak (heard.right, heard.right.size() - (size_t) rate / 2), 1.0e-4);
}

TEST_P (PluginHost, RestoresASavedStateByteForByte)
{
    auto plugin = loadAt (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    hostrig::render (*plugin, 512, 4096, kChord);
    const auto saved = hostrig::saveState (*plugin);
    ASSERT_GT (saved.getSize(), 0u);

    const auto params = ours (*plugin);
    std::vector<float> values;
    for (auto* p : params)
        values.push_back (p->getValue());

    const int moved[] = { pid::form, pid::spaceSize, pid::lfo1Rate, pid::celosiaCutoff, pid::count + 1 }; // the last: WXYZ Y
    for (int i : moved)
        hostrig::automate (*params[(size_t) i], 1.0f - params[(size_t) i]->getValue());
    hostrig::render (*plugin, 512, 4096, {});
    EXPECT_NE (hostrig::saveState (*plugin), saved);

    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    hostrig::render (*plugin, 512, 4096, {});
    EXPECT_EQ (hostrig::saveState (*plugin), saved);
    for (int i = 0; i < kHostParams; ++i)
        EXPECT_NEAR (params[(size_t) i]->getValue(), values[(size_t) i], 1.0e-6f) << expectedName (i);
}

TEST_P (PluginHost, TheHostTransportDrivesTheLfoClock)
{
    // LFO 1 moves CELOSÍA's low-pass cutoff with a square wave of two beats: open on the
    // first beat of each cycle, the chord loud; closed on the second, the chord quiet.
    // At 90 BPM a beat lasts 2/3 s.
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    const auto level = [] (const hostrig::Heard& heard, double fromBeat) {
        const double beat = rate * 60.0 / 90.0;
        return testsignals::rms (heard.left, (size_t) (fromBeat * beat), (long) (0.6 * beat));
    };
    const auto listen = [&] (double startPpq, bool playing) {
        auto plugin = loadAt (rate, block);
        if (plugin == nullptr)
            return hostrig::Heard {};
        const auto set = [&] (int index, float plain) { setPlain (*plugin, index, plain); };
        set (pid::celosiaOn, 1.0f);
        set (pid::celosiaType, 0.0f); // LOW 24
        set (pid::celosiaCutoff, 600.0f);
        set (pid::celosiaRes, 0.0f);
        set (pid::celosiaEnv, 0.0f);
        set (pid::lfo1On, 1.0f);
        set (pid::lfo1Wave, 2.0f);    // SQUARE
        set (pid::lfo1Rate, 6.0f);    // two beats
        set (pid::lfo1Target, 30.0f); // CUTOFF
        set (pid::lfo1Depth, oruk::quarin::getParamSpec (pid::lfo1Depth).max);
        hostrig::HostClock clock;
        clock.rate = rate;
        clock.ppq = startPpq;
        clock.playing = playing;
        return hostrig::render (*plugin, block, (int) (rate * 60.0 / 90.0 * 8.0), kChord, &clock);
    };

    const auto fromZero = listen (0.0, true);
    const auto fromOne = listen (1.0, true);
    const auto stopped = listen (0.0, false);
    ASSERT_FALSE (fromZero.left.empty());
    ASSERT_FALSE (fromOne.left.empty());
    // The same moments of the render, half a cycle apart in the host's song position: the
    // LFO follows where the host stands, not how long the plug-in has run.
    EXPECT_GT (level (fromZero, 6.2), 2.5 * level (fromZero, 7.2));
    EXPECT_GT (level (fromOne, 7.2), 2.5 * level (fromOne, 6.2));
    // A stopped host holds the LFOs where they are: no swell from beat to beat.
    ASSERT_FALSE (stopped.left.empty());
    EXPECT_NEAR (level (stopped, 7.2) / level (stopped, 6.2), 1.0, 0.25);
}

TEST_P (PluginHost, TakesAutomationFromAnotherThreadWhileProcessing)
{
    auto plugin = loadAt (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    const auto params = ours (*plugin);
    std::atomic<bool> done { false };
    std::thread automation ([&] {
        juce::Random random (7);
        while (! done.load())
            for (int i = 0; i < kHostParams && ! done.load(); ++i)
                params[(size_t) i]->setValueNotifyingHost (random.nextFloat());
    });
    const auto heard = hostrig::render (*plugin, 256, 48000 * 2, kChord);
    done = true;
    automation.join();
    EXPECT_TRUE (heard.finite());
}

TEST_P (PluginHost, MakesAndDropsItsEditor)
{
    auto plugin = loadAt (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    // JUCE's LV2 host embeds a plug-in's UI in an X11 window it makes at once, and crashes
    // when there is no display; VST3 makes the editor first and attaches it later. Under a
    // display (the CTest entry run under Xvfb) the LV2 UI is made too.
    if (GetParam() == Format::lv2 && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "JUCE's LV2 host needs an X display for a plug-in UI";
    forgiveXErrors();
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
        hostrig::render (*plugin, 512, 4096, kChord);
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}

TEST_P (PluginHost, ProcessesWithoutAllocatingOrLocking)
{
    constexpr int block = 512;
    auto plugin = loadAt (48000.0, block);
    ASSERT_NE (plugin, nullptr);
    hostrig::HostClock clock;
    clock.rate = 48000.0;
    plugin->setPlayHead (&clock);
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()),
                                     block);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    const auto params = ours (*plugin);

    struct Counts
    {
        std::size_t allocations = 0, locks = 0; // the most in one block
        void add (const oruk::test::AllocationCounter& c)
        {
            allocations = std::max (allocations, c.allocations());
            locks = std::max (locks, c.locks());
        }
    };
    // Blocks with no event, silent or with a chord ringing, and blocks that bring notes.
    // Automation plays only while warming up: JUCE hands each host parameter change to the
    // parameter's listeners under the parameter's listener lock, in either wrapper.
    Counts silent, ringing, busy;
    const auto run = [&] (int blocks, bool play, bool automate, Counts* quiet, Counts* events) {
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            midi.clear();
            const bool eventful = play && b % 4 == 0;
            if (eventful)
            {
                for (const auto& n : kChord)
                    midi.addEvent (b % 8 == 0 ? juce::MidiMessage::noteOn (1, n.note, (juce::uint8) 90)
                                              : juce::MidiMessage::noteOff (1, n.note + 12),
                                   17);
                if (automate)
                    params[(size_t) ((b * 7) % kHostParams)]->setValueNotifyingHost ((float) (b % 7) / 7.0f);
            }
            {
                const oruk::test::AllocationCounter counter;
                plugin->processBlock (buffer, midi);
                if (auto* counts = eventful ? events : quiet)
                    counts->add (counter);
            }
            clock.advance (block);
        }
    };
    run (100, true, true, nullptr, nullptr); // the first blocks may size what they keep
    for (auto* p : params)
        p->setValueNotifyingHost (p->getDefaultValue());
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    run (2000, false, false, nullptr, nullptr);
    run (50, false, false, &silent, nullptr);
    run (200, true, false, &ringing, &busy);
    plugin->setPlayHead (nullptr);
    for (const auto* c : { &silent, &ringing, &busy })
    {
        RecordProperty ("allocations", (int) c->allocations);
        RecordProperty ("locks", (int) c->locks);
    }

    // The instrument's own block neither allocates nor locks (the processor's counting tests
    // count it directly): ringing voices add nothing to what the wrappers do for a silent block.
    EXPECT_EQ (ringing.allocations, silent.allocations);
    EXPECT_EQ (ringing.locks, silent.locks);
    // What the wrappers do themselves. JUCE 7.0.5's LV2 wrapper allocates nothing and takes
    // only its processor's callback lock (uncontended: the message thread takes it to suspend
    // or prepare); its VST3 wrapper copies the channel map of each active bus, input and
    // output, every block, and the hosting side's event lists lock per call.
    const std::size_t wrapperAllocations = GetParam() == Format::vst3 ? 2 : 0;
    EXPECT_EQ (silent.allocations, wrapperAllocations);
    EXPECT_LE (busy.allocations, wrapperAllocations);
    if (GetParam() == Format::lv2)
    {
        EXPECT_EQ (silent.locks, 1u);
        EXPECT_EQ (busy.locks, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, ::testing::Values (Format::vst3, Format::lv2), formatLabel);

} // namespace
