/*
 * Looks up or adds a world's context and keeps one component reference per type in it.
 */
#include "TelvarContext.h"

#include "platform/engine/core/World.h"

namespace TelvarEngine {

TelvarContext& TelvarContext::Of(engine::World& world) { return *world.GetOrAddSystem<TelvarContext>(); }

engine::Component* TelvarContext::Recorded(std::type_index type) const {
    const auto it = recorded.find(type);
    return it == recorded.end() ? nullptr : it->second.Get();
}

// A second record for the same type replaces the first.
void TelvarContext::Record(std::type_index type, engine::Component* instance) { recorded[type] = instance; }

}  // namespace TelvarEngine
