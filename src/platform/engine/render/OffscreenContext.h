#pragma once
// An OpenGL 3.3 core context with no surface (EGL on Mesa's surfaceless platform), for
// headless pictures. Everything is drawn into framebuffer objects.

#include <memory>

#include "../io/Result.h"
#include "GraphicsContext.h"

namespace engine {

class OffscreenContext final : public GraphicsContext {
public:
    static Result<std::unique_ptr<OffscreenContext>> Create();
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent() override;
    bool HasScreen() const override { return false; }
    void FramebufferSize(int& width, int& height) const override { width = height = 0; }

    struct Key {
        explicit Key() = default;
    };
    explicit OffscreenContext(Key) {}

private:
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace engine
