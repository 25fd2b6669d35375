#pragma once
// Glyph rasteriser over FreeType: a chain of font faces, each character taken from the first
// face that has it (DejaVu Sans first, WenQuanYi Micro Hei for Chinese by default).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

struct GlyphBitmap {
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
    int bearingX = 0;  ///< pixels from the pen to the bitmap's left edge
    int bearingY = 0;  ///< pixels from the baseline up to the bitmap's top edge
    float advance = 0.0f;  ///< pixels to the next pen position
    bool found = false;    ///< some face had this character
    std::vector<std::uint8_t> coverage;  ///< width * height, top row first
};

class Font {
public:
    /// The faces that exist among `files`, in order; if none can be opened, the default faces.
    /// Each file that cannot be opened is logged.
    static std::shared_ptr<const Font> Load(const std::vector<std::filesystem::path>& files, int pixelSize = 48);
    static std::shared_ptr<const Font> LoadDefault(int pixelSize = 48) { return Load(DefaultFiles(), pixelSize); }
    static std::vector<std::filesystem::path> DefaultFiles();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    GlyphBitmap Render(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const;
    int FaceCount() const { return static_cast<int>(faces.size()); }
    int PixelSize() const { return pixelSize; }
    float Ascender() const { return ascender; }   ///< pixels above the baseline
    float LineHeight() const { return lineHeight; }  ///< pixels between baselines

    struct Key {
        explicit Key() = default;
    };
    Font(Key, int pixelSize);

private:
    struct Library;
    bool OpenFace(const std::filesystem::path& file);

    std::unique_ptr<Library> library;
    std::vector<void*> faces;  // FT_Face, closed in the destructor
    int pixelSize = 48;
    float ascender = 0.0f;
    float lineHeight = 0.0f;
};

}  // namespace engine
