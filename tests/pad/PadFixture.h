#pragma once
// A small processor with the table parameters and the four pad axes, and a pad
// engine built over it the way the instrument builds it.
#include "model/ParamTable.h"
#include "pad/PadEngine.h"
#include "pad/PadTemplates.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace padtest
{

inline juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const auto& s = oruk::quarin::getParamSpec (i);
        juce::NormalisableRange<float> range (s.min, s.max);
        if (s.kind == 0 && s.min < s.centre && s.centre < s.max)
            range.setSkewForCentre (s.centre);
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { s.id, 1 }, s.name, range, s.def,
            juce::AudioParameterFloatAttributes().withLabel (s.unit)));
    }
    const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int i = 0; i < 4; ++i)
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "pad" + oruk::pad::axisLetter (i), 1 }, "WXYZ " + oruk::pad::axisLetter (i),
            juce::NormalisableRange<float> (0.0f, 1.0f), defaults[i]));
    return layout;
}

/** Counts change gestures per parameter index as the host would see them. */
struct GestureLog : juce::AudioProcessorListener
{
    std::vector<int> begun, ended;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended.push_back (index); }
    int open (int index) const
    {
        return (int) std::count (begun.begin(), begun.end(), index) - (int) std::count (ended.begin(), ended.end(), index);
    }
};

class TestProcessor : public oruk::test::BareProcessor
{
public:
    explicit TestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = makeLayout())
        : oruk::test::BareProcessor ("PAD TEST"), apvts (*this, &undoManager, "ORUK_QUARIN", std::move (layout)) {}


    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState apvts;
};

/** The steerable table indices: continuous, not TUNE, outside 42..53, LFO depths only. */
inline std::vector<int> steerableIndices()
{
    std::vector<int> list;
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        if (oruk::quarin::getParamSpec (i).kind != 0 || i == 18 || (i >= 42 && i <= 53))
            continue;
        if (i >= 54 && i <= 68 && i != 58 && i != 63 && i != 68)
            continue;
        list.push_back (i);
    }
    return list;
}

inline juce::File templateFile()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Brisfold").getChildFile ("ORUK QUARIN").getChildFile ("Pad Templates.xml");
}

inline oruk::pad::Engine::Setup makeSetup (juce::AudioProcessorValueTreeState& apvts)
{
    oruk::pad::Engine::Setup setup;
    for (int i : steerableIndices())
        setup.targets.push_back (apvts.getParameter (oruk::quarin::getParamSpec (i).id));
    setup.groupOf = [] (int) { return juce::String(); };
    setup.templates = oruk::pad::factoryTemplates();
    setup.userFile = templateFile();
    setup.allowRandom = true;
    setup.prefix = "pad";
    return setup;
}

inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** A processor and its pad engine; the engine's timer runs while the test pumps. */
struct PadRig : ::testing::Test
{
    TestProcessor proc;
    std::unique_ptr<oruk::pad::Engine> pad;
    GestureLog gestures;

    void SetUp() override
    {
        pad = std::make_unique<oruk::pad::Engine> (proc.apvts, makeSetup (proc.apvts));
        proc.addListener (&gestures);
    }
    void TearDown() override
    {
        proc.removeListener (&gestures);
        pad.reset();
    }

    juce::RangedAudioParameter& param (const juce::String& id) { return *proc.apvts.getParameter (id); }
    float norm (const juce::String& id) { return param (id).getValue(); }
    int hostIndex (const juce::String& id) { return param (id).getParameterIndex(); }
    void move (const juce::String& id, float v)
    {
        auto& p = param (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (v);
        p.endChangeGesture();
    }
    /** Pumps the message loop until the engine's timer has run n more times. */
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const double before = pad->lastTick;
            const auto end = juce::Time::getMillisecondCounter() + 5000;
            while (pad->lastTick == before && juce::Time::getMillisecondCounter() < end)
                pump (4);
        }
    }
    /** Pumps until done() holds or the time runs out; says whether it held. */
    bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! done() && juce::Time::getMillisecondCounter() < end)
            pump (4);
        return done();
    }
    /** Moves an axis and lets the engine's timer carry it over. */
    void moveAndTick (const juce::String& id, float v)
    {
        move (id, v);
        ticks (3);
    }
    /** Sets one PAD property without recording it. */
    void prop (const juce::String& key, const juce::var& v) { pad->node().setProperty (key, v, nullptr); }
    int target (const juce::String& id)
    {
        for (size_t i = 0; i < pad->setup.targets.size(); ++i)
            if (pad->setup.targets[i]->paramID == id)
                return (int) i;
        return -1;
    }
};

} // namespace padtest
