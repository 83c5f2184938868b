/*
 * Links MIDI controllers, notes and NRPNs to parameters and actions, and keeps the links in an XML
 * file. Two layers of atomic tables hold them, the user's and a controller's, and the user's wins
 * on the same input. process() walks the events and hands them to handleNoteOn() or
 * handleController(), which complete an armed learn or look up the link, shape the value and set
 * the parameter or leave an action pending. Links may change meanwhile, so a link's target or key
 * is stored after its flags. Loading a map bumps version, on which process() resets its pickup
 * state.
 */
#include "processor/MidiMap.h"

#include "model/FileWrite.h"
#include "model/TextFile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace oruk
{

namespace
{
// Sequential consistency means that a reader which sees a newly stored target also sees the flags
// stored before it.
constexpr auto order = std::memory_order_seq_cst;

// Channels count from 1 and numbers from 0: channel 2, number 5 is slot 133. Division and
// remainder by 128 undo this elsewhere. Nothing is checked here, so callers must pass values in
// range.
int slotOf (int channel, int number) noexcept { return (channel - 1) * 128 + number; }

/** A relative controller's tick: 1/128 of the link's range, but at least one step of a
    stepped parameter, which would otherwise snap back and never move. */
float relativeStep (juce::AudioProcessorParameter& p, float lo, float hi) noexcept
{
    const float step = (hi - lo) / 128.0f;
    const int steps = p.getNumSteps();
    // With 5 steps the values lie 1 / 4 apart, so over the full range a tick is 0.25 rather than
    // 0.0078. A step count at or above JUCE's default counts as continuous, and an empty range
    // yields 0.
    if (steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps() && hi > lo)
        return std::max (step, 1.0f / (float) (steps - 1));
    return step;
}

// The channel sits above the 14 bits of the number: channel 1, number 389 gives 16774. Keys for
// valid channels are positive, which leaves 0 to mark a free slot.
std::int32_t nrpnKey (int channel, int number) noexcept { return ((channel << 14) | number) + 1; }

// A product quantised to 12 bits: nearest integer, halves to even, then clamped.
std::uint32_t quantise12 (float value) noexcept
{
    const float scaled = std::nearbyint (value * 4095.0f);
    // Written this way round, the test sends NaN to 0 as well. The limit below keeps the result
    // within 12 bits, so it cannot spill into neighbouring fields of the flags word.
    if (! (scaled > 0.0f))
        return 0;
    return scaled >= 4095.0f ? 4095u : (std::uint32_t) scaled;
}

int modeFromName (const juce::String& text)
{
    // An unknown name falls back to absolute. Each name modeName() writes must stay among those
    // accepted here, or saved maps lose their mode on loading.
    const auto name = text.trim().toLowerCase();
    if (name == "relative" || name == "relative-twos" || name == "twos") return 1;
    if (name == "relative-offset" || name == "offset" || name == "binoffset") return 2;
    if (name == "relative-signbit" || name == "signbit" || name == "signed") return 3;
    if (name == "14bit" || name == "14-bit" || name == "fine") return 4;
    return 0;
}

const char* modeName (int mode)
{
    switch (mode)
    {
        case 1: return "relative-twos";
        case 2: return "relative-offset";
        case 3: return "relative-signbit";
        case 4: return "14bit";
        default: return "absolute";
    }
}

// A whole number read from an attribute the way juce::var converts it; false when it is
// absent-but-required, not finite or outside lo..hi.
bool readWhole (const juce::ValueTree& tree, const juce::Identifier& name, int fallback, int lo, int hi, int& out)
{
    if (! tree.hasProperty (name))
    {
        out = fallback;
        return true;
    }
    const double value = (double) tree.getProperty (name);
    // Testing against hi + 1 lets a fraction be cut off rather than refused: with hi 127, 127.5
    // reads as 127. Values beyond that and NaN are turned away before the cast, which would be
    // undefined for them.
    if (! std::isfinite (value) || value < (double) lo || value >= (double) hi + 1.0)
        return false;
    out = (int) value;
    return out >= lo && out <= hi;
}

bool readUnit (const juce::ValueTree& tree, const juce::Identifier& name, double fallback, double& out)
{
    out = tree.hasProperty (name) ? (double) tree.getProperty (name) : fallback;
    return std::isfinite (out) && out >= 0.0 && out <= 1.0;
}
} // namespace

//==============================================================================
void MidiMap::Layer::clear() noexcept
{
    // Targets are stored as index + 1, so 0 means no link. The slots are emptied one by one, and a
    // concurrent reader can meet a partly cleared layer.
    for (int i = 0; i < kSlots; ++i) ccTargets[(size_t) i].exchange (0, order);
    for (int i = 0; i < kSlots; ++i) noteTargets[(size_t) i].exchange (0, order);
    for (int i = 0; i < kSlots; ++i) ccFlags[(size_t) i].exchange (0, order);
    for (auto& slot : nrpns)
    {
        // The key goes first, so a search no longer finds the slot by the time its target and
        // flags are emptied.
        slot.key.exchange (0, order);
        slot.target.exchange (0, order);
        slot.flags.exchange (0, order);
    }
}

bool MidiMap::Layer::empty() const noexcept
{
    for (int i = 0; i < kSlots; ++i)
        if (ccTargets[(size_t) i].load() > 0 || noteTargets[(size_t) i].load() > 0)
            return false;
    return nrpnLinks() == 0;
}

int MidiMap::Layer::nrpnLinks() const noexcept
{
    int count = 0;
    for (auto& slot : nrpns)
        if (slot.key.load() > 0)
            ++count;
    return count;
}

//==============================================================================
MidiMap::MidiMap (std::vector<juce::RangedAudioParameter*> targets, juce::String folderName)
    : params (std::move (targets)), folder (std::move (folderName))
{
    // Two-valued parameters are marked once here, so that isSwitch() is a plain lookup while MIDI
    // is handled. Null entries keep 0.
    switches.resize (params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i)
        if (auto* p = static_cast<juce::AudioProcessorParameter*> (params[i]))
            switches[i] = (p->isBoolean() || p->getNumSteps() == 2) ? 1 : 0;

    loadDefault();
}

MidiMap::~MidiMap() = default;

//==============================================================================
std::uint32_t MidiMap::makeFlags (int mode, float min, float max, bool invert, bool pickup) noexcept
{
    const auto m = (std::uint32_t) std::clamp (mode, 0, 4);
    // Bits 0 to 2 hold the mode, 3 invert, 4 pickup, 8 to 19 min and 20 to 31 max. Absolute mode
    // over the full range gives 0xfff00000. decodeFlags() must match this layout.
    return m | (invert ? 8u : 0u) | (pickup ? 16u : 0u) | (quantise12 (min) << 8) | (quantise12 (max) << 20);
}

MidiMap::Flags MidiMap::decodeFlags (std::uint32_t word) noexcept
{
    Flags f;
    // An empty slot holds 0 and reads as the defaults of Flags, not as a range from 0 to 0.
    if (word == 0)
        return f;
    f.mode = (int) std::min (word & 7u, 4u);
    f.invert = (word & 8u) != 0;
    f.pickup = (word & 16u) != 0;
    f.min = (float) ((word >> 8) & 0xfffu) / 4095.0f;
    f.max = (float) ((word >> 20) & 0xfffu) / 4095.0f;
    return f;
}

bool MidiMap::isTarget (int target) const noexcept
{
    // Actions are numbered from kFirstAction on, parameters by their index in params. The MIDI
    // handlers rely on this test before they use params[target], because an entry may be null.
    if (target >= kFirstAction)
        return target < kFirstAction + kNumActions;
    return target >= 0 && (size_t) target < params.size() && params[(size_t) target] != nullptr;
}

bool MidiMap::isSwitch (int target) const noexcept
{
    return target >= 0 && (size_t) target < switches.size() && switches[(size_t) target] != 0;
}

juce::String MidiMap::getActionName (int action)
{
    // Read by action number, so the table needs kNumActions entries in that order.
    static const char* const names[] = { "RANDOM", "NEXT PRESET", "PREVIOUS PRESET", "HOLD", "TIDE", "REC IN" };
    return action >= 0 && action < kNumActions ? juce::String (names[action]) : juce::String();
}

juce::String MidiMap::describeTarget (int target) const
{
    if (target >= kFirstAction)
        return getActionName (target - kFirstAction);
    if (! isTarget (target))
        return {};
    return params[(size_t) target]->getName (1024).toUpperCase();
}

juce::String MidiMap::describeLearned (int slotValue) const
{
    // The low 16 bits hold slot + 1, as the learn code stores it, so 0 comes out as -1 and gives
    // an empty text. The upper half tells a note from a controller.
    const int s = (slotValue & 0xffff) - 1;
    if (s < 0 || s >= kSlots)
        return {};
    const bool note = ((std::uint32_t) slotValue & 0xffff0000u) == (std::uint32_t) kNoteSlotBit;
    const auto word = (note ? user.noteTargets : user.ccTargets)[(size_t) s].load();
    return "MIDI  |  " + describeTarget (word - 1) + "  <  CC " + juce::String (s % 128)
           + ", CHANNEL " + juce::String (s / 128 + 1);
}

//==============================================================================
void MidiMap::removeTarget (int target) noexcept
{
    // Both layers are searched to the end, since several inputs may drive one target. For an NRPN,
    // clearing the key is enough to free the slot.
    const std::int32_t word = target + 1;
    for (auto* layer : { &user, &controller })
    {
        for (int i = 0; i < kSlots; ++i)
        {
            if (layer->ccTargets[(size_t) i].load() == word)
            {
                layer->ccTargets[(size_t) i].exchange (0, order);
                layer->ccFlags[(size_t) i].exchange (0, order);
            }
        }
        for (int i = 0; i < kSlots; ++i)
            if (layer->noteTargets[(size_t) i].load() == word)
                layer->noteTargets[(size_t) i].exchange (0, order);
        for (auto& slot : layer->nrpns)
            if (slot.key.load() > 0 && slot.target.load() == word)
                slot.key.exchange (0, order);
    }
}

void MidiMap::recountNrpns() noexcept
{
    // A count of 0 lets handleController() skip its NRPN searches, so a link added without a
    // recount could go unheard.
    nrpnCount.exchange (user.nrpnLinks() + controller.nrpnLinks(), order);
}

void MidiMap::forget (int target)
{
    // The count and the file are both made from the tables, so the removal has to come first.
    removeTarget (target);
    recountNrpns();
    saveDefault();
}

void MidiMap::forgetAll()
{
    user.clear();
    controller.clear();
    controllerName = {};
    recountNrpns();
    saveDefault();
}

bool MidiMap::armLearn (int target)
{
    if (! isTarget (target))
        return false;
    // The starting time and counts are noted before the target is armed. learnTarget is set last,
    // because from then on the MIDI side may take it and complete the learn.
    learnStartMs = juce::Time::getMillisecondCounter();
    midiBlocksAtLearn = midiBlocks.load();
    keyHitsAtLearn = keyHits.load();
    learnHinted = false;
    learnSawKey = false;
    learnTarget.exchange (target, order);
    return true;
}

bool MidiMap::cancelLearn() noexcept
{
    if (learnTarget.load() < 0)
        return false;
    // The learn may be completed between the load and this exchange; the old value tells whether
    // this call really ended it.
    return learnTarget.exchange (-1, order) >= 0;
}

//==============================================================================
void MidiMap::appendLinks (std::vector<Link>& out, const Layer& layer, bool isController) const
{
    for (int s = 0; s < kSlots; ++s)
    {
        const auto word = layer.ccTargets[(size_t) s].load();
        if (word <= 0)
            continue;
        const auto f = decodeFlags (layer.ccFlags[(size_t) s].load());
        out.push_back ({ s / 128 + 1, s % 128, word - 1, Source::cc, f.mode, f.min, f.max, f.invert, f.pickup, isController });
    }
    for (int s = 0; s < kSlots; ++s)
    {
        const auto word = layer.noteTargets[(size_t) s].load();
        // Notes keep no flags, so their links report absolute mode and the full range.
        if (word > 0)
            out.push_back ({ s / 128 + 1, s % 128, word - 1, Source::note, 0, 0.0f, 1.0f, false, false, isController });
    }
    for (auto& slot : layer.nrpns)
    {
        const auto key = slot.key.load();
        if (key <= 0)
            continue;
        // Undoes nrpnKey(): 16774 gives channel 1, number 389.
        const auto f = decodeFlags (slot.flags.load());
        out.push_back ({ (key - 1) >> 14, (key - 1) & 0x3fff, slot.target.load() - 1, Source::nrpn,
                         f.mode, f.min, f.max, f.invert, f.pickup, isController });
    }
}

std::vector<MidiMap::Link> MidiMap::getLinks() const
{
    std::vector<Link> links;
    appendLinks (links, user, false);
    appendLinks (links, controller, true);
    return links;
}

//==============================================================================
juce::ValueTree MidiMap::linkTree (const Link& link) const
{
    juce::ValueTree tree ("LINK");
    // Apart from channel and number, attributes are written only where they differ from the
    // defaults in readLink(), so a default changed there alters the meaning of saved maps.
    tree.setProperty ("channel", link.channel, nullptr);
    tree.setProperty ("cc", link.number, nullptr);
    if (link.target >= kFirstAction)
        tree.setProperty ("action", link.target - kFirstAction, nullptr);
    else if (link.target >= 0 && (size_t) link.target < params.size() && params[(size_t) link.target] != nullptr)
        tree.setProperty ("param", params[(size_t) link.target]->getParameterID(), nullptr);
    if (link.mode != 0)
        tree.setProperty ("mode", modeName (link.mode), nullptr);
    if (link.min > 0.0f)
        tree.setProperty ("min", (double) link.min, nullptr);
    if (link.max < 1.0f)
        tree.setProperty ("max", (double) link.max, nullptr);
    if (link.invert)
        tree.setProperty ("invert", true, nullptr);
    if (link.pickup)
        tree.setProperty ("pickup", true, nullptr);
    // The user's notes and NRPNs get their kind from the NOTES or NRPNS node around them. A
    // CONTROLLER_MAP mixes the kinds in one list, so its links must name theirs.
    if (link.controllerMap && link.source != Source::cc)
        tree.setProperty ("source", link.source == Source::note ? "note" : "nrpn", nullptr);
    return tree;
}

juce::ValueTree MidiMap::toTree() const
{
    juce::ValueTree map ("MIDI_MAP");
    map.setProperty ("version", 2, nullptr);
    juce::ValueTree notes ("NOTES"), nrpns ("NRPNS");

    const auto links = getLinks();
    for (auto& link : links)
    {
        if (link.controllerMap)
            continue;
        auto tree = linkTree (link);
        if (link.source == Source::note)
            notes.appendChild (tree, nullptr);
        else if (link.source == Source::nrpn)
            nrpns.appendChild (tree, nullptr);
        else
            map.appendChild (tree, nullptr);
    }
    if (notes.getNumChildren() > 0)
        map.appendChild (notes, nullptr);
    if (nrpns.getNumChildren() > 0)
        map.appendChild (nrpns, nullptr);

    if (controllerName.isNotEmpty())
    {
        juce::ValueTree cm ("CONTROLLER_MAP");
        cm.setProperty ("name", controllerName, nullptr);
        for (auto& link : links)
            if (link.controllerMap)
                cm.appendChild (linkTree (link), nullptr);
        map.appendChild (cm, nullptr);
    }
    return map;
}

bool MidiMap::readLink (const juce::ValueTree& link, Layer& layer, Source source)
{
    if (! link.hasType ("LINK"))
        return false;

    // The attribute overrides the kind that the caller took from the surrounding node.
    const auto sourceName = link.getProperty ("source").toString();
    if (sourceName == "note")
        source = Source::note;
    else if (sourceName == "nrpn")
        source = Source::nrpn;

    // A channel, number or range that cannot be meant is skipped rather than bent onto a
    // slot that may hold a good link.
    int channel = 1, number = 0;
    if (! readWhole (link, "channel", 1, 1, kChannels, channel))
        return false;
    if (! readWhole (link, "cc", 0, 0, source == Source::nrpn ? 16383 : 127, number))
        return false;

    // Stays -1 when the parameter ID is not found in params, and isTarget() then refuses the link.
    int target = -1;
    if (link.hasProperty ("action"))
    {
        int action = -1;
        if (! readWhole (link, "action", -1, 0, kNumActions - 1, action))
            return false;
        target = kFirstAction + action;
    }
    else
    {
        // Parameters are matched by ID and not by index, so a saved link survives a change in
        // their order. Actions are stored by number and do not.
        const auto id = link.getProperty ("param").toString();
        if (id.isEmpty())
            return false;
        for (size_t i = 0; i < params.size(); ++i)
        {
            if (params[i] != nullptr && params[i]->getParameterID() == id)
            {
                target = (int) i;
                break;
            }
        }
    }
    if (! isTarget (target))
        return false;

    const int mode = modeFromName (link.getProperty ("mode", "absolute").toString());
    double min = 0.0, max = 1.0;
    if (! readUnit (link, "min", 0.0, min) || ! readUnit (link, "max", 1.0, max))
        return false;
    const bool invert = (bool) link.getProperty ("invert", false);
    const bool pickup = (bool) link.getProperty ("pickup", false);
    const auto flags = makeFlags (mode, (float) min, (float) max, invert, pickup);

    if (source == Source::cc)
    {
        const auto s = (size_t) slotOf (channel, number);
        // The flags go in before the target, so a reader that finds the new target also finds its
        // flags. A later link for the same slot replaces an earlier one.
        layer.ccFlags[s].exchange (flags, order);
        layer.ccTargets[s].exchange (target + 1, order);
        return true;
    }
    if (source == Source::note)
    {
        layer.noteTargets[(size_t) slotOf (channel, number)].exchange (target + 1, order);
        return true;
    }

    const auto key = nrpnKey (channel, number);
    NrpnSlot* chosen = nullptr;
    // A slot that already holds this key is reused even if a free one comes before it, which keeps
    // a key from being held twice. Otherwise the first free slot is taken, and a full table
    // refuses the link.
    for (auto& slot : layer.nrpns)
    {
        const auto k = slot.key.load();
        if (k == key)
        {
            chosen = &slot;
            break;
        }
        if (k <= 0 && chosen == nullptr)
            chosen = &slot;
    }
    if (chosen == nullptr)
        return false;
    // Key 0 hides the slot while target and flags change, and the real key returns once both are
    // complete. Writing under a live key could pair the new target with the old range.
    chosen->key.exchange (0, order);
    chosen->target.exchange (target + 1, order);
    chosen->flags.exchange (flags, order);
    chosen->key.exchange (key, order);
    return true;
}

void MidiMap::fromTree (const juce::ValueTree& tree, bool save)
{
    if (! tree.hasType ("MIDI_MAP"))
        return;

    // The tree replaces the map as a whole, while one of another type has left it untouched above.
    // A link that cannot be read is skipped and the others still load.
    user.clear();
    controller.clear();
    controllerName = {};

    for (const auto& child : tree)
    {
        if (child.hasType ("LINK"))
            readLink (child, user, Source::cc);
        else if (child.hasType ("NOTES"))
            for (const auto& link : child)
                readLink (link, user, Source::note);
        else if (child.hasType ("NRPNS"))
            for (const auto& link : child)
                readLink (link, user, Source::nrpn);
        else if (child.hasType ("CONTROLLER_MAP"))
        {
            controllerName = child.getProperty ("name").toString();
            for (const auto& link : child)
                readLink (link, controller, Source::cc);
        }
    }

    // A name whose links all failed to read is dropped rather than shown for an empty layer.
    if (controller.empty())
        controllerName = {};
    recountNrpns();
    // Bumped after the tables are filled. On the new number process() forgets which controls had
    // caught their parameter, since that belonged to the old links.
    version.fetch_add (1, order);

    if (save)
        saveDefault();
}

//==============================================================================
juce::File MidiMap::defaultFile() const
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Brisfold")
        .getChildFile (folder)
        .getChildFile ("MIDI Map.xml");
}

