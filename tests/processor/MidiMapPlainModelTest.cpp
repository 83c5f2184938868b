// A plain second implementation of the map's block step, run side by side with the map on
// random maps and random MIDI, so any difference in modes, pickup, 14-bit pairs, NRPNs,
// switches, actions or learning shows up as a parameter or mailbox that disagrees.

#include "MidiMapRig.h"

#include <random>

namespace
{
using oruk::MidiMap;
using namespace oruk::test;

// Takes its links from the real map's getLinks, keeps them in flat tables and replays each block
// on its own parameters. A target from 0 up is a parameter index, one from 100000 up is an action,
// and -1 is no link. The test compares values exactly, so the float arithmetic here has to round
// as the map's does.
struct Model
{
    struct L
    {
        int target = -1; // -1 = none
        // 0 is absolute, 1 to 3 are the relative encodings (two's complement, offset, sign bit)
        // and 4 is the coarse half of a 14-bit pair.
        int mode = 0;
        float min = 0.0f, max = 1.0f;
        bool invert = false, pickup = false;
    };
    struct N
    {
        // Holds ((channel << 14) | number) + 1, with 0 for a free entry. Channel 2 with NRPN 300
        // gives 32768 + 300 + 1 = 33069.
        int key = 0;
        L link;
    };
    struct Layer
    {
        // Slots run over 16 channels of 128 numbers, as (channel - 1) * 128 + number, so channel 2
        // with CC 7 is slot 135.
        L cc[2048];
        int note[2048];
        N nrpn[128];
        // The note array has no default of its own, and a 0 in it would mean parameter 0, so it
        // has to be filled with -1.
        Layer() { std::fill (std::begin (note), std::end (note), -1); }
    };

    explicit Model (std::vector<juce::RangedAudioParameter*> p) : params (std::move (p)) {}

    // Replaces both layers but keeps an armed target, the last controller values and the selected
    // NRPN numbers, which belong to the MIDI stream and not to the map.
    void loadFrom (const MidiMap& map)
    {
        user = Layer();
        ctrl = Layer();
        // NRPN links are packed per layer in listing order, and the lookup in controller takes the
        // first matching key. Each layer has room for 128.
        int nrpnAt[2] = { 0, 0 };
        for (auto& l : map.getLinks())
        {
            auto& layer = l.controllerMap ? ctrl : user;
            const int slot = (l.channel - 1) * 128 + (l.number & 127);
            L link { l.target, l.mode, l.min, l.max, l.invert, l.pickup };
            if (l.source == MidiMap::Source::cc)
                layer.cc[slot] = link;
            else if (l.source == MidiMap::Source::note)
                layer.note[slot] = l.target;
            else
                layer.nrpn[nrpnAt[l.controllerMap ? 1 : 0]++] = { ((l.channel << 14) | l.number) + 1, link };
        }
        // removeTarget does not lower this count. With all keys cleared the lookup simply finds
        // nothing and data entry falls through to plain.
        nrpnCount = nrpnAt[0] + nrpnAt[1];
        resetPickup = true;
    }

    // Indexes params directly, so callers first check that param (t) is not null.
    bool isSwitch (int t) const
    {
        auto* p = static_cast<juce::AudioProcessorParameter*> (params[(size_t) t]);
        return p->isBoolean() || p->getNumSteps() == 2;
    }
    juce::RangedAudioParameter* param (int t) const
    {
        return t >= 0 && t < (int) params.size() ? params[(size_t) t] : nullptr;
    }
    void toggle (int t)
    {
        if (auto* p = param (t))
            p->setValueNotifyingHost (p->getValue() >= 0.5f ? 0.0f : 1.0f);
    }
    void fire (int t)
    {
        if (t >= 100000)
            pendingAction = t - 100000;
        else
            toggle (t);
    }

    // Frees a target from every source in both layers, so that a learned target ends up with one
    // source only.
    void removeTarget (int t)
    {
        for (auto* layer : { &user, &ctrl })
        {
            for (auto& l : layer->cc)
                if (l.target == t)
                    l = L();
            for (auto& n : layer->note)
                if (n == t)
                    n = -1;
            for (auto& s : layer->nrpn)
                if (s.key > 0 && s.link.target == t)
                    s.key = 0;
        }
    }

