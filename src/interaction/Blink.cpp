/*
 * Reads the material's colour each frame, moves its alpha by speed times frame time, and writes it
 * back, turning around at the two limits.
 */
#include "Blink.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

void Blink::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) material = renderer->SharedMaterial();
    if (material) material->SetColor("_Color", engine::Color::white());
}

void Blink::Update() {
    if (!material) return;
    color = material->GetColor("_Color");
    const float step = speed * GetTime().deltaTime;
    // True while fading down. The limit is tested after the step, so alpha can pass it slightly:
    // 0.305 less 0.01 gives 0.295, and the next frame fades up.
    if (isArrived) {
        color.a -= step;
        if (color.a < 0.3f) isArrived = false;
    } else {
        color.a += step;
        if (color.a > 0.99f) isArrived = true;
    }
    material->SetColor("_Color", color);
}

void Blink::Enable(bool on) {
    if (material) material->SetColor("_Color", engine::Color::white());
    isEnabled = on;
}

}  // namespace tower
