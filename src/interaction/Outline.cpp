/*
 * Start caches the renderer's material and its current intensity; Update then writes a new
 * intensity each frame while highlight is set. HighLight restarts the phase for the whole world,
 * not just for this outline.
 */
#include "Outline.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

float& Outline::Phase(engine::World& world) { return world.GetOrAddSystem<OutlinePhase>()->t; }

void Outline::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) material = renderer->GetMaterial();
    if (material) intensity = material->GetFloat("_Intensity");
}

void Outline::Update() {
    if (!highlight) return;
    float& t = Phase(GetWorld());
    // Linear blend: with minimum 0.3, maximum 1.0 and t 0.5 the intensity is 0.65.
    intensity = minimum + (maximum - minimum) * t;
    if (material) material->SetFloat("_Intensity", intensity);
    t += speed * GetTime().deltaTime;
    if (t > 1.0f) {
        // Swapping the ends reverses the direction: after rising from 0.3 to 1.0, the next leg
        // starts at 1.0 and falls, so the value does not jump. As a result minimum may hold the
        // larger number.
        std::swap(minimum, maximum);
        t = 0.0f;
    }
}

void Outline::HighLight() {
    highlight = true;
    Phase(GetWorld()) = 0.0f;
}

void Outline::UndoHighlight() {
    intensity = 0.0f;
    if (material) material->SetFloat("_Intensity", 0.0f);
    highlight = false;
}

}  // namespace tower
