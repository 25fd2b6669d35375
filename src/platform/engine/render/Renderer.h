#pragma once
// Draws a world's cameras with OpenGL 3.3 core. Added to a World as a system.
//
// With a screen (a window's context) every enabled camera draws each frame: cameras with a
// target texture first, then the screen cameras in depth order; a camera whose picture would not
// change (same objects, poses, materials, texts, size) is not drawn again. Without one (headless) nothing
// is drawn until a picture is asked for; the first Capture opens an off-screen EGL context.

#include <memory>

#include "../core/WorldSystem.h"
#include "../io/Result.h"
#include "../math/Color.h"
#include "../picture/Picture.h"
#include "Font.h"
#include "GlyphAtlas.h"
#include "GraphicsContext.h"
#include "RenderTexture.h"

namespace engine {

class Camera;
class World;

class Renderer final : public WorldSystem {
public:
    /// Headless: no drawing until Capture.
    Renderer();
    /// Draws into `screen` each frame; the context must outlive the renderer.
    explicit Renderer(GraphicsContext& screen);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(World& world) override;

    /// Draws `camera` into an off-screen picture of the given size (its target texture and
    /// pixel size are left as they were).
    Result<Picture> Capture(World& world, Camera& camera, int width, int height);
    /// Draws `camera` into its target texture and reads it back.
    Result<Picture> RenderToTexture(World& world, Camera& camera);
    /// What was last drawn into `texture`.
    Result<Picture> ReadPixels(const RenderTexture& texture);

    bool HasScreen() const;
    /// The text atlas (made on first use, from the default fonts unless SetFont came first).
    GlyphAtlas& Glyphs();
    void SetFont(std::shared_ptr<const Font> font);

    Color ambientLight{0.32f, 0.33f, 0.38f, 1.0f};

    struct FrameStats {
        int cameras = 0;
        int meshDraws = 0;
        int batchDraws = 0;
        int skippedFrames = 0;  ///< 1 when the screen already showed this frame's picture
    };
    FrameStats LastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
