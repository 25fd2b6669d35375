#pragma once
// GLFW key numbers to the engine's key codes.

#include "../input/KeyCode.h"

namespace engine {

KeyCode KeyFromGlfw(int glfwKey);

}  // namespace engine
