#pragma once
// Records the tower standing in the scene as a layout: blocks on the "Distructable" layer under
// their object names, then target pieces under the target template's name.

#include <string>

#include "LevelInfo.h"

namespace engine {
class World;
}

namespace tower {

class LevelRecorder {
public:
    static constexpr const char* TargetTemplateName = "BearToy";

    static LevelInfo Record(const engine::World& world);
    /// The recorded layout's JSON text.
    static std::string RecordText(const engine::World& world);
};

}  // namespace tower
