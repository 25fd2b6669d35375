/*
 * Encodes, decodes and loads small pictures and checks that pixels survive and that unreadable
 * input is reported instead of passed on. A generated gradient serves as the source, so a swapped
 * axis or channel shows up as a wrong colour. Decoding returns an error, while the placeholder
 * loaders log the path and still give a usable magenta picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/engine/render/Texture.h"

namespace engine {
namespace {

// Width and height must be at least 2, because the ramps divide by w - 1 and h - 1.
Picture Gradient(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red runs to 255 at the last column (32 * 255 / 32 for width 33) and green does so at
            // the last row. Alpha changes at w / 2, so columns 0 to 15 are opaque and the rest are
            // 100.
            p.SetPixel(x, y, Color32{static_cast<std::uint8_t>(x * 255 / (w - 1)), static_cast<std::uint8_t>(y * 255 / (h - 1)),
                                     128, static_cast<std::uint8_t>(x < w / 2 ? 255 : 100)});
        }
    }
    return p;
}

TEST(PictureCodec, PngRoundTripIsExactAndJpegIsClose) {
    const Picture original = Gradient(33, 17);
    auto png = EncodePng(original);
    ASSERT_TRUE(png) << png.error();
    // The PNG signature has the letters PNG from its second byte on.
    EXPECT_EQ((*png)[1], 'P');
    auto back = DecodePicture(*png);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width, 33);
    EXPECT_EQ(back->height, 17);
    EXPECT_EQ(back->pixels, original.pixels);

    auto jpeg = EncodeJpeg(original, 95);
    ASSERT_TRUE(jpeg) << jpeg.error();
    // JPEG data starts with the marker FF D8.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    auto decoded = DecodePicture(*jpeg);
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(decoded->width, 33);
    for (auto [x, y] : {std::pair{0, 0}, {32, 0}, {16, 8}, {32, 16}}) {
        SCOPED_TRACE(x * 100 + y);
        const Color32 a = original.GetPixel(x, y), b = decoded->GetPixel(x, y);
        // JPEG is lossy, so colours only need to be close.
        EXPECT_NEAR(a.r, b.r, 24);
        EXPECT_NEAR(a.g, b.g, 24);
        EXPECT_EQ(b.a, 255) << "jpeg has no alpha";
    }
}

TEST(PictureCodec, BadInputGivesAnErrorOrTheMagentaPlaceholder) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "picture-codec";
    std::filesystem::create_directories(dir);
    Bytes png = *EncodePng(Gradient(8, 8));
    // Half of a valid file still begins with the PNG signature, so this fails inside the picture
    // data, unlike the text file.
    const Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    ASSERT_TRUE(WriteFileAtomic(dir / "truncated.png", truncated));
    ASSERT_TRUE(WriteFileAtomic(dir / "text.png", std::string_view("not a picture at all")));
    struct Case { const char* name; std::filesystem::path file; };
    const Case cases[] = {
        {"missing", dir / "missing.png"},
        {"truncated", dir / "truncated.png"},
        {"not a picture", dir / "text.png"},
    };
    const Color32 magenta{255, 0, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LoadPicture(c.file));
        // Created after the plain load, so the path must be logged by the placeholder load itself.
        LogCapture log;
        const Picture p = LoadPictureOrPlaceholder(c.file);
        EXPECT_TRUE(log.Contains(c.file.string()));
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.GetPixel(0, 0), magenta);
        const auto texture = Texture::Load(c.file);
        // Reading outside a picture gives zeros, so magenta here also shows that the placeholder
        // is at least 2 x 2.
        EXPECT_EQ(texture->GetPicture().GetPixel(1, 1), magenta);
    }
    EXPECT_FALSE(DecodePicture({}));
    EXPECT_FALSE(EncodePng(Picture()));
}

TEST(Picture, FlipAndBounds) {
    Picture p(2, 3);
    p.SetPixel(0, 0, {1, 2, 3, 4});
    p.SetPixel(1, 2, {9, 9, 9, 9});
    // Row y moves to 2 - y with three rows: (0, 0) goes to (0, 2) and (1, 2) to (1, 0).
    p.FlipVertically();
    EXPECT_EQ(p.GetPixel(0, 2), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(p.GetPixel(1, 0), (Color32{9, 9, 9, 9}));
    EXPECT_EQ(p.GetPixel(5, 5), (Color32{0, 0, 0, 0}));
    p.SetPixel(-1, 0, {1, 1, 1, 1});  // ignored, no crash
}

}  // namespace
}  // namespace engine
