#pragma once
// Where the player hears from (usually on the camera). The first enabled one is used.

#include "../core/Component.h"

namespace engine {

class AudioListener : public Component {};

}  // namespace engine
