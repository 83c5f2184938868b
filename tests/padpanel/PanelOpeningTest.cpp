// Opening the pad panel over a canvas, closing it later from its own keys, and
// rebuilding it in a new skin.
#include "PanelRig.h"

#include "controls/MidiMenus.h"
#include "controls/Skins.h"
#include "pad/panel/PadPanelSlot.h"

using namespace padpaneltest;

namespace
{
/** The part of an editor that owns the pad panel: a canvas and a toggle. */
struct Host : juce::Component
{
    explicit Host (oruk::pad::Engine& e) : engine (e)
    {
        setSize (1400, 864);
        canvas.setBounds (getLocalBounds());
        addAndMakeVisible (canvas);
    }

    void toggle()
    {
        ++toggles;
        if (slot.isOpen())
        {
            slot.close();
            return;
        }
        slot.open (
            canvas, { 350, 540, 700, 300 }, engine, {}, [this] (const juce::String& s) { said.add (s); },
            oruk::pad::later (*this, [this] {
                if (slot.isOpen())
                    toggle();
            }));
    }

    oruk::pad::Engine& engine;
    juce::Component canvas;
    oruk::pad::PanelSlot slot;
    juce::StringArray said;
    int toggles = 0;
};

struct SkinGuard
{
    oruk::quarin::Skin was = oruk::quarin::currentSkin();
    ~SkinGuard() { oruk::quarin::currentSkin() = was; }
};
} // namespace

TEST_F (PanelRig, OpensOverTheCanvasAndClosesAfterItsClick)
{
    Host host (pad);
    host.toggle();
    auto* p = host.slot.get();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getParentComponent(), &host.canvas);
    EXPECT_TRUE (p->isVisible());
    EXPECT_EQ (p->getBounds(), juce::Rectangle<int> (350, 540, 700, 300));
    EXPECT_EQ (p->style.title, "WXYZ");

    // CLOSE only asks: the panel is still there when its click returns.
    p->closeKey.onClick();
    EXPECT_TRUE (host.slot.isOpen());
    pump (50);
    EXPECT_FALSE (host.slot.isOpen());
    EXPECT_EQ (host.canvas.getNumChildComponents(), 0);

    // Escape asks too; when the panel was closed meanwhile, the late call does nothing.
    host.toggle();
    EXPECT_TRUE (host.slot.get()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    host.toggle();
    EXPECT_FALSE (host.slot.isOpen());
    const int toggles = host.toggles;
    pump (50);
    EXPECT_FALSE (host.slot.isOpen());
    EXPECT_EQ (host.toggles, toggles);
}

TEST_F (PanelRig, ALateCloseAfterTheOwnerIsGoneIsDropped)
{
    auto host = std::make_unique<Host> (pad);
    host->toggle();
    host->slot.get()->closeKey.onClick();
    host.reset();
    pump (50); // would crash if the call reached the deleted host
    SUCCEED();
}

TEST_F (PanelRig, ASkinChangeRebuildsThePanelInTheNewColours)
{
    SkinGuard guard;
    oruk::quarin::currentSkin() = oruk::quarin::Skin::oruk;
    Host host (pad);
    host.toggle();
    host.slot.get()->modeKey.onClick();
    host.slot.get()->driveKey.onClick();
    const auto captions = host.slot.get()->targetKeys[1].getButtonText();

    oruk::quarin::currentSkin() = oruk::quarin::Skin::jet;
    host.toggle();
    host.toggle();
    auto* p = host.slot.get();
    ASSERT_NE (p, nullptr);
    const auto& palette = oruk::quarin::getPalette (oruk::quarin::Skin::jet);
    EXPECT_EQ (p->style.panel, palette[0]);
    EXPECT_EQ (p->style.well, palette[3]);
    EXPECT_EQ (p->style.text, palette[8]);
    EXPECT_EQ (p->style.accent, palette[9]);
    EXPECT_EQ (p->style.line, palette[6]);
    EXPECT_EQ (p->style.dim, oruk::legible::reach (palette[7], palette[1], 5.0f));
    EXPECT_NE (p->style.well, oruk::quarin::getPalette (oruk::quarin::Skin::oruk)[3]);
    EXPECT_TRUE (p->style.font && p->style.frame);

    // The engine holds the settings: the new panel looks the same otherwise.
    EXPECT_EQ (p->modeKey.getButtonText(), "CORNERS");
    EXPECT_EQ (p->driveKey.getButtonText(), "DRIVE ON");
    EXPECT_EQ (p->targetKeys[1].getButtonText(), captions);
    EXPECT_TRUE (p->cornerKeys[0].isVisible());
    EXPECT_TRUE (p->getWantsKeyboardFocus());
}

TEST_F (PanelRig, MidiLearnRequestsBecomeTheAxisTargets)
{
    EXPECT_EQ (oruk::pad::midiTargetsOf ({ 0, 1, 2, 3 }), (std::vector<int> { 118, 119, 120, 121 }));
    EXPECT_EQ (oruk::pad::midiTargetsOf ({ 2 }), std::vector<int> { 120 });

    // The menu the editor shows for a bar's request arms learning for that axis.
    juce::StringArray told;
    auto menu = oruk::quarin::ui::makeMidiMenuFor (*proc.midiMap, OrukQuarinProcessor::describeMidiTarget,
                                                   oruk::pad::midiTargetsOf ({ 2 }), "PAD Z",
                                                   [&] (const juce::String& s) { told.add (s); });
    menu.onResult (100);
    EXPECT_EQ (proc.midiMap->learnTarget.load(), 120);
    EXPECT_EQ (proc.describeMidiTarget (120), "WXYZ Z");
    proc.midiMap->learnTarget.store (-1);
}
