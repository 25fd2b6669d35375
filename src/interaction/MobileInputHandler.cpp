/*
 * Turns touches into game actions once per update, choosing by finger count: one finger taps or
 * orbits the camera, two fingers pinch, and other counts do nothing. Taps cast rays from the main
 * camera into the physics world. Pinching compares the current touches with the pair stored by the
 * previous call, so each update applies only the change since then.
 */
#include "MobileInputHandler.h"

#include "BlockRemoval.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"

namespace tower {

void MobileInputHandler::Awake() {
    // A function assigned before Awake is kept; the scene's own removal only fills an empty one.
    if (!removeBlock) removeBlock = BlockRemoval::Of(GetWorld());
}

void MobileInputHandler::Update() {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    if (input->GetKey(engine::KeyCode::Escape)) {
        onQuit.Invoke();
    }
    if (input->TouchCount() == 1) {
        const engine::Touch touch = input->GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) Tap(touch);
        if (touch.phase == engine::TouchPhase::Moved) {
            engine::Camera* main = engine::Camera::Main(GetWorld());
            if (main && rotationAxis) {
                // Only horizontal drag counts: 50 pixels turn the camera by 5 degrees round the
                // world's up axis.
                main->GetTransform()->RotateAround(rotationAxis->Position(), engine::Vector3::up(),
                                                   touch.deltaPosition.x * DegreesPerPixel);
            }
        }
    } else if (input->TouchCount() == 2) {
        Pinch(input->GetTouch(0), input->GetTouch(1));
    }
}

void MobileInputHandler::Tap(const engine::Touch& touch) {
    const engine::Camera* main = engine::Camera::Main(GetWorld());
    engine::PhysicsWorld* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    if (!main || !physics) return;
    const engine::Ray ray = main->ScreenPointToRay(touch.position);
    // The two rays use separate layer masks, so a UI hit does not stop the second ray, and one tap
    // can both click a button and remove a block behind it.
    if (const auto ui = physics->Raycast(ray, Reach, engine::LayerMask::GetMask({"UI"}))) {
        hit = *ui;
        if (const auto* button = hit.collider->GetComponent<engine::Button>()) button->onClick.Invoke();
    }
    if (const auto block = physics->Raycast(ray, Reach, engine::LayerMask::GetMask({"Distructable"}))) {
        hit = *block;
        if (removeBlock) removeBlock(hit.collider->GetGameObject());
    }
}

void MobileInputHandler::Pinch(const engine::Touch& first, const engine::Touch& second) {
    // When the second finger has just landed, the stored touches belong to an older gesture, so
    // this call only records the new pair and the camera does not jump.
    if (second.phase != engine::TouchPhase::Began) {
        const float offset = engine::Vector2::Distance(first.position, second.position) -
                             engine::Vector2::Distance(oldTouch1.position, oldTouch2.position);
        engine::Log("offset:{0}", offset);
        if (!camera) camera = engine::Camera::Main(GetWorld());
        if (camera) {
            pos = camera->GetTransform()->Position();
            // Fingers moving from 200 to 260 pixels apart give an offset of 60 and add 0.6 to z.
            // The shift follows the world's z axis, whichever way the camera has been orbited.
            pos.z += offset * PinchUnitsPerPixel;
            camera->GetTransform()->SetPosition(pos);
        }
    }
    oldTouch1 = first;
    oldTouch2 = second;
}

}  // namespace tower
