/*
 * Copies the bottom-left part of a render target into a picture and decodes image bytes. Both
 * report failure through the returned Result.
 */
#include "TextureUtil.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/picture/PictureCodec.h"
#include "platform/engine/render/Renderer.h"

namespace tower {

TextureUtil& TextureUtil::Instance(engine::World& world) { return *world.GetOrAddSystem<TextureUtil>(); }

engine::Result<engine::Picture> TextureUtil::CreateImageFromScreen(engine::Renderer& renderer,
                                                                   const engine::RenderTexture& active, int w,
                                                                   int h) {
    // Stored before the read, so the new size remains even when ReadPixels fails.
    width = w;
    height = h;
    auto drawn = renderer.ReadPixels(active);
    if (!drawn) return engine::Result<engine::Picture>::Failure("CreateImageFromScreen(): " + drawn.error());
    engine::Picture picture(w, h);
    // Rows are top first in both; the rectangle starts at the bottom-left corner of the target.
    const int rows = std::min(h, drawn->height);
    // The smaller width keeps each copy within one row on both sides.
    const int columns = std::min(w, drawn->width);
    for (int y = 0; y < rows; ++y) {
        // Aligns the bottom rows. With a 1080-row target and h = 256, picture row 0 comes from row
        // 824. With a 100-row target, copying goes from row 0 to row 156, and the rows above stay
        // as Picture created them.
        const int from = drawn->height - rows + y;
        const int to = h - rows + y;
        std::memcpy(&picture.pixels[static_cast<size_t>(to * w) * 4], &drawn->pixels[static_cast<size_t>(from * drawn->width) * 4],
                    static_cast<size_t>(columns) * 4);
    }
    return picture;
}

engine::Result<engine::Picture> TextureUtil::CreateTextureFromData(const engine::Bytes& data) const {
    return engine::DecodePicture(data);
}

}  // namespace tower
