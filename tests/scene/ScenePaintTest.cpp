#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "controls/Skins.h"
#include "scene/Scene.h"

using oruk::anima::Ink;
using oruk::anima::Scene;
using oruk::quarin::getPalette;
using oruk::quarin::Skin;

namespace
{
juce::Image canvas (int w, int h, juce::Colour fill = juce::Colours::magenta)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), fill);
    return image;
}

void paint (Scene& scene, juce::Image& image, juce::Rectangle<float> area, const Ink& ink, float scale = 1.0f,
            std::function<void (juce::Graphics&, juce::Rectangle<float>)> backdrop = {})
{
    juce::Graphics g (image);
    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale));
    scene.paint (g, area, ink, 0.0f, backdrop);
}

Ink inkOf (Skin skin) { return Ink::fromPalette (getPalette (skin)); }

bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

Scene running (float w, float h, float light = 18000.0f, int steps = 30)
{
    Scene scene;
    float levels[12] {};
    for (int i = 0; i < 12; ++i)
        levels[i] = i % 3 == 0 ? 0.9f : 0.2f;
    for (int i = 0; i < steps; ++i)
        scene.advance (1.0f / 30.0f, levels, 0.3f, w, h, light);
    scene.freeze = 0;
    scene.flash = 0.0f;
    return scene;
}

float lightAt (const Scene& scene, int x, int y)
{
    return scene.light.rgba[((size_t) y * (size_t) scene.light.width + (size_t) x) * 4 + 3];
}
} // namespace

TEST (ScenePaint, BeforeTheFirstStepOnlyBackgroundHorizonBackdropAndScanlinesShow)
{
    Scene scene;
    const auto ink = inkOf (Skin::space);
    auto image = canvas (200, 120);
    int calls = 0;
    juce::Rectangle<float> handed;
    paint (scene, image, { 0.0f, 0.0f, 200.0f, 120.0f }, ink, 1.0f,
           [&] (juce::Graphics&, juce::Rectangle<float> r) {
               ++calls;
               handed = r;
           });
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (handed, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 120.0f));

    const auto scanned = ink.dark.overlaidWith (juce::Colour (0x38000000u));
    for (int y = 1; y < 120; ++y)
        for (int x = 0; x < 200; x += 7)
        {
            const auto expected = y % 2 == 1 ? ink.dark : scanned;
            ASSERT_TRUE (near (image.getPixelAt (x, y), expected)) << x << "," << y;
        }
    EXPECT_GT (scene.light.dirtyTop, scene.light.dirtyBottom);
}

TEST (ScenePaint, RunningSceneShowsSkySunFloorAndLight)
{
    const float w = 400.0f, h = 300.0f;
    auto scene = running (w, h);
    const auto ink = inkOf (Skin::space);
    auto image = canvas ((int) w, (int) h);
    paint (scene, image, { 0.0f, 0.0f, w, h }, ink);

    // Nothing of the magenta canvas is left.
    for (int y = 0; y < (int) h; y += 3)
        for (int x = 0; x < (int) w; x += 5)
            ASSERT_FALSE (near (image.getPixelAt (x, y), juce::Colours::magenta, 40)) << x << "," << y;

    // The sky starts at the background colour.
    EXPECT_TRUE (near (image.getPixelAt (1, 1), ink.dark, 3));

    // The upper half of the sun, near its top, is mostly the sun's colour.
    const auto sunColour = ink.gold.interpolatedWith (ink.accent, 0.25f);
    const float r = 0.09f * h * (0.3f * scene.bright + 0.85f);
    const int sx = juce::roundToInt (scene.sun.x);
    int sy = (int) (scene.sun.y - 0.85f * r);
    sy |= 1; // an odd row: no scanline
    const auto top = image.getPixelAt (sx, sy);
    EXPECT_GT (top.getRed(), ink.dark.getRed() + 0.6f * (sunColour.getRed() - ink.dark.getRed()));
    // Beside the sun and just below its centre line, no sun.
    EXPECT_LT (brightness (image.getPixelAt (juce::roundToInt (scene.sun.x - 1.3f * r), sy)), brightness (top) / 2);

    // Below the horizon the floor lines glow; somewhere above it the strands do.
    const int horizon = (int) scene.horizon;
    int floorLit = 0, skyLit = 0;
    for (int y = horizon + 3; y < (int) h; y += 2)
        for (int x = 0; x < (int) w; ++x)
            floorLit += brightness (image.getPixelAt (x, y | 1)) > brightness (ink.dark) + 120 ? 1 : 0;
    for (int y = 1; y < horizon - 60; y += 2)
        for (int x = 0; x < (int) w; ++x)
            skyLit += brightness (image.getPixelAt (x, y)) > brightness (ink.dark) + 60 ? 1 : 0;
    EXPECT_GT (floorLit, 50);
    EXPECT_GT (skyLit, 50);
    EXPECT_LE (scene.light.dirtyTop, scene.light.dirtyBottom);
}

