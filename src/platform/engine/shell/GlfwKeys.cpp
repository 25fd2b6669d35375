/*
 * Translates GLFW key numbers into engine codes, by offset for letters, digits and function keys
 * and by a switch for the rest. A key without a match gives KeyCode::None, which the window's key
 * callback drops.
 */
#include "GlfwKeys.h"

#include <GLFW/glfw3.h>

namespace engine {

KeyCode KeyFromGlfw(int key) {
    // Needs KeyCode to list A to Z without gaps, as GLFW does: GLFW_KEY_C is 2 past GLFW_KEY_A and
    // becomes A + 2. The digit and function key ranges rely on the same layout.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    }
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
    switch (key) {
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_ENTER: return KeyCode::Return;
        // Both Enter keys give Return, so callers cannot tell them apart.
        case GLFW_KEY_KP_ENTER: return KeyCode::Return;
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_TAB: return KeyCode::Tab;
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        case GLFW_KEY_DELETE: return KeyCode::Delete;
        case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
        case GLFW_KEY_UP: return KeyCode::UpArrow;
        case GLFW_KEY_DOWN: return KeyCode::DownArrow;
        case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
        case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
        case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

}  // namespace engine
