#pragma once
// The edit page's tray for spare pieces: a container that counts the blocks and bears lying in it.
// A piece in the tray is a spare, not part of the tower.

#include "interaction/Container.h"

namespace tower {

class PieceTray final : public Container {
public:
    /// Blocks and bears count; the hands and the table do not.
    bool IsTriggered(engine::Collider* other) override;
};

}  // namespace tower
