// The 33 ms tick: the editor catches up with the audio thread and the processor.
// Every caption, mark, meter and panel is compared with what it last showed and repainted
// only when that changed; what moves by itself (meters, scopes, the VAIVÉN strip, the play
// position, the heard marks) is drawn at the picture's drawing rate: every tick at 30 FPS,
// every second tick at 15 FPS, every eighth at STILL.

#include "editor/OrukQuarinEditor.h"
#include "model/Lfo.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <cmath>
#include <utility>

namespace pid = oruk::quarin::pid;

namespace
{
constexpr std::uint32_t kHeardFreshMs = 400;

void setLit (juce::Button& key, bool lit)
{
    if (key.getToggleState() != lit)
        key.setToggleState (lit, juce::dontSendNotification);
}

void setCaption (juce::Button& key, const juce::String& text)
{
    if (key.getButtonText() != text)
    {
        key.setButtonText (text);
        key.repaint();
    }
}

/** The text label a combo box draws its caption with. */
juce::Label* labelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

void repaintClipped (juce::Component& canvas, juce::Rectangle<int> area)
{
    area = area.getIntersection (canvas.getLocalBounds());
    if (! area.isEmpty())
        canvas.repaint (area);
}

/** Everything the VAIVÉN strip draws from the processor, in one comparable record. */
OrukQuarinEditor::Moving::Strip stripLook (const OrukQuarinProcessor& p)
{
    OrukQuarinEditor::Moving::Strip look;
    for (int i = 0; i < 11; ++i)
        look.values[(size_t) i] = p.rawValues[(size_t) (pid::vaivenOn + i)]->load (std::memory_order_relaxed);
    look.values[11] = p.ferry.lineNow.load (std::memory_order_relaxed);
    look.values[12] = p.ferry.padNow[0].load (std::memory_order_relaxed);
    look.values[13] = p.ferry.padNow[1].load (std::memory_order_relaxed);
    for (size_t slot = 0; slot < p.shores.size() && slot < look.shores.size(); ++slot)
        look.shores[slot] = p.shores[slot].has_value() ? p.shores[slot]->name : juce::String();
    return look;
}
} // namespace

bool OrukQuarinEditor::Moving::Strip::operator== (const Strip& other) const
{
    return values == other.values && shores == other.shores;
}

bool OrukQuarinEditor::movingFrame() const
{
    if (! oruk::quarin::ui::sparePainting())
        return true;
    const int count = windowView.pane.frameCount;
    switch (windowView.pane.animaRate)
    {
        case 1: return count % 2 == 0;
        case 2: return count % oruk::quarin::ui::AnimaPane::kStillFrames == 0;
        default: return true;
    }
}

void OrukQuarinEditor::timerCallback()
{
    const auto raw = [this] (int i) { return processor.rawValues[(size_t) i]->load(); };
    const auto on = [&raw] (int i) { return raw (i) > 0.5f; };
    const bool spare = oruk::quarin::ui::sparePainting();

    // The standalone window keeps its shape.
    if (inStandalone())
    {
        oruk::fit::freeShape (*this);
        adoptWindow();
    }

    tickHeader();

    // The engine's meters, each value read once.
    const bool wasLatched = meterSnapshot.holdLatched;
    meterSnapshot = processor.engine.readMeters();

    // The window picture paces itself; what moves by itself elsewhere keeps its frames.
    windowView.pane.tick (meterSnapshot);
    const bool frame = movingFrame();

    tickVoz (frame, spare);

    // LA LUZ's captions follow the model.
    {
        const int model = (int) raw (pid::model);
        if (model != shownModel)
        {
            shownModel = model;
            repaintClipped (content, luzPanel.area());
        }
    }

    tickVaiven (frame, spare);

    if (meterSnapshot.holdLatched != wasLatched)
    {
        content.repaint (20, 10, 360, 36);
        repaintClipped (content, mixerPanel.holdGlowArea (6));
    }

    {
        auto hint = hintFor();
        if (hint != hintText)
        {
            hintText = std::move (hint);
            repaintClipped (content, windowPanel.withHeight (30));
        }
    }

    if (frame)
        updateHeardMarks();

    tickScopes (frame, spare);

    // The module panels are drawn lit or dim.
    {
        const std::array<bool, 8> lights { on (pid::luzOn), on (pid::vozOn), on (pid::glassOn), on (pid::spaceOn), on (pid::vaivenOn), on (pid::hold),
                                           on (pid::lfo1On) || on (pid::lfo2On) || on (pid::lfo3On), processor.sample != nullptr };
        if (lights != shownLights)
        {
            shownLights = lights;
            content.repaint();
        }
    }

    statusTimeOut();
}

