/*
 * Builds the editor, scales its fixed-size canvas to the window and keeps the view settings on
 * disk. All drawing and layout go through one content component in canvas coordinates, and a
 * transform fits it to the real size. The constructor loads the settings before the skin, scale
 * and animation rate that depend on them, and starts the timer last. Two flags, constructed and
 * applyingSize, separate sizes the code sets from sizes the user drags, so that only the latter
 * are stored by resized. The free screen area found here also serves the window fitting.
 */
#include "editor/OrukQuarinEditor.h"
#include "model/TextFile.h"
#include "scene/CaptionText.h"
#include "processor/OrukQuarinProcessor.h"
#include "model/ParamIndex.h"

#include <cmath>

namespace
{
// Bounds for the scale in the settings, in applySize and in the resize limits alike; changing one
// means changing the numbers given to setResizeLimits.
constexpr float kMinScale = 0.5f;
constexpr float kMaxScale = 1.75f;

juce::PropertiesFile::Options makeSettingsOptions()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "ORUK QUARIN";
    o.filenameSuffix = "settings";
    // The standalone shell keeps "ORUK QUARIN.settings" in ~/.config; the view settings
    // are a file of their own, so they go one folder down.
#if JUCE_LINUX || JUCE_BSD
    o.folderName = "~/.config/Brisfold";
#else
    o.folderName = "Brisfold";
#endif
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

// Any number but 0 and 2 gives the space skin, as does the default of 1 that the constructor
// reads. applySkin writes the same numbers back.
oruk::quarin::Skin skinFromSetting (int stored)
{
    if (stored == 0)
        return oruk::quarin::Skin::oruk;
    if (stored == 2)
        return oruk::quarin::Skin::jet;
    return oruk::quarin::Skin::space;
}

// Goes down to each child because one that buffers its drawing to an image would otherwise show
// its old picture.
void repaintTree (juce::Component& c)
{
    c.repaint();
    for (auto* child : c.getChildren())
        repaintTree (*child);
}
} // namespace

//==============================================================================
namespace oruk::fit
{
// Picks the display that holds most of the component. If the component is null or not showing, the
// display under the mouse is taken, then the one whose centre is nearest to it. The result is the
// user area, without task bars and docks, and it is empty when no display is known.
juce::Rectangle<int> freeArea (const juce::Component* c)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto& list = displays.displays;

    if (c != nullptr && c->isShowing() && ! list.isEmpty())
    {
        const auto bounds = c->getScreenBounds();
        const juce::Displays::Display* best = nullptr;
        // Starting at -1 lets even a display with no overlap qualify, so a window lying wholly off
        // the screens still gets an area.
        long long bestArea = -1;
        for (const auto& d : list)
        {
            const auto overlap = bounds.getIntersection (d.totalArea);
            // Widened to long long before multiplying, so large displays cannot overflow an int.
            const long long area = (long long) juce::jmax (0, overlap.getWidth()) * juce::jmax (0, overlap.getHeight());
            if (area >= bestArea) // the later display wins a tie
            {
                bestArea = area;
                best = &d;
            }
        }
        if (best != nullptr)
            return best->userArea;
    }

    if (! list.isEmpty())
    {
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        for (const auto& d : list)
            if (d.totalArea.contains (mouse))
                return d.userArea;

        const juce::Displays::Display* nearest = nullptr;
        double bestDistance = 0.0;
        for (const auto& d : list)
        {
            const auto centre = d.totalArea.toDouble().getCentre();
            const double distance = centre.getDistanceFrom (mouse.toDouble());
            if (nearest == nullptr || distance <= bestDistance)
            {
                bestDistance = distance;
                nearest = &d;
            }
        }
        return nearest->userArea;
    }

    if (const auto* primary = displays.getPrimaryDisplay())
        return primary->userArea;
    return {};
}
} // namespace oruk::fit

//==============================================================================
OrukQuarinEditor::Content::Content (OrukQuarinEditor& owner) : editor (owner) {}
OrukQuarinEditor::Content::~Content() = default;
void OrukQuarinEditor::Content::paint (juce::Graphics& g) { editor.paintContent (g); }
void OrukQuarinEditor::Content::resized() { editor.layoutContent(); }

