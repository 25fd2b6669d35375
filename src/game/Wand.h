#pragma once
// A player's wand: follows its rig's grip point, removes the block it touches during its owner's
// turn; the robot's wand (GunIndex -1) removes a block of its own choice 2 s into the robot's turn.

#include <random>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/Player.h"

namespace engine {
class AudioSource;
class ParticleEffect;
class GameObject;
}  // namespace engine

namespace tower {

class IPlayer;

class Wand final : public engine::Component {
public:
    static constexpr int RobotGunIndex = -1;
    static constexpr float RobotDelay = 2.0f;  ///< seconds from the robot's turn to its removal
    /// m/s: a block moving faster than this is falling, not standing in the tower, and a wand it
    /// hits does not take it (a hand held near a collapsing tower would lose its owner the round).
    static constexpr float FallingBlockSpeed = 0.25f;

    IPlayer* player() const;
    void SetPlayer(IPlayer* rig);
    int GunIndex = 0;
    bool IsActive = false;
    engine::Ref<engine::GameObject> magicFx;
    /// The burst of sparks at the wand's tip where it takes a block: a template whose instances
    /// come from the framework's pools, so hits close together each have their own.
    static constexpr std::string_view HitEffectTemplate = "HitEffect";
    static constexpr float HitEffectSeconds = 0.5f;  ///< a burst's emission and its sparks' life

    /// Draws none of the wand: the robot's, which no hand holds (the robot has no seat of its own
    /// in the room, and its wand is made at the origin, the player's seat).
    void HideLook();
    void RemoveBlockByPlayer(engine::GameObject* block);
    void RemoveBlockByRobot();
    void PlayHitFeedback(engine::Vector3 position);
    void PlayShotSound();
    bool RemovalPending() const { return _removeBlockByRobot; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::GameObject* ChooseRobotBlock();
    void TakeAndDestroy(engine::GameObject* block);

    engine::Ref<engine::Component> playerComponent;
    IPlayer* playerRig = nullptr;
    engine::Ref<rooms::NetworkView> _netView;
    engine::Ref<engine::AudioSource> _shotSound;
    engine::Ref<rooms::Player> localPlayer;
    bool _removeBlockByRobot = false;
    float _interval = 0.0f;
    engine::Vector3 offset;
    std::mt19937 random{std::random_device{}()};
};

}  // namespace tower