void OrukQuarinEditor::tickHeader()
{
    // WXYZ: lit while its panel is open or the pad plays by itself.
    {
        bool lit = padPanel != nullptr;
        if (! lit && processor.pad != nullptr && processor.pad->isOn())
            lit = processor.pad->isDriveOn() || processor.pad->isHold();
        setLit (padKey, lit);
    }

    // The held preset's name deciphers in when it changes.
    if (processor.held.presetName != shownPresetName)
    {
        shownPresetName = processor.held.presetName;
        presetCaption.set (shownPresetName, juce::Time::getMillisecondCounterHiRes());
    }
    setCaption (presetsKey, presetCaption.shown (juce::Time::getMillisecondCounterHiRes()));

    // The title while it deciphers, and once more when it has settled: the last frame
    // painted before the end would otherwise stay, with its last letter still a sign.
    if (! titleCaption.cells.empty())
    {
        if (titleCaption.end <= juce::Time::getMillisecondCounterHiRes())
            titleCaption.cells.clear();
        content.repaint (20, 8, 360, 40);
    }

    if (randomDock != nullptr)
        randomDock->setOriginal (processor.beforeRoll.has_value(), processor.atOriginal);

    // A RANDOM action from MIDI rolls the dock, opening it first.
    if (std::exchange (processor.rollRequest, false))
    {
        if (randomDock == nullptr)
            toggleRandomDock();
        if (randomDock != nullptr)
            randomDock->roll();
    }

    setLit (midiKey, processor.midiMap != nullptr && processor.midiMap->learnTarget.load() >= 0);
}

void OrukQuarinEditor::tickVoz (bool frame, bool spare)
{
    if (frame && std::abs (meterSnapshot.playhead - vozPanel.sampleView.playhead) > 0.002f)
    {
        vozPanel.sampleView.playhead = meterSnapshot.playhead;
        vozPanel.sampleView.repaint();
    }

    // REC IN and the input meter beside it.
    {
        const int state = meterSnapshot.recState;
        if (state == 2)
            setCaption (vozPanel.recInKey, "REC " + juce::String (meterSnapshot.recSeconds, 1) + " S");
        else if (state == 1)
            setCaption (vozPanel.recInKey, "WAITING");
        else
            setCaption (vozPanel.recInKey, "REC IN");
        setLit (vozPanel.recInKey, state == 1 || state == 2);

        // The bar in quarter pixels of the canvas, and its colour.
        const int look = juce::roundToInt (inputMeterFill (meterSnapshot.input) * 4.0f * (float) vozPanel.inputMeterBox.getHeight())
                             * 4
                         + (meterSnapshot.input > 0.89f ? 1 : 0) + (state == 2 ? 2 : 0);
        moving.inputDue = moving.inputDue || look != moving.input;
        moving.input = look;
        if (! spare || (frame && moving.inputDue))
        {
            moving.inputDue = false;
            repaintClipped (content, vozPanel.inputMeterBox.expanded (2, 12));
        }
    }

    if (vozPanel.sampleView.isShowing() && (processor.sample != nullptr) != meterSnapshot.hasSample)
        vozPanel.sampleView.repaint();
}

void OrukQuarinEditor::tickVaiven (bool frame, bool spare)
{
    setCaption (vaivenPanel.voyageKey, voyageLabel());

    {
        auto look = stripLook (processor);
        if (! (look == moving.strip))
        {
            moving.strip = std::move (look);
            moving.stripDue = true;
        }
        if (! spare || (frame && moving.stripDue))
        {
            moving.stripDue = false;
            vaivenPanel.vaivenStrip.repaint();
        }
    }

    // VAIVÉN's block changes its layout with PAD.
    if ((processor.rawValues[pid::vaivenPad]->load() > 0.5f) != vaivenPanel.padLayout)
    {
        layoutContent();
        repaintClipped (content, vaivenPanel.area());
    }
}

void OrukQuarinEditor::tickScopes (bool frame, bool spare)
{
    // Every tick feeds the traces, so they span the same time at every rate.
    for (size_t k = 0; k < lfoPanel.lfoScopes.size(); ++k)
    {
        auto& scope = lfoPanel.lfoScopes[k];
        const int lfo = juce::jlimit (0, 2, scope.index);
        const bool lit = processor.rawValues[(size_t) (pid::lfo1On + (pid::lfo2On - pid::lfo1On) * lfo)]->load() > 0.5f;
        moving.scopeDue[k] = scope.push (processor.lfoNow[(size_t) lfo].load()) || moving.scopeDue[k] || lit != moving.scopeLit[k];
        moving.scopeLit[k] = lit;
        if (! spare || (frame && moving.scopeDue[k]))
        {
            moving.scopeDue[k] = false;
            scope.repaint();
        }
    }
}