//==============================================================================
OrukQuarinEditor::OrukQuarinEditor (OrukQuarinProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      randomKey ("RANDOM: pick what changes (LUZ, VOZ, VIDRIO, ALIENTO, ESPACIO, CLAUSTRO, CELOSIA, MIXER, LFO) and how "
                 "much, then ROLL. A pad stays a pad. ORIGINAL takes you back",
                 0),
      undoKey ("UNDO (cmd-Z)", 1),
      redoKey ("REDO (cmd-shift-Z)", 2),
      historyKey ("HISTORY: every change, newest at the top; click one to go back to it", 3),
      resetKey ("RESET: choose what goes back to the start, part by part. Everything else stays; UNDO takes it back", 4),
      padKey ("WXYZ: the ORUK PAD. X, Y, Z and W each move a control of QUARIN (or four corners blend), with "
              "TEMPLATES, HOLD, DRIVE and MIDI LEARN. Not VAIVEN's PAD: that one crosses between shores",
              7),
      vozPanel (SampleView::feedOf (p)),
      vaivenPanel (p),
      lfoPanel (p.lfoNow, { p.rawValues[oruk::quarin::pid::lfo1On], p.rawValues[oruk::quarin::pid::lfo2On],
                            p.rawValues[oruk::quarin::pid::lfo3On] })
{
    // The window picture's pane and its zones.
    windowView.pane.processor = &processor;
    windowView.pane.owner = &windowView;
    windowView.pane.setupZones();

    tooltipWindow.setName ("tooltip");
    creditsSpot.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    creditsSpot.setTooltip ("THANK YOU: the people behind this");

    // The look everywhere, menus and dialogs included.
    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    addAndMakeVisible (content);
    addAndMakeVisible (tooltipWindow);
    content.addAndMakeVisible (creditsSpot);

    // The header keys and the processor's status callback.
    setUpHeaderKeys();
    processor.onSay = sayer();

    // The view settings and the skin.
    {
        // JUCE reads the file with its own parser: a damaged one is moved aside first.
        const auto options = settingsOptions();
        // When the helper returns false the settings get an empty File. They then work in memory,
        // and nothing is written to disk.
        const auto file = options.getDefaultFile();
        settings = std::make_unique<juce::PropertiesFile> (oruk::quarin::setAsideUnreadableSettings (file) ? file : juce::File(),
                                                           options);
    }
    // The setting is read into a shared value through a reference, which paint looks up each time
    // it draws.
    oruk::quarin::currentSkin() = skinFromSetting (settings->getIntValue ("skin", 1));
    lookAndFeel.applyColours();

    // The window picture.
    content.addAndMakeVisible (windowView);
    windowView.pane.say = sayer();
    windowView.pane.caption = [this] { return windowCaption(); };

    // Every parameter control, the sample keys, the VAIVÉN keys and strip, the LFO rows.
    bindControls();

    // Size limits and the canvas's aspect ratio.
    setResizable (true, true);
    // These are 1400 x 864 at the scales 0.5 and 1.75, and 1400 / 864 is the ratio fixed below.
    setResizeLimits (700, 432, 2450, 1512);
    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (1.6203703703703705);

    // With true the editor also hears the mouse events of all its nested children.
    addMouseListener (this, true);
    setWantsKeyboardFocus (true);

    // The start scale.
    {
        float s = juce::jlimit (kMinScale, kMaxScale, (float) settings->getDoubleValue ("scale", 1.0));
        // The stored scale may come from a larger screen, so it is limited again at each start.
        s = limitToScreen (s);
        // Keeps resized from storing this size over the saved scale.
        applyingSize = true;
        setBounds (getX(), getY(), juce::roundToInt (kCanvasWidth * s), juce::roundToInt (kCanvasHeight * s));
    }
    constructed = true;
    applyingSize = false;

    // Deciphering and the picture's drawing rate.
    const int rate = juce::jlimit (0, 2, settings->getIntValue ("animaRate", 0));
    // Rate 2 switches deciphering off whatever its own setting says.
    oruk::descifre::enabled() = settings->getBoolValue ("descifre", true) && rate != 2;
    windowView.pane.animaRate = rate;
    windowView.repaint();

    // The held preset's name shows at once; the title deciphers in.
    shownPresetName = processor.held.presetName;
    presetCaption.text = shownPresetName;
    presetCaption.cells.clear();
    presetCaption.end = 0;
    titleCaption.set ("QUARIN", juce::Time::getMillisecondCounterHiRes());

    // About 30 ticks a second, started once everything above is in place.
    startTimer (33);
}

OrukQuarinEditor::~OrukQuarinEditor()
{
    // Stopped first, so no tick arrives while the parts are being taken down.
    stopTimer();
    // The dialog can outlive its button, so it is looked up through its guarded pointer and
    // deleted with the editor.
    if (auto* dialog = dynamic_cast<juce::DialogWindow*> (openDialog.getComponent()))
        delete dialog;
    // So processor code never calls into a dying editor.
    processor.onSay = nullptr;
    // lookAndFeel is a member and dies with the editor; both references to it are dropped before
    // that.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

//==============================================================================
void OrukQuarinEditor::paint (juce::Graphics& g)
{
    g.fillAll (oruk::quarin::getPalette (oruk::quarin::currentSkin())[0]);
}

void OrukQuarinEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    // The smaller of the two ratios, so the whole canvas fits; an empty window uses 1 and avoids a
    // scale of 0.
    const float s = (w <= 0 || h <= 0) ? 1.0f
                                       : juce::jmin ((float) w / (float) kCanvasWidth, (float) h / (float) kCanvasHeight);
    // The canvas keeps its size whatever the window does, so layoutContent works in fixed
    // coordinates and is not run again by a plain window resize.
    content.setBounds (0, 0, kCanvasWidth, kCanvasHeight);
    // Centres the canvas on whole pixels: 101 spare pixels give an offset of 50.
    const float dx = std::floor (((float) w - (float) kCanvasWidth * s) / 2.0f);
    const float dy = std::floor (((float) h - (float) kCanvasHeight * s) / 2.0f);
    content.setTransform (juce::AffineTransform::scale (s).translated (dx, dy));

    // Only a resize of a finished, visible editor that did not come from applySize is remembered.
    if (constructed && ! applyingSize && settings != nullptr && isShowing())
        storeSetting ("scale", (double) juce::jlimit (kMinScale, kMaxScale, s));
}

std::unique_ptr<juce::ComponentTraverser> OrukQuarinEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<oruk::quarin::edit::CanvasFocusTraverser>();
}

