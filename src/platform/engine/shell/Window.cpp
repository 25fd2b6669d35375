/*
 * Opens a GLFW window with its OpenGL context and turns its events into calls on an Input. The
 * GLFW callbacks find their Window through the user pointer and report keys, buttons, cursor and
 * scroll. PollEvents() lets them run first and then settles focus and cursor capture, so an Esc or
 * a click seen in a poll changes the capture at its end. Without an Input, these events are
 * dropped.
 */
#include "Window.h"

#include <GLFW/glfw3.h>

#include <fmt/format.h>

#include <utility>

#include "../log/Log.h"
#include "GlfwKeys.h"

namespace engine {
namespace {

// Taking void* keeps GLFW types out of the header. Create() sets the user pointer before it
// registers any callback.
Window* From(void* w) { return static_cast<Window*>(glfwGetWindowUserPointer(static_cast<GLFWwindow*>(w))); }

}  // namespace

// The window is returned only once its context is current and its callbacks are in place. The
// Input comes later through SetInput().
Result<std::unique_ptr<Window>> Window::Create(const WindowOptions& options) {
    using Out = Result<std::unique_ptr<Window>>;
    if (!glfwInit()) {
        const char* description = nullptr;
        glfwGetError(&description);
        return Out::Failure(fmt::format("Window::Create(): no display ({0})", description ? description : "unknown"));
    }
    // Hints stay set between window creations, so start from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS gives a 3.3 core context only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 4);  // smooth block edges on screen; pictures are not multisampled
    GLFWwindow* handle = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!handle) {
        const char* description = nullptr;
        glfwGetError(&description);
        glfwTerminate();
        return Out::Failure(fmt::format("Window::Create(): no OpenGL 3.3 window ({0})", description ? description : "unknown"));
    }
    auto window = std::make_unique<Window>(Key{});
    window->handle = handle;
    // GLFW keeps this raw address. Moving the unique_ptr out to the caller leaves the Window
    // itself where it is.
    glfwSetWindowUserPointer(handle, window.get());
    glfwMakeContextCurrent(handle);
    // The swap interval applies to the current context, so the context must be made current first.
    glfwSwapInterval(options.vsync ? 1 : 0);
    if (!options.icon.Empty()) {
        // GLFWimage wants a non-const pixel pointer, hence the copy. GLFW copies the pixels during
        // the call, so the local may go afterwards.
        Picture icon = options.icon;  // GLFW takes rows from the top, as Picture keeps them
        GLFWimage image{icon.width, icon.height, icon.pixels.data()};
        glfwSetWindowIcon(handle, 1, &image);
    }
    // Lambdas without captures convert to GLFW's C callbacks, and written inside this member they
    // may call the private handlers.
    glfwSetKeyCallback(handle, [](GLFWwindow* w, int k, int s, int a, int m) { OnKey(w, k, s, a, m); });
    glfwSetMouseButtonCallback(handle, [](GLFWwindow* w, int b, int a, int m) { OnMouseButton(w, b, a, m); });
    glfwSetCursorPosCallback(handle, [](GLFWwindow* w, double x, double y) { OnCursor(w, x, y); });
    glfwSetScrollCallback(handle, [](GLFWwindow* w, double x, double y) { OnScroll(w, x, y); });
    glfwSetWindowFocusCallback(handle, [](GLFWwindow* w, int f) { OnFocus(w, f); });
    glfwSetWindowRefreshCallback(handle, [](GLFWwindow* w) { OnRefresh(w); });
    return Out(std::move(window));
}

// glfwTerminate() ends the whole library, not just this window, so no other Window may still be in
// use.
Window::~Window() {
    if (handle) glfwDestroyWindow(static_cast<GLFWwindow*>(handle));
    glfwTerminate();
}

void Window::MakeCurrent() { glfwMakeContextCurrent(static_cast<GLFWwindow*>(handle)); }

void Window::FramebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(static_cast<GLFWwindow*>(handle), &width, &height);
}

void Window::Present() { glfwSwapBuffers(static_cast<GLFWwindow*>(handle)); }

// Reading clears the flag. It starts out true, so the first call reports an exposure even without
// a refresh event.
bool Window::TakeExposed() { return std::exchange(exposed, false); }

// Forgetting the focus makes the update below see a change if the window has it, so the new target
// is told at once.
void Window::SetInput(Input* target) {
    input = target;
    focused = false;
    captured = false;
    cursorSeen = false;
    if (input) input->SetCursorCaptured(false);
    UpdateFocusAndCapture();
}

void Window::PollEvents() {
    glfwPollEvents();
    UpdateFocusAndCapture();
}

