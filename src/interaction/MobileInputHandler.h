#pragma once
// The phone's touch screen: a tap presses the UI button and removes the block under the finger,
// one finger dragging orbits the camera round rotationAxis, two fingers pinch it along z.

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace tower {

class MobileInputHandler : public engine::Component {
public:
    static constexpr float Reach = 100.0f;           ///< metres
    static constexpr float DegreesPerPixel = 0.1f;   ///< orbit per pixel of drag
    static constexpr float PinchUnitsPerPixel = 0.01f;

    engine::Transform* rotationAxis = nullptr;
    /// Takes the block out of the tower; the scene's BlockRemoval (the game controller's) unless replaced.
    std::function<void(engine::GameObject*)> removeBlock;
    /// The back key asks the program to quit; the program binds its own quit here.
    engine::Event<> onQuit;

    void Awake() override;
    void Update() override;

private:
    void Tap(const engine::Touch& touch);
    void Pinch(const engine::Touch& first, const engine::Touch& second);

    engine::RaycastHit hit;
    engine::Touch oldTouch1;
    engine::Touch oldTouch2;
    engine::Vector3 pos;
    engine::Camera* camera = nullptr;
};

}  // namespace tower