TEST (ScenePaint, LayersAreCachedUntilWhatTheyShowChanges)
{
    auto scene = running (300.0f, 200.0f);
    auto image = canvas (300, 200);
    const juce::Rectangle<float> area (0.0f, 0.0f, 300.0f, 200.0f);
    paint (scene, image, area, inkOf (Skin::space));
    const auto sky = scene.skyImage, ridge = scene.ridgeImage;
    EXPECT_EQ (sky.getWidth(), 300);

    paint (scene, image, area, inkOf (Skin::space));
    EXPECT_EQ (scene.skyImage, sky);
    EXPECT_EQ (scene.ridgeImage, ridge);

    // A new skin rebuilds both, once.
    paint (scene, image, area, inkOf (Skin::jet));
    EXPECT_NE (scene.skyImage, sky);
    EXPECT_NE (scene.ridgeImage, ridge);
    const auto jetSky = scene.skyImage, jetRidge = scene.ridgeImage;
    paint (scene, image, area, inkOf (Skin::jet));
    EXPECT_EQ (scene.skyImage, jetSky);
    EXPECT_EQ (scene.ridgeImage, jetRidge);

    // A new brightness step redraws the sky only (the foreground changes too, unless the
    // text and gold are equal, so hold the colour still with text = gold).
    auto still = inkOf (Skin::jet);
    still.gold = still.text;
    paint (scene, image, area, still);
    const auto stillSky = scene.skyImage, stillRidge = scene.ridgeImage;
    scene.bright += 0.2f;
    paint (scene, image, area, still);
    EXPECT_NE (scene.skyImage, stillSky);
    EXPECT_EQ (scene.ridgeImage, stillRidge);

    // A new size rebuilds both.
    auto bigger = canvas (320, 200);
    paint (scene, bigger, { 0.0f, 0.0f, 320.0f, 200.0f }, still);
    EXPECT_EQ (scene.skyImage.getWidth(), 320);
    EXPECT_NE (scene.ridgeImage, stillRidge);
}

TEST (ScenePaint, FlashSwapsForegroundAndBackground)
{
    const float w = 300.0f, h = 200.0f;
    auto scene = running (w, h);
    const auto ink = inkOf (Skin::space);
    auto image = canvas ((int) w, (int) h);
    paint (scene, image, { 0.0f, 0.0f, w, h }, ink);
    const auto calmKey = scene.skyKey, calmRidge = scene.ridgeKey;

    scene.flash = 0.8f;
    paint (scene, image, { 0.0f, 0.0f, w, h }, ink);
    EXPECT_NE (scene.skyKey, calmKey);
    EXPECT_NE (scene.ridgeKey, calmRidge);
    const auto c = ink.text.interpolatedWith (ink.gold, 0.35f * scene.bright);
    EXPECT_TRUE (near (image.getPixelAt (1, 1), c, 3));
    // The light is drawn in the (now light) background colour: lit pixels stay near it.
    // The floor below the crest is filled with it too.
    EXPECT_TRUE (near (image.getPixelAt (3, (int) h - 1 - ((int) h % 2 == 0 ? 0 : 1)), c, 40));

    // Just above the threshold nothing swaps.
    scene.flash = 0.5f;
    paint (scene, image, { 0.0f, 0.0f, w, h }, ink);
    EXPECT_EQ (scene.skyKey, calmKey);
    EXPECT_TRUE (near (image.getPixelAt (1, 1), ink.dark, 3));
}

