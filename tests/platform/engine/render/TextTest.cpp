/*
 * Checks text on its way from font to pixels: glyph bitmaps, line layout with anchors, wrapping
 * and fitting, UTF-8 decoding, and finally a rendered picture. The layout tests put a GlyphAtlas
 * over the default font and derive their expected sizes from text measured by LayoutText itself or
 * from the font's line height, so they do not depend on one font's exact numbers. The last test
 * builds a World with a Renderer and counts bright pixels in what Capture returns.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/render/TextMesh.h"

namespace engine {
namespace {

TEST(Font, FindsLatinAndChineseGlyphsInTheDefaultFaces) {
    const auto font = Font::LoadDefault(32);
    ASSERT_EQ(font->FaceCount(), 2);
    for (char32_t c : {U'A', U'g', U'中', U'塔', U'é'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphBitmap g = font->Render(c);
        EXPECT_TRUE(g.found);
        EXPECT_GT(g.width * g.height, 0);
        int inked = 0;
        // A glyph can be found and still have a blank bitmap, so count the strongly covered pixels
        // as well.
        for (auto v : g.coverage) inked += v > 128;
        EXPECT_GT(inked, 5);
    }
}

TEST(Font, MissingFileIsLoggedAndTheDefaultTakesOver) {
    LogCapture log;
    // The one path given cannot load, so any face present afterwards comes from the fallback. The
    // capture has to exist before Load runs to see its message.
    const auto font = Font::Load({"/nonexistent/Broken.ttf"});
    EXPECT_TRUE(log.Contains("/nonexistent/Broken.ttf"));
    EXPECT_GE(font->FaceCount(), 1);
    EXPECT_TRUE(font->Render(U'A').found);
}

TEST(TextLayout, AnchorsLinesAndWraps) {
    GlyphAtlas atlas(Font::LoadDefault(32));
    struct Case { const char* name; const char* text; TextAnchor anchor; const char* widestLine; int lines; };
    const Case cases[] = {
        {"one line", "Hello", TextAnchor::MiddleCenter, nullptr, 1},
        {"newline", "Hello\nWorld", TextAnchor::UpperLeft, nullptr, 2},
        {"wraps at spaces", "one two three four", TextAnchor::UpperLeft, "one two", 3},
        {"wraps chinese", "积木塔积木塔积木塔", TextAnchor::UpperLeft, "积木塔", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.size = 1.0f;
        style.anchor = c.anchor;
        // Measured before maxWidth is set, so the sample line itself cannot wrap. The extra 0.01
        // keeps rounding from breaking a line that just fits. With "one two" as the limit, the
        // text splits into "one two", "three" and "four", which makes 3 lines.
        const float maxWidth = c.widestLine ? LayoutText(atlas, c.widestLine, style).size.x + 0.01f : 0.0f;
        style.maxWidth = maxWidth;
        const TextLayoutResult r = LayoutText(atlas, c.text, style);
        // Converts font pixels to layout units: at style size 1, the height of a line is the
        // font's line height divided by its pixel size.
        const float lineHeight = atlas.GetFont().LineHeight() / static_cast<float>(atlas.GetFont().PixelSize());
        EXPECT_NEAR(r.size.y, lineHeight * static_cast<float>(c.lines), 1e-3f);
        if (maxWidth > 0) {
            EXPECT_LE(r.size.x, maxWidth);
        }
        ASSERT_FALSE(r.glyphs.empty());
        float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const PlacedGlyph& g : r.glyphs) {
            minX = std::min(minX, g.min.x);
            maxX = std::max(maxX, g.max.x);
            maxY = std::max(maxY, g.max.y);
        }
        if (c.anchor == TextAnchor::MiddleCenter) {
            // Extents symmetric about zero cancel out, for example -1.2 and 1.2. The tolerance
            // allows for glyph boxes that do not match the measured width exactly.
            EXPECT_NEAR(minX + maxX, 0.0f, 0.15f) << "centred on the anchor";
        } else {
            EXPECT_GE(minX, -0.1f);
            // y grows upwards, so text hanging from an anchor at 0 has no glyph top above it.
            EXPECT_LE(maxY, 0.01f) << "hangs below an upper anchor";
        }
    }
}

TEST(TextLayout, AFitWidthShrinksOnlyTextThatIsWiderAboutItsAnchor) {
    GlyphAtlas atlas(Font::LoadDefault(32));
    TextStyle style;
    style.anchor = TextAnchor::MiddleCenter;
    // Taken before fitWidth is assigned, as the reference for both cases.
    const TextLayoutResult natural = LayoutText(atlas, "Build a Level", style);
    struct Case { const char* name; float fit; float width; };
    const Case cases[] = {{"wider than the fit", natural.size.x * 0.5f, natural.size.x * 0.5f},
                          {"narrower than the fit", natural.size.x * 2.0f, natural.size.x}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        style.fitWidth = c.fit;
        const TextLayoutResult r = LayoutText(atlas, "Build a Level", style);
        EXPECT_NEAR(r.size.x, c.width, 1e-3f);
        // Scaling is uniform: a fit of half the natural width also halves the height, while a fit
        // of twice the width leaves both unchanged.
        EXPECT_NEAR(r.size.y, natural.size.y * c.width / natural.size.x, 1e-3f) << "the height shrinks alike";
        float minX = 1e9f, maxX = -1e9f;
        for (const PlacedGlyph& g : r.glyphs) minX = std::min(minX, g.min.x), maxX = std::max(maxX, g.max.x);
        EXPECT_LE(maxX - minX, c.width + 0.05f);
        EXPECT_NEAR(minX + maxX, 0.0f, 0.15f) << "still centred on the anchor";
    }
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE4\xB8\xAD"), std::u32string(U"Aé中"));
    // The three-byte sequence stops after two bytes, and each stray byte gives its own replacement
    // character, not one for the pair.
    EXPECT_EQ(DecodeUtf8("A\xE4\xB8"), std::u32string(U"A\uFFFD\uFFFD"));
    EXPECT_EQ(DecodeUtf8("\xFF"), std::u32string(U"\uFFFD"));
}

TEST(TextMesh, EnglishAndChineseTextPutInkOnScreen) {
    struct Case { const char* name; const char* text; };
    const Case cases[] = {{"english", "Block"}, {"chinese", "积木塔"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* renderer = world.AddSystem<Renderer>();
        GameObject* cam = world.CreateGameObject("Camera");
        cam->GetTransform()->SetPosition({0, 0, -2});
        auto* camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
        GameObject* label = world.CreateGameObject("Label");
        auto* text = label->AddComponent<TextMesh>(c.text);
        text->characterSize = 0.4f;
        text->color = Color::white();
        auto picture = renderer->Capture(world, *camera, 200, 100);
        ASSERT_TRUE(picture) << picture.error();
        int inked = 0, inkedOutside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const bool ink = picture->GetPixel(x, y).r > 128;
                // The band is x 21 to 179 and y 26 to 74. Ink is white on black, so one colour
                // channel is enough to recognise it.
                const bool centreBand = y > 25 && y < 75 && x > 20 && x < 180;
                inked += ink && centreBand;
                inkedOutside += ink && !centreBand;
            }
        }
        EXPECT_GT(inked, 100);
        // Ink in the margins would mean that the text is off centre or too large, which the count
        // inside the band alone would not show.
        EXPECT_EQ(inkedOutside, 0);
    }
}

}  // namespace
}  // namespace engine