// The scale matters where screen coordinates are not pixels: in a 1280x720 window with a 2560x1440
// framebuffer, (100, 20) becomes (200, 1400). A window without area gives (0, 0) rather than a
// division by zero.
Vector2 Window::CursorInPixels(double x, double y) const {
    auto* w = static_cast<GLFWwindow*>(handle);
    int windowWidth = 0, windowHeight = 0, fbWidth = 0, fbHeight = 0;
    glfwGetWindowSize(w, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(w, &fbWidth, &fbHeight);
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Screen coordinates from the top-left to framebuffer pixels from the bottom-left.
    const double sx = static_cast<double>(fbWidth) / windowWidth, sy = static_cast<double>(fbHeight) / windowHeight;
    return {static_cast<float>(x * sx), static_cast<float>((windowHeight - y) * sy)};
}

// Runs after each poll, on focus events and from SetInput(). It acts only on differences from the
// stored state, so repeated calls do nothing more.
void Window::UpdateFocusAndCapture() {
    if (!input) return;
    auto* w = static_cast<GLFWwindow*>(handle);
    // Asked every frame: without a window manager no focus event may ever arrive.
    const bool hasFocus = glfwGetWindowAttrib(w, GLFW_FOCUSED) != 0;
    if (hasFocus != focused) {
        focused = hasFocus;
        input->SetFocus(focused);
        // Let go of everything held, so that no key stays down while the window is in the
        // background.
        if (!focused) input->ReleaseAll();
        releasedByEscape = false;  // coming back to the window takes the cursor again
    }
    const bool capture = input->CursorCaptureWanted() && focused && !releasedByEscape;
    if (capture == captured) return;
    captured = capture;
    glfwSetInputMode(w, GLFW_CURSOR, captured ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    if (glfwRawMouseMotionSupported()) glfwSetInputMode(w, GLFW_RAW_MOUSE_MOTION, captured ? GLFW_TRUE : GLFW_FALSE);
    // The cursor jumps (to the centre, or back to where it was); that is no movement.
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(w, &x, &y);
    input->WarpMouse(CursorInPixels(x, y));
    // The warp above has set the starting position, so the next cursor event counts as movement.
    cursorSeen = true;
    input->SetCursorCaptured(captured);
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(static_cast<GLFWwindow*>(handle)) != 0; }

// A window that is not full screen has no monitor of its own in GLFW, so the primary one answers
// for it.
int Window::RefreshRate() const {
    GLFWmonitor* monitor = glfwGetWindowMonitor(static_cast<GLFWwindow*>(handle));
    if (!monitor) monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? mode->refreshRate : 0;
}

void Window::SetShouldClose(bool value) { glfwSetWindowShouldClose(static_cast<GLFWwindow*>(handle), value ? 1 : 0); }

void Window::OnKey(void* w, int key, int, int action, int) {
    Window* self = From(w);
    // Input is told of presses and releases only; the system's key repeat is dropped.
    if (!self || !self->input || action == GLFW_REPEAT) return;
    // This only marks the release; the next UpdateFocusAndCapture() frees the cursor. Esc still
    // reaches the input as an ordinary key.
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS && self->captured) self->releasedByEscape = true;
    const KeyCode code = KeyFromGlfw(key);
    if (code == KeyCode::None) return;
    if (action == GLFW_PRESS) self->input->PressKey(code);
    if (action == GLFW_RELEASE) self->input->ReleaseKey(code);
}

// After Esc, a left press clears releasedByEscape and stores 0 in swallowedButton. Its release
// resets that to -1, so the input sees neither half of the click, and the capture returns at the
// end of the poll.
void Window::OnMouseButton(void* w, int button, int action, int) {
    Window* self = From(w);
    // Buttons above 2 are ignored, which keeps the cast below to the three known ones.
    if (!self || !self->input || button > GLFW_MOUSE_BUTTON_MIDDLE) return;
    const auto b = static_cast<MouseButton>(button);  // GLFW: 0 left, 1 right, 2 middle
    if (action == GLFW_PRESS && self->releasedByEscape && self->input->CursorCaptureWanted()) {
        self->releasedByEscape = false;
        self->swallowedButton = button;
        return;
    }
    if (action == GLFW_RELEASE && button == self->swallowedButton) {
        self->swallowedButton = -1;
        return;
    }
    if (action == GLFW_PRESS) self->input->PressMouseButton(b);
    if (action == GLFW_RELEASE) self->input->ReleaseMouseButton(b);
}

void Window::OnCursor(void* w, double x, double y) {
    Window* self = From(w);
    if (!self || !self->input) return;
    const Vector2 at = self->CursorInPixels(x, y);
    if (self->cursorSeen) {
        self->input->MoveMouse(at);
    } else {
        self->input->WarpMouse(at);
        self->cursorSeen = true;
    }
}

void Window::OnScroll(void* w, double x, double y) {
    Window* self = From(w);
    if (self && self->input) self->input->Scroll({static_cast<float>(x), static_cast<float>(y)});
}

// Nothing is drawn inside the callback; the flag waits for TakeExposed().
void Window::OnRefresh(void* w) {
    if (Window* self = From(w)) self->exposed = true;
}

// The event's own value is ignored. Asking the window again keeps events and polling on one path.
void Window::OnFocus(void* w, int) {
    if (Window* self = From(w)) self->UpdateFocusAndCapture();
}

}  // namespace engine