TEST (ScenePaint, DisplayScaleIsClampedToOneAndTwo)
{
    auto scene = running (200.0f, 100.0f);
    const auto ink = inkOf (Skin::oruk);

    auto triple = canvas (600, 300);
    paint (scene, triple, { 0.0f, 0.0f, 200.0f, 100.0f }, ink, 3.0f);
    EXPECT_EQ (scene.skyImage.getWidth(), 400);
    EXPECT_EQ (scene.ridgeImage.getHeight(), 200);
    EXPECT_EQ (scene.light.width, 400);
    EXPECT_EQ (scene.light.height, 200);

    auto half = canvas (100, 50);
    paint (scene, half, { 0.0f, 0.0f, 200.0f, 100.0f }, ink, 0.5f);
    EXPECT_EQ (scene.skyImage.getWidth(), 200);
    EXPECT_EQ (scene.light.width, 200);
    EXPECT_EQ (scene.light.height, 100);
}

TEST (ScenePaint, PaintsOnlyInsideItsAreaWithTheOriginAtItsCorner)
{
    auto scene = running (200.0f, 100.0f);
    const auto ink = inkOf (Skin::space);
    auto image = canvas (260, 160);
    juce::Rectangle<float> handed;
    paint (scene, image, { 30.0f, 40.0f, 200.0f, 100.0f }, ink, 1.0f,
           [&] (juce::Graphics& g, juce::Rectangle<float> r) {
               handed = r;
               g.setColour (juce::Colours::lime);
               g.fillRect (juce::Rectangle<float> (0.0f, 1.0f, 4.0f, 1.0f)); // an odd row of the picture
           });
    EXPECT_EQ (handed, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_EQ (image.getPixelAt (29, 60), juce::Colours::magenta);
    EXPECT_EQ (image.getPixelAt (230, 60), juce::Colours::magenta);
    EXPECT_EQ (image.getPixelAt (100, 39), juce::Colours::magenta);
    EXPECT_EQ (image.getPixelAt (100, 140), juce::Colours::magenta);
    EXPECT_TRUE (near (image.getPixelAt (31, 41), juce::Colours::lime));
    EXPECT_FALSE (near (image.getPixelAt (30, 60), juce::Colours::magenta, 40));
}

TEST (ScenePaint, BrightBackgroundGetsLightScanlines)
{
    Scene scene; // no sky gradient and no light yet: the rows differ by the veil alone
    auto ink = inkOf (Skin::space);
    ink.dark = juce::Colour (0xffe0e0e0u);
    ink.text = juce::Colour (0xff202020u);
    ink.gold = ink.text;
    ink.light = true;
    auto image = canvas (120, 80);
    paint (scene, image, { 0.0f, 0.0f, 120.0f, 80.0f }, ink);
    // Rows 0 and 2 carry a faint white veil over the same sky as rows 1 and 3.
    EXPECT_GT (brightness (image.getPixelAt (5, 2)), brightness (image.getPixelAt (5, 1)));
    EXPECT_TRUE (near (image.getPixelAt (5, 1), ink.dark, 3));
}

namespace
{
// A hand-made scene of 100 x 100: a nearer floor line that is high on the left and low on the
// right, a farther one level at y = 70, and two strands, one above the floor and one below it.
Scene crafted()
{
    Scene scene;
    scene.area = { 0.0f, 0.0f, 100.0f, 100.0f };
    scene.horizon = 50.0f;
    scene.sun = { -500.0f, -500.0f };
    scene.floorLines.resize (2);
    for (int p = 0; p < 64; ++p)
    {
        const float x = -10.0f + 120.0f * (float) p / 63.0f;
        scene.floorLines[0].push_back ({ x, 70.0f });
        scene.floorLines[1].push_back ({ x, x < 50.0f ? 60.0f : 80.0f });
    }
    for (float y : { 30.0f, 90.0f })
    {
        Scene::Strand strand;
        strand.first = (int) scene.points.size();
        strand.count = 21;
        strand.width = 1.0f;
        for (int k = 0; k <= 20; ++k)
            scene.points.push_back ({ 10.0f + 4.0f * (float) k, y });
        scene.strands.push_back (strand);
    }
    return scene;
}
} // namespace

TEST (ScenePaint, NearerFloorLinesHideFartherOnesAndTheFloorHidesStrands)
{
    auto scene = crafted();
    const auto ink = inkOf (Skin::space);
    auto image = canvas (100, 100);
    paint (scene, image, { 0.0f, 0.0f, 100.0f, 100.0f }, ink);

    // The strand above the floor shines; the one below the crest adds nothing.
    EXPECT_GT (lightAt (scene, 40, 30), 0.0f);
    for (int x = 0; x < 100; ++x)
        for (int y = 85; y < 95; ++y)
            ASSERT_EQ (lightAt (scene, x, y), 0.0f) << x << "," << y;

    // The nearer line is lit along its whole length.
    EXPECT_GT (lightAt (scene, 20, 60), 0.0f);
    EXPECT_GT (lightAt (scene, 80, 80), 0.0f);
    // The farther line shows only where the nearer one lies below it (the right half).
    EXPECT_GT (lightAt (scene, 80, 70), 0.0f);
    for (int y = 61; y < 80; ++y)
        ASSERT_EQ (lightAt (scene, 20, y), 0.0f) << y;

    // The floor is filled below the highest line: the picture there is plain background.
    EXPECT_TRUE (near (image.getPixelAt (20, 91), ink.dark, 3));
    EXPECT_EQ (scene.floorSkyline.size(), 100u);
    EXPECT_NEAR (scene.floorSkyline[20], 60.0f, 1e-3f);
    EXPECT_NEAR (scene.floorSkyline[80], 70.0f, 1e-3f);
    // Lit strand pixels show in the image.
    EXPECT_GT (brightness (image.getPixelAt (40, 31)), brightness (ink.dark) + 30);
}

TEST (ScenePaint, TornStrandsCarryWarmAndCoolFringes)
{
    auto scene = crafted();
    scene.strands.resize (1);
    scene.strands[0].torn = true;
    scene.jolt = 1.0f; // fringes 5 px either side
    const auto ink = inkOf (Skin::space);
    auto image = canvas (100, 100);
    paint (scene, image, { 0.0f, 0.0f, 100.0f, 100.0f }, ink);
    // Left of the strand's first point only the warm fringe reaches; right of its last the cool one.
    const auto red = [&] (int x, int y) { return scene.light.rgba[((size_t) y * 100 + (size_t) x) * 4]; };
    const auto blue = [&] (int x, int y) { return scene.light.rgba[((size_t) y * 100 + (size_t) x) * 4 + 2]; };
    EXPECT_GT (red (6, 30), blue (6, 30));
    EXPECT_GT (blue (93, 30), red (93, 30));
    EXPECT_EQ (lightAt (scene, 3, 30), 0.0f);
}

TEST (ScenePaint, APartOfThePicturePaintsAsTheWholePictureDoesThereAndAtEverySize)
{
    for (const float scale : { 1.0f, 1.75f })
    {
        auto scene = running (300.0f, 200.0f);
        const juce::Rectangle<float> area (0.0f, 0.0f, 300.0f, 200.0f);
        const int W = juce::roundToInt (300.0f * scale), H = juce::roundToInt (200.0f * scale);
        auto whole = canvas (W, H);
        paint (scene, whole, area, inkOf (Skin::space), scale);

        // The frame kept from the last paint must not show through a smaller one: paint
        // another skin whole first, then the part.
        auto other = canvas (W, H);
        paint (scene, other, area, inkOf (Skin::oruk), scale);
        auto part = canvas (W, H);
        {
            juce::Graphics g (part);
            g.reduceClipRegion (juce::Rectangle<int> (90, 40, 120, 150) * scale);
            g.addTransform (juce::AffineTransform::scale (scale));
            scene.paint (g, area, inkOf (Skin::space), 0.0f, {});
        }
        const auto inside = (juce::Rectangle<int> (90, 40, 120, 150) * scale).reduced (1);
        int differing = 0;
        for (int y = inside.getY(); y < inside.getBottom(); ++y)
            for (int x = inside.getX(); x < inside.getRight(); ++x)
                differing += whole.getPixelAt (x, y) == part.getPixelAt (x, y) ? 0 : 1;
        EXPECT_EQ (differing, 0) << scale;
        // Outside the clip nothing is touched.
        EXPECT_EQ (part.getPixelAt (5, 5), juce::Colours::magenta) << scale;
    }
}
