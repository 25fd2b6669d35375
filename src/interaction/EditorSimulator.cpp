/*
 * Turns mouse presses into ray casts from the main camera and acts on what they hit. Update polls
 * the input each frame, fires the matching mouse event, then casts against one layer at a time;
 * blocks go to the removeBlock callback, which Awake fills in if nobody has set it.
 */
#include "EditorSimulator.h"

#include "BlockRemoval.h"
#include "InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"

namespace tower {

void EditorSimulator::Awake() {
    // A callback assigned before Awake is kept.
    if (!removeBlock) removeBlock = BlockRemoval::Of(GetWorld());
}

std::optional<engine::RaycastHit> EditorSimulator::Cast(const engine::Ray& ray, float distance, const char* layer) const {
    engine::PhysicsWorld* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    if (!physics) return std::nullopt;
    // The mask holds a single layer, so objects on other layers do not block the ray.
    return physics->Raycast(ray, distance, engine::LayerMask::GetMask({layer}));
}

void EditorSimulator::Update() {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    const bool left = input->GetMouseButtonDown(engine::MouseButton::Left);
    const bool right = input->GetMouseButtonDown(engine::MouseButton::Right);
    if (!left && !right) return;
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (left) {
        // Fires even without a main camera; only the casts need one.
        leftMouseDown.Invoke();
        if (camera) {
            const engine::Ray ray = camera->ScreenPointToRay(input->MousePosition());
            // The three casts do not exclude each other: one click can press a UI button and also
            // remove a block behind it.
            if (const auto ui = Cast(ray, LeftReach, "UI")) {
                hit = *ui;
                if (const auto* button = hit.collider->GetComponent<engine::Button>()) button->onClick.Invoke();
            }
            if (const auto pressed = Cast(ray, LeftReach, "Button")) {
                hit = *pressed;
                // There is no hand behind a mouse press, hence the null argument.
                if (auto* button = hit.collider->GetComponent<InteractableButton>()) button->Press(nullptr);
            }
            if (const auto block = Cast(ray, LeftReach, "Distructable")) {
                hit = *block;
                if (removeBlock) removeBlock(hit.collider->GetGameObject());
            }
        }
    }
    // Not an else: both buttons going down in the same frame run both branches.
    if (right) {
        rightMouseDown.Invoke();
        if (camera) {
            const engine::Ray ray = camera->ScreenPointToRay(input->MousePosition());
            // The shorter reach applies here: a block 30 m away answers to the left button but not
            // to this one.
            if (const auto block = Cast(ray, RightReach, "Distructable")) {
                hit = *block;
                if (removeBlock) removeBlock(hit.collider->GetGameObject());
            }
        }
    }
}

}  // namespace tower
