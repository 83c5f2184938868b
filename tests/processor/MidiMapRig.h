/*
 * Supplies the processor, the map and the MIDI helpers that the map tests drive. A parameter's
 * index fixes its kind, its ID and its place in the target list, so tests can name a target by
 * number alone. Rig builds the map on the processor's parameter pointers; a test loads XML into
 * it, sends messages as one block, and reads normalised values back. Everything runs on the
 * calling thread, so results can be checked as soon as send returns.
 */
#pragma once

// A small processor with 122 MIDI-target parameters of mixed kinds, and the map built on it.

#include "processor/MidiMap.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace oruk::test
{

/** Kinds by index: i % 6 == 0 float 0..1, 1 float 20..20000 skewed, 2 bool, 3 int 0..10,
    4 choice of four, 5 choice of two (a switch). Index 7 is an int 0..1 (a switch). */
enum class Kind
{
    linear,
    skewed,
    toggle,
    integer,
    choice,
    twoChoice,
    twoInt
};

inline Kind kindOf (int index)
{
    // Tested before the modulo, since 7 % 6 is 1 and would make it a skewed float. The last four
    // are likewise caught early, as 118 % 6 would give a choice.
    if (index == 7)
        return Kind::twoInt;
    if (index >= 118)
        return Kind::linear;
    switch (index % 6)
    {
        case 0: return Kind::linear;
        case 1: return Kind::skewed;
        case 2: return Kind::toggle;
        case 3: return Kind::integer;
        case 4: return Kind::choice;
        default: return Kind::twoChoice;
    }
}

// Valid for indexes 0 to 121; the last four take their names from the pads table.
inline juce::String idOf (int index)
{
    static const char* const pads[] = { "padX", "padY", "padZ", "padW" };
    return index >= 118 ? juce::String (pads[index - 118]) : "p" + juce::String (index);
}

class RigProcessor : public oruk::test::BareProcessor
{
public:
    RigProcessor() : oruk::test::BareProcessor ("rig"), apvts (*this, nullptr, "ORUK_QUARIN", layout()) {}

    // Static because the constructor calls it to build apvts, before the object is complete.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (int i = 0; i < 122; ++i)
        {
            const juce::ParameterID id (idOf (i), 1);
            // The literal is split because a hex escape takes in every hex digit that follows, and
            // the "a" after \xad would become part of it.
            const juce::String name = i == 110   ? juce::String::fromUTF8 ("celos\xc3\xad"
                                                                             "a mix")
                                      : i >= 118 ? "WXYZ " + idOf (i).getLastCharacters (1)
                                                 : "param " + juce::String (i);
            switch (kindOf (i))
            {
                case Kind::linear:
                    l.add (std::make_unique<juce::AudioParameterFloat> (id, name, juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
                    break;
                case Kind::skewed:
                {
                    juce::NormalisableRange<float> r (20.0f, 20000.0f);
                    // Puts 1000 at the middle of the travel, so this parameter's default reads as
                    // 0.5 normalised.
                    r.setSkewForCentre (1000.0f);
                    l.add (std::make_unique<juce::AudioParameterFloat> (id, name, r, 1000.0f));
                    break;
                }
                case Kind::toggle: l.add (std::make_unique<juce::AudioParameterBool> (id, name, false)); break;
                case Kind::integer: l.add (std::make_unique<juce::AudioParameterInt> (id, name, 0, 10, 5)); break;
                case Kind::choice:
                    l.add (std::make_unique<juce::AudioParameterChoice> (id, name, juce::StringArray { "A", "B", "C", "D" }, 0));
                    break;
                case Kind::twoChoice:
                    l.add (std::make_unique<juce::AudioParameterChoice> (id, name, juce::StringArray { "OFF", "ON" }, 0));
                    break;
                case Kind::twoInt: l.add (std::make_unique<juce::AudioParameterInt> (id, name, 0, 1, 0)); break;
            }
        }
        return l;
    }

    // The position in the list is the target number the map uses, so the order must stay that of
    // idOf. The pointers belong to the processor and must not outlive it.
    std::vector<juce::RangedAudioParameter*> targets()
    {
        std::vector<juce::RangedAudioParameter*> t;
        for (int i = 0; i < 122; ++i)
            t.push_back (apvts.getParameter (idOf (i)));
        return t;
    }


    juce::AudioProcessorValueTreeState apvts;
};

/** A processor, its map in a folder of its own (so tests never share a map file). */
struct Rig
{
    // Without a name, each rig takes the next number from the counter, starting with "MidiMapTest
    // 1".
    explicit Rig (juce::String folderName = {})
        : folder (folderName.isNotEmpty() ? folderName : "MidiMapTest " + juce::String (++counter())),
          map (std::make_unique<MidiMap> (processor.targets(), folder))
    {
    }

    // The body runs while the map still exists, so it can be asked for its file before its folder
    // is deleted.
    ~Rig() { map->defaultFile().getParentDirectory().deleteRecursively(); }

    static int& counter()
    {
        static int n = 0;
        return n;
    }

    // The list is temporary, but the reference stays valid because the processor owns the
    // parameter.
    juce::RangedAudioParameter& param (int index) { return *processor.targets()[(size_t) index]; }
    float value (int index) { return param (index).getValue(); }
    void set (int index, float normalised) { param (index).setValueNotifyingHost (normalised); }

    // Gives each message its own sample position to keep the order of the list. An empty list
    // still runs a block, with no events.
    void send (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer buffer;
        int pos = 0;
        for (auto& m : messages)
            buffer.addEvent (m, pos++);
        map->process (buffer);
    }

    /** Loads a map from XML text. */
    void load (const juce::String& xml)
    {
        const auto element = juce::parseXML (xml);
        // A failed assertion leaves only this function, so the calling test goes on with the map
        // it had.
        ASSERT_NE (element, nullptr);
        map->fromTree (juce::ValueTree::fromXml (*element), false);
    }

    RigProcessor processor;
    juce::String folder;
    // Declared last so that it is built after the processor and folder it uses, and destroyed
    // before them.
    std::unique_ptr<MidiMap> map;
};

inline juce::MidiMessage cc (int channel, int number, int value) { return juce::MidiMessage::controllerEvent (channel, number, value); }
inline juce::MidiMessage noteOn (int channel, int note, int velocity = 100) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }
inline juce::MidiMessage noteOff (int channel, int note) { return juce::MidiMessage::noteOff (channel, note); }

} // namespace oruk::test
