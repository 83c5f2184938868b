// The View menu (skin, size, drawing rate, deciphering, font licences), LA VOZ's sample
// keys and VAIVÉN's KEEP.

#include "editor/OrukQuarinEditor.h"
#include "editor/WindowFit.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include "QuarinBinaryData.h"

#include <cmath>

namespace pid = oruk::quarin::pid;

namespace
{
// Gives the text of an embedded resource. The byte count is passed on explicitly, so the data
// needs no terminating zero, and a count of zero or less gives an empty string without reading the
// data.
juce::String embedded (const char* data, int size)
{
    return size > 0 ? juce::String::fromUTF8 (data, size) : juce::String();
}

const juce::String& vaivenName()
{
    // Built on first use and then shared, so callers can hold the reference for as long as the
    // program runs.
    static const juce::String name = juce::String::fromUTF8 ("VAIV\xc3\x89N");
    return name;
}
} // namespace

//==============================================================================
float OrukQuarinEditor::viewSizeLimit (juce::Rectangle<int> area, bool standalone)
{
    // The largest scale at which the canvas still fits the given area. An empty area tells nothing
    // about the screen, so the upper bound of 1.75 stands.
    float limit = 1.75f;
    if (area.getWidth() >= 1 && area.getHeight() >= 1)
    {
        // Some pixels are held back before dividing: 16 across, and 64 down in the standalone app
        // or 150 elsewhere. The tighter direction decides, and a very small area still gives 0.5
        // because of the clamp.
        const float byWidth = (float) (area.getWidth() - 16) / (float) kCanvasWidth;
        const float byHeight = (float) (area.getHeight() - (standalone ? 64 : 150)) / (float) kCanvasHeight;
        limit = juce::jlimit (0.5f, 1.75f, juce::jmin (byWidth, byHeight));
    }
    // The small surplus keeps float rounding from ruling out a scale that fits exactly: with a
    // limit of 1.75 this returns about 1.751, and makeViewMenu tests scale <= limit.
    return limit + 0.001f;
}

void OrukQuarinEditor::pressRecIn()
{
    // The mute check applies only in state 0, before a take has begun. In any other state the
    // press goes straight to toggleRecording, so muting the input midway does not block the second
    // press that ends a take.
    if (processor.engine.takeState.load() == 0 && oruk::fit::inputMuted())
    {
        say ("REC IN  |  THE INPUT IS MUTED  |  TURN IT ON IN AUDIO / MIDI SETTINGS");
        return;
    }
    processor.toggleRecording();
}

juce::String OrukQuarinEditor::viewTip()
{
    // Takes the first and last entries of kViewScales as the smallest and largest, so the list
    // must stay in ascending order for the tip to be right.
    return "SKIN (NOCHE / ORUK / AZABACHE), SIZE (" + juce::String (juce::roundToInt (kViewScales.front() * 100.0))
           + " to " + juce::String (juce::roundToInt (kViewScales.back() * 100.0))
           + " %) and how the window picture is drawn. You can also drag the bottom-right corner.";
}