bool MidiMap::saveDefault() const
{
    if (! persist)
        return false;
    const auto written = writeFile (defaultFile());
    if (written.failed())
    {
        // The message waits until takeSaveFailure() collects it, and another failure before that
        // replaces it.
        const juce::SpinLock::ScopedLockType lock (saveFailureLock);
        saveFailure = written.getErrorMessage();
    }
    return written.wasOk();
}

juce::Result MidiMap::writeFile (const juce::File& file) const
{
    const auto xml = toTree().createXml();
    if (xml == nullptr)
        return juce::Result::fail ("THE MAP CANNOT BE WRITTEN AS XML");
    // The old file stays whole until the new one is complete on disk.
    return oruk::quarin::writeWholeFile (file, *xml);
}

juce::String MidiMap::takeSaveFailure() const
{
    const juce::SpinLock::ScopedLockType lock (saveFailureLock);
    // Handing the text out also empties it, so each failure is reported once.
    return std::exchange (saveFailure, juce::String());
}

bool MidiMap::loadDefault()
{
    const auto file = defaultFile();
    if (! file.existsAsFile())
        return false;
    // Through our own text step: JUCE's parser can loop or read past the text on some
    // broken files.
    const auto xml = oruk::quarin::parseXmlFile (file);
    if (xml == nullptr)
        return false;
    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.hasType ("MIDI_MAP"))
        return false;
    // The file has just been read, so it is not saved again; doing so would also drop the links
    // that readLink() skipped.
    fromTree (tree, false);
    return true;
}

