#pragma once
// The edit page's table: while the menu bar shows the edit page, the dispensers beside the tower
// hand out blocks and a bear and the tray for spares stands on the table; leaving the page puts
// both away and takes back the spares still in them.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

class Spawner;

class EditMode final : public engine::Component {
public:
    engine::Ref<Spawner> blockDispenser;
    engine::Ref<Spawner> targetDispenser;
    /// The tray for spares: on the table only while the page is up.
    engine::Ref<engine::GameObject> tray;

    /// The edit page is up.
    static bool IsEditing(const engine::World& world);
    /// Takes back the spares still lying in the dispensers and the tray.
    void ClearSpares();

    void Update() override;

private:
    bool editing = false;
};

}  // namespace tower