juce::PropertiesFile::Options OrukQuarinEditor::settingsOptions()
{
    return makeSettingsOptions();
}

juce::String OrukQuarinEditor::windowCaption() const
{
    return oruk::anima::captionText (meterSnapshot, processor);
}

bool OrukQuarinEditor::inStandalone()
{
    // A plugin loaded in a host has no JUCE application object, while the standalone program does.
    return juce::JUCEApplicationBase::getInstance() != nullptr;
}

float OrukQuarinEditor::limitToScreen (float s) const
{
    const auto area = oruk::fit::freeArea (this);
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return s;
    const float roomW = (float) (area.getWidth() - 16);
    // More height is kept free in a host than in the standalone window. A free area of 1440 x 900
    // leaves 1424 x 836 standalone and 1424 x 750 in a host.
    const float roomH = (float) (area.getHeight() - (inStandalone() ? 64 : 150));
    // The lowest scale wins over the screen, so on a very small display the editor may still be
    // larger than the room.
    return juce::jmax (kMinScale, juce::jmin (s, roomW / (float) kCanvasWidth, roomH / (float) kCanvasHeight));
}

void OrukQuarinEditor::applySize (float scale)
{
    const float s = juce::jlimit (kMinScale, kMaxScale, scale);
    const float size = limitToScreen (s);
    applyingSize = true;
    setBounds (getX(), getY(), juce::roundToInt (kCanvasWidth * size), juce::roundToInt (kCanvasHeight * size));
    applyingSize = false;
    // Stores the scale asked for, not the one that fitted. If 1.75 is asked for and the screen
    // allows 1.2, the window opens at 1.2 and a larger screen can later give the full 1.75.
    storeSetting ("scale", (double) s);
}

void OrukQuarinEditor::applySkin (oruk::quarin::Skin skin)
{
    oruk::quarin::currentSkin() = skin;
    lookAndFeel.applyColours();

    if (padPanel != nullptr)
    {
        // Toggled twice so that the pad is closed and opened again under the new skin.
        toggleOrukPad();
        toggleOrukPad();
    }

    // Called directly, since the canvas size has not changed and no resize would bring it about.
    layoutContent();

    const int stored = (int) skin;
    storeSetting ("skin", (stored == 1 || stored == 2) ? stored : 0);

    repaintTree (content);
    repaint();
}

void OrukQuarinEditor::storeSetting (const juce::String& key, const juce::var& value)
{
    if (settings == nullptr)
        return;
    // Does nothing without a settings object. Otherwise the value is saved at once, without
    // waiting for the 3000 ms delay set in the options.
    settings->setValue (key, value);
    settings->saveIfNeeded();
}
