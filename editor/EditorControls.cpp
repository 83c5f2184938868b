// One control per table parameter: the three builders and the binding sequence, module
// by module in the order the canvas shows them.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

namespace
{
using Toggle = oruk::quarin::edit::Toggle;
using Knob = oruk::quarin::edit::Knob;
using APVTS = juce::AudioProcessorValueTreeState;

// The VAIVÉN block shows what the knobs hold, never what is heard.
bool inVaivenBlock (int index) noexcept { return index >= 42 && index <= 52 && index != 49; }

template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attach (APVTS& state, const juce::String& id, Control& control)
{
    // A missing id leaves the control unbound rather than asserting inside the toolkit.
    if (state.getParameter (id) == nullptr)
        return {};
    return std::make_unique<Attachment> (state, id, control);
}
} // namespace

void OrukQuarinEditor::toggle (Toggle& button, int index, const juce::String& tooltip, const juce::String& style)
{
    const auto& spec = oruk::quarin::getParamSpec (index);
    button.setClickingTogglesState (true);
    button.getProperties().set ("style", style);
    button.setTooltip (tooltip);
    if (button.getButtonText().isEmpty())
        button.setButtonText (spec.name);
    if (! button.getProperties().contains ("midiTarget"))
        button.getProperties().set ("midiTarget", index);

    buttonAttachments.push_back (attach<APVTS::ButtonAttachment> (processor.apvts, spec.id, button));

    content.addAndMakeVisible (button);
    if (! inVaivenBlock (index))
        heardToggles.emplace_back (&button, index);
}

void OrukQuarinEditor::knob (Knob& k, int index, const juce::String& label, const juce::String& tooltip,
                             const juce::String& side)
{
    const auto& spec = oruk::quarin::getParamSpec (index);
    k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    k.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A knob without a caption shows its value in the bubble while it moves.
    k.setPopupDisplayEnabled (label.isEmpty(), true, nullptr, 2000);
    feel (k, label);
    k.setTooltip (tooltip);
    k.getProperties().set ("side", side);
    k.getProperties().set ("midiTarget", index);

    sliderAttachments.push_back (attach<APVTS::SliderAttachment> (processor.apvts, spec.id, k));

    // After the attachment, which sets its own return value: the table default, also on
    // a click with alt alone.
    k.setDoubleClickReturnValue (true, (double) spec.def, juce::ModifierKeys::altModifier);

    content.addAndMakeVisible (k);
    if (index < 42 || index > 52)
        heardKnobs.emplace_back (&k, index);
    if (label.isNotEmpty())
        knobLabels.emplace_back (&k, label);
}

void OrukQuarinEditor::choice (juce::ComboBox& box, int index, const juce::String& tooltip)
{
    const auto& spec = oruk::quarin::getParamSpec (index);
    for (int i = 0; i < spec.choices.size(); ++i)
        box.addItem (spec.choices[i], i + 1);
    box.setTooltip (tooltip);
    box.getProperties().set ("midiTarget", index);

    comboAttachments.push_back (attach<APVTS::ComboBoxAttachment> (processor.apvts, spec.id, box));
    // Runs after the attachment has set the parameter: a pick from the list is named then.
    box.onChange = [this, &box] { choicePicked (box); };

    content.addAndMakeVisible (box);
    if (! inVaivenBlock (index))
        heardChoices.emplace_back (&box, index);
}

