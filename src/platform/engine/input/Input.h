#pragma once
// Keyboard, mouse and touch state for the current frame, as a world system.
//
// Whoever feeds it (the window, a test, a bot) calls the Press/Release/Move methods at any
// time; the events are applied in order at the start of the next frame's input poll, so
// "down this frame" and "up this frame" hold for exactly one frame. A press and release fed
// within one frame show as both down and up in that frame.
// Mouse positions are pixels from the bottom-left corner of the window.
//
// Mouse-look asks for the cursor to be captured: the window then hides it and keeps it inside
// while it has focus, so the mouse moves without bounds. Without a window the request is simply
// granted.

#include <array>
#include <optional>
#include <vector>

#include "../core/WorldSystem.h"
#include "../math/Vector2.h"
#include "KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       ///< pixels, bottom-left origin
    Vector2 deltaPosition;  ///< pixels since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input final : public WorldSystem {
public:
    // Feeding.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void PressMouseButton(MouseButton button);
    void ReleaseMouseButton(MouseButton button);
    void MoveMouse(Vector2 position);
    /// The cursor jumped there without the mouse moving (capture began or ended, the pointer
    /// entered the window): the position changes, the frame's movement does not.
    void WarpMouse(Vector2 position);
    void Scroll(Vector2 delta);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    /// Forgets everything held (e.g. when the window loses focus).
    void ReleaseAll();
    /// The window gained or lost the keyboard focus.
    void SetFocus(bool focused);
    /// The window took the cursor (true) or gave it back; from then on it decides.
    void SetCursorCaptured(bool captured);

    // Cursor capture, asked for by whoever does mouse-look.
    void SetCursorCaptureWanted(bool wanted) { captureWanted = wanted; }
    bool CursorCaptureWanted() const { return captureWanted; }
    /// The mouse drives the view now: the window holds the cursor, or no window is in charge
    /// and capture is wanted.
    bool IsCursorCaptured() const { return windowCapture ? *windowCapture : captureWanted; }
    /// True until a window reports otherwise.
    bool HasFocus() const { return focused; }

    // Reading.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;
    Vector2 MousePosition() const { return mousePosition; }
    /// Pixels the mouse moved since last frame.
    Vector2 MouseDelta() const { return mousePosition - previousMousePosition; }
    /// Scroll steps this frame (y: wheel away from the user is positive).
    Vector2 MouseScrollDelta() const { return scrollDelta; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches; }

    void PollInput(World& world) override;

private:
    enum class EventType {
        KeyDown, KeyUp, ButtonDown, ButtonUp, Move, Warp, Scroll, TouchBegin, TouchMove, TouchEnd, Reset, Focus, Capture
    };
    struct Event {
        EventType type = EventType::Move;
        int code = 0;
        Vector2 value;
    };
    static constexpr int KeyCount = static_cast<int>(KeyCode::Count);
    static constexpr int ButtonCount = 3;
    static int Index(KeyCode key);
    static int Index(MouseButton button);

    std::vector<Event> pending;
    std::array<bool, KeyCount> keyHeld{};
    std::array<bool, KeyCount> keyDown{};
    std::array<bool, KeyCount> keyUp{};
    std::array<bool, ButtonCount> buttonHeld{};
    std::array<bool, ButtonCount> buttonDown{};
    std::array<bool, ButtonCount> buttonUp{};
    Vector2 mousePosition;
    Vector2 previousMousePosition;
    Vector2 scrollDelta;
    std::vector<Touch> touches;
    bool focused = true;
    bool captureWanted = false;
    std::optional<bool> windowCapture;  ///< none: no window has reported
};

}  // namespace engine
