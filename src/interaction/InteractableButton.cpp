#include "InteractableButton.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

namespace {

const engine::Color PointedGlow{0.22f, 0.22f, 0.16f, 1.0f};

}  // namespace

bool InteractableButton::Press(engine::Transform* /*presser*/) {
    if (!AcceptsPresses()) return false;
    onButtonDown.Invoke();
    return true;
}

void InteractableButton::SetPointedAt(bool on) {
    if (on == pointedAt) return;
    pointedAt = on;
    if (hoverMark) hoverMark->SetActive(on);
    for (engine::MeshRenderer* face : GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (engine::Material* material = face->GetMaterial()) {
            material->SetColor("_EmissionColor", on ? PointedGlow : engine::Color::black());
        }
    }
}

void InteractableButton::OnDisable() { SetPointedAt(false); }

}  // namespace tower
