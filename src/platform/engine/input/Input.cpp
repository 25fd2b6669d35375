/*
 * Turns a queue of input events into per-frame state. The feeding methods only append to pending;
 * PollInput first resets what lasts a single frame, then replays the queue in order and empties
 * it. The getters read the resulting arrays, so fed input stays invisible to them until the next
 * poll.
 */
#include "Input.h"

#include <algorithm>

namespace engine {

// Returns -1 for code 0 and for codes outside the array, which the callers treat as "not pressed"
// or ignore. Mouse buttons differ: there 0 is a valid index.
int Input::Index(KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < KeyCount ? i : -1;
}

int Input::Index(MouseButton button) {
    const int i = static_cast<int>(button);
    return i >= 0 && i < ButtonCount ? i : -1;
}

// Codes are queued unchecked; the range test happens in PollInput through Index.
void Input::PressKey(KeyCode key) { pending.push_back({EventType::KeyDown, static_cast<int>(key), {}}); }
void Input::ReleaseKey(KeyCode key) { pending.push_back({EventType::KeyUp, static_cast<int>(key), {}}); }
void Input::PressMouseButton(MouseButton b) { pending.push_back({EventType::ButtonDown, static_cast<int>(b), {}}); }
void Input::ReleaseMouseButton(MouseButton b) { pending.push_back({EventType::ButtonUp, static_cast<int>(b), {}}); }
void Input::MoveMouse(Vector2 position) { pending.push_back({EventType::Move, 0, position}); }
void Input::WarpMouse(Vector2 position) { pending.push_back({EventType::Warp, 0, position}); }
void Input::SetFocus(bool value) { pending.push_back({EventType::Focus, value ? 1 : 0, {}}); }
void Input::SetCursorCaptured(bool value) { pending.push_back({EventType::Capture, value ? 1 : 0, {}}); }
void Input::Scroll(Vector2 delta) { pending.push_back({EventType::Scroll, 0, delta}); }
void Input::BeginTouch(int fingerId, Vector2 position) { pending.push_back({EventType::TouchBegin, fingerId, position}); }
void Input::MoveTouch(int fingerId, Vector2 position) { pending.push_back({EventType::TouchMove, fingerId, position}); }
void Input::EndTouch(int fingerId) { pending.push_back({EventType::TouchEnd, fingerId, {}}); }
void Input::ReleaseAll() { pending.push_back({EventType::Reset, 0, {}}); }

void Input::PollInput(World&) {
    keyDown.fill(false);
    keyUp.fill(false);
    buttonDown.fill(false);
    buttonUp.fill(false);
    scrollDelta = Vector2::zero();
    // Taken before the replay, so MouseDelta covers the moves applied in this poll.
    previousMousePosition = mousePosition;
    // Finished touches were left in the list by the previous poll so that readers could see their
    // last phase for one frame; now they go.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }

    for (const Event& e : pending) {
        switch (e.type) {
            case EventType::KeyDown:
                // The held test makes repeated presses of a held key count once. A press and
                // release in one queue leave keyDown and keyUp true and keyHeld false.
                if (const int i = Index(static_cast<KeyCode>(e.code)); i >= 0 && !keyHeld[i]) {
                    keyHeld[i] = true;
                    keyDown[i] = true;
                }
                break;
            case EventType::KeyUp:
                if (const int i = Index(static_cast<KeyCode>(e.code)); i >= 0 && keyHeld[i]) {
                    keyHeld[i] = false;
                    keyUp[i] = true;
                }
                break;
            case EventType::ButtonDown:
                if (const int i = Index(static_cast<MouseButton>(e.code)); i >= 0 && !buttonHeld[i]) {
                    buttonHeld[i] = true;
                    buttonDown[i] = true;
                }
                break;
            case EventType::ButtonUp:
                if (const int i = Index(static_cast<MouseButton>(e.code)); i >= 0 && buttonHeld[i]) {
                    buttonHeld[i] = false;
                    buttonUp[i] = true;
                }
                break;
            case EventType::Move: mousePosition = e.value; break;
            // Shifts the previous position by the size of the jump, which needs the old
            // mousePosition and so must come before the assignment. With x at 10, a move to 15 and
            // a warp to 100, previous becomes 10 + 85 = 95 and the delta stays 5.
            case EventType::Warp:
                // Moves before the jump still count; the jump does not.
                previousMousePosition += e.value - mousePosition;
                mousePosition = e.value;
                break;
            case EventType::Focus: focused = e.code != 0; break;
            // Once this optional holds a value, IsCursorCaptured follows it and no longer looks at
            // captureWanted.
            case EventType::Capture: windowCapture = e.code != 0; break;
            case EventType::Scroll: scrollDelta += e.value; break;
            case EventType::TouchBegin: {
                const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.code; });
                // A finger already listed is not added again, which keeps fingerId unique in
                // touches.
                if (it == touches.end()) touches.push_back({e.code, e.value, {}, TouchPhase::Began});
                break;
            }
            case EventType::TouchMove:
                for (Touch& t : touches) {
                    if (t.fingerId != e.code) continue;
                    // Sums over several moves in one poll: from 10 to 12 to 15 gives 2 + 3 = 5.
                    t.deltaPosition += e.value - t.position;
                    t.position = e.value;
                    // A touch that begins and moves in the same frame still reports Began, so
                    // readers do not miss its start.
                    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                }
                break;
            case EventType::TouchEnd:
                for (Touch& t : touches) {
                    if (t.fingerId == e.code) t.phase = TouchPhase::Ended;
                }
                break;
            case EventType::Reset:
                // The up flags are derived from the held arrays, so this must run before those are
                // cleared.
                for (int i = 0; i < KeyCount; ++i) {
                    if (keyHeld[i]) keyUp[i] = true;
                }
                for (int i = 0; i < ButtonCount; ++i) {
                    if (buttonHeld[i]) buttonUp[i] = true;
                }
                keyHeld.fill(false);
                buttonHeld.fill(false);
                // Canceled touches stay readable this frame and are erased by the next poll.
                for (Touch& t : touches) t.phase = TouchPhase::Canceled;
                break;
        }
    }
    pending.clear();
}

bool Input::GetKey(KeyCode key) const {
    const int i = Index(key);
    return i >= 0 && keyHeld[i];
}
bool Input::GetKeyDown(KeyCode key) const {
    const int i = Index(key);
    return i >= 0 && keyDown[i];
}
bool Input::GetKeyUp(KeyCode key) const {
    const int i = Index(key);
    return i >= 0 && keyUp[i];
}
// Mouse buttons count as keys here and in AnyKeyDown; touches do not.
bool Input::AnyKey() const {
    return std::any_of(keyHeld.begin(), keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(buttonHeld.begin(), buttonHeld.end(), [](bool b) { return b; });
}
bool Input::AnyKeyDown() const {
    return std::any_of(keyDown.begin(), keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(buttonDown.begin(), buttonDown.end(), [](bool b) { return b; });
}
bool Input::GetMouseButton(MouseButton button) const {
    const int i = Index(button);
    return i >= 0 && buttonHeld[i];
}
bool Input::GetMouseButtonDown(MouseButton button) const {
    const int i = Index(button);
    return i >= 0 && buttonDown[i];
}
bool Input::GetMouseButtonUp(MouseButton button) const {
    const int i = Index(button);
    return i >= 0 && buttonUp[i];
}

Touch Input::GetTouch(int index) const {
    // An index out of range gives a default Touch, whose finger 0 and phase Began look like a real
    // one; check TouchCount first.
    if (index < 0 || index >= TouchCount()) return {};
    return touches[static_cast<size_t>(index)];
}

}  // namespace engine
