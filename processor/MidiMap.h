#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace oruk
{

/** Every MIDI link of the instrument: a user layer (learned or read from the user's map) and
    a controller-map layer, both in tables of 32-bit words that the message thread and the audio
    thread write with atomic exchanges and the audio thread reads without a lock. Also holds the
    MIDI-learn state and the three mailboxes the audio thread posts for the processor timer.

    MIDI targets: 0 .. params.size() - 1 are parameters (122: the table, then padX..padW),
    100000 .. 100005 the actions RANDOM, NEXT PRESET, PREVIOUS PRESET, HOLD, TIDE, REC IN.
    Nothing else is ever stored in a table. */
class MidiMap
{
public:
    enum class Source
    {
        cc = 0,
        note = 1,
        nrpn = 2
    };

    static constexpr int kChannels = 16;
    static constexpr int kSlots = kChannels * 128; // (channel - 1) * 128 + number
    static constexpr int kNrpnSlots = 128;
    static constexpr int kFirstAction = 100000;
    static constexpr int kNumActions = 6;
    static constexpr std::uint32_t kLearnedFlags = 0xfff00000u; // absolute, 0..1
    static constexpr int kNoteSlotBit = 0x10000;                // in learnedSlot: a note link

    /** One decoded link. */
    struct Link
    {
        int channel = 1;
        int number = 0;
        int target = -1;
        Source source = Source::cc;
        int mode = 0;
        float min = 0.0f;
        float max = 1.0f;
        bool invert = false;
        bool pickup = false;
        bool controllerMap = false;
    };

    /** A flags word taken apart. A word of 0 reads as absolute 0..1. */
    struct Flags
    {
        int mode = 0; // 0 absolute, 1 two's complement, 2 offset, 3 sign bit, 4 14-bit
        bool invert = false;
        bool pickup = false;
        float min = 0.0f;
        float max = 1.0f;
    };

    struct NrpnSlot
    {
        std::atomic<std::int32_t> key { 0 };    // ((channel << 14) | number) + 1; 0 or less = free
        std::atomic<std::int32_t> target { 0 }; // target + 1
        std::atomic<std::uint32_t> flags { 0 };
    };

    /** One layer of links; a word of 0 holds no link. */
    struct Layer
    {
        Layer() noexcept { clear(); }
        void clear() noexcept;
        bool empty() const noexcept;
        int nrpnLinks() const noexcept;

        std::array<std::atomic<std::int32_t>, kSlots> ccTargets;
        std::array<std::atomic<std::int32_t>, kSlots> noteTargets;
        std::array<std::atomic<std::uint32_t>, kSlots> ccFlags;
        std::array<NrpnSlot, kNrpnSlots> nrpns;
    };

    /** targets: entry i is MIDI target i. folderName: the product's folder under "Brisfold".
        Reads the default file when it parses as XML. */
    MidiMap (std::vector<juce::RangedAudioParameter*> targets, juce::String folderName);
    ~MidiMap();

    //==============================================================================
    // Flags words, always as unsigned 32-bit values.
    static std::uint32_t makeFlags (int mode, float min, float max, bool invert, bool pickup) noexcept;
    static Flags decodeFlags (std::uint32_t word) noexcept;

    /** True for a parameter this map holds or one of the six actions. */
    bool isTarget (int target) const noexcept;
    /** A parameter that takes toggles: boolean, or exactly two steps. */
    bool isSwitch (int target) const noexcept;

    static juce::String getActionName (int action);
    /** Parameter name upper-cased, the action's name, or empty. */
    juce::String describeTarget (int target) const;
    /** The report of a learnedSlot value: "MIDI  |  <target>  <  CC n, CHANNEL c". */
    juce::String describeLearned (int slotValue) const;

    //==============================================================================
    // Message thread.
    void forget (int target);
    void forgetAll();
    std::vector<Link> getLinks() const;

    /** Arms learning for target (counters copied, hints cleared); false for a non-target. */
    bool armLearn (int target);
    /** Ends learning; true when it was armed. */
    bool cancelLearn() noexcept;

    juce::ValueTree toTree() const;
    juce::ValueTree linkTree (const Link& link) const;
    /** Replaces the whole map by a MIDI_MAP element; anything else leaves it as it is. */
    void fromTree (const juce::ValueTree& tree, bool save);
    /** Puts one LINK into a layer; false when the link is not usable and was skipped. */
    bool readLink (const juce::ValueTree& link, Layer& layer, Source source);

    juce::File defaultFile() const;
    /** Writes the default file through the checked writer; false when nothing was written,
        and the reason then waits in takeSaveFailure() for the status line. */
    bool saveDefault() const;
    /** The same writing to any file. */
    juce::Result writeFile (const juce::File& file) const;
    /** Why the last save of the default file failed, once; empty when it did not. Saves come
        from the message thread and from a host's state restore. */
    juce::String takeSaveFailure() const;
    /** Reads the default file; false when it is missing or not a map. */
    bool loadDefault();

    //==============================================================================
    // Audio thread.
    /** The learned link: removes target from both layers, then links the source to it. */
    bool linkUser (Source source, int channel, int number, int target) noexcept;
    /** Applies the links to one block of MIDI and learns; reads the buffer only. */
    void process (const juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    std::vector<juce::RangedAudioParameter*> params;
    juce::String folder;
    juce::String controllerName;
    Layer user;
    Layer controller;
    bool persist = true;
    mutable juce::SpinLock saveFailureLock;
    mutable juce::String saveFailure;

    // Audio-thread state.
    std::uint8_t lastCc[kSlots] {};
    std::uint8_t ccCaught[kSlots] {};
    float ccSent[kSlots] {};
    std::uint8_t nrpnCaught[2 * kNrpnSlots] {};
    float nrpnSent[2 * kNrpnSlots] {};
    std::int32_t nrpnNumber[kChannels] {};
    std::uint8_t nrpnMsb[kChannels] {};
    std::int32_t seenVersion = -1;

    // Learn state.
    std::atomic<int> midiBlocks { 0 };
    std::atomic<int> keyHits { 0 };
    std::uint32_t learnStartMs = 0;
    int midiBlocksAtLearn = 0;
    int keyHitsAtLearn = 0;
    std::uint32_t learnHintMs = 4000;
    bool learnHinted = false;
    bool learnSawKey = false;
    std::atomic<int> learnTarget { -1 };

    // Mailboxes to the processor timer.
    std::atomic<int> learnedSlot { 0 };
    std::atomic<int> pendingAction { -1 };
    std::atomic<int> pendingProgram { -1 };

    std::atomic<int> nrpnCount { 0 };
    std::atomic<int> version { 0 };

private:
    void removeTarget (int target) noexcept;
    void recountNrpns() noexcept;
    bool pickupPasses (bool pickup, std::uint8_t& caught, float& sent, float out, float current) noexcept;
    void fire (int target) noexcept;
    void toggle (int target) noexcept;
    void sendValue (int target, float value) noexcept;
    void handleNoteOn (int channel, int note) noexcept;
    void handleController (int channel, int number, int value) noexcept;
    void handlePlainController (int channel, int number, int value, int old) noexcept;
    void handleFine (int coarseSlot, std::int32_t word, std::uint32_t flags, int value) noexcept;
    void handleNrpn (int stateIndex, const NrpnSlot& slot, int value14) noexcept;
    int takeLearnTarget() noexcept;
    void appendLinks (std::vector<Link>& out, const Layer& layer, bool isController) const;

    std::vector<std::uint8_t> switches;

    JUCE_DECLARE_NON_COPYABLE (MidiMap)
};

} // namespace oruk
