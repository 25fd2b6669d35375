#pragma once
// Base of the player rigs: the anchors, the wands it creates when it comes from the network, the
// speaking indicator, and the match and menu set-ups.

#include <vector>

#include "IPlayer.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/rooms/NetworkView.h"

namespace engine {
class AudioSource;
}

namespace tower {

class Wand;

class BasePlayer : public engine::Component, public IPlayer, public rooms::NetworkInstantiateTarget {
public:
    engine::Ref<engine::GameObject> cameraRig;
    engine::Ref<engine::Transform> uiRoot;
    engine::Ref<engine::Transform> uiRootRight;
    engine::Ref<engine::Transform> uiRootLeft;
    engine::Ref<engine::Transform> sideUiRoot;
    engine::Ref<engine::Transform> frontUiRoot;
    int numberOfGuns = 1;
    engine::Ref<engine::GameObject> speakingFeedback;
    engine::Ref<rooms::NetworkView> netView;
    /// Stands for the rig's voice chat speaker; rooms carry no voice chat, so it stays empty
    /// unless the scene puts a playing source on the rig.
    engine::Ref<engine::AudioSource> voiceView;

    engine::GameObject* SceneObject() const override;
    engine::Transform* UiRoot() const override { return uiRoot.Get(); }
    engine::Transform* UiRootLeft() const override { return uiRootLeft.Get(); }
    engine::Transform* UiRootRight() const override { return uiRootRight.Get(); }
    engine::Transform* SideUiRoot() const override { return sideUiRoot.Get(); }
    engine::Transform* FrontUiRoot() const override { return frontUiRoot.Get(); }
    engine::Transform* RightHandAnchor() const override { return nullptr; }
    void OnNetworkInstantiate(const rooms::InstantiateInfo& info) override;
    void GameSetup() override;
    void MenuSetup() override;
    bool GunTriggerPressed(int /*gunIndex*/) const override { return false; }
    bool AimingLaserPressed(int /*gunIndex*/) const override { return false; }
    engine::Vector3 GetWandPosition(int gunIndex) const override;
    engine::Quaternion GetWandRotation(int gunIndex) const override;
    std::vector<Wand*> GetWands() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<Wand>> wands;
};

}  // namespace tower
