#pragma once
// Pictures from the screen and from file bytes; one per world.

#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/io/Result.h"
#include "platform/engine/picture/Picture.h"

namespace engine {
class Renderer;
class RenderTexture;
}  // namespace engine

namespace tower {

class TextureUtil final : public engine::WorldSystem {
public:
    static TextureUtil& Instance(engine::World& world);

    /// Pixel size of the next picture made from bytes; every screen capture sets it.
    int width = 256;
    int height = 256;

    /// The rectangle (0, 0, width, height) of what was last drawn into `active`.
    engine::Result<engine::Picture> CreateImageFromScreen(engine::Renderer& renderer, const engine::RenderTexture& active,
                                                          int width, int height);
    /// PNG or JPEG bytes decoded; the picture takes the decoded image's own size. A damaged
    /// file gives the error.
    engine::Result<engine::Picture> CreateTextureFromData(const engine::Bytes& data) const;
};

}  // namespace tower
