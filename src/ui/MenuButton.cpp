/*
 * Turns an accepted press into a sound, a short vibration and the onButtonDown event. isHovered
 * works as the lock: Highlight and OnDisable set it, OnEnable clears it, and both AcceptsPresses
 * and Press refuse while it is set.
 */
#include "MenuButton.h"

#include "interaction/InputHandler.h"
#include "interaction/Interactor.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/TextMesh.h"

namespace tower {

namespace {

// The controller is found through the Interactor above the fingertip. A press without a fingertip
// or Interactor gives no vibration; zero frequency and amplitude switch it off.
void Vibrate(engine::World& world, const engine::Transform* fingertip, float frequency, float amplitude) {
    if (!fingertip) return;
    const Interactor* interactor = fingertip->GetGameObject()->GetComponentInParent<Interactor>();
    InputHandler* input = InputHandler::Instance(world);
    if (interactor && input) input->SetContollerVibration(frequency, amplitude, interactor->m_controller);
}

}  // namespace

void MenuButton::Awake() {
    originalPos = GetTransform()->LocalPosition();
    newPos = originalPos;
}

void MenuButton::OnEnable() {
    InteractableButton::OnEnable();
    isHovered = false;
    if (!textMesh) textMesh = GetComponentInChildren<engine::TextMesh>(true);
    if (textMesh) textMesh->color = OriginColor;
    // Undoes the shift made by Highlight, so Awake must have stored originalPos before.
    GetTransform()->SetLocalPosition(originalPos);
}

void MenuButton::OnDisable() {
    InteractableButton::OnDisable();
    isHovered = true;
}

void MenuButton::Highlight() {
    isHovered = true;
    if (textMesh) textMesh->color = HighlightColor;
    // One centimetre along local -z, measured from originalPos so that repeated calls do not add
    // up.
    newPos = {originalPos.x, originalPos.y, originalPos.z - 0.01f};
    GetTransform()->SetLocalPosition(newPos);
}

bool MenuButton::AcceptsPresses() const {
    const auto now = static_cast<float>(GetTime().time);
    return !isHovered && now - triggerTime > confirmInterval && InteractableButton::AcceptsPresses();
}

bool MenuButton::Press(engine::Transform* presser) {
    if (isHovered) return false;
    const auto now = static_cast<float>(GetTime().time);
    // After a press at 10.0 s the next one counts only when more than 0.3 s have passed.
    if (!(now - triggerTime > confirmInterval)) return false;
    triggerTime = now;
    // Kept so that TurnOffVibration, 0.1 s later, reaches the same hand.
    colliderTransform = presser;
    if (enterSound) engine::AudioSource::PlayClipAtPoint(GetWorld(), enterSound, GetTransform()->Position());
    Vibrate(GetWorld(), colliderTransform.Get(), 1.0f, 0.5f);
    After(0.1f, [this] { TurnOffVibration(); });
    onButtonDown.Invoke();
    return true;
}

void MenuButton::TurnOffVibration() { Vibrate(GetWorld(), colliderTransform.Get(), 0.0f, 0.0f); }

}  // namespace tower