//==============================================================================
bool MidiMap::linkUser (Source source, int channel, int number, int target) noexcept
{
    // These checks keep the slot index inside the tables. NRPNs cannot be learned this way.
    if (! isTarget (target) || channel < 1 || channel > kChannels || number < 0 || number > 127
        || source == Source::nrpn)
        return false;

    // Learning moves a target: its former links in both layers go before the new one is set. A
    // different target already on this slot is overwritten.
    removeTarget (target);
    const auto s = (size_t) slotOf (channel, number);
    if (source == Source::cc)
    {
        user.ccFlags[s].exchange (kLearnedFlags, order);
        user.ccTargets[s].exchange (target + 1, order);
        // Drops the controller map's link on the same input, so that it does not come back when
        // the user's link is forgotten.
        controller.ccTargets[s].exchange (0, order);
    }
    else
    {
        user.noteTargets[s].exchange (target + 1, order);
    }
    return true;
}

int MidiMap::takeLearnTarget() noexcept
{
    int target = learnTarget.load();
    // The exchange below succeeds only while learnTarget still holds the value read here, so a
    // learn armed in the meantime survives.
    if (target >= 0 && ! isTarget (target))
    {
        // Armed for something that cannot be linked: give up learning.
        learnTarget.compare_exchange_strong (target, -1);
        return -1;
    }
    return target;
}