    void linkUser (bool isNote, int channel, int number, int t)
    {
        removeTarget (t);
        const int slot = (channel - 1) * 128 + number;
        if (isNote)
            user.note[slot] = t;
        else
        {
            user.cc[slot] = L { t, 0, 0.0f, 1.0f, false, false };
            // Without this, the controller map's link on the same controller would come back once
            // the user link moved elsewhere.
            ctrl.cc[slot].target = -1;
        }
    }

    // Decides whether a scaled value may reach the parameter, and records it as the last one sent
    // either way. Once caught, a link stays caught until the next map load.
    bool pickupPasses (const L& l, std::uint8_t& caught, float& sent, float out, float cur)
    {
        if (! l.pickup || caught)
        {
            sent = out;
            return true;
        }
        const float prev = sent;
        sent = out;
        // Catches within 0.03 of the parameter, or when the last and new values lie on opposite
        // sides of it: 0.2 then 0.8 around 0.5 gives -0.3 * 0.3, which is not positive. A last
        // value of -1 means none yet, so a first value can catch only by being near.
        if (std::abs (out - cur) <= 0.03f || (prev >= 0.0f && (prev - cur) * (out - cur) <= 0.0f))
        {
            caught = 1;
            return true;
        }
        return false;
    }

    void process (const juce::MidiBuffer& midi)
    {
        // Done before the empty check, so a block without MIDI also completes the reset after a
        // load.
        if (resetPickup)
        {
            resetPickup = false;
            std::fill (std::begin (ccCaught), std::end (ccCaught), (std::uint8_t) 0);
            std::fill (std::begin (nrpnCaught), std::end (nrpnCaught), (std::uint8_t) 0);
            std::fill (std::begin (ccSent), std::end (ccSent), -1.0f);
            std::fill (std::begin (nrpnSent), std::end (nrpnSent), -1.0f);
        }
        if (midi.isEmpty())
            return;
        ++midiBlocks;
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            const int ch = m.getChannel();
            if (m.isProgramChange())
                pendingProgram = m.getProgramChangeNumber();
            else if (m.isNoteOn (false))
                noteOn (ch, m.getNoteNumber());
            else if (m.isController())
                controller (ch, m.getControllerNumber(), m.getControllerValue());
        }
    }

    // While a target is armed, a key can be learned only for a switch or an action. For other
    // targets it is counted in keyHits, the target stays armed, and the key still works its
    // existing link.
    void noteOn (int ch, int note)
    {
        const int slot = (ch - 1) * 128 + note;
        if (learnTarget >= 100000 || (learnTarget >= 0 && param (learnTarget) != nullptr && isSwitch (learnTarget)))
        {
            linkUser (true, ch, note, learnTarget);
            // The slot is stored plus one so that 0 can mean nothing learned, and bit 16 marks a
            // key. Channel 3 with note 61 gives 318 | 0x10000.
            learnedSlot = (slot + 1) | 0x10000;
            learnTarget = -1;
            return;
        }
        if (learnTarget >= 0)
            ++keyHits;
        int t = user.note[slot] >= 0 ? user.note[slot] : ctrl.note[slot];
        if (t < 0)
            return;
        if (t >= 100000)
            pendingAction = t - 100000;
        else if (param (t) != nullptr)
            toggle (t);
    }

