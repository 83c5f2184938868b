#pragma once

#include "controls/Descifre.h"
#include "controls/HistoryPanel.h"
#include "controls/IconKey.h"
#include "controls/LookAndFeel.h"
#include "controls/RandomDock.h"
#include "controls/Thanks.h"
#include "editor/AlientoPanel.h"
#include "editor/CelosiaPanel.h"
#include "editor/ClaustroPanel.h"
#include "editor/EspacioPanel.h"
#include "editor/LfoPanel.h"
#include "editor/LuzPanel.h"
#include "editor/MixerPanel.h"
#include "editor/ModulePanel.h"
#include "editor/VaivenPanel.h"
#include "editor/VidrioPanel.h"
#include "editor/VozPanel.h"
#include "model/ParamTable.h"
#include "pad/panel/PadPanel.h"
#include "scene/Meters.h"
#include "scene/WindowView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class OrukQuarinProcessor;

namespace oruk::fit
{
/** The user area (display minus menu bar and dock) of the display chosen for c: the one
    holding most of c when it is showing, else the one under the mouse. Empty when the
    desktop knows no display. */
juce::Rectangle<int> freeArea (const juce::Component* c);
/** Standalone only, every tick: keeps the editor's aspect ratio and traces the fit. */
void freeShape (juce::Component& editor);
} // namespace oruk::fit

/** The instrument's window: a fixed 1400 x 864 design canvas scaled uniformly into
    whatever size the window has, holding one control per parameter, the window picture,
    the header keys, the status line and the overlays. */