bool MidiMap::pickupPasses (bool pickup, std::uint8_t& caught, float& sent, float out, float current) noexcept
{
    // Remembered even when the value is refused, because the next call needs it to see a crossing.
    // A negative value means that nothing has arrived since the last reset.
    const float prev = sent;
    sent = out;
    if (! pickup || caught != 0)
        return true;
    // Catches when the control is within 0.03 of the parameter or has moved across it: with
    // current 0.5, prev 0.2 and out 0.6 give -0.3 * 0.1, which is below 0. Until then values are
    // held back so that the parameter does not jump. Once caught, the control stays so until
    // process() resets it.
    if (std::abs (out - current) <= 0.03f || (prev >= 0.0f && (prev - current) * (out - current) <= 0.0f))
    {
        caught = 1;
        return true;
    }
    return false;
}

void MidiMap::fire (int target) noexcept
{
    // An action is not run here; its number is left in pendingAction, where a later one replaces a
    // number not yet collected.
    if (target >= kFirstAction)
        pendingAction.exchange (target - kFirstAction, order);
    else
        toggle (target);
}

void MidiMap::toggle (int target) noexcept
{
    if (isTarget (target) && target < kFirstAction)
    {
        auto* p = params[(size_t) target];
        // Works on the normalised value: 0.5 and above goes to 0, anything lower to 1.
        p->setValueNotifyingHost (p->getValue() >= 0.5f ? 0.0f : 1.0f);
    }
}

