#pragma once

// Paints into an image and notes every glyph drawn with the typeface that draws it, so a
// test can tell a character the typeface lacks (drawn as its empty box) from one it has.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace oruk::test
{

/** True when the typeface has an outline of its own for the character: the toolkit's
    FreeType faces hand out the missing-glyph box for any character they lack, so the
    character's outline is compared with the box's (a private-use code point no face has). */
inline bool hasGlyph (juce::Typeface& face, int character)
{
    if (character == ' ' || character == 0xA0 || character == '\t')
        return true;
    if (character <= 0)
        return false;
    juce::Path outline, missing;
    face.getOutlineForGlyph (character, outline);
    face.getOutlineForGlyph (0x10FFFD, missing);
    return ! (outline == missing);
}

class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto font = getFont();
        smallest = std::min (smallest, font.getHeight());
        if (auto face = font.getTypefacePtr())
        {
            const auto name = face->getName() + " " + face->getStyle();
            drawn[name].insert (glyphNumber);
            faces[name] = face;
        }
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    /** "typeface: U+XXXX ..." for every drawn glyph its typeface lacks; empty when none. */
    juce::String missing() const
    {
        juce::String out;
        for (const auto& [name, glyphs] : drawn)
            for (auto c : glyphs)
                if (! hasGlyph (*faces.at (name), c))
                    out << name << ": U+" << juce::String::toHexString (c).paddedLeft ('0', 4).toUpperCase() << "\n";
        return out;
    }

    /** How many different glyphs were drawn in all. */
    size_t count() const
    {
        size_t n = 0;
        for (const auto& entry : drawn)
            n += entry.second.size();
        return n;
    }

    std::map<juce::String, std::set<int>> drawn;
    /** The height of the smallest font a glyph was drawn in. */
    float smallest = 1.0e9f;
    std::map<juce::String, juce::Typeface::Ptr> faces;
};

} // namespace oruk::test
