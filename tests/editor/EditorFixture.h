#pragma once

// A processor with its editor, and mouse events made the way the toolkit delivers them:
// first to the component under the pointer, then to the editor listening to it.

#include "controls/HistoryPanel.h"
#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace oruk::test
{

/** A synthetic mouse event on c at pos (c's coordinates); every call gets a later time. */
inline juce::MouseEvent mouseOn (juce::Component& c, juce::Point<float> pos, int mods,
                                 juce::Point<float> downPos = {}, int clicks = 1)
{
    static juce::int64 clock = 5000000;
    const juce::Time t (++clock);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys (mods),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, t, downPos, t,
                             clicks, false);
}

/** Lends the desktop one display while it lives: pop-up menus place themselves on one, and
    headless tests have none. */
struct LentDisplay
{
    LentDisplay()
    {
        juce::Displays::Display screen;
        screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
        screen.isMain = true;
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays().displays.add (screen);
    }
    ~LentDisplay()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        displays().displays.clear();
    }
    static juce::Displays& displays()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    }
};

inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

class EditorFixture : public ::testing::Test
{
protected:
    static constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    static constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

    void SetUp() override
    {
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        editor = std::make_unique<OrukQuarinEditor> (processor);
        // The value bubble is a window of its own, which needs a display: these tests have none.
        for (auto* c : oruk::quarin::edit::controlsOn (editor->content))
            if (auto* slider = dynamic_cast<juce::Slider*> (c))
                slider->setPopupDisplayEnabled (false, false, nullptr);
        processor.apvts.copyState();
        processor.undoManager.clearUndoHistory();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
    }

    juce::Point<float> middleOf (juce::Component& c) const { return c.getLocalBounds().toFloat().getCentre(); }

    /** A press as the toolkit delivers it: the component first, then the editor. */
    void press (juce::Component& c, juce::Point<float> at, int mods = kLeft)
    {
        const auto e = mouseOn (c, at, mods, at);
        c.mouseDown (e);
        editor->mouseDown (e);
        pressedAt = at;
    }
    void press (juce::Component& c, int mods = kLeft) { press (c, middleOf (c), mods); }

    void drag (juce::Component& c, juce::Point<float> by, int mods = kLeft)
    {
        c.mouseDrag (mouseOn (c, pressedAt + by, mods, pressedAt));
    }

    void release (juce::Component& c, int mods = kLeft)
    {
        const auto e = mouseOn (c, pressedAt, mods, pressedAt);
        c.mouseUp (e);
        editor->mouseUp (e);
    }

    /** Has the parameter state record what changed into the undo manager now, as its
        timer would do a little later. */
    void record() { processor.apvts.copyState(); }

    float plain (int index) const
    {
        auto* p = processor.params[(size_t) index];
        return p->convertFrom0to1 (p->getValue());
    }

    void setPlain (int index, float value)
    {
        auto* p = processor.params[(size_t) index];
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
    }

    /** The label of the current undo step ("" while none is named). */
    juce::String stepLabel() const
    {
        const auto name = processor.undoManager.getCurrentTransactionName();
        return name.isEmpty() ? juce::String() : oruk::quarin::ui::HistoryPanel::labelOf (name);
    }

    int steps() const
    {
        juce::StringArray names = processor.undoManager.getUndoDescriptions();
        return names.size();
    }

    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
    juce::Point<float> pressedAt;
};

} // namespace oruk::test
