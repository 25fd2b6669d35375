#pragma once
// Somewhere OpenGL 3.3 core calls can go: a desktop window or an off-screen EGL context.

namespace engine {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual void MakeCurrent() = 0;
    /// True when framebuffer 0 is a visible surface (a window); false off screen.
    virtual bool HasScreen() const = 0;
    /// Pixel size of framebuffer 0 (zero when off screen).
    virtual void FramebufferSize(int& width, int& height) const = 0;
    /// Shows what was drawn to framebuffer 0.
    virtual void Present() {}
    /// True once after the visible surface lost its picture (uncovered, restored), so that the
    /// next frame is drawn even when nothing in the scene changed.
    virtual bool TakeExposed() { return false; }
};

}  // namespace engine