// Builds the menu without showing it. The item ids are a contract with viewChosen: 1 to 3 for the
// skin, 10 upwards for the sizes, 40 to 42 for the drawing rate, 43 for DESCIFRE and 50 for the
// licences. The sizes have room for 30 entries before they would run into 40.
juce::PopupMenu OrukQuarinEditor::makeViewMenu (float sizeLimit)
{
    using oruk::quarin::Skin;
    juce::PopupMenu menu;
    const auto skin = oruk::quarin::currentSkin();

    menu.addSectionHeader ("SKIN");
    menu.addItem (1, "NOCHE", true, skin == Skin::space);
    menu.addItem (2, "ORUK", true, skin == Skin::oruk);
    menu.addItem (3, "AZABACHE", true, skin == Skin::jet);

    menu.addSectionHeader ("SIZE  (or drag the bottom-right corner)");
    // The current scale is worked out from the width alone, so it also holds for a window sized by
    // dragging its corner.
    const double current = (double) getWidth() / (double) kCanvasWidth;
    for (int i = 0; i < (int) kViewScales.size(); ++i)
    {
        const double scale = kViewScales[(size_t) i];
        const bool fits = scale <= (double) sizeLimit;
        auto text = juce::String (juce::roundToInt (scale * 100.0)) + " %";
        if (! fits)
            text << "  (BIGGER THAN THIS SCREEN)";
        // A size that does not fit stays listed but cannot be picked. The tick allows 0.02 either
        // way, so a window dragged to 1.01 still ticks a 100 % entry, while one well between two
        // entries ticks neither.
        menu.addItem (10 + i, text, fits, std::abs (scale - current) <= 0.02);
    }

    // The rate is the item id less 40: 0 is 30 FPS, 1 is 15 FPS and 2 is STILL.
    const int rate = windowView.pane.animaRate;
    menu.addSectionHeader (juce::String::fromUTF8 ("\xc3\x81NIMA  (THE DRAWING)"));
    menu.addItem (40, "30 FPS", true, rate == 0);
    menu.addItem (41, "15 FPS", true, rate == 1);
    menu.addItem (42, "STILL  (A FRAME PER CHANGE: BIG SESSIONS, OLD MACS)", true, rate == 2);
    // Under STILL this item is greyed and unticked, because deciphering needs a drawing that keeps
    // moving.
    menu.addItem (43, "DESCIFRE  (NAMES DECIPHER AS THEY ARRIVE)", rate != 2,
                  rate != 2 && oruk::descifre::enabled());

    menu.addSectionHeader ("LICENCE");
    menu.addItem (50, "FONT LICENCES...", true, false);
    return menu;
}

void OrukQuarinEditor::showViewMenu()
{
    // The free area is measured at each opening, so the sizes on offer follow the screen the
    // window is on now.
    auto menu = makeViewMenu (viewSizeLimit (oruk::fit::freeArea (this), inStandalone()));
    // The menu answers later, and the editor may have been closed by then. The safe pointer turns
    // null in that case and the answer is dropped.
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&viewKey),
                        [safe] (int result) {
                            if (safe != nullptr)
                                safe->viewChosen (result);
                        });
}

void OrukQuarinEditor::viewChosen (int result)
{
    using oruk::quarin::Skin;
    // A menu dismissed without a choice answers 0.
    if (result < 1)
        return;

    if (result >= 1 && result <= 3)
    {
        applySkin (result == 1 ? Skin::space : result == 2 ? Skin::oruk
                                                           : Skin::jet);
    }
    else if (result >= 10 && result < 10 + (int) kViewScales.size())
    {
        // Id 12, for instance, is entry 2 of kViewScales. The range check above keeps the index
        // inside the list.
        applySize ((float) kViewScales[(size_t) (result - 10)]);
    }
    else if (result >= 40 && result <= 42)
    {
        const int rate = result - 40;
        // The new rate goes to the pane at once and to the settings below. Leaving STILL reads the
        // stored "descifre" choice again, which counts as on when there are no settings or nothing
        // has been stored.
        windowView.pane.animaRate = rate;
        // STILL stops the deciphering without forgetting the stored choice.
        oruk::descifre::enabled() =
            rate != 2 && (settings == nullptr || settings->getBoolValue ("descifre", true));
        storeSetting ("animaRate", rate);
        windowView.repaint();
    }
    else if (result == 43)
    {
        // A reference to the shared switch, so flipping it here takes effect wherever the switch
        // is read. Unlike the change of rate above, this one is stored as the user's choice.
        auto& on = oruk::descifre::enabled();
        on = ! on;
        storeSetting ("descifre", on);
    }
    else if (result == 50)
    {
        showFontLicences();
    }
}

