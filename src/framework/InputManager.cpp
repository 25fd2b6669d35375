/*
 * Polls the input in Update and raises a touch for a click, or a touch and then a direction for an
 * arrow key.
 */
#include "InputManager.h"

#include "platform/engine/input/Input.h"

namespace TelvarEngine {

void InputManager::Awake() {
    Singleton::Awake();
    if (IsDuplicate()) return;
    // With nothing recorded yet, Instance searches the scene and records what it finds.
    Instance(GetWorld());  // a manager placed in a scene is the one, kept across loads
}

void InputManager::SetMobileInputType(engine::World& world, MobileInput type) { Instance(world)->mobileInput = type; }

void InputManager::Update() {
    if (BLOCK_INPUT) return;
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    if (input->GetMouseButtonDown(engine::MouseButton::Left)) onTouchScreen.Invoke();
    const struct {
        engine::KeyCode key;
        const engine::Event<>& notification;
    } directions[] = {
        {engine::KeyCode::LeftArrow, onTouchLeft},
        {engine::KeyCode::RightArrow, onTouchRight},
        {engine::KeyCode::UpArrow, onTouchUp},
        {engine::KeyCode::DownArrow, onTouchDown},
    };
    // Table order decides between keys pressed in the same frame: left and up together raise only
    // left.
    for (const auto& direction : directions) {
        if (input->GetKeyDown(direction.key)) {
            Raise(direction.notification);
            break;
        }
    }
}

void InputManager::Raise(const engine::Event<>& direction) {
    onTouchScreen.Invoke();
    // BLOCK_INPUT is read again because a touch listener may just have set it.
    if (!BLOCK_INPUT && direction.Count() > 0) direction.Invoke();
}

}  // namespace TelvarEngine
