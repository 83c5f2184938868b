#pragma once
// A parameter set without any plug-in or GUI (the table parameters and the four pad axes,
// with the host's gestures logged) and a pad engine built over it the way the instrument
// builds it. The rig is a template so the same steps run over the plug-in's parameter state.
#include "model/ParamTable.h"
#include "pad/PadEngine.h"
#include "pad/PadParameters.h"
#include "pad/PadTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace padtest
{
namespace pid = oruk::quarin::pid;

/** Change gestures per parameter index as the host sees them. */
struct GestureLog
{
    std::vector<int> begun, ended;
    int open (int index) const
    {
        return (int) std::count (begun.begin(), begun.end(), index) - (int) std::count (ended.begin(), ended.end(), index);
    }
};

class FakeHost;

/** A plain value in a range, stored and normalised as a plug-in float parameter does it. */
class FakeParameter final : public oruk::pad::Parameter
{
public:
    using ToText = std::function<juce::String (float plain, int maximumLength)>;

    FakeParameter (FakeHost& hostToUse, int indexToUse, juce::String idToUse, juce::String nameToUse,
                   juce::NormalisableRange<float> rangeToUse, float plainDefault, juce::String labelToUse = {},
                   ToText toTextToUse = {})
        : host (hostToUse), index (indexToUse), id (std::move (idToUse)), name (std::move (nameToUse)),
          label (std::move (labelToUse)), range (rangeToUse), toText (std::move (toTextToUse)), def (plainDefault),
          plain (plainDefault) {}

    juce::String getParameterID() const override { return id; }
    juce::String getName (int maximumLength) const override { return name.substring (0, maximumLength); }
    juce::String getLabel() const override { return label; }
    juce::String getText (float normalisedValue, int maximumLength) const override
    {
        const float v = toPlain (normalisedValue);
        return toText ? toText (v, maximumLength) : juce::String (v, 2).substring (0, maximumLength);
    }
    int getNumSteps() const override { return std::numeric_limits<int>::max(); }
    float getValue() const override { return range.convertTo0to1 (range.snapToLegalValue (plain.load())); }
    float getDefaultValue() const override { return range.convertTo0to1 (def); }
    inline void setValueNotifyingHost (float normalisedValue) override;
    inline void beginChangeGesture() override;
    inline void endChangeGesture() override;

    FakeHost& host;
    const int index;

private:
    float toPlain (float normalised) const
    {
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    }

    const juce::String id, name, label;
    const juce::NormalisableRange<float> range;
    const ToText toText;
    const float def;
    std::atomic<float> plain;
};

/** The pad's parameters, state tree and undo history with no processor around them.
    Listeners hear a change of plain value on the thread that made it. */
class FakeHost final : public oruk::pad::Parameters
{
public:
    /** The table parameters (a skew for the centre where there is one) and the four axes. */
    FakeHost()
    {
        for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        {
            const auto& s = oruk::quarin::getParamSpec (i);
            juce::NormalisableRange<float> range (s.min, s.max);
            if (s.kind == 0 && s.min < s.centre && s.centre < s.max)
                range.setSkewForCentre (s.centre);
            add (s.id, s.name, range, s.def, s.unit);
        }
        const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
        for (int i = 0; i < 4; ++i)
            add ("pad" + oruk::pad::axisLetter (i), "WXYZ " + oruk::pad::axisLetter (i), { 0.0f, 1.0f }, defaults[i]);
    }

    /** Only the parameters added. */
    explicit FakeHost (std::function<void (FakeHost&)> fill) { fill (*this); }

    void add (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range, float plainDefault,
              const juce::String& label = {}, FakeParameter::ToText toText = {})
    {
        params.push_back (std::make_unique<FakeParameter> (*this, (int) params.size(), id, name, range, plainDefault,
                                                           label, std::move (toText)));
    }

    oruk::pad::Parameter* getParameter (const juce::String& parameterID) override
    {
        for (auto& p : params)
            if (p->getParameterID() == parameterID)
                return p.get();
        return nullptr;
    }
    void addParameterListener (const juce::String& parameterID, Listener* listener) override
    {
        listeners.emplace_back (parameterID, listener);
    }
    void removeParameterListener (const juce::String& parameterID, Listener* listener) override
    {
        listeners.erase (std::remove (listeners.begin(), listeners.end(), std::make_pair (parameterID, listener)),
                         listeners.end());
    }
    juce::ValueTree& getState() override { return state; }
    juce::UndoManager* getUndoManager() override { return &undoManager; }

    oruk::pad::Parameters& parameters() { return *this; }
    int hostIndex (const juce::String& id) { return static_cast<FakeParameter&> (*getParameter (id)).index; }
    juce::ValueTree copyState() { return state.createCopy(); }
    /** As a state load does: the tree is swapped under its listeners and the history cleared. */
    void replaceState (const juce::ValueTree& newState)
    {
        state = newState;
        undoManager.clearUndoHistory();
    }
    void changed (const juce::String& id, float plain)
    {
        for (const auto& [heard, listener] : listeners)
            if (heard == id)
                listener->parameterChanged (id, plain);
    }

    juce::UndoManager undoManager { 30000, 50 };
    juce::ValueTree state { "ORUK_QUARIN" };
    GestureLog gestures;

private:
    std::vector<std::unique_ptr<FakeParameter>> params;
    std::vector<std::pair<juce::String, Listener*>> listeners;
};

void FakeParameter::setValueNotifyingHost (float normalisedValue)
{
    const float next = toPlain (normalisedValue);
    if (plain.exchange (next) != next)
        host.changed (id, next);
}

void FakeParameter::beginChangeGesture() { host.gestures.begun.push_back (index); }

void FakeParameter::endChangeGesture() { host.gestures.ended.push_back (index); }

/** The steerable table indices: continuous, not TUNE, outside VAIVÉN ON .. MIX LOCK, LFO depths only. */
inline std::vector<int> steerableIndices()
{
    std::vector<int> list;
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        if (oruk::quarin::getParamSpec (i).kind != 0 || i == pid::vozTune || (i >= pid::vaivenOn && i <= pid::mixLock))
            continue;
        if (i >= pid::lfo1On && i <= pid::lfo3Depth && i != pid::lfo1Depth && i != pid::lfo2Depth && i != pid::lfo3Depth)
            continue;
        list.push_back (i);
    }
    return list;
}

