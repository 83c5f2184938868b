// Every text the editor paints has its glyphs in the typeface that draws it: keys, labels,
// panels, menus, tooltips and the deciphering captions at every skin.

#include "controls/CodePoints.h"
#include "controls/Descifre.h"
#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"
#include "tests/support/GlyphRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
namespace descifre = oruk::descifre;
using oruk::test::GlyphRecorder;

/** A caption frozen on one frame per letter: its katakana (kana) or a scramble sign. */
void freeze (descifre::Text& caption, bool kana, int seed)
{
    // Cells left by an earlier pass are dropped first, so the caption holds one cell for each code
    // point of its present text.
    caption.cells.clear();
    // The seed picks the first scramble sign, so two captions frozen with different seeds begin at
    // different places in the list of signs.
    int j = seed;
    for (auto c : oruk::utf8::codePoints (caption.text))
    {
        descifre::Text::Cell cell;
        cell.letter = c;
        // A start this far ahead, with an end further still, holds the caption on its first frame
        // while the editor's timer callback runs.
        cell.start = 1.0e15;
        const int k = descifre::kanaOf (c);
        const auto& signs = descifre::marks();
        // A space stays a space. A letter without a katakana (k is 0) falls back to a sign even
        // when kana is asked for. Only letters that take a sign move j on, and the modulo wraps it
        // round the list.
        cell.frames.add (c == ' ' ? c : (kana && k != 0 ? k : signs[j++ % signs.size()]));
        cell.frames.add (c);
        caption.cells.push_back (cell);
    }
    caption.end = 2.0e15;
}

// Draws the rows through the look and feel directly, so no menu window has to open. A submenu's
// rows are drawn right after the row that leads to it.
void drawMenu (juce::LookAndFeel& lf, juce::Graphics& g, const juce::PopupMenu& menu)
{
    // Rows are painted over each other in one place, because only their glyphs are recorded and
    // not where they stand.
    const juce::Rectangle<int> row (0, 0, 600, 24);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            lf.drawPopupMenuSectionHeader (g, row, item.text);
        else
            lf.drawPopupMenuItem (g, row, item.isSeparator, item.isEnabled, false, item.isTicked, item.subMenu != nullptr,
                                  item.text, item.shortcutKeyDescription, nullptr, nullptr);
        if (item.subMenu != nullptr)
            drawMenu (lf, g, *item.subMenu);
    }
}

// Walks the component and its children depth first. Tooltips are shown in a window of their own,
// so painting the editor alone would leave them out.
void drawTips (juce::LookAndFeel& lf, juce::Graphics& g, juce::Component& c)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
        if (auto tip = client->getTooltip(); tip.isNotEmpty())
            lf.drawTooltip (g, tip, 600, 300);
    for (auto* child : c.getChildren())
        drawTips (lf, g, *child);
}

// The processor is declared before the editor that is built on it, so it also outlives the editor
// when the members are destroyed.
struct Glyphs : public ::testing::Test
{
    void SetUp() override
    {
        // This comes before the editor is built, so settings left by an earlier run cannot shape
        // it.
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }
    void TearDown() override
    {
        // The editor goes first, so a settings file written while it closes is deleted below as
        // well.
        editor.reset();
        // The skin is shared state that outlives the editor; without this the next test would
        // begin in the last skin applied here.
        oruk::quarin::currentSkin() = oruk::quarin::Skin::space;
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
    }

    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace

TEST_F (Glyphs, EveryPaintedTextHasItsGlyphsAtEverySkin)
{
    // The typeface is dereferenced further down, so the test must stop here if there is none.
    ASSERT_NE (descifre::kanaTypeface(), nullptr);
    // Open every panel, so their keys and labels paint too.
    editor->toggleRandomDock();
    editor->toggleResetPanel();
    editor->toggleHistory();
    editor->toggleOrukPad();
    editor->openCredits();
    processor.voyageName = "MAREA";
    editor->timerCallback();

    const oruk::quarin::Skin skins[] { oruk::quarin::Skin::oruk, oruk::quarin::Skin::space, oruk::quarin::Skin::jet };
    for (const auto skin : skins)
        for (const bool kana : { true, false })
        {
            // Three skins with two kinds of caption make six passes, and the trace says which of
            // them failed.
            SCOPED_TRACE (juce::String ((int) skin) + (kana ? " katakana" : " signs"));
            editor->applySkin (skin);
            freeze (editor->titleCaption, kana, 0);
            editor->presetCaption.text = "LUZ DE NOCHE";
            freeze (editor->presetCaption, kana, 5);
            editor->timerCallback();

            juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            GlyphRecorder recorder (image);
            juce::Graphics g (recorder);
            editor->paintEntireComponent (g, true);

            auto& lf = editor->getLookAndFeel();
            juce::Array<juce::File> userFiles;
            drawMenu (lf, g, editor->makePresetMenu (userFiles));
            drawMenu (lf, g, editor->makeMidiMenu());
            drawMenu (lf, g, editor->makeViewMenu (1.751f));
            drawMenu (lf, g, editor->voyageMenu ({}));
            drawTips (lf, g, *editor);

            // An empty list of missing glyphs proves nothing if little was painted, so the number
            // of recorded glyphs is checked first.
            EXPECT_GT (recorder.count(), 60u) << "the walk painted the editor's texts";
            EXPECT_EQ (recorder.missing(), juce::String());
            if (kana)
            {
                // The recorder files its glyphs under the typeface's name and style with a space
                // between, so the key is put together the same way.
                const auto kanaName = descifre::kanaTypeface()->getName() + " " + descifre::kanaTypeface()->getStyle();
                ASSERT_EQ (recorder.drawn.count (kanaName), 1u) << "the captions' katakana are drawn in their own typeface";
                EXPECT_TRUE (recorder.drawn.at (kanaName).count (0x30EB)) << "L of LUZ";
            }
        }
}

TEST (CaptionLayout, KatakanaTakeTheCaptionsHeightInTheirOwnTypeface)
{
    const auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.5f, juce::Font::plain);
    // The three bytes are the UTF-8 form of one katakana: 0x3000 + 0xC0 + 0x2B = 0x30EB, the code
    // point looked for below.
    const auto shown = juce::String::fromUTF8 ("L\xe3\x83\xab"
                                               "Z");
    auto glyphs = descifre::arrange (shown, font);
    // One glyph for each character; the checks below use indexes 0 to 2 and rely on it.
    ASSERT_EQ (glyphs.getNumGlyphs(), 3);
    // One line, left to right, no overlaps; the width is where the last glyph ends.
    EXPECT_FLOAT_EQ (glyphs.getGlyph (0).getBaselineY(), glyphs.getGlyph (1).getBaselineY());
    EXPECT_GE (glyphs.getGlyph (1).getLeft(), glyphs.getGlyph (0).getRight() - 0.01f);
    EXPECT_GE (glyphs.getGlyph (2).getLeft(), glyphs.getGlyph (1).getRight() - 0.01f);
    EXPECT_FLOAT_EQ (descifre::widthOf (shown, font), glyphs.getGlyph (2).getRight());
    // Text without katakana measures the same as in the plain font.
    EXPECT_FLOAT_EQ (descifre::widthOf ("LUZ", font), font.getStringWidthFloat ("LUZ"));

