/*
 * Keeps one fresh copy of a template waiting at this object's place. OnEnable schedules the first
 * copy; after that Update measures how far the current one has gone and SpawnObject replaces it as
 * the tracked copy, leaving the old one in the world.
 */
#include "Spawner.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

void Spawner::OnEnable() {
    After(FirstSpawnDelay, [this] { SpawnObject(); });
}

void Spawner::Update() {
    // Without a current copy nothing is measured, so the first one comes from OnEnable's delay.
    if (currentSpawn &&
        engine::Vector3::Distance(currentSpawn->GetTransform()->Position(), GetTransform()->Position()) > distance) {
        SpawnObject();
    }
}

void Spawner::SpawnObject() {
    const engine::Transform* self = GetTransform();
    engine::GameObject* copy =
        GetWorld().Instantiate(spawnTemplate, self->Position(), self->Rotation(), spawnPoint.Get());
    if (!copy) return;
    copy->SetActive(true);
    copy->GetTransform()->SetLocalScale(scale);
    copy->SetName(objectName);
    if (auto* body = copy->GetComponentInChildren<engine::Rigidbody>(true)) body->SetMass(weight);
    if (material) {
        if (auto* renderer = copy->GetComponentInChildren<engine::MeshRenderer>(true)) renderer->SetSharedMaterial(material);
    }
    currentSpawn = copy;
    // Told last, so listeners get a fully set-up copy that is already currentSpawn.
    OnObjectSpawned.Invoke(copy);
}

}  // namespace tower
