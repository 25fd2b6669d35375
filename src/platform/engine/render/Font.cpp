/*
 * Opens a chain of FreeType faces at one pixel size and turns characters into coverage bitmaps.
 * Load() tries the given files, then the default ones if none opened, and still returns a Font
 * when no face is available. Render() and HasGlyph() walk the faces in the order they were opened,
 * so that order sets the priority.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "../log/Log.h"

namespace engine {

// Owns the FreeType instance of one Font. The handle stays null if initialisation fails, and
// OpenFace() then refuses every file.
struct Font::Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

Font::Font(Key, int pixelSize_) : library(std::make_unique<Library>()), pixelSize(pixelSize_ < 4 ? 4 : pixelSize_) {}

Font::~Font() {
    // Faces must be closed before their library. This body runs before the library member is
    // destroyed, which gives that order.
    for (void* face : faces) FT_Done_Face(static_cast<FT_Face>(face));
}

std::vector<std::filesystem::path> Font::DefaultFiles() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

bool Font::OpenFace(const std::filesystem::path& file) {
    if (!library->handle) return false;
    FT_Face face = nullptr;
    // Index 0 selects the first face when the file is a collection.
    if (FT_New_Face(library->handle, file.c_str(), 0, &face) != 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        return false;
    }
    // The first face that opens sets the line metrics for the whole chain. FreeType gives them in
    // 1/64 pixel, so 2880 means 45 pixels.
    if (faces.empty()) {
        ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    }
    faces.push_back(face);
    return true;
}

std::shared_ptr<const Font> Font::Load(const std::vector<std::filesystem::path>& files, int pixelSize) {
    auto font = std::make_shared<Font>(Key{}, pixelSize);
    for (const auto& file : files) {
        if (!font->OpenFace(file)) LogWarning("Font::Load(): cannot open font {0}", file.string());
    }
    if (font->faces.empty()) {
        for (const auto& file : DefaultFiles()) {
            if (!font->OpenFace(file)) LogError("Font::Load(): cannot open fallback font {0}", file.string());
        }
    }
    // Without a face, the metrics are estimated so that layout still gets usable line spacing:
    // 38.4 and 57.6 pixels at size 48.
    if (font->faces.empty()) {
        font->ascender = static_cast<float>(font->pixelSize) * 0.8f;
        font->lineHeight = static_cast<float>(font->pixelSize) * 1.2f;
    }
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    for (void* f : faces) {
        if (FT_Get_Char_Index(static_cast<FT_Face>(f), codepoint) != 0) return true;
    }
    return false;
}

GlyphBitmap Font::Render(char32_t codepoint) const {
    GlyphBitmap out;
    // A character that no face can render keeps this advance and an empty bitmap: 24 pixels at
    // size 48.
    out.advance = static_cast<float>(pixelSize) * 0.5f;
    for (void* f : faces) {
        auto face = static_cast<FT_Face>(f);
        const FT_UInt index = FT_Get_Char_Index(face, codepoint);
        // FreeType returns index 0 for a character the face lacks, so the next face is tried.
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        out.found = true;
        out.width = static_cast<int>(slot->bitmap.width);
        out.height = static_cast<int>(slot->bitmap.rows);
        out.bearingX = slot->bitmap_left;
        out.bearingY = slot->bitmap_top;
        out.advance = static_cast<float>(slot->advance.x) / 64.0f;
        out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; ++y) {
            // Rows are pitch bytes apart, which can be more than the width; copying them one by
            // one packs them tightly. The copy is needed because the next glyph loaded into this
            // face reuses the slot.
            const unsigned char* row = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
            for (int x = 0; x < out.width; ++x) out.coverage[static_cast<size_t>(y * out.width + x)] = row[x];
        }
        return out;
    }
    return out;
}

}  // namespace engine
