// Where the canvas layout puts the controls, panels and overlays.

#include "controls/Mark.h"
#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace pid = oruk::quarin::pid;

namespace
{
using R = juce::Rectangle<int>;

// Takes a value in the parameter's own units and converts it to the 0 to 1 range that
// setValueNotifyingHost expects. The index must be a valid position in params. Tests that need the
// layout to follow call layoutContent() afterwards.
void setParam (OrukQuarinProcessor& p, int index, float plain)
{
    auto* param = p.params[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

// Builds a fresh processor and editor for each test and reads the bounds that the layout gives,
// with no window on screen. The numbers in the tests are canvas pixels.
struct Layout : public ::testing::Test
{
    void SetUp() override
    {
        // Must come before the editor is created: settings saved by an earlier run could otherwise
        // change what the editor shows and where.
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }
    // The editor refers to the processor and must go first. The reset says so openly; the member
    // order below, processor before editor, would give the same order on destruction.
    void TearDown() override { editor.reset(); }

    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace

TEST_F (Layout, PanelRectangles)
{
    auto& e = *editor;
    // The rectangles form columns whose edges line up. The first column ends at 24 + 600 = 624,
    // the next runs from 636 to 976 and the last from 988 to 1376, with 12 pixels between them. EL
    // CLAUSTRO (222 + 618) and the LFO panel (728 + 112) both end at 840. When one panel is moved,
    // its neighbours' entries usually need another look.
    const std::pair<R, R> cases[] {
        { e.windowPanel, { 24, 64, 600, 404 } },
        { e.mixerPanel.area(), { 36, 382, 576, 82 } },
        { e.luzPanel.area(), { 636, 64, 340, 158 } },
        { e.vozPanel.area(), { 24, 476, 400, 244 } },
        { e.vidrioPanel.area(), { 636, 228, 340, 76 } },
        { e.alientoPanel.area(), { 636, 310, 340, 158 } },
        { e.espacioPanel.area(), { 432, 476, 192, 244 } },
        { e.vaivenPanel.area(), { 636, 476, 340, 244 } },
        { e.claustroPanel.area(), { 988, 222, 388, 618 } },
        { e.celosiaPanel.area(), { 988, 64, 388, 150 } },
        { e.lfoPanel.area(), { 24, 728, 952, 112 } },
        { e.vozPanel.inputMeterBox, { 396, 510, 8, 24 } },
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ (got, want);
}

// "IN" under or over the input meter must be whole: inside LA VOZ, over no control (the
// sample view below it once cut it in half) and clear of the panel's title.
TEST_F (Layout, TheInputMetersLabelIsWhole)
{
    auto& e = *editor;
    // The first of four limits on the label: inside the panel, at least 10 pixels high, off the
    // meter, and off every visible control. It pins no exact place, so the label may move as long
    // as these hold.
    EXPECT_TRUE (e.vozPanel.area().contains (e.vozPanel.inputLabelBox));
    EXPECT_GE (e.vozPanel.inputLabelBox.getHeight(), 10);
    EXPECT_FALSE (e.vozPanel.inputLabelBox.intersects (e.vozPanel.inputMeterBox));
    for (auto* child : oruk::quarin::edit::controlsOn (e.content))
    {
        // A hidden control cannot cover the label, so its bounds do not count.
        if (child->isVisible())
        {
            EXPECT_FALSE (child->getBounds().intersects (e.vozPanel.inputLabelBox)) << child->getName() << " " << child->getBounds().toString();
        }
    }
    // LA VOZ starts at y 476, so the label may start no higher than 496. The meter runs from 510
    // to 534, which leaves 14 pixels above it. Below it only 6 remain before the sample view at
    // 540, too few for a label of 10.
    EXPECT_GE (e.vozPanel.inputLabelBox.getY(), e.vozPanel.area().getY() + 20) << "below the title row";
}

TEST_F (Layout, ControlsStandAtTheirPlaces)
{
    auto& e = *editor;
    // Pins exact bounds for a choice of controls from the header and each panel, not for all of
    // them. The places follow from the panels: the breath knob at x 789 is 34 wide, so its centre
    // is 806, the middle of LA LUZ's span from 636 to 976. Moving a panel therefore means changing
    // its controls here as well as its rectangle in PanelRectangles.
    const std::pair<juce::Component*, R> cases[] {
        // header
        { &e.randomKey, { 1168, 16, 26, 26 } },
        { &e.undoKey, { 1194, 16, 26, 26 } },
        { &e.redoKey, { 1220, 16, 26, 26 } },
        { &e.historyKey, { 1246, 16, 26, 26 } },
        { &e.resetKey, { 1272, 16, 26, 26 } },
        { &e.padKey, { 1298, 16, 26, 26 } },
        { &e.midiKey, { 1324, 16, 26, 26 } },
        { &e.viewKey, { 1351, 16, 26, 26 } },
        // the picture and the mixer
        { &e.windowView, { 36, 96, 576, 282 } },
        { &e.mixerPanel.luzLevelKnob, { 156, 392, 40, 40 } },
        { &e.mixerPanel.vozLevelKnob, { 218, 392, 40, 40 } },
        { &e.mixerPanel.outKnob, { 280, 392, 40, 40 } },
        { &e.mixerPanel.mixLockToggle, { 340, 401, 52, 22 } },
        { &e.mixerPanel.tempoKnob, { 412, 392, 40, 40 } },
        { &e.mixerPanel.holdToggle, { 516, 398, 96, 28 } },
        // LA LUZ
        { &e.luzPanel.luzToggle, { 650, 97, 70, 24 } },
        { &e.luzPanel.modelBox, { 728, 97, 96, 24 } },
        { &e.luzPanel.formKnob, { 836, 91, 34, 34 } },
        { &e.luzPanel.voicesKnob, { 879, 91, 34, 34 } },
        { &e.luzPanel.octaveKnob, { 922, 91, 34, 34 } },
        { &e.luzPanel.spreadKnob, { 685, 157, 34, 34 } },
        { &e.luzPanel.breathKnob, { 789, 157, 34, 34 } },
        { &e.luzPanel.motionKnob, { 893, 157, 34, 34 } },
        // EL VIDRIO, EL ALIENTO
        { &e.vidrioPanel.vidrioToggle, { 650, 261, 70, 24 } },
        { &e.vidrioPanel.tintKnob, { 734, 255, 34, 34 } },
        { &e.vidrioPanel.lowCutKnob, { 918, 255, 34, 34 } },
        { &e.alientoPanel.attackKnob, { 672, 337, 34, 34 } },
        { &e.alientoPanel.releaseKnob, { 906, 337, 34, 34 } },
        { &e.alientoPanel.velocityKnob, { 685, 403, 34, 34 } },
        { &e.alientoPanel.widthKnob, { 893, 403, 34, 34 } },
        // LA VOZ
        { &e.vozPanel.vozToggle, { 38, 510, 56, 24 } },
        { &e.vozPanel.modeBox, { 100, 510, 90, 24 } },
        { &e.vozPanel.loadKey, { 198, 510, 50, 24 } },
        { &e.vozPanel.emptyKey, { 252, 510, 54, 24 } },
        { &e.vozPanel.recInKey, { 310, 510, 80, 24 } },
        { &e.vozPanel.sampleView, { 38, 540, 372, 58 } },
        { &e.vozPanel.startKnob, { 58, 606, 34, 34 } },
        { &e.vozPanel.smearKnob, { 354, 606, 34, 34 } },
        { &e.vozPanel.densityKnob, { 67, 658, 34, 34 } },
        { &e.vozPanel.tuneKnob, { 346, 658, 34, 34 } },
        // EL ESPACIO
        { &e.espacioPanel.espacioToggle, { 446, 510, 76, 24 } },
        { &e.espacioPanel.spaceTypeBox, { 528, 510, 82, 24 } },
        { &e.espacioPanel.spaceSizeKnob, { 460, 556, 44, 44 } },
        { &e.espacioPanel.spaceDecayKnob, { 552, 556, 44, 44 } },
        { &e.espacioPanel.preDelayKnob, { 460, 632, 44, 44 } },
        { &e.espacioPanel.spaceMixKnob, { 552, 632, 44, 44 } },
        // VAIVÉN, line mode
        { &e.vaivenPanel.vaivenToggle, { 650, 512, 84, 24 } },
        { &e.vaivenPanel.routeBox, { 742, 512, 96, 24 } },
        { &e.vaivenPanel.padToggle, { 846, 512, 48, 24 } },
        { &e.vaivenPanel.keepKey, { 910, 512, 52, 24 } },
        { &e.vaivenPanel.voyageKey, { 786, 483, 176, 20 } },
        { &e.vaivenPanel.vaivenStrip, { 650, 546, 312, 52 } },
        { &e.vaivenPanel.positionKnob, { 654, 610, 40, 40 } },
        { &e.vaivenPanel.crossingBox, { 710, 618, 86, 24 } },
        { &e.vaivenPanel.tideToggle, { 808, 618, 56, 24 } },
        { &e.vaivenPanel.tideRateBox, { 870, 618, 92, 24 } },
        { &e.vaivenPanel.tideShapeBox, { 870, 648, 92, 24 } },
        // LA CELOSÍA
        { &e.celosiaPanel.celosiaToggle, { 1002, 96, 104, 24 } },
        { &e.celosiaPanel.filterTypeBox, { 1114, 96, 96, 24 } },
        { &e.celosiaPanel.cutoffKnob, { 1234, 90, 40, 40 } },
        { &e.celosiaPanel.resonanceKnob, { 1314, 90, 40, 40 } },
        { &e.celosiaPanel.filterEnvKnob, { 1030, 152, 34, 34 } },
        { &e.celosiaPanel.keyTrackKnob, { 1300, 152, 34, 34 } },
        // EL CLAUSTRO
        { &e.claustroPanel.bocaToggle, { 1002, 256, 124, 24 } },
        { &e.claustroPanel.vowelKnob, { 1013, 294, 34, 34 } },
        { &e.claustroPanel.bocaMixKnob, { 1125, 294, 34, 34 } },
        { &e.claustroPanel.eolicaToggle, { 1182, 256, 124, 24 } },
        { &e.claustroPanel.ringKnob, { 1193, 294, 34, 34 } },
        { &e.claustroPanel.eolicaMixKnob, { 1305, 294, 34, 34 } },
        { &e.claustroPanel.campanarioToggle, { 1002, 370, 124, 24 } },
        { &e.claustroPanel.cortejoRateKnob, { 1249, 408, 34, 34 } },
        { &e.claustroPanel.mantoToggle, { 1002, 484, 124, 24 } },
        { &e.claustroPanel.heightKnob, { 1249, 522, 34, 34 } },
        { &e.claustroPanel.peregrinoToggle, { 1002, 598, 100, 24 } },
        { &e.claustroPanel.echoTimeBox, { 1106, 598, 64, 24 } },
        { &e.claustroPanel.feedbackKnob, { 1013, 636, 34, 34 } },
        { &e.claustroPanel.susurroToggle, { 1182, 598, 124, 24 } },
        { &e.claustroPanel.turnKnob, { 1249, 636, 34, 34 } },
        { &e.claustroPanel.respiroToggle, { 1002, 712, 124, 24 } },
        { &e.claustroPanel.openKnob, { 1125, 750, 34, 34 } },
        { &e.claustroPanel.veladoraToggle, { 1182, 712, 124, 24 } },
        { &e.claustroPanel.glowKnob, { 1305, 750, 34, 34 } },
        // LFO
        { &e.lfoPanel.lfoToggles[0], { 38, 762, 58, 24 } },
        { &e.lfoPanel.lfoWaveBoxes[1], { 414, 762, 92, 24 } },
        { &e.lfoPanel.lfoRateBoxes[2], { 824, 762, 76, 24 } },
        { &e.lfoPanel.lfoTargetBoxes[0], { 38, 794, 156, 24 } },
        { &e.lfoPanel.lfoScopes[1], { 512, 794, 76, 24 } },
        { &e.lfoPanel.lfoDepthKnobs[2], { 910, 764, 42, 42 } },
    };
    for (const auto& [component, want] : cases)
    {
        EXPECT_EQ (component->getBounds(), want) << component->getName() << " " << want.toString();
        // On the canvas itself or in a panel covering it, so bounds are canvas coordinates.
        auto* parent = component->getParentComponent();
        // Stops here on an orphan, since the parent is used next.
        ASSERT_NE (parent, nullptr);
        if (parent != &e.content)
        {
            EXPECT_EQ (parent->getParentComponent(), &e.content);
            // getBounds() is relative to the parent. A panel shifted by 10 pixels would draw its
            // knobs 10 pixels off while their own bounds still matched the table, so the panel has
            // to cover the canvas exactly.
            EXPECT_EQ (parent->getBounds(), e.content.getLocalBounds());
        }
    }
}

// A panel's controls stand inside its rectangle, in both VAIVÉN layouts: the module menu
// finds a module's controls by where they stand.
TEST_F (Layout, EveryPanelsControlsStandInsideItsRectangle)
{
    auto& e = *editor;
    // 0 is the line layout and 1 the pad layout. Both are laid out in the same editor, so the
    // second pass also meets whatever the first one left behind.
    for (const float pad : { 0.0f, 1.0f })
    {
        setParam (processor, pid::vaivenPad, pad);
        e.layoutContent();
        int panels = 0;
        for (auto* child : e.content.getChildren())
        {
            // The canvas also holds children that are not module panels, such as the header keys;
            // the cast passes over them.
            auto* panel = dynamic_cast<oruk::quarin::edit::ModulePanel*> (child);
            if (panel == nullptr)
                continue;
            ++panels;
            EXPECT_FALSE (panel->area().isEmpty());
            for (auto* c : panel->getChildren())
            {
                // Each VAIVÉN layout hides controls that the other one uses. Those need no valid
                // place while hidden, so only visible ones are checked.
                if (c->isVisible())
                {
                    EXPECT_TRUE (panel->area().contains (c->getBounds()))
                        << panel->area().toString() << " " << c->getBounds().toString() << " pad " << pad;
                }
            }
        }
        // Without this the test would pass if the cast matched nothing and the inner checks never
        // ran.
        EXPECT_GE (panels, 1);
    }
}

// The tab key moves through the canvas in reading order, panels or not: the controls take
// their turn among the canvas's other children, top to bottom, then left to right.
TEST_F (Layout, KeyboardFocusMovesInReadingOrderAcrossThePanels)
{
    auto& e = *editor;
    // The editor supplies its own traverser, so this checks the order that the Tab key would
    // follow without sending any key.
    const auto traverser = e.createKeyboardFocusTraverser();
    ASSERT_NE (traverser, nullptr);

    // LA CELOSÍA's first row (y 96) reads before LA LUZ's (y 97), though LA LUZ is bound first.
    EXPECT_EQ (traverser->getNextComponent (&e.celosiaPanel.filterTypeBox), &e.luzPanel.luzToggle);
    // The filter box stands at (1114, 96) and the LA LUZ toggle at (650, 97). One pixel of height
    // outweighs 464 pixels to the left, because y is compared first and x only breaks ties. The
    // step back must mirror the step forward.
    EXPECT_EQ (traverser->getPreviousComponent (&e.luzPanel.luzToggle), &e.celosiaPanel.filterTypeBox);

    // The controls that can take the focus now: visible, enabled and wanting it. This is the
    // yardstick for what the traverser must reach.
    std::set<juce::Component*> onCanvas;
    for (auto* c : oruk::quarin::edit::controlsOn (e.content))
        if (c->isVisible() && c->isEnabled() && c->getWantsKeyboardFocus())
            onCanvas.insert (c);
    // Keeps the traverser's order but drops components that are not in the set, such as parts
    // inside a control, whose bounds are relative to something other than the canvas.
    std::vector<juce::Component*> visited;
    for (auto* c : traverser->getAllComponents (&e))
        if (onCanvas.count (c) != 0)
            visited.push_back (c);
    EXPECT_EQ (visited.size(), onCanvas.size());
    // A lower limit, so that two nearly empty lists of equal size cannot pass.
    EXPECT_GT (visited.size(), 40u);
    // Checking each neighbouring pair is enough to prove the whole order. Bounds from different
    // panels can be compared because every panel covers the canvas, as ControlsStandAtTheirPlaces
    // checks.
    for (size_t i = 1; i < visited.size(); ++i)
    {
        const auto a = visited[i - 1]->getBounds(), b = visited[i]->getBounds();
        EXPECT_TRUE (a.getY() < b.getY() || (a.getY() == b.getY() && a.getX() <= b.getX()))
            << a.toString() << " before " << b.toString();
    }
}

TEST_F (Layout, ThePresetKeysFollowTheWordmarksWidth)
{
    auto& e = *editor;
    // The wordmark's width: both words in glyph units, scaled by 15 / 48, plus 16.5, rounded up to
    // a whole pixel. If the words came to 480 units, that would be 150 + 16.5 = 166.5, so L would
    // be 167. The rounding must match the layout's, or every rectangle below is off by one.
    const int L = (int) std::ceil ((oruk::mark::wordUnits ("ORUK") + oruk::mark::wordUnits ("QUARIN")) * 15.0f / 48.0f
                                   + 16.5f);
    EXPECT_EQ (e.creditsSpot.getBounds(), R (20, 12, L + 8, 32));
    // The keys hang on L with fixed offsets: the previous key ends at L + 62, the preset name runs
    // from L + 88 to L + 288, the next key starts 2 pixels later and ends at L + 314, and the save
    // key follows after 8 more. A wider wordmark moves the whole row and changes no gap.
    EXPECT_EQ (e.prevPresetKey.getBounds(), R (L + 38, 16, 24, 26));
    EXPECT_EQ (e.presetsKey.getBounds(), R (L + 88, 14, 200, 30));
    EXPECT_EQ (e.nextPresetKey.getBounds(), R (L + 290, 16, 24, 26));
    EXPECT_EQ (e.saveKey.getBounds(), R (L + 322, 17, 46, 24));
}

TEST_F (Layout, PadModeMovesTheStripAndSwapsThePositionForTheFaders)
{
    auto& e = *editor;
    // Line mode is the starting point, so the changes checked below come from the parameter and
    // not from the initial state.
    EXPECT_FALSE (e.vaivenPanel.padLayout);
    EXPECT_TRUE (e.vaivenPanel.positionKnob.isVisible());
    EXPECT_TRUE (e.vaivenPanel.routeBox.isVisible());
    EXPECT_FALSE (e.vaivenPanel.padXKnob.isVisible());

    setParam (processor, pid::vaivenPad, 1.0f);
    // Called directly so that the new mode is laid out before the checks, without waiting for the
    // editor to notice the change.
    e.layoutContent();
    EXPECT_TRUE (e.vaivenPanel.padLayout);
    EXPECT_FALSE (e.vaivenPanel.positionKnob.isVisible());
    EXPECT_FALSE (e.vaivenPanel.routeBox.isVisible());
    EXPECT_TRUE (e.vaivenPanel.padXKnob.isVisible());
    EXPECT_TRUE (e.vaivenPanel.padYKnob.isVisible());
    // The strip grows from 52 to 132 pixels high and now spans x 650 to 962 and y 544 to 676. The
    // X fader lies just under it at 678, while the Y fader at 784 and the crossing box at 810 fall
    // inside its rectangle, which is why the stacking order is checked next.
    const std::pair<juce::Component*, R> cases[] {
        { &e.vaivenPanel.vaivenStrip, { 650, 544, 312, 132 } },
        { &e.vaivenPanel.padXKnob, { 650, 678, 132, 18 } },
        { &e.vaivenPanel.padYKnob, { 784, 544, 18, 132 } },
        { &e.vaivenPanel.crossingBox, { 810, 632, 70, 22 } },
        { &e.vaivenPanel.tideToggle, { 886, 632, 76, 22 } },
        { &e.vaivenPanel.tideRateBox, { 810, 658, 74, 22 } },
        { &e.vaivenPanel.tideShapeBox, { 888, 658, 74, 22 } },
    };
    for (const auto& [component, want] : cases)
        EXPECT_EQ (component->getBounds(), want);

    // The faders and the tide row stand above the strip they overlap.
    const int strip = e.vaivenPanel.getIndexOfChildComponent (&e.vaivenPanel.vaivenStrip);
    // In JUCE a child with a higher index is painted later and offered the mouse first. Behind the
    // strip, these controls would be painted over and lose their clicks to it.
    for (juce::Component* c : { (juce::Component*) &e.vaivenPanel.padXKnob, (juce::Component*) &e.vaivenPanel.padYKnob,
                                (juce::Component*) &e.vaivenPanel.crossingBox, (juce::Component*) &e.vaivenPanel.tideShapeBox })
        EXPECT_GT (e.vaivenPanel.getIndexOfChildComponent (c), strip);

    // Goes back to line mode in the same editor, to show that the pad layout leaves nothing
    // behind: the strip returns to its old rectangle and the position knob shows again.
    setParam (processor, pid::vaivenPad, 0.0f);
    e.layoutContent();
    EXPECT_FALSE (e.vaivenPanel.padLayout);
    EXPECT_EQ (e.vaivenPanel.vaivenStrip.getBounds(), R (650, 546, 312, 52));
    EXPECT_TRUE (e.vaivenPanel.positionKnob.isVisible());
}

TEST_F (Layout, TheOverlaysSitOverTheCanvas)
{
    auto& e = *editor;
    using Dock = oruk::quarin::ui::RandomDock;
    // Makes docks with a chosen number of made-up parts. The docks are built here and not through
    // the editor's toggles, so their row counts do not depend on how many modules the instrument
    // has.
    auto chips = [] (int n) {
        std::vector<Dock::Chip> list;
        for (int i = 0; i < n; ++i)
            list.push_back ({ "PART" + juce::String (i), {} });
        return list;
    };

    e.randomDock = std::make_unique<Dock> (chips (10), std::vector<Dock::Quick> {}, juce::StringArray(), Dock::Words());
    e.resetPanel = std::make_unique<Dock> (chips (7), std::vector<Dock::Quick> {}, juce::StringArray(), Dock::Words());
    // Choices in the words give a dock its radio row; the default words used above have none.
    Dock::Words radio;
    radio.choices = { "ONE", "TWO" };
    auto withRadio = std::make_unique<Dock> (chips (3), std::vector<Dock::Quick> {}, juce::StringArray(), radio);
    e.historyPanel = std::make_unique<oruk::quarin::ui::HistoryPanel> (processor.undoManager);
    e.layoutContent();
    // Docks grow upwards from a fixed bottom edge: 664 + 176 and 694 + 146 both come to 840. Ten
    // chips need 30 pixels more than seven, which is one more row.
    EXPECT_EQ (e.randomDock->getBounds(), R (24, 664, 600, 176));
    EXPECT_EQ (e.resetPanel->getBounds(), R (24, 694, 600, 146));
    // Lines up with the right-hand column: 1056 + 320 = 1376, where EL CLAUSTRO ends, and the same
    // top edge, 64, as LA CELOSÍA.
    EXPECT_EQ (e.historyPanel->getBounds(), R (1056, 64, 320, 400));

    // A radio row adds a row's height; the bottom edge stays at 840.
    std::swap (e.resetPanel, withRadio);
    // The swap puts the three-chip dock with the radio row in the reset panel's place, while
    // withRadio keeps the seven-chip one alive until the test ends. Three chips and the radio row
    // come to 176, as high as ten chips without one.
    e.layoutContent();
    EXPECT_EQ (e.resetPanel->getBounds(), R (24, 664, 600, 176));

    e.padPanel = std::make_unique<oruk::pad::Panel> (*processor.pad, oruk::pad::Style(), nullptr, nullptr);
    e.layoutContent();
    // The pad panel shares the docks' bottom edge, 540 + 300 = 840.
    EXPECT_EQ (e.padPanel->getBounds(), R (350, 540, 700, 300));
    e.padPanel.reset();
}

TEST_F (Layout, LayingOutTwiceChangesNothing)
{
    auto& e = *editor;
    // The editor has already been laid out when it was created, so these are the results of an
    // earlier pass. The test catches a layout that works from a control's current bounds, or trims
    // a shared rectangle without resetting it, and so drifts with each call.
    std::vector<R> before;
    for (auto* c : oruk::quarin::edit::controlsOn (e.content))
        before.push_back (c->getBounds());
    e.layoutContent();
    // Matches controls by position in the list, which relies on controlsOn giving the same
    // controls in the same order both times.
    size_t i = 0;
    for (auto* c : oruk::quarin::edit::controlsOn (e.content))
        EXPECT_EQ (c->getBounds(), before[i++]);
}

// A plain TEST without the fixture, because the kind of host has to be set before the processor is
// created, and the fixture creates its processor as a member.
TEST (LayoutHost, TempoShowsOnlyInTheStandaloneApplication)
{
    // Does here what the fixture's SetUp does for the other tests.
    OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
    {
        // The inner scope destroys the editor and then the processor before the wrapper type
        // changes below, so neither ever sees both kinds of host.
        OrukQuarinProcessor hosted;
        OrukQuarinEditor e (hosted);
        EXPECT_FALSE (e.mixerPanel.tempoKnob.isVisible());
    }
    // JUCE keeps this in two places: the static that PluginHostType reads, and the type that the
    // next AudioProcessor takes over in its constructor. Both are set, so that whichever one the
    // code asks, the answer is standalone.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    {
        OrukQuarinProcessor standalone;
        OrukQuarinEditor e (standalone);
        EXPECT_TRUE (e.mixerPanel.tempoKnob.isVisible());
        // The same rectangle that ControlsStandAtTheirPlaces expects without the standalone
        // setting: the knob is given its place either way, and only its visibility depends on the
        // host.
        EXPECT_EQ (e.mixerPanel.tempoKnob.getBounds(), R (412, 392, 40, 40));
    }
    // Both settings outlive this test. Left as they are, processors created by later tests in the
    // same program would also take themselves for standalone.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
}