juce::String OrukQuarinEditor::fontLicenceText()
{
    const juce::String rule ("\n\n----------------------------------------\n\n");
    juce::String text;
    // Each licence follows its own heading. A resource of zero size would leave the heading in
    // place with nothing beneath it.
    text << "SAIRA CONDENSED (the lettering): SIL Open Font License 1.1\n\n"
         << embedded (BinaryData::SairaCondensedOFL_txt, BinaryData::SairaCondensedOFL_txtSize) << rule
         << "SYNCOPATE (the name, NOCHE skin): Apache License 2.0\n\n"
         << embedded (BinaryData::SyncopateApache2_0_txt, BinaryData::SyncopateApache2_0_txtSize) << rule
         << "DESCIFRE KANA (a Noto Sans JP subset, the deciphering names): SIL Open Font License 1.1\n\n"
         << embedded (BinaryData::OrukDescifreKanaOFL_txt, BinaryData::OrukDescifreKanaOFL_txtSize);
    return text;
}

void OrukQuarinEditor::showFontLicences()
{
    // Only one dialog at a time: if openDialog still points to a live window, it is brought to the
    // front and no second one is made.
    if (auto* open = openDialog.getComponent())
    {
        open->toFront (true);
        return;
    }

    auto text = std::make_unique<juce::TextEditor>();
    text->setMultiLine (true, true);
    text->setReadOnly (true);
    text->setScrollbarsShown (true);
    // The false suppresses the change notification, which is of no use for text set once in a
    // read-only box.
    text->setText (fontLicenceText(), false);
    text->setSize (560, 420);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "ORUK QUARIN  |  FONT LICENCES";
    options.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    // The options take over ownership, hence release(). Keeping the unique_ptr as owner as well
    // would delete the editor twice.
    options.content.setOwned (text.release());
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;

    auto* window = options.launchAsync();
    // The window is kept so that the next call finds it. It runs without blocking and closes in
    // its own time, so openDialog must not be treated as owning it.
    openDialog = window;
    if (window != nullptr)
        window->setAlwaysOnTop (true);
}

//==============================================================================
void OrukQuarinEditor::setUpSampleKeys()
{
    vozPanel.loadKey.getProperties().set ("style", "pill");
    vozPanel.loadKey.setTooltip ("LOAD: a recording (WAV, AIFF, FLAC, MP3) for LA VOZ. Or drop it anywhere on QUARIN. One undo "
                                 "step; the song keeps its file");
    vozPanel.loadKey.onClick = [this] { loadSampleFromChooser(); };

    vozPanel.emptyKey.getProperties().set ("style", "pill");
    vozPanel.emptyKey.setTooltip ("EMPTY: LA VOZ without a sample (one undo step: UNDO brings it back)");
    vozPanel.emptyKey.onClick = [this] { emptySample(); };

    vozPanel.recInKey.getProperties().set ("style", "pill");
    vozPanel.recInKey.getProperties().set ("midiTarget", 100005);
    vozPanel.recInKey.setTooltip ("REC IN: record what comes in (the input, or SIDE IN in a DAW that gives instruments no "
                                  "input). Press: it waits for sound, then records (up to 60 s). Press again to keep it: it "
                                  "becomes LA VOZ, saved in Music / Brisfold / ORUK QUARIN / Takes. One undo step. The meter "
                                  "beside it shows the input; the input is never heard by itself");
    // A click must not flip the key's own toggle state, because pressRecIn can refuse the press
    // when the input is muted and the key would then show a recording that never started.
    vozPanel.recInKey.setClickingTogglesState (false);
    vozPanel.recInKey.onClick = [this] { pressRecIn(); };

    vozPanel.sampleView.setTooltip ("YOUR SAMPLE: the lit part is the loop. Drag = START, SHIFT-drag = LENGTH, double-click = LOAD");
    vozPanel.sampleView.onLoad = [this] { loadSampleFromChooser(); };
}