void OrukQuarinEditor::bindControls()
{
    auto T = [this] (Toggle& b, int i, const char* style = "roll") { toggle (b, i, controlTip (i), style); };
    auto K = [this] (Knob& k, int i, const char* label, const char* side = "roll") {
        knob (k, i, juce::String::fromUTF8 (label), controlTip (i), side);
    };
    auto C = [this] (juce::ComboBox& b, int i) { choice (b, i, controlTip (i)); };
    auto bipolar = [] (juce::Component& c) { c.getProperties().set ("bipolar", true); };
    // An EL CLAUSTRO module: its switch, then its three knobs on the next three parameters.
    auto M = [&] (Toggle& on, int i, Knob& a, const char* la, Knob& b, const char* lb, Knob& c, const char* lc) {
        T (on, i);
        K (a, i + 1, la);
        K (b, i + 2, lb);
        K (c, i + 3, lc);
    };

    // THE MIXER and the header switches
    T (holdToggle, 41);
    K (luzLevelKnob, 38, "LUZ", "text");
    K (vozLevelKnob, 39, "VOZ", "text");
    K (outKnob, 40, "OUT", "text");
    K (tempoKnob, 49, "TEMPO", "text");
    T (mixLockToggle, 53, "pill");

    // LA LUZ
    T (luzToggle, 0);
    C (modelBox, 1);
    K (formKnob, 2, "FORM");
    K (voicesKnob, 3, "VOICES");
    K (octaveKnob, 7, "OCTAVE");
    bipolar (octaveKnob);
    K (spreadKnob, 4, "SPREAD");
    K (breathKnob, 5, "BREATH");
    K (motionKnob, 6, "MOTION");

    // LA VOZ, with the sample keys and view between the mode and the knobs
    T (vozToggle, 8);
    C (modeBox, 9);
    setUpSampleKeys();
    K (startKnob, 10, "START");
    K (lengthKnob, 11, "LENGTH");
    K (scanKnob, 12, "SCAN");
    K (grainKnob, 13, "GRAIN");
    K (smearKnob, 14, "SMEAR");
    K (densityKnob, 15, "DENSITY");
    K (xfadeKnob, 16, "XFADE");
    K (rootKnob, 17, "ROOT");
    K (tuneKnob, 18, "TUNE");
    bipolar (tuneKnob);

    // EL VIDRIO
    T (vidrioToggle, 19);
    K (tintKnob, 20, "TINT");
    K (depthKnob, 21, "DEPTH");
    K (lightKnob, 22, "LIGHT");
    K (bloomKnob, 23, "BLOOM");
    K (lowCutKnob, 24, "LOW CUT");

    // EL ALIENTO
    K (attackKnob, 25, "ATTACK");
    K (decayKnob, 26, "DECAY");
    K (sustainKnob, 27, "SUSTAIN");
    K (releaseKnob, 28, "RELEASE");
    K (velocityKnob, 29, "VELOCITY");
    K (driftKnob, 30, "DRIFT");
    K (widthKnob, 31, "WIDTH");

    // EL ESPACIO
    T (espacioToggle, 32);
    C (spaceTypeBox, 33);
    K (spaceSizeKnob, 34, "SIZE");
    K (spaceDecayKnob, 35, "DECAY");
    K (preDelayKnob, 36, "PRE");
    K (spaceMixKnob, 37, "MIX");

    // VAIVÉN: PAD X and PAD Y are faders
    T (vaivenToggle, 42);
    C (routeBox, 44);
    C (crossingBox, 48);
    T (tideToggle, 45);
    C (tideRateBox, 46);
    C (tideShapeBox, 47);
    T (padToggle, 50, "pill");
    K (padXKnob, 51, "", "text");
    padXKnob.setSliderStyle (juce::Slider::LinearHorizontal);
    K (padYKnob, 52, "", "text");
    padYKnob.setSliderStyle (juce::Slider::LinearVertical);
    K (positionKnob, 43, "FERRY");
    setUpKeepKey();
    setUpVoyageKey();
    vaivenStrip.setTooltip ("THE SHORES. A is always the knobs. Click B .. H to take a preset (or the knobs as they are "
                            "now) as a shore. Drag along the line to send the ferry between them: the sound crosses, the "
                            "knobs never move. Shores live in the song, not in presets");
    vaivenStrip.say = sayer();
    content.addAndMakeVisible (vaivenStrip);

    // EL CLAUSTRO: EÓLICA, CORTEJO, ASCENSIÓN, PEREGRINO
    M (eolicaToggle, 69, ringKnob, "RING", brightKnob, "BRIGHT", eolicaMixKnob, "MIX");
    M (cortejoToggle, 73, cortejoDepthKnob, "DEPTH", cortejoRateKnob, "RATE", cortejoMixKnob, "MIX");
    M (ascensionToggle, 77, riseKnob, "RISE", heightKnob, "HEIGHT", ascensionMixKnob, "MIX");
    bipolar (riseKnob);
    T (peregrinoToggle, 81);
    C (echoTimeBox, 82);
    K (feedbackKnob, 83, "REPEAT");
    K (walkKnob, 84, "WALK");
    K (echoMixKnob, 85, "MIX");

    // LA CELOSÍA
    T (celosiaToggle, 110);
    C (filterTypeBox, 111);
    K (cutoffKnob, 112, "CUTOFF");
    K (resonanceKnob, 113, "RES");
    K (filterEnvKnob, 114, "ENV");
    bipolar (filterEnvKnob);
    K (filterAttackKnob, 115, "ATTACK");
    K (filterReleaseKnob, 116, "RELEASE");
    K (keyTrackKnob, 117, "KEY");

    // EL CLAUSTRO: MANTO, SUSURRO, CAMPANARIO, RESPIRO, BOCA, VELADORA
    M (mantoToggle, 86, blurKnob, "BLUR", shimmerKnob, "SHIMMER", mantoMixKnob, "MIX");
    M (susurroToggle, 90, domeKnob, "DOME", turnKnob, "TURN", susurroMixKnob, "MIX");
    bipolar (turnKnob);
    M (campanarioToggle, 94, tollKnob, "TOLL", bronzeKnob, "BRONZE", bellMixKnob, "MIX");
    M (respiroToggle, 98, paceKnob, "PACE", breathDepthKnob, "DEPTH", openKnob, "OPEN");
    M (bocaToggle, 102, vowelKnob, "VOWEL", moveKnob, "MOVE", bocaMixKnob, "MIX");
    M (veladoraToggle, 106, flameKnob, "FLAME", draftKnob, "DRAFT", glowKnob, "GLOW");

    // The three LFOs, each with its scope
    for (size_t k = 0; k < 3; ++k)
    {
        const int row = 54 + 5 * (int) k;
        T (lfoToggles[k], row);
        C (lfoWaveBoxes[k], row + 1);
        C (lfoRateBoxes[k], row + 2);
        C (lfoTargetBoxes[k], row + 3);
        K (lfoDepthKnobs[k], row + 4, "DEPTH");
        bipolar (lfoDepthKnobs[k]);
        content.addAndMakeVisible (lfoScopes[k]);
    }
}