juce::String OrukQuarinEditor::hintFor() const
{
    const auto raw = [this] (int i) { return processor.rawValues[(size_t) i]->load(); };
    const auto on = [&raw] (int i) { return raw (i) > 0.5f; };
    const bool hasSample = meterSnapshot.hasSample;

    const bool luzSounds = on (pid::luzOn) && raw (pid::luzLevel) > 0.01f;
    const bool vozSounds = on (pid::vozOn) && raw (pid::vozLevel) > 0.01f && hasSample;

    if (raw (pid::output) <= -23.9f)
        return "OUT IS ALL THE WAY DOWN  |  NOTHING IS HEARD";
    if (! luzSounds && ! vozSounds)
    {
        if (on (pid::vozOn) && ! hasSample)
            return "LA VOZ HAS NO SAMPLE YET  |  LOAD ONE, DROP ONE OR REC IN";
        return "LUZ AND VOZ ARE BOTH SILENT  |  NOTHING IS HEARD";
    }
    if (meterSnapshot.recState == 1)
        return "REC IN IS WAITING FOR SOUND  |  NOTHING COMES IN? CHECK THE INPUT (OR SIDE IN)";
    if (meterSnapshot.holdLatched)
        return "HOLD  |  THE NOTES KEEP SOUNDING; PRESS IT (OR ESC) TO LET THEM GO";
    if (on (pid::spaceOn) && raw (pid::spaceMix) > 0.99f)
        return "SPACE MIX 100  |  ONLY THE SPACE IS HEARD";
    if (on (pid::vaivenOn))
    {
        bool anyShore = false;
        for (size_t slot = 1; slot < processor.shores.size(); ++slot)
            anyShore = anyShore || processor.shores[slot].has_value();
        if (! anyShore)
            return juce::String::fromUTF8 ("VAIV\xc3\x89N ON, NO SHORES YET  |  CLICK B TO TAKE A PRESET");
    }

    // An LFO aimed at a part that is switched off moves nothing anyone hears.
    for (int k = 1; k <= 3; ++k)
    {
        const int base = pid::lfo1On + (pid::lfo2On - pid::lfo1On) * (k - 1);
        if (raw (base) < 0.5f)
            continue;
        const int choice = juce::jlimit (0, oruk::quarin::kNumLfoTargets - 1, (int) raw (base + 3));
        const int p = oruk::quarin::kLfoTargets[choice].index;
        const auto part = oruk::quarin::partOf (p);
        int partSwitch = -1;
        if (part == "LUZ")
            partSwitch = pid::luzOn;
        else if (part == "VOZ")
            partSwitch = pid::vozOn;
        else if (part == "VIDRIO")
            partSwitch = pid::glassOn;
        else if (part == "ESPACIO")
            partSwitch = pid::spaceOn;
        if (partSwitch < 0 || raw (partSwitch) >= 0.5f)
            continue;
        return "LFO " + juce::String (k) + " MOVES " + oruk::quarin::getParamSpec (p).name.toUpperCase() + "  |  "
               + part + " IS OFF, SO NOTHING IS HEARD";
    }
    return {};
}

void OrukQuarinEditor::updateHeardMarks()
{
    static const juce::Identifier heard ("heard");
    const std::uint32_t age = juce::Time::getMillisecondCounter() - processor.heardAt.load();
    const bool fresh = age < kHeardFreshMs;

    for (auto& [knob, index] : heardKnobs)
    {
        auto* param = processor.params[(size_t) index];
        auto& props = knob->getProperties();
        bool want = false;
        double wanted = 0.0;
        if (fresh && param != nullptr)
        {
            wanted = (double) param->convertTo0to1 (processor.heardValues[(size_t) index].load());
            want = std::abs (wanted - (double) param->getValue()) > 0.004;
        }
        const bool has = props.contains (heard);
        if (want && ! has)
        {
            props.set (heard, wanted);
            knob->repaint();
        }
        else if (! want && has)
        {
            props.remove (heard);
            knob->repaint();
        }
        else if (want && std::abs ((double) props[heard] - wanted) > 0.0015)
        {
            props.set (heard, wanted);
            knob->repaint();
        }
    }

    for (auto& [toggle, index] : heardToggles)
    {
        auto& props = toggle->getProperties();
        const bool heardOn = processor.heardValues[(size_t) index].load() >= 0.5f;
        const bool rawOn = processor.rawValues[(size_t) index]->load() >= 0.5f;
        const bool want = fresh && heardOn != rawOn;
        const bool has = props.contains (heard);
        if (want && ! has)
        {
            props.set (heard, heardOn);
            toggle->repaint();
        }
        else if (! want && has)
        {
            props.remove (heard);
            toggle->repaint();
        }
    }

    for (auto& [box, index] : heardChoices)
    {
        const int heardChoice = juce::roundToInt (processor.heardValues[(size_t) index].load());
        const int rawChoice = juce::roundToInt (processor.rawValues[(size_t) index]->load());

        // A pick from the list that has not reached the parameter yet: the box's notification
        // reads the choice back from its label, so a caption written now would turn the pick
        // into the first choice. The label catches up on a later tick.
        if ((int) box->getSelectedIdAsValue().getValue() != rawChoice + 1)
            continue;
        const bool show = fresh && heardChoice != rawChoice;
        const auto& names = oruk::quarin::getParamSpec (index).choices;
        const int shown = show ? heardChoice : rawChoice;
        const auto caption = juce::isPositiveAndBelow (shown, names.size()) ? names[shown] : juce::String();

        // Only the label changes: the selected item stays what the parameter holds.
        auto& props = box->getProperties();
        auto* label = labelOf (*box);
        const bool marked = props.contains (heard) && (bool) props[heard];
        if (marked != show || (label != nullptr && label->getText() != caption))
        {
            props.set (heard, show);
            if (label != nullptr)
                label->setText (caption, juce::dontSendNotification);
            box->repaint();
        }
    }
}