class OrukQuarinEditor : public juce::AudioProcessorEditor,
                         public juce::FileDragAndDropTarget,
                         public juce::Timer
{
public:
    static constexpr int kCanvasWidth = 1400;
    static constexpr int kCanvasHeight = 864;

    /** The design canvas: always at (0, 0, 1400, 864); only its transform changes. */
    class Content : public juce::Component
    {
    public:
        explicit Content (OrukQuarinEditor& owner);
        ~Content() override;
        void paint (juce::Graphics& g) override;
        void resized() override;
        OrukQuarinEditor& editor;
    };

    /** A numbered module panel the right-click module menu works on. */
    struct ModuleZone
    {
        juce::String name;
        juce::Rectangle<int> bounds;
        std::vector<int> switches;
    };

    explicit OrukQuarinEditor (OrukQuarinProcessor&);
    ~OrukQuarinEditor() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override; // EditorGestures
    void mouseUp (const juce::MouseEvent&) override;   // EditorGestures
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override; // EditorKeys
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;      // EditorKeys
    void filesDropped (const juce::StringArray& files, int x, int y) override;  // EditorKeys
    void fileDragEnter (const juce::StringArray& files, int x, int y) override; // EditorKeys
    void fileDragExit (const juce::StringArray& files) override;                // EditorKeys
    void timerCallback() override;                                              // EditorTick
    /** Keyboard focus across the canvas as if the module panels were not there. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    //==============================================================================
    // Shell: sizes, skins, settings
    void applySkin (oruk::quarin::Skin skin);
    void applySize (float scale);
    /** The start scale limited by the free area, or s itself when there is none. */
    float limitToScreen (float s) const;
    /** The window picture's caption: the voice model (or LUZ OFF), "  +  VOZ" while a
        sample sounds, then the sounding pitch classes (or SILENCE). */
    juce::String windowCaption() const;
    /** True when a JUCE application instance exists (the standalone application). */
    static bool inStandalone();
    /** How the view settings file is opened (a file of its own, apart from the shell's). */
    static juce::PropertiesFile::Options settingsOptions();
    /** Writes a key of the view settings file and saves it at once; no file, no write. */
    void storeSetting (const juce::String& key, const juce::var& value);

    // Canvas (EditorLayout, EditorPaint)
    void layoutContent();
    void paintContent (juce::Graphics& g);
    /** The canvas painter: the parts that depend only on the skin, the size, the lit panels
        and the layout (statics), the parts that change (dynamics, only where the paint asks). */
    void paintCanvas (juce::Graphics& g, bool statics, bool dynamics);
    /** The canvas painter's parts, in painting order: the background and its specks; the
        wordmark, title, status line and the box behind the preset keys; the module
        panels' frames, rules, input meter, drop ring and marks; the hint line; the knob
        captions, the VAIVÉN caption and HOLD's glow. */
    void paintGround (juce::Graphics& g, bool statics);
    void paintHeader (juce::Graphics& g, bool statics, bool dynamics);
    void paintPanels (juce::Graphics& g, bool statics, bool dynamics);
    void paintHint (juce::Graphics& g, bool dynamics);
    void paintCaptions (juce::Graphics& g, bool statics, bool dynamics);
    /** What the cached canvas image was painted for, at a pixel size. */
    std::vector<int> canvasKey (int width, int height) const;
    /** The deciphering title at x: one word once settled, letter by letter while it moves. */
    void paintTitle (juce::Graphics& g, float x, juce::Colour plain, juce::Colour highlight, juce::Colour hand);
    /** A knob's caption: its value text while it moves (active), else its label (FORM and
        VOICES by the voice model). */
    juce::String knobCaption (const juce::Component& knob, const juce::String& label, bool& active) const;

    // Status line and way back (EditorStatus)
    void say (const juce::String& text);
    /** The say callback handed to the processor, the window picture and the panels. */
    std::function<void (const juce::String&)> sayer();
    const juce::String& getStatus() const noexcept { return statusText; }
    /** Clears a status text older than 5000 ms unless MIDI learn is armed. */
    void statusTimeOut();
    void wayBack (bool opening);
    static juce::Rectangle<int> statusStrip() { return { 200, 48, 600, 15 }; }

    // Parameter controls and their tooltips (EditorControls)
    void bindControls();
    /** The builders below, each with the control's fixed tooltip, for the panels. */
    oruk::quarin::edit::Binder binder();
    /** Each builder adds the control to parent, or to the canvas when there is none. */
    void toggle (oruk::quarin::edit::Toggle& button, int index, const juce::String& tooltip, const juce::String& style,
                 juce::Component* parent = nullptr);
    void knob (oruk::quarin::edit::Knob& knob, int index, const juce::String& label, const juce::String& tooltip,
               const juce::String& side, juce::Component* parent = nullptr);
    void choice (juce::ComboBox& box, int index, const juce::String& tooltip, juce::Component* parent = nullptr);
    /** The fixed tooltip of parameter index's control. */
    static juce::String controlTip (int index);

    // Gesture naming (EditorGestures)
    void gestureStart();
    void nameGesture();
    /** The naming 300 ms after a release of gesture count: records what the parameter state
        has not yet recorded, then names the step; nothing once another gesture began. */
    void nameLate (int count);
    /** A choice box's change: names the step when it is the pick from the list the
        current gesture opened on that box. */
    void choicePicked (juce::ComboBox& box);
    /** Names the step of a knob's alt-click back to its default, which the knob made in its
        own press handler, before the editor's. */
    void nameAltReset (const juce::MouseEvent& e);
    void feel (oruk::quarin::edit::Knob& knob, const juce::String& label);

    // Module zones (EditorModules)
    std::vector<ModuleZone> moduleZones() const;
    void collectModule (const ModuleZone& zone, std::vector<int>& params, std::vector<int>& switches) const;
    void showModuleMenu (const ModuleZone& zone);
    /** A zone's module menu and the handler of its result, before it is shown; no
        handler when the zone offers no menu. */
    struct ModuleMenu
    {
        juce::PopupMenu menu;
        std::function<void (int)> onResult;
    };
    ModuleMenu makeModuleMenu (const ModuleZone& zone);

    // Tick (EditorTick), in parts: the header keys and captions; LA VOZ's play position,
    // REC IN and input meter; VAIVÉN's strip, BITÁCORA and layout; the LFO scopes. frame:
    // this tick draws what moves by itself; spare: the editor paints only what changed.
    void tickHeader();
    void tickVoz (bool frame, bool spare);
    void tickVaiven (bool frame, bool spare);
    void tickScopes (bool frame, bool spare);
    /** The hint line for the current parameters and meters. */
    juce::String hintFor() const;
    void updateHeardMarks();

    // Overlays (EditorOverlays)
    void toggleRandomDock();
    void toggleResetPanel();
    void toggleHistory();
    void toggleOrukPad();

    // Voyages (EditorVoyages)
    juce::String voyageLabel() const;
    void showVoyageMenu();
    void saveVoyage();
    void setUpVoyageKey();
    /** The ".voyage" files of the voyage folder in the menu's order (natural, by name). */
    static juce::Array<juce::File> userVoyageFiles();
    /** The BITÁCORA menu, its MY VOYAGES ids numbering userFiles. */
    juce::PopupMenu voyageMenu (const juce::Array<juce::File>& userFiles) const;
    /** What a chosen BITÁCORA entry does; userFiles is the list the menu was built from. */
    void voyageChosen (int id, const juce::Array<juce::File>& userFiles);
    /** Loads a user voyage file as one undo step, or says that it is not a voyage. */
    void loadVoyageFile (const juce::File& file);
    /** Where the save dialog starts: the voyage name (or "My Voyage") in the voyage folder. */
    juce::File proposedVoyageFile() const;
    /** The save dialog's result: writes the voyage to file with the ".voyage" extension;
        true when it was written. */
    bool writeVoyageFile (const juce::File& file);

    // Header keys, presets, credits, MIDI menu, View menu, sample keys (EditorHeader)
    void setUpHeaderKeys();
    void setUpSampleKeys();
    void setUpKeepKey();
    void stepPreset (int step);
    void showPresetMenu();
    void savePreset();
    void openCredits();
    void closeCredits();
    void showMidiLinks();
    void showViewMenu();
    void loadSampleFromChooser();
    void emptySample();
    void keepBlend();

    // The menus and choosers above, each built apart from its result, so that what an
    // item does can be carried out without showing anything.
    /** The preset menu; userFiles receives the user preset files its items 1000 + j name. */
    juce::PopupMenu makePresetMenu (juce::Array<juce::File>& userFiles);
    /** How many rows one column of the preset menu holds on the editor's screen at its scale. */
    int presetMenuRows();
    void presetChosen (int result, const juce::Array<juce::File>& userFiles);
    void loadUserPreset (const juce::File& file);
    /** What the save chooser's answer does: true when the preset file was written. */
    bool writePreset (const juce::File& chosen);
    juce::PopupMenu makeMidiMenu();
    void midiChosen (int result);
    /** "MIDI  |  CHANNEL n  |  PROGRAM CHANGE ON", with OMNI for channel 0 and OFF. */
    static juce::String midiSettingsText (int channel, bool programChange);
    /** The nine window scales of the View menu. */
    static constexpr std::array<double, 9> kViewScales { 0.5, 0.6, 0.7, 0.85, 1.0, 1.15, 1.3, 1.5, 1.75 };
    /** The largest scale the free area holds (0.5..1.75, 1.75 with no area), plus 0.001. */
    static float viewSizeLimit (juce::Rectangle<int> area, bool standalone);
    juce::PopupMenu makeViewMenu (float sizeLimit);
    /** REC IN's press: arms, keeps or lets go of a take; while the standalone mutes its
        input a take would record silence, so it says so and does not arm. */
    void pressRecIn();
    /** What the View key's tip says: the skins and the sizes its menu offers. */
    static juce::String viewTip();
    void viewChosen (int result);
    /** The three embedded font licences, one after the other. */
    static juce::String fontLicenceText();
    void showFontLicences();
    /** Where the sound-file chooser starts: the sample's folder, the takes, or Music. */
    juce::File sampleStartFolder() const;
    /** What the sound-file chooser's answer does. */
    void sampleChosen (const juce::File& file);

    // Window fitting in the standalone application (EditorWindow)
    void adoptWindow();

    //==============================================================================
    // The processor, the look and the canvas everything is drawn on.
    OrukQuarinProcessor& processor;
    oruk::quarin::LookAndFeel lookAndFeel;
    Content content { *this };

    // Header keys.
    oruk::quarin::edit::Toggle prevPresetKey { "<" };
    oruk::quarin::edit::Toggle nextPresetKey { ">" };
    juce::TextButton presetsKey;
    juce::TextButton saveKey { "SAVE" };
    oruk::quarin::ui::IconKey midiKey { "MIDI", 5 };
    SkinButton viewKey { "skin" };
    oruk::quarin::edit::LearnIconKey randomKey;
    oruk::quarin::edit::LearnIconKey undoKey;
    oruk::quarin::edit::LearnIconKey redoKey;
    oruk::quarin::edit::LearnIconKey historyKey;
    oruk::quarin::edit::LearnIconKey resetKey;
    oruk::quarin::ui::IconKey padKey;

    // The pad panel and the window picture.
    std::unique_ptr<oruk::pad::Panel> padPanel;
    WindowView windowView;

    // Parameter controls, module by module.
    oruk::quarin::edit::MixerPanel mixerPanel;
    oruk::quarin::edit::LuzPanel luzPanel;
    oruk::quarin::edit::VozPanel vozPanel;
    bool dropHover = false;
    oruk::quarin::edit::VidrioPanel vidrioPanel;
    oruk::quarin::edit::AlientoPanel alientoPanel;
    oruk::quarin::edit::EspacioPanel espacioPanel;
    oruk::quarin::edit::VaivenPanel vaivenPanel;
    oruk::quarin::edit::ClaustroPanel claustroPanel;
    oruk::quarin::edit::CelosiaPanel celosiaPanel;
    oruk::quarin::edit::LfoPanel lfoPanel;

    // What the tick moves to the heard values, filled by the control builders.
    std::vector<std::pair<juce::Slider*, int>> heardKnobs;
    std::vector<std::pair<juce::Button*, int>> heardToggles;
    std::vector<std::pair<juce::ComboBox*, int>> heardChoices;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::vector<std::pair<juce::Component*, juce::String>> knobLabels;

    // Overlays opened over the canvas.
    std::unique_ptr<oruk::quarin::ui::RandomDock> randomDock;
    /** The next AMOUNT move opens its own undo step (set at the drag's start). */
    bool amountStepDue = false;
    std::unique_ptr<oruk::quarin::ui::RandomDock> resetPanel;
    std::unique_ptr<oruk::quarin::ui::HistoryPanel> historyPanel;

    // Tooltips and the credits page.
    juce::TooltipWindow tooltipWindow { nullptr, 650 };
    oruk::thanks::NameSpot creditsSpot;
    oruk::thanks::Page creditsPage;

    // View settings, captions and the open dialog.
    std::unique_ptr<juce::PropertiesFile> settings;
    bool constructed = false;
    bool applyingSize = false;
    oruk::descifre::Text titleCaption;
    oruk::descifre::Text presetCaption;
    juce::String shownPresetName;
    juce::Component::SafePointer<juce::Component> openDialog;
    std::unique_ptr<juce::FileChooser> fileChooser;

    // Gesture naming for undo steps and the status line.
    std::array<float, oruk::quarin::kNumParams> gestureSnapshot {};
    int gestureCount = 0;
    /** The gesture whose release still waits for its late naming; -1 for none. */
    int lateNamingFor = -1;
    /** The choice box the current gesture pressed, whose list's pick names the step. */
    juce::Component::SafePointer<juce::ComboBox> pickingBox;
    int pickingGesture = -1;
    juce::String statusText;
    std::uint32_t statusSaidAt = 0;
    oruk::anima::Meters meterSnapshot;

    // Panel rectangles written by the layout.
    juce::Rectangle<int> windowPanel;

    // The hint line, and what the tick last showed, so it repaints only on change.
    juce::String hintText;
    std::array<bool, 8> shownLights {};
    int shownModel = -1;
    /** The canvas's unchanging parts at its pixel size, and what they were painted for. */
    juce::Image canvasImage;
    std::vector<int> shownCanvasKey;
    float titleLeft = 0.0f; // where the title starts, after the wordmark

    /** What the tick last drew of the parts that move by themselves, and whether a change
        still waits for the next frame of the drawing rate. */
    struct Moving
    {
        struct Strip
        {
            std::array<float, 14> values {}; // VAIVÉN's parameters 42 to 52, the ferry's line and pad
            std::array<juce::String, 8> shores;
            bool operator== (const Strip& other) const;
        };
        Strip strip;
        bool stripDue = true;
        int input = -1;
        bool inputDue = true;
        std::array<bool, 3> scopeLit {};
        std::array<bool, 3> scopeDue { true, true, true };
    } moving;
    /** True on the ticks the drawing rate draws what moves by itself: the window
        picture's frames (every one at 30 FPS, every second at 15, every eighth at STILL). */
    bool movingFrame() const;
    /** The lit share (0..1) of the input meter for an input level: -60 to 0 dB. */
    static float inputMeterFill (float input);

private:
    JUCE_DECLARE_NON_COPYABLE (OrukQuarinEditor)
};
