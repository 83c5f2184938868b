#pragma once

// A pop-up menu read back as rows, one per item at one level, so tests can check what a
// menu offers without showing it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace oruk::test
{

struct MenuRow
{
    int id = 0;
    juce::String text;
    bool enabled = false, ticked = false, header = false, separator = false;
    const juce::PopupMenu* sub = nullptr;
};

/** The items of menu at its top level, in order; sub points into menu. */
inline std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.isSectionHeader,
                          item.isSeparator, item.subMenu.get() });
    }
    return rows;
}

} // namespace oruk::test