juce::File OrukQuarinEditor::sampleStartFolder() const
{
    // Picks the folder in steps: beside the loaded sample, or the takes folder if there is no
    // sample, and the user's music folder when that gives no existing directory. A sample whose
    // path is not absolute goes straight to the music folder.
    juce::File start;
    if (processor.sample != nullptr)
    {
        const auto& path = processor.sample->path;
        // juce::File expects an absolute path, so anything else is left out here.
        if (juce::File::isAbsolutePath (path))
            start = juce::File (path).getParentDirectory();
    }
    else
    {
        start = OrukQuarinProcessor::getTakesFolder();
    }

    if (start.getFullPathName().isEmpty() || ! start.isDirectory())
        start = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    return start;
}

void OrukQuarinEditor::loadSampleFromChooser()
{
    // The chooser is a member because it must outlive this call while its window is open.
    // Assigning a new one destroys the previous chooser; saveVoyage uses the same member.
    fileChooser = std::make_unique<juce::FileChooser> ("LA VOZ: a recording", sampleStartFolder(),
                                                       "*.wav;*.aif;*.aiff;*.flac;*.mp3;*.ogg;*.caf", true);
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe] (const juce::FileChooser& chooser) {
                                  if (safe != nullptr)
                                      safe->sampleChosen (chooser.getResult());
                              });
}

void OrukQuarinEditor::sampleChosen (const juce::File& file)
{
    // A cancelled chooser gives an empty file, which is skipped here. The focus is still taken
    // back below, so the keyboard works in the editor after a cancel too.
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        processor.loadSample (file);
    // JUCE expects a component to be on screen before it asks for the keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
}

void OrukQuarinEditor::emptySample()
{
    // With nothing loaded there is nothing to undo, so no step is added to the history.
    if (processor.sample == nullptr)
        return;
    processor.swapSample (nullptr, "LA VOZ  EMPTY");
    // The callback may be unset, and calling an empty std::function throws.
    if (processor.onSay)
        processor.onSay ("LA VOZ  |  EMPTY  |  UNDO BRINGS IT BACK");
}

//==============================================================================
void OrukQuarinEditor::setUpKeepKey()
{
    vaivenPanel.keepKey.getProperties().set ("style", "pill");
    vaivenPanel.keepKey.setTooltip ("KEEP: the blend you hear becomes the knobs (one undo step); the ferry rests at A");
    vaivenPanel.keepKey.onClick = [this] { keepBlend(); };
}