void MidiMap::sendValue (int target, float value) noexcept
{
    if (isTarget (target) && target < kFirstAction)
        params[(size_t) target]->setValueNotifyingHost (value);
}

void MidiMap::handleNoteOn (int channel, int note) noexcept
{
    const int slot = slotOf (channel, note);
    const int learning = takeLearnTarget();
    // A key can be learned only for an action or a two-valued parameter. For any other target it
    // is merely counted, and then triggers its existing link as usual.
    if (learning >= kFirstAction || (learning >= 0 && isSwitch (learning)))
    {
        if (linkUser (Source::note, channel, note, learning))
        {
            // Returning afterwards keeps the key just learned from firing its new target at once.
            learnedSlot.exchange ((slot + 1) | kNoteSlotBit, order);
            int expected = learning;
            learnTarget.compare_exchange_strong (expected, -1);
            return;
        }
    }
    else if (learning >= 0)
    {
        keyHits.fetch_add (1, order);
    }

    auto word = user.noteTargets[(size_t) slot].load();
    if (word <= 0)
        word = controller.noteTargets[(size_t) slot].load();
    if (word <= 0)
        return;
    const int target = word - 1;
    if (isTarget (target))
        fire (target);
}

void MidiMap::handleNrpn (int stateIndex, const NrpnSlot& slot, int value14) noexcept
{
    const int target = slot.target.load() - 1;
    const auto f = decodeFlags (slot.flags.load());
    if (! isTarget (target))
        return;

    // Full scale is 16383, the largest 14-bit value.
    float x = (float) value14 / 16383.0f;
    if (target >= kFirstAction || isSwitch (target))
    {
        // Fires once on the way up through one half. After a reset the stored value is -1, so a
        // first value in the upper half fires. Upper half 64 alone gives 8192 / 16383, just above
        // the threshold, and the lower half that follows does not fire again.
        const float prev = nrpnSent[stateIndex];
        nrpnSent[stateIndex] = x;
        if (x >= 0.5f && prev < 0.5f)
            fire (target);
        return;
    }
    if (f.invert)
        x = 1.0f - x;
    // min may lie above max and then reverses the direction: min 0.8, max 0.2 and x 0.25 give
    // 0.65.
    const float out = f.min + (f.max - f.min) * x;
    if (pickupPasses (f.pickup, nrpnCaught[stateIndex], nrpnSent[stateIndex], out, params[(size_t) target]->getValue()))
        sendValue (target, out);
}

