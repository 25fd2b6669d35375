/*
 * Looks up the main camera and Input afresh on each call, then has the camera turn the mouse
 * position into a ray.
 */
#include "ScreenRay.h"

#include "../core/World.h"
#include "../input/Input.h"
#include "Camera.h"

namespace engine {

std::optional<Ray> MouseRayFromMainCamera(const World& world) {
    const Camera* camera = Camera::Main(world);
    const Input* input = world.GetSystem<Input>();
    if (!camera || !input) return std::nullopt;
    return camera->ScreenPointToRay(input->MousePosition());
}

}  // namespace engine
