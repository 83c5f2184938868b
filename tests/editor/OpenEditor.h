#pragma once
// An editor over a fresh processor, with no view settings file at the start.
#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"
#include "tests/support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <memory>

namespace oruk::test
{
inline juce::File editorSettingsFile()
{
    return OrukQuarinEditor::settingsOptions().getDefaultFile();
}

class OpenEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editorSettingsFile().deleteFile();
        oruk::quarin::currentSkin() = oruk::quarin::Skin::space;
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }

    void TearDown() override
    {
        editor.reset();
        processor.engine.sample.store (nullptr);
        editorSettingsFile().deleteFile();
    }

    /** Runs posted calls (deferred closes) for a short while. */
    static void settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    void set (int index, float plain) { setPlain (processor, index, plain); }
    float plain (int index) const { return plainValues (processor)[(size_t) index]; }

    /** The label of the step the undo manager would undo next. */
    juce::String lastStep() const
    {
        return oruk::quarin::ui::HistoryPanel::labelOf (processor.undoManager.getUndoDescription());
    }

    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace oruk::test