void MidiMap::handleFine (int coarseSlot, std::int32_t word, std::uint32_t flags, int value) noexcept
{
    const int target = word - 1;
    // Actions are left to the coarse controller, whose own message fires them.
    if (! isTarget (target) || target >= kFirstAction)
        return;
    const auto f = decodeFlags (flags);
    // Joins this value to the last one received on the coarse slot: coarse 64 with fine 32 gives
    // 8224 / 16383 = 0.502. Pickup state is also kept under the coarse slot, so both halves share
    // one catch.
    float x = (float) (lastCc[coarseSlot] * 128 + value) / 16383.0f;
    if (f.invert)
        x = 1.0f - x;
    const float out = f.min + (f.max - f.min) * x;
    if (pickupPasses (f.pickup, ccCaught[coarseSlot], ccSent[coarseSlot], out, params[(size_t) target]->getValue()))
        sendValue (target, out);
}

void MidiMap::handleController (int channel, int number, int value) noexcept
{
    const int slot = slotOf (channel, number);
    // Read before it is overwritten, because handlePlainController() needs the old value to see a
    // press pass 64.
    const int old = lastCc[slot];
    lastCc[slot] = (std::uint8_t) value;
    auto& nrpn = nrpnNumber[channel - 1];

    if (number == 99)
    {
        // Controller 99 carries the upper seven bits of the NRPN number and 98 the lower, each
        // leaving the other half alone: 99 with 3, then 98 with 5, selects 389. Both go on to
        // handlePlainController(), so they can carry links of their own.
        nrpn = value * 128 + (nrpn % 128);
    }
    else if (number == 98)
    {
        nrpn = (nrpn & ~0x7f) | value;
    }
    else if ((number == 6 || number == 38) && nrpnCount.load() > 0)
    {
        // Controller 6 carries the upper half of the value and 38 the lower. The upper half acts
        // at once with 0 below it: 100 gives 12800, and a following 20 on controller 38 refines
        // this to 12820.
        int value14;
        if (number == 6)
        {
            nrpnMsb[channel - 1] = (std::uint8_t) value;
            value14 = value * 128;
        }
        else
        {
            value14 = nrpnMsb[channel - 1] * 128 + value;
        }
        // If neither layer links the selected number on this channel, the message goes on as an
        // ordinary controller 6 or 38.
        const auto key = nrpnKey (channel, nrpn);
        for (int k = 0; k < kNrpnSlots; ++k)
        {
            if (user.nrpns[(size_t) k].key.load() == key)
            {
                handleNrpn (k, user.nrpns[(size_t) k], value14);
                return;
            }
        }
        for (int k = 0; k < kNrpnSlots; ++k)
        {
            if (controller.nrpns[(size_t) k].key.load() == key)
            {
                // The controller's slots use state entries after the user's, so slot k of one
                // layer does not share pickup state with slot k of the other.
                handleNrpn (kNrpnSlots + k, controller.nrpns[(size_t) k], value14);
                return;
            }
        }
    }

    handlePlainController (channel, number, value, old);
}

