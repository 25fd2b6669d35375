/*
 * Keeps references to the five menu pages and switches them by activating and deactivating their
 * objects. Awake registers the bar for Instance and fills the unset references from its children;
 * the Show methods all go through Show, which clears the pages before turning one on.
 */
#include "MenuBar.h"

#include "platform/engine/core/SceneInstances.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace tower {

namespace {

// A page that is already set wins over the child. If no child has the name, the reference stays
// null and the other methods pass over it.
void TakeChild(const engine::Transform& bar, engine::Ref<engine::GameObject>& page, const char* name) {
    if (page) return;
    if (const engine::Transform* child = bar.Find(name)) page = child->GetGameObject();
}

void Deactivate(const engine::Ref<engine::GameObject>& page) {
    if (page) page->SetActive(false);
}

}  // namespace

MenuBar* MenuBar::Instance(const engine::World& world) { return engine::SceneInstances::Get<MenuBar>(world); }

void MenuBar::Awake() {
    engine::SceneInstances::Register(this);
    TakeChild(*GetTransform(), mainMenu, "MainMenuPanel");
    TakeChild(*GetTransform(), loadMenu, "LoadMenuPanel");
    TakeChild(*GetTransform(), editMenu, "EditMenuPanel");
    TakeChild(*GetTransform(), roundEndMenu, "RoundEndPanel");
    TakeChild(*GetTransform(), settingsMenu, "SettingsPanel");
}

void MenuBar::HideAll() {
    Deactivate(mainMenu);
    Deactivate(loadMenu);
    Deactivate(editMenu);
    Deactivate(roundEndMenu);
    Deactivate(settingsMenu);
}

// Hiding first keeps two pages from being active together; a null page therefore leaves the menu
// empty.
void MenuBar::Show(const engine::Ref<engine::GameObject>& page) {
    HideAll();
    if (page) page->SetActive(true);
}

void MenuBar::ShowMainMenuPanel() { Show(mainMenu); }
void MenuBar::ShowLoadMenuPanel() { Show(loadMenu); }
void MenuBar::ShowEditMenuPanel() { Show(editMenu); }
void MenuBar::ShowRoundEndPanel() { Show(roundEndMenu); }
void MenuBar::ShowSettingsPanel() { Show(settingsMenu); }

std::string MenuBar::ShownPanel() const {
    for (const auto* page : {&mainMenu, &loadMenu, &editMenu, &roundEndMenu, &settingsMenu}) {
        if (*page && (*page)->ActiveSelf()) return (*page)->Name();
    }
    return {};
}

}  // namespace tower
