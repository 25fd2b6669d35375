#pragma once
// Switches between the five menu pages: exactly one is active after a Show call, none after
// HideAll.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace tower {

class MenuBar final : public engine::Component {
public:
    // Pages; a page left unset is taken from the child of the same name ("MainMenuPanel",
    // "LoadMenuPanel", "EditMenuPanel", "RoundEndPanel", "SettingsPanel") when the bar wakes.
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> loadMenu;
    engine::Ref<engine::GameObject> editMenu;
    engine::Ref<engine::GameObject> roundEndMenu;
    engine::Ref<engine::GameObject> settingsMenu;

    /// The last menu bar created in the world.
    static MenuBar* Instance(const engine::World& world);

    void ShowMainMenuPanel();
    void ShowLoadMenuPanel();
    void ShowEditMenuPanel();
    void ShowRoundEndPanel();
    void ShowSettingsPanel();
    void HideAll();
    /// The name of the active page, "" when every page is hidden.
    std::string ShownPanel() const;

    void Awake() override;

private:
    void Show(const engine::Ref<engine::GameObject>& page);
};

}  // namespace tower
