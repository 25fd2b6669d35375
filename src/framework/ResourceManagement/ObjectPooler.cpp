/*
 * Keeps a stack of inactive instances ready for reuse and a second list of the instances the pool
 * made. Pop takes from the top of the stack, or creates an instance when the stack is empty, and
 * Push puts one back. Both lists hold references that turn null when an object is destroyed
 * elsewhere, so they are tested before use. TemplateOf lets a pool be built from an existing
 * object instead of a registered template.
 */
#include "ObjectPooler.h"

#include <memory>
#include <utility>

#include "platform/engine/core/World.h"
#include "platform/engine/text/Formatter.h"

namespace TelvarEngine::ResourceManagement {

namespace {

// A snapshot by value of an object and its descendants, so a template built from it does not need
// the original object to stay alive.
struct ObjectShape {
    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    engine::Vector3 localScale;
    std::vector<ObjectShape> children;
};

ObjectShape ShapeOf(const engine::GameObject& object) {
    const engine::Transform* t = object.GetTransform();
    ObjectShape shape{object.Name(), object.Tag(), object.Layer(), object.ActiveSelf(),
                      t->LocalPosition(), t->LocalRotation(), t->LocalScale(), {}};
    for (const engine::Transform* child : t->Children()) shape.children.push_back(ShapeOf(*child->GetGameObject()));
    return shape;
}

// Applies a shape to an existing object and creates its children recursively. The root's name,
// position, rotation and active flag are left to whoever instantiates it; only children get theirs
// from the shape.
void Build(engine::GameObject& object, const ObjectShape& shape) {
    object.SetTag(shape.tag);
    object.SetLayer(shape.layer);
    object.GetTransform()->SetLocalScale(shape.localScale);
    for (const ObjectShape& childShape : shape.children) {
        engine::GameObject* child = object.GetWorld().CreateGameObject(childShape.name, object.GetTransform());
        child->GetTransform()->SetLocalPosition(childShape.localPosition);
        child->GetTransform()->SetLocalRotation(childShape.localRotation);
        Build(*child, childShape);
        child->SetActive(childShape.active);
    }
}

// Cuts at the last underscore of a name ending in a bracket: "Big_Crate_[3]" gives "Big_Crate".
// Other names come back whole.
std::string WithoutOrdinal(const std::string& name) {
    const size_t cut = name.ends_with(']') ? name.rfind('_') : std::string::npos;
    return cut == std::string::npos ? name : name.substr(0, cut);
}

}  // namespace

ObjectPooler::ObjectPooler(engine::World& world_, std::string name_, engine::Template templ_, int initialCapacity)
    : world(world_), name(std::move(name_)), templ(std::move(templ_)) {
    EnsureHolder();
    for (int i = 0; i < initialCapacity; ++i) {
        engine::GameObject* object = CreateObject();
        // The first failure ends the filling, so a pool can start with fewer instances than asked
        // for.
        if (!object) break;
        allObjects.emplace_back(object);
        availableObjects.emplace_back(object);
    }
}

engine::Template ObjectPooler::TemplateOf(const engine::GameObject& target) {
    const engine::TemplateRegistry& registry = target.GetWorld().Templates();
    // The full name is tried before the shortened one. Either way the result carries the target's
    // full name, with only the build function taken from the registry.
    for (const std::string& candidate : {target.Name(), WithoutOrdinal(target.Name())}) {
        if (engine::Template registered = registry.Find(candidate)) return {target.Name(), registered.build};
    }
    auto shape = std::make_shared<const ObjectShape>(ShapeOf(target));
    return {target.Name(), [shape](engine::GameObject& root) { Build(root, *shape); }};
}

engine::Transform* ObjectPooler::EnsureHolder() {
    // The holder goes with an engine scene load; the pool then makes a new one.
    if (!parent) parent = world.CreateGameObject(name + " Pool")->GetTransform();
    return parent.Get();
}

engine::GameObject* ObjectPooler::CreateObject() {
    engine::GameObject* object =
        world.Instantiate(templ, engine::Vector3::zero(), engine::Quaternion::identity(), EnsureHolder());
    if (!object) return nullptr;
    // The number is the list size plus one, so with two instances listed the next is "_[3]".
    // Callers must add the object to allObjects before creating another, or the number repeats.
    object->SetName(engine::Format("{0}_[{1}]", templ.name, static_cast<int>(allObjects.size()) + 1));
    object->SetActive(false);
    return object;
}

engine::GameObject* ObjectPooler::Pop(const InitAction& init) {
    while (!availableObjects.empty() && !availableObjects.back()) availableObjects.pop_back();
    if (availableObjects.empty()) {
        engine::GameObject* object = CreateObject();
        if (!object) return nullptr;
        allObjects.emplace_back(object);
        availableObjects.emplace_back(object);
    }
    engine::GameObject* object = availableObjects.back().Get();
    availableObjects.pop_back();
    // Runs while the object is still inactive, so a pose set here is in place before activation.
    if (init) init(*object);
    object->SetActive(true);
    return object;
}

void ObjectPooler::Push(engine::GameObject* target) {
    if (!target) return;
    availableObjects.emplace_back(target);
    target->SetActive(false);
}

void ObjectPooler::Clear() {
    // Both lists are walked because an instance in use is only in allObjects, while a pushed
    // object made elsewhere is only on the stack. An object in both is met twice, and the pending
    // check prevents a second Destroy.
    for (const auto& list : {&availableObjects, &allObjects}) {
        for (const auto& object : *list) {
            if (object && !object->IsDestroyPending()) world.Destroy(object.Get());
        }
    }
    availableObjects.clear();
    allObjects.clear();
}

void ObjectPooler::Reset() {
    // The stack is rebuilt in creation order, which also takes back instances still in use: after
    // instances 1, 2 and 3, the next Pop gives 3.
    availableObjects.clear();
    for (const auto& object : allObjects) {
        if (!object) continue;
        object->SetActive(false);
        availableObjects.push_back(object);
    }
}

void ObjectPooler::SetActive(engine::GameObject* target, bool value) {
    if (target) target->SetActive(value);
}

}  // namespace TelvarEngine::ResourceManagement
