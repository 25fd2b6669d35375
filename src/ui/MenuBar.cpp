#include "MenuBar.h"

#include "game/SceneInstances.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace tower {

MenuBar* MenuBar::Instance(const engine::World& world) { return SceneInstances::Get<MenuBar>(world); }

void MenuBar::Awake() { SceneInstances::Register(this); }

void MenuBar::Show(const std::string& panel) {
    for (engine::Transform* child : GetTransform()->Children()) child->GetGameObject()->SetActive(child->Name() == panel);
    shown = panel;
}

void MenuBar::HideAll() { Show(""); }
void MenuBar::ShowMainMenuPanel() { Show("MainMenuPanel"); }
void MenuBar::ShowLoadMenuPanel() { Show("LoadMenuPanel"); }
void MenuBar::ShowRoundEndPanel() { Show("RoundEndPanel"); }

}  // namespace tower
