#pragma once
// Base of everything the world owns (game objects and components): an id and a
// liveness token that engine::Ref watches.

#include <memory>

namespace engine {

class Object {
public:
    struct LifeToken {};

    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId; }
    std::weak_ptr<const LifeToken> Token() const { return lifeToken; }

private:
    friend class World;
    /// Makes every Ref to this object test false, before its memory goes.
    void Expire() { lifeToken.reset(); }

    std::shared_ptr<const LifeToken> lifeToken = std::make_shared<const LifeToken>();
    int instanceId = 0;
};

}  // namespace engine