    // Order matters: the old value is saved for edge detection, then NRPN selection is tracked,
    // then linked data entry is taken, and only what is left reaches learning and the plain links.
    void controller (int ch, int num, int v)
    {
        const int slot = (ch - 1) * 128 + num;
        const int old = lastCc[slot];
        lastCc[slot] = (std::uint8_t) v;
        int& nn = nrpnNumber[ch - 1];
        // CC 99 sets the upper seven bits and CC 98 the lower seven, so 2 and 44 select 300. Both
        // still go on to plain, where they can be linked like other controllers.
        if (num == 99)
            nn = v * 128 + (nn % 128);
        else if (num == 98)
            nn = (nn & ~127) | v;
        else if ((num == 6 || num == 38) && nrpnCount > 0)
        {
            int value14;
            if (num == 6)
            {
                // The coarse byte is kept per channel, not per NRPN number, so a following CC 38
                // combines with the last CC 6 even after another number is selected.
                nrpnMsb[ch - 1] = (std::uint8_t) v;
                value14 = v * 128;
            }
            else
                value14 = nrpnMsb[ch - 1] * 128 + v;
            // The user layer is searched first and wins. A match returns at once, so linked data
            // entry is never learned as CC 6 or 38.
            const int key = ((ch << 14) | nn) + 1;
            for (int k = 0; k < 128; ++k)
                if (user.nrpn[k].key == key)
                    return nrpn (k, user.nrpn[k].link, value14);
            for (int k = 0; k < 128; ++k)
                if (ctrl.nrpn[k].key == key)
                    return nrpn (128 + k, ctrl.nrpn[k].link, value14);
        }
        plain (ch, num, v, old);
    }

    // The index si is 0 to 127 for the user layer and 128 to 255 for the controller map, which
    // keeps their pickup state apart.
    void nrpn (int si, const L& l, int value14)
    {
        float x = (float) value14 / 16383.0f;
        if (l.target >= 100000 || (param (l.target) != nullptr && isSwitch (l.target)))
        {
            // Switches and actions use nrpnSent as the previous value and fire only on a rise
            // through the middle; invert and range play no part. After a reset it is -1, so a
            // first high value fires.
            if (x >= 0.5f)
            {
                const float prev = nrpnSent[si];
                nrpnSent[si] = x;
                if (prev < 0.5f)
                    fire (l.target);
            }
            else
                nrpnSent[si] = x;
            return;
        }
        auto* p = param (l.target);
        if (p == nullptr)
            return;
        // Inversion comes before scaling, so it also turns a range whose min is above its max.
        if (l.invert)
            x = 1.0f - x;
        const float out = l.min + (l.max - l.min) * x;
        if (pickupPasses (l, nrpnCaught[si], nrpnSent[si], out, p->getValue()))
            p->setValueNotifyingHost (out);
    }

