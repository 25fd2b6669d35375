#pragma once
// A desktop window with an OpenGL 3.3 core context (GLFW), feeding keyboard and mouse into an
// Input system. When the input asks for cursor capture (mouse-look), the window holds the cursor
// while it has focus; Esc gives it back, and a click in the window takes it again (that click
// goes no further).

#include <memory>
#include <string>

#include "../input/Input.h"
#include "../io/Result.h"
#include "../picture/Picture.h"
#include "../render/GraphicsContext.h"

namespace engine {

struct WindowOptions {
    int width = 1280;   ///< screen coordinates
    int height = 720;   ///< screen coordinates
    std::string title = "Block Tower";
    Picture icon;  ///< window icon; empty: the desktop's default
    bool resizable = true;
    bool vsync = true;
};

class Window final : public GraphicsContext {
public:
    /// Fails (with the reason) when there is no display or no OpenGL 3.3.
    static Result<std::unique_ptr<Window>> Create(const WindowOptions& options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void MakeCurrent() override;
    bool HasScreen() const override { return true; }
    void FramebufferSize(int& width, int& height) const override;
    void Present() override;
    bool TakeExposed() override;

    /// Keys, buttons, cursor and scroll go to `input` from now on (null stops it).
    void SetInput(Input* target);
    /// Handles pending window events (and feeds the input), then grants or gives up the cursor.
    void PollEvents();
    bool ShouldClose() const;
    /// Refreshes a second of the monitor the window is on (the primary one), 0 when unknown.
    int RefreshRate() const;
    void SetShouldClose(bool value);

    struct Key {
        explicit Key() = default;
    };
    explicit Window(Key) {}

private:
    static void OnKey(void* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(void* window, int button, int action, int mods);
    static void OnCursor(void* window, double x, double y);
    static void OnScroll(void* window, double x, double y);
    static void OnFocus(void* window, int focused);
    static void OnRefresh(void* window);
    void UpdateFocusAndCapture();
    Vector2 CursorInPixels(double x, double y) const;

    void* handle = nullptr;  // GLFWwindow
    Input* input = nullptr;
    bool exposed = true;
    bool focused = false;
    bool captured = false;
    bool releasedByEscape = false;
    bool cursorSeen = false;     ///< the first position is where the cursor was, not a movement
    int swallowedButton = -1;    ///< the click that took the cursor back, until it is released
};

}  // namespace engine
