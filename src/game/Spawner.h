#pragma once
// A local block dispenser: puts a copy of its template at its place, and a new one whenever the
// last copy has been carried farther than `distance`.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Ref.h"
#include "pieces/Pieces.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace tower {

class Spawner final : public engine::Component {
public:
    /// Seconds from enabling to the first copy.
    static constexpr float FirstSpawnDelay = 0.1f;

    std::string spawnTemplate;
    engine::Ref<engine::Transform> spawnPoint;
    std::shared_ptr<engine::Material> material;
    engine::Vector3 Axis{1.0f, 1.0f, 1.0f};
    float distance = 0.1f;  ///< metres
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    float weight = pieces::Block.mass;  ///< kilograms
    std::string objectName;
    engine::Ref<engine::GameObject> currentSpawn;
    engine::Event<engine::GameObject*> OnObjectSpawned;

    void SpawnObject();

    void OnEnable() override;
    void Update() override;
};

}  // namespace tower