void MidiMap::handlePlainController (int channel, int number, int value, int old) noexcept
{
    const int slot = slotOf (channel, number);

    // A learn takes the controller before a plain link acts on it, and the return keeps the same
    // message from moving the newly linked parameter.
    const int learning = takeLearnTarget();
    if (learning >= 0 && linkUser (Source::cc, channel, number, learning))
    {
        learnedSlot.exchange (slot + 1, order);
        int expected = learning;
        learnTarget.compare_exchange_strong (expected, -1);
        return;
    }

    if (number >= 32 && number < 64)
    {
        // Controllers 32 to 63 are the fine halves of 0 to 31, and subtracting 32 stays on the
        // same channel. They are claimed only when the coarse partner is linked in 14bit mode, the
        // one mode with the value 4 in its bits; otherwise they are looked up like any other
        // number.
        const int coarse = slot - 32;
        const Layer* layer = user.ccTargets[(size_t) coarse].load() > 0 ? &user : &controller;
        const auto word = layer->ccTargets[(size_t) coarse].load();
        const auto flags = layer->ccFlags[(size_t) coarse].load();
        if (word > 0 && (flags & 4u) != 0)
        {
            handleFine (coarse, word, flags, value);
            return;
        }
    }

    // The user's link hides the controller's on the same slot. The target is loaded before the
    // flags, the reverse of the order in which they are stored.
    const Layer* layer = user.ccTargets[(size_t) slot].load() > 0 ? &user : &controller;
    const auto word = layer->ccTargets[(size_t) slot].load();
    const auto flags = layer->ccFlags[(size_t) slot].load();
    const int target = word - 1;
    if (word <= 0 || ! isTarget (target))
        return;

    const auto f = decodeFlags (flags);
    const bool fires = target >= kFirstAction || isSwitch (target);

    if (f.mode >= 1 && f.mode <= 3)
    {
        // Each encoding becomes a signed tick count. One tick down is 127 in mode 1, 63 in mode 2
        // and 65 in mode 3.
        int d = 0;
        if (f.mode == 1)
            d = value >= 64 ? value - 128 : value;
        else if (f.mode == 2)
            d = value - 64;
        else
            d = (value & 64) != 0 ? -(value % 64) : value % 64;
        if (d == 0)
            return;
        if (fires)
        {
            // Neither direction nor size matters here: a turn either way fires once per message.
            fire (target);
            return;
        }
        // Sorted because clamp() needs lo <= hi. A link with min above max therefore does not turn
        // around in relative mode, where invert alone flips the direction.
        const float lo = std::min (f.min, f.max), hi = std::max (f.min, f.max);
        auto* p = params[(size_t) target];
        const float step = relativeStep (*p, lo, hi) * (f.invert ? -1.0f : 1.0f);
        // Over the full range, d = 3 adds 3 / 128 = 0.023 to a continuous parameter. A parameter
        // outside the link's range is pulled into it by the first tick.
        p->setValueNotifyingHost (std::clamp (p->getValue() + (float) d * step, lo, hi));
        return;
    }

    if (fires)
    {
        // Fires only on the way up through 64: going on from 64 to 127 does nothing, and the
        // control must drop below 64 before it can fire again.
        if (value >= 64 && old < 64)
            fire (target);
        return;
    }
    // In 14bit mode this is the coarse half alone: 127 gives 16256 / 16383 = 0.992, and the fine
    // controller supplies the rest. Otherwise 127 reaches exactly 1.
    float x = f.mode == 4 ? (float) (value * 128) / 16383.0f : (float) value / 127.0f;
    if (f.invert)
        x = 1.0f - x;
    const float out = f.min + (f.max - f.min) * x;
    if (pickupPasses (f.pickup, ccCaught[slot], ccSent[slot], out, params[(size_t) target]->getValue()))
        sendValue (target, out);
}

