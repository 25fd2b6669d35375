#pragma once
// What the game needs of a player rig: its object, the panel anchors, match and menu set-ups and
// the pose of its wands.

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tower {

class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual engine::GameObject* SceneObject() const = 0;
    virtual engine::Transform* UiRoot() const = 0;
    virtual engine::Transform* UiRootLeft() const = 0;
    virtual engine::Transform* UiRootRight() const = 0;
    virtual engine::Transform* SideUiRoot() const = 0;
    virtual engine::Transform* FrontUiRoot() const = 0;
    virtual engine::Transform* RightHandAnchor() const = 0;
    virtual void GameSetup() = 0;
    virtual void MenuSetup() = 0;
    virtual bool GunTriggerPressed(int gunIndex) const = 0;
    virtual bool AimingLaserPressed(int gunIndex) const = 0;
    virtual engine::Vector3 GetWandPosition(int gunIndex) const = 0;
    virtual engine::Quaternion GetWandRotation(int gunIndex) const = 0;
};

}  // namespace tower
