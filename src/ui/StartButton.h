#pragma once
// The level page's start control: usable exactly while LevelMgr.count levels are selected; a
// press fills the match's round list in selection order and starts a new game.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class AudioClip;
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

namespace tower {

class LoadMenuPresenter;
class MenuButton;

class StartButton final : public engine::Component {
public:
    engine::Ref<LoadMenuPresenter> presenter;
    std::shared_ptr<engine::Material> active;
    std::shared_ptr<engine::Material> inActive;
    std::shared_ptr<engine::AudioClip> startSound;
    engine::Ref<engine::MeshRenderer> render;
    engine::Ref<MenuButton> button;
    engine::Ref<engine::Collider> collider;
    bool isActive = false;

    void SetActive();
    void SetInactive();
    void OnButtonPressed();
    void LoadLevelContent();
    void PlayStartSound();

    void Start() override;
    void Update() override;
};

}  // namespace tower