void MidiMap::process (const juce::MidiBuffer& midi) noexcept
{
    // Checked before the test for an empty buffer, so the reset does not wait for MIDI to arrive.
    // Filling with -1 marks that nothing has been sent yet.
    const int v = version.load();
    if (v != seenVersion)
    {
        seenVersion = v;
        std::fill (std::begin (ccCaught), std::end (ccCaught), (std::uint8_t) 0);
        std::fill (std::begin (nrpnCaught), std::end (nrpnCaught), (std::uint8_t) 0);
        std::fill (std::begin (ccSent), std::end (ccSent), -1.0f);
        std::fill (std::begin (nrpnSent), std::end (nrpnSent), -1.0f);
    }

    if (midi.isEmpty())
        return;
    // Counts blocks that hold any event, even one ignored below. armLearn() notes this count as
    // its starting point.
    midiBlocks.fetch_add (1, order);

    // The raw bytes are read in place: no message copy, so even system exclusive costs nothing.
    for (const auto meta : midi)
    {
        const auto* data = meta.data;
        const int size = meta.numBytes;
        if (size < 1)
            continue;
        const int status = data[0];
        // A byte below 0x80 is no status, and system messages carry no channel to look a link up
        // by.
        if (status < 0x80 || status >= 0xf0)
            continue;
        const int type = status & 0xf0;
        const int channel = (status & 0x0f) + 1;

        if (type == 0xc0)
        {
            // The number is only left for collection, so of several program changes in a block the
            // last one remains.
            if (size >= 2 && data[1] < 0x80)
                pendingProgram.exchange (data[1], order);
            continue;
        }
        if (type != 0x90 && type != 0xb0)
            continue;
        if (size < 3 || data[1] >= 0x80 || data[2] >= 0x80)
            continue; // a cut-off or malformed message

        if (type == 0x90)
        {
            // A note-on with velocity 0 is a note-off in MIDI, so releasing a key must not fire
            // its target again.
            if (data[2] > 0)
                handleNoteOn (channel, data[1]);
        }
        else
        {
            handleController (channel, data[1], data[2]);
        }
    }
}

} // namespace oruk