inline juce::File templateFile()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Brisfold")
        .getChildFile ("ORUK QUARIN")
        .getChildFile ("Pad Templates.xml");
}

inline oruk::pad::Engine::Setup makeSetup (oruk::pad::Parameters& parameters)
{
    oruk::pad::Engine::Setup setup;
    for (int i : steerableIndices())
        setup.targets.push_back (parameters.getParameter (oruk::quarin::getParamSpec (i).id));
    setup.groupOf = [] (int) { return juce::String(); };
    setup.templates = oruk::pad::factoryTemplates();
    setup.userFile = templateFile();
    setup.allowRandom = true;
    setup.prefix = "pad";
    return setup;
}

inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** A host of parameters and a pad engine over it; the engine's timer runs while the test
    pumps. Host gives parameters(), gestures, undoManager, hostIndex(id), copyState() and
    replaceState(tree). */
template <typename Host>
struct PadRigOver : ::testing::Test
{
    Host proc;
    std::unique_ptr<oruk::pad::Engine> pad;
    GestureLog& gestures = proc.gestures;

    void SetUp() override
    {
        pad = std::make_unique<oruk::pad::Engine> (proc.parameters(), makeSetup (proc.parameters()));
    }
    void TearDown() override { pad.reset(); }

    oruk::pad::Parameter& param (const juce::String& id) { return *proc.parameters().getParameter (id); }
    float norm (const juce::String& id) { return param (id).getValue(); }
    int hostIndex (const juce::String& id) { return proc.hostIndex (id); }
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
            if (pad->setup.targets[i]->getParameterID() == id)
                return (int) i;
        return -1;
    }
};

using PadRig = PadRigOver<FakeHost>;

} // namespace padtest
