#pragma once
// The menu bar's panels in their simplest form: which one is shown is the name of the panel
// object currently under the rig's central anchor's menu holder.

#include <string>

#include "platform/engine/core/Component.h"

namespace tower {

class MenuBar final : public engine::Component {
public:
    static MenuBar* Instance(const engine::World& world);

    void HideAll();
    void ShowMainMenuPanel();
    void ShowLoadMenuPanel();
    void ShowRoundEndPanel();
    /// "" when every panel is hidden.
    const std::string& ShownPanel() const { return shown; }

    void Awake() override;

private:
    void Show(const std::string& panel);
    std::string shown;
};

}  // namespace tower