// Works out the blend at the present position in normalised 0 to 1 values, turns it back into real
// ones, switches VAIVÉN off and applies everything through a single setValues call, which makes it
// one undo step.
void OrukQuarinEditor::keepBlend()
{
    constexpr int n = oruk::quarin::kNumParams;
    auto& params = processor.params;
    // The parameter's value in its own units; getValue alone gives 0 to 1.
    auto plain = [&] (int i) { return params[(size_t) i]->convertFrom0to1 (params[(size_t) i]->getValue()); };

    if (plain (pid::vaivenOn) < 0.5f)
    {
        say (vaivenName() + " IS OFF  |  NOTHING TO KEEP");
        return;
    }

    // Slot 0 and every empty slot stand for the knobs.
    std::array<oruk::quarin::Values, 8> norm {};
    for (int i = 0; i < n; ++i)
        norm[0][(size_t) i] = params[(size_t) i]->getValue();
    for (int slot = 1; slot < 8; ++slot)
    {
        // Shores hold values in the parameters' own units, so they are normalised here to be mixed
        // with the knobs on one scale.
        const auto& shore = processor.shores[(size_t) slot];
        for (int i = 0; i < n; ++i)
            norm[(size_t) slot][(size_t) i] =
                shore.has_value() ? params[(size_t) i]->convertTo0to1 (shore->values[(size_t) i]) : norm[0][(size_t) i];
    }

    // How a parameter crosses: 1 glides, 2 switches, and anything else stays at the knob. An index
    // past the end of the list counts as 0, so it stays too.
    auto modeOf = [this] (int i) {
        const auto& modes = processor.ferry.modes;
        return i < (int) modes.size() ? modes[(size_t) i] : 0;
    };

    // Starting from the knobs means that the loops below need to write only the parameters that
    // glide or switch.
    oruk::quarin::Values blend = norm[0];
    if (plain (pid::vaivenPad) >= 0.5f)
    {
        const float x = juce::jlimit (0.0f, 1.0f, processor.ferry.padNow[0].load());
        const float y = juce::jlimit (0.0f, 1.0f, processor.ferry.padNow[1].load());
        // Bilinear weights for slots 0 to 3, at the corners (0,0), (1,0), (0,1) and (1,1); they
        // add up to 1. With x = 0.75 and y = 0.5 they are 0.125, 0.375, 0.125 and 0.375. The
        // strict comparison below lets the lower slot win a tie, so slot 1 is dominant here.
        const float w[4] { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };
        int dominant = 0;
        for (int c = 1; c < 4; ++c)
            if (w[c] > w[dominant])
                dominant = c;

        for (int i = 0; i < n; ++i)
        {
            const int mode = modeOf (i);
            if (mode == 1)
            {
                float sum = 0.0f;
                for (int c = 0; c < 4; ++c)
                    sum += w[c] * norm[(size_t) c][(size_t) i];
                blend[(size_t) i] = sum;
            }
            else if (mode == 2)
            {
                blend[(size_t) i] = norm[(size_t) dominant][(size_t) i];
            }
        }
    }
    else
    {
        // The route value e gives e + 1 legs through slots 0 to e + 1. With e = 2 and the line at
        // 0.5, a is 1.5, so the blend is halfway between slots 1 and 2. Capping k at e makes the
        // far end k = 2, t = 1, which is slot 3, and keeps k + 1 at 7 or below.
        const int e = juce::jlimit (0, 6, (int) plain (pid::vaivenRoute));
        const float a = (float) (e + 1) * juce::jlimit (0.0f, 1.0f, processor.ferry.lineNow.load());
        const int k = juce::jlimit (0, e, (int) std::floor (a));
        const float t = juce::jlimit (0.0f, 1.0f, a - (float) k);
        const auto& lower = norm[(size_t) k];
        const auto& upper = norm[(size_t) k + 1];

        for (int i = 0; i < n; ++i)
        {
            // Gliding from 0.2 to 0.6 at t = 0.25 gives 0.3. Switching takes the lower slot until
            // t reaches 0.5 and the upper one from there on.
            const int mode = modeOf (i);
            if (mode == 1)
                blend[(size_t) i] = lower[(size_t) i] + (upper[(size_t) i] - lower[(size_t) i]) * t;
            else if (mode == 2)
                blend[(size_t) i] = t < 0.5f ? lower[(size_t) i] : upper[(size_t) i];
        }
    }

    // The sums can stray just outside 0 to 1 through rounding, so they are clamped before
    // conversion. The VAIVÉN parameters are zeroed after this loop, as it would otherwise
    // overwrite them.
    oruk::quarin::Values values {};
    for (int i = 0; i < n; ++i)
        values[(size_t) i] = params[(size_t) i]->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, blend[(size_t) i]));
    // VAIVÉN off, the ferry and the puck back at A.
    for (int i : { pid::vaivenOn, pid::vaivenPos, pid::vaivenTide, pid::vaivenPadX, pid::vaivenPadY })
        values[(size_t) i] = 0.0f;

    processor.setValues (values, oruk::quarin::ui::HistoryPanel::name (vaivenName() + "  KEEP"));

    processor.beforeRoll.reset();
    processor.atOriginal = false;
    processor.rollBase.reset();

    say (vaivenName() + "  |  KEPT  |  THE KNOBS ARE THE BLEND NOW (UNDO TAKES IT BACK)");
}
