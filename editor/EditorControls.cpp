// One control per table parameter: the three builders, and the binding sequence, panel by
// panel in the order of the controls table.

#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <initializer_list>

namespace pid = oruk::quarin::pid;

namespace
{
using Toggle = oruk::quarin::edit::Toggle;
using Knob = oruk::quarin::edit::Knob;
using APVTS = juce::AudioProcessorValueTreeState;

// The VAIVÉN block shows what the knobs hold, never what is heard.
bool inVaivenBlock (int index) noexcept { return index >= pid::vaivenOn && index <= pid::vaivenPadY && index != pid::tempo; }

template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attach (APVTS& state, const juce::String& id, Control& control)
{
    // A missing id leaves the control unbound rather than asserting inside the toolkit.
    if (state.getParameter (id) == nullptr)
        return {};
    return std::make_unique<Attachment> (state, id, control);
}
} // namespace

void OrukQuarinEditor::toggle (Toggle& button, int index, const juce::String& tooltip, const juce::String& style,
                               juce::Component* parent)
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

    (parent != nullptr ? *parent : content).addAndMakeVisible (button);
    if (! inVaivenBlock (index))
        heardToggles.emplace_back (&button, index);
}

void OrukQuarinEditor::knob (Knob& k, int index, const juce::String& label, const juce::String& tooltip,
                             const juce::String& side, juce::Component* parent)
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

    (parent != nullptr ? *parent : content).addAndMakeVisible (k);
    if (index < pid::vaivenOn || index > pid::vaivenPadY)
        heardKnobs.emplace_back (&k, index);
    if (label.isNotEmpty())
        knobLabels.emplace_back (&k, label);
}

void OrukQuarinEditor::choice (juce::ComboBox& box, int index, const juce::String& tooltip, juce::Component* parent)
{
    const auto& spec = oruk::quarin::getParamSpec (index);
    for (int i = 0; i < spec.choices.size(); ++i)
        box.addItem (spec.choices[i], i + 1);
    box.setTooltip (tooltip);
    box.getProperties().set ("midiTarget", index);

    comboAttachments.push_back (attach<APVTS::ComboBoxAttachment> (processor.apvts, spec.id, box));
    // Runs after the attachment has set the parameter: a pick from the list is named then.
    box.onChange = [this, &box] { choicePicked (box); };

    (parent != nullptr ? *parent : content).addAndMakeVisible (box);
    if (! inVaivenBlock (index))
        heardChoices.emplace_back (&box, index);
}

oruk::quarin::edit::Binder OrukQuarinEditor::binder()
{
    oruk::quarin::edit::Binder b;
    b.toggle = [this] (juce::Component& panel, Toggle& button, int i, const char* style) {
        toggle (button, i, controlTip (i), style, &panel);
    };
    b.knob = [this] (juce::Component& panel, Knob& k, int i, const char* label, const char* side) {
        knob (k, i, juce::String::fromUTF8 (label), controlTip (i), side, &panel);
    };
    b.choice = [this] (juce::Component& panel, juce::ComboBox& box, int i) { choice (box, i, controlTip (i), &panel); };
    return b;
}

void OrukQuarinEditor::bindControls()
{
    // The panels in the order of the controls table; each binds its own, and the editor
    // wires up the keys that act on it.
    auto panels = binder();
    for (juce::Component* panel : std::initializer_list<juce::Component*> { &mixerPanel, &luzPanel, &vozPanel, &vidrioPanel,
                                                                            &alientoPanel, &espacioPanel, &vaivenPanel,
                                                                            &claustroPanel, &celosiaPanel, &lfoPanel })
        content.addAndMakeVisible (panel);

    mixerPanel.bind (panels);
    luzPanel.bind (panels);
    vozPanel.bind (panels);
    setUpSampleKeys();
    vidrioPanel.bind (panels);
    alientoPanel.bind (panels);
    espacioPanel.bind (panels);
    vaivenPanel.bind (panels);
    setUpKeepKey();
    setUpVoyageKey();
    vaivenPanel.vaivenStrip.say = sayer();
    // EL CLAUSTRO's modules stand on both sides of LA CELOSÍA in the table.
    claustroPanel.bindFirstModules (panels);
    celosiaPanel.bind (panels);
    claustroPanel.bindLastModules (panels);
    lfoPanel.bind (panels);
}
