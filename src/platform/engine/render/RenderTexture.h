#pragma once
// An off-screen colour + depth target a camera can draw into. Its pixels live on the GPU;
// Renderer::ReadPixels brings them back as a Picture.

#include <memory>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height) : width(width < 1 ? 1 : width), height(height < 1 ? 1 : height) {}
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }

    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width;
    int height;
};

}  // namespace engine