    void plain (int ch, int num, int v, int old)
    {
        const int slot = (ch - 1) * 128 + num;
        if (learnTarget >= 0)
        {
            linkUser (false, ch, num, learnTarget);
            learnedSlot = slot + 1;
            learnTarget = -1;
            return;
        }
        if (num >= 32 && num <= 63)
        {
            // A fine controller belongs to the coarse one 32 below it, as CC 33 does to CC 1. If
            // that link is 14-bit, the message is used up here even when pickup holds it back, and
            // both halves share the coarse slot's pickup state.
            const int cs = slot - 32;
            const L& c = user.cc[cs].target >= 0 ? user.cc[cs] : ctrl.cc[cs];
            if (c.target >= 0 && c.mode == 4)
            {
                float x = (float) (lastCc[cs] * 128 + v) / 16383.0f;
                if (c.invert)
                    x = 1.0f - x;
                const float out = c.min + (c.max - c.min) * x;
                auto* p = c.target < 100000 ? param (c.target) : nullptr;
                if (p != nullptr && pickupPasses (c, ccCaught[cs], ccSent[cs], out, p->getValue()))
                    p->setValueNotifyingHost (out);
                return;
            }
        }
        const L& l = user.cc[slot].target >= 0 ? user.cc[slot] : ctrl.cc[slot];
        if (l.target < 0)
            return;
        const bool action = l.target >= 100000;
        auto* p = action ? nullptr : param (l.target);
        if (! action && p == nullptr)
            return;
        const bool sw = ! action && isSwitch (l.target);
        if (l.mode >= 1 && l.mode <= 3)
        {
            // Signed steps by encoding: 127 is -1 in two's complement, 70 is +6 in offset, and 67
            // is -3 with a sign bit.
            const int d = l.mode == 1 ? (v >= 64 ? v - 128 : v) : l.mode == 2 ? v - 64
                                                                              : ((v & 64) ? -(v % 64) : v % 64);
            if (d == 0)
                return;
            if (action || sw)
                return fire (l.target);
            // The bounds are sorted, so a reversed range does not turn the encoder round; only
            // invert does.
            const float lo = std::min (l.min, l.max), hi = std::max (l.min, l.max);
            float step = (hi - lo) / 128.0f;
            auto& base = static_cast<juce::AudioProcessorParameter&> (*p);
            // Lifts the step to one whole parameter step where 1/128 of the range would be too
            // small: an integer 0 to 10 moves by 0.1, not 0.0078. With min equal to max the step
            // stays 0 and the clamp lands on that value.
            if (base.getNumSteps() > 1 && base.getNumSteps() < juce::AudioProcessor::getDefaultNumParameterSteps() && hi > lo)
                step = std::max (step, 1.0f / (float) (base.getNumSteps() - 1));
            if (l.invert)
                step = -step;
            p->setValueNotifyingHost (juce::jlimit (lo, hi, p->getValue() + (float) d * step));
            return;
        }
        if (action || sw)
        {
            // Needs the value from before this message. lastCc starts at 0, so a first value of 64
            // or more fires.
            if (v >= 64 && old < 64)
                fire (l.target);
            return;
        }
        // The coarse half alone reaches 127 * 128 / 16383, about 0.992; the fine half supplies the
        // rest.
        float x = l.mode == 4 ? (float) (v * 128) / 16383.0f : (float) v / 127.0f;
        if (l.invert)
            x = 1.0f - x;
        const float out = l.min + (l.max - l.min) * x;
        if (pickupPasses (l, ccCaught[slot], ccSent[slot], out, p->getValue()))
            p->setValueNotifyingHost (out);
    }

    std::vector<juce::RangedAudioParameter*> params;
    Layer user, ctrl;
    int nrpnCount = 0;
    bool resetPickup = true;
    std::uint8_t lastCc[2048] {}, ccCaught[2048] {}, nrpnCaught[256] {};
    // The last scaled value per link, or -1 for none since the reset.
    float ccSent[2048] {}, nrpnSent[256] {};
    int nrpnNumber[16] {};
    std::uint8_t nrpnMsb[16] {};
    int midiBlocks = 0, keyHits = 0, learnTarget = -1, learnedSlot = 0, pendingAction = -1, pendingProgram = -1;
};

// Numbers come from small sets so that links collide, layers overlap, and CC 6, 38, 98 and 99
// serve as both plain and NRPN controllers. Ranges may come out reversed or empty.
juce::String randomMap (std::mt19937& rng)
{
    auto pick = [&rng] (std::initializer_list<int> set) { return *(set.begin() + (int) (rng() % set.size())); };
    const char* modes[] = { "absolute", "relative-twos", "relative-offset", "relative-signbit", "14bit" };
    const char* ranges[] = { "0", "0.25", "0.5", "0.8", "1" };
    auto link = [&] (int number) {
        juce::String s = "<LINK channel=\"" + juce::String (pick ({ 1, 2 })) + "\" cc=\"" + juce::String (number) + "\"";
        const int t = pick ({ 0, 1, 2, 3, 4, 5, 6, 7, 118, 100000, 100003, 100005 });
        if (t >= 100000)
            s << " action=\"" << (t - 100000) << "\"";
        else
            s << " param=\"" << idOf (t) << "\"";
        s << " mode=\"" << modes[rng() % 5] << "\" min=\"" << ranges[rng() % 5] << "\" max=\"" << ranges[rng() % 5] << "\"";
        if (rng() % 3 == 0) s << " invert=\"1\"";
        if (rng() % 2 == 0) s << " pickup=\"1\"";
        return s + "/>";
    };
    auto ccs = [&] (int count) {
        juce::String s;
        for (int i = 0; i < count; ++i)
            s << link (pick ({ 0, 1, 6, 7, 38, 39, 98, 99, 32, 33 }));
        return s;
    };
    juce::String xml = "<MIDI_MAP version=\"2\">" + ccs (6) + "<NOTES>";
    for (int i = 0; i < 3; ++i)
        xml << link (pick ({ 60, 61, 62 }));
    xml << "</NOTES>";
    if (rng() % 2 == 0)
    {
        xml << "<NRPNS>";
        // NRPN 0 is what a channel has selected before any CC 98 or 99, while 130 needs both
        // halves, 1 and 2.
        for (int i = 0; i < 3; ++i)
            xml << link (pick ({ 0, 1, 130 }));
        xml << "</NRPNS>";
    }
    if (rng() % 2 == 0)
        xml << "<CONTROLLER_MAP name=\"pad\">" << ccs (4) << "</CONTROLLER_MAP>";
    return xml + "</MIDI_MAP>";
}
} // namespace