    // The katakana at the caption's height: as tall as a capital of the text, within reason.
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        g.setColour (juce::Colours::white);
        descifre::draw (g, shown, font, { 0.0f, 0.0f, 200.0f, 40.0f }, juce::Justification::centredLeft);
    }
    EXPECT_EQ (recorder.missing(), juce::String());
    const auto kanaName = descifre::kanaTypeface()->getName() + " " + descifre::kanaTypeface()->getStyle();
    ASSERT_EQ (recorder.drawn.count (kanaName), 1u);
    // The set holds the katakana alone, so L and Z were not drawn in its typeface.
    EXPECT_EQ (recorder.drawn.at (kanaName), std::set<int> { 0x30EB });
    const auto kanaBox = glyphs.getBoundingBox (1, 1, false), letterBox = glyphs.getBoundingBox (0, 1, false);
    // The tolerance is a share of the letter's height: beside a letter 10 px tall, a katakana from
    // 6.5 to 13.5 px passes.
    EXPECT_NEAR (kanaBox.getHeight(), letterBox.getHeight(), 0.35f * letterBox.getHeight());
}

// Menus scale with the window they stand by; at the smallest sizes their text stays at
// 11 px or more on screen.
TEST_F (Glyphs, MenuTextIsAtLeastElevenPixelsOnScreenAtEveryWindowScale)
{
    auto& lf = editor->getLookAndFeel();
    juce::PopupMenu::Item item ("LUZ DE NOCHE");
    item.itemID = 1;
    for (const double scale : OrukQuarinEditor::kViewScales)
    {
        SCOPED_TRACE (scale);
        editor->applySize ((float) scale);
        // The target component lets the look and feel find the scale of the window the menu stands
        // by.
        const auto options = juce::PopupMenu::Options().withTargetComponent (&editor->presetsKey);
        const float onScreen = juce::Component::getApproximateScaleFactorForComponent (&editor->presetsKey);
        EXPECT_NEAR (onScreen, scale, 0.02);

        int width = 0, height = 0;
        // With -1 no standard row height is imposed. The width and height come back through the
        // references and size the image below.
        lf.getIdealPopupMenuItemSizeWithOptions (item.text, false, -1, width, height, options);
        juce::Image image (juce::Image::ARGB, width, height, true);
        GlyphRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            lf.drawPopupMenuItemWithOptions (g, { width, height }, false, item, options);
            lf.drawPopupMenuSectionHeaderWithOptions (g, { width, height }, "NOCHE", options);
        }
        // At scale 0.5 the text must be about 22 px before scaling to pass. At 1.75 about 6.3 px
        // would do, so there the next check is the stricter one.
        EXPECT_GE (recorder.smallest * onScreen, 10.99f);
        EXPECT_GE (recorder.smallest, 13.8f) << "never smaller than at full size";
    }
}
