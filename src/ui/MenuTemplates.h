#pragma once
// The menu bar's four pages (main, level selection, level editing, round end) with their
// fingertip buttons.

namespace engine {
class World;
}

namespace tower {

void RegisterMenuTemplates(engine::World& world);

}  // namespace tower
