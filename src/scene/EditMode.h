#pragma once
// The edit page's table: while the menu bar shows the edit page, the dispensers beside the tower
// hand out blocks and a bear; leaving the page takes back the spares still in them and in the tray.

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

    /// The edit page is up.
    static bool IsEditing(const engine::World& world);
    /// Takes back the spares still lying in the dispensers and the tray.
    void ClearSpares();

    void Update() override;

private:
    bool editing = false;
};

}  // namespace tower