TEST (MidiMapPlainModel, MapAgreesWithAPlainModelOnRandomMapsAndMidi)
{
    for (int seed = 1; seed <= 40; ++seed)
    {
        // A fixed seed and plain modulo picks make a reported seed and block repeatable.
        std::mt19937 rng ((unsigned) seed);
        Rig rig;
        RigProcessor twin;
        Model model (twin.targets());
        auto pick = [&rng] (std::initializer_list<int> set) { return *(set.begin() + (int) (rng() % set.size())); };

        for (int block = 0; block < 300; ++block)
        {
            if (block % 60 == 0)
            {
                rig.load (randomMap (rng));
                // The model reads the links the map has already parsed, so the comparison covers
                // the block step and not the XML reading.
                model.loadFrom (*rig.map);
            }
            if (rng() % 25 == 0)
            {
                const int t = pick ({ 0, 1, 2, 5, 7, 118, 100001, 100004 });
                rig.map->armLearn (t);
                // Set without a check, so the picks must be targets that armLearn accepts.
                model.learnTarget = t;
            }
            juce::MidiBuffer midi;
            const int events = (int) (rng() % 6);
            for (int e = 0; e < events; ++e)
            {
                const int ch = pick ({ 1, 2 });
                const int kind = (int) (rng() % 10);
                // A third of the values sit at the ends or around 64, where switches and relative
                // steps change behaviour.
                const int value = rng() % 3 == 0 ? pick ({ 0, 1, 63, 64, 65, 127 }) : (int) (rng() % 128);
                juce::MidiMessage m;
                if (kind < 7)
                    m = juce::MidiMessage::controllerEvent (ch, pick ({ 0, 1, 6, 7, 38, 39, 98, 99, 32, 33 }), value);
                else if (kind < 9)
                    m = juce::MidiMessage::noteOn (ch, pick ({ 60, 61, 62 }), (juce::uint8) pick ({ 0, 100 }));
                else
                    m = juce::MidiMessage::programChange (ch, value);
                midi.addEvent (m, e);
            }
            rig.map->process (midi);
            model.process (midi);

            for (int i = 0; i < 122; ++i)
                ASSERT_EQ (rig.map->params[(size_t) i]->getValue(), model.params[(size_t) i]->getValue()) << "seed " << seed << " block " << block << " param " << i;
            // The mailboxes are emptied on both sides after each block, so a stale value cannot
            // hide a missed post in the next one.
            ASSERT_EQ (rig.map->pendingAction.exchange (-1), std::exchange (model.pendingAction, -1)) << seed << " " << block;
            ASSERT_EQ (rig.map->pendingProgram.exchange (-1), std::exchange (model.pendingProgram, -1)) << seed << " " << block;
            ASSERT_EQ (rig.map->learnedSlot.exchange (0), std::exchange (model.learnedSlot, 0)) << seed << " " << block;
            ASSERT_EQ (rig.map->learnTarget.load(), model.learnTarget) << seed << " " << block;
            ASSERT_EQ (rig.map->keyHits.load(), model.keyHits) << seed << " " << block;
            ASSERT_EQ (rig.map->midiBlocks.load(), model.midiBlocks) << seed << " " << block;
        }
    }
}
