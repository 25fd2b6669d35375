#include "LevelRecorder.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace tower {

namespace {

Item ItemOf(const engine::GameObject& object, std::string type) {
    const engine::Transform* t = object.GetTransform();
    return Item{object.GetInstanceID(), object.Name(), std::move(type), t->Position(), t->EulerAngles()};
}

}  // namespace

LevelInfo LevelRecorder::Record(const engine::World& world) {
    LevelInfo info;
    const auto blocks = world.FindGameObjectsWithTag("BlockItem");
    engine::Log("blocks number:{0}", blocks.size());
    const int blockLayer = engine::NameToLayer("Distructable");
    for (const engine::GameObject* block : blocks) {
        if (block->Layer() == blockLayer) info.items.push_back(ItemOf(*block, block->Name()));
    }
    const int targetLayer = engine::NameToLayer("Target");
    for (const engine::GameObject* target : world.FindGameObjectsWithTag("Target")) {
        if (target->Layer() == targetLayer) info.items.push_back(ItemOf(*target, TargetTemplateName));
    }
    return info;
}

std::string LevelRecorder::RecordText(const engine::World& world) {
    std::string text = Record(world).ToString();
    engine::Log("levelinfo:{0}", text);
    return text;
}

}  // namespace tower
