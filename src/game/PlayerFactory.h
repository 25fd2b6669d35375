#pragma once
// Picks the rig template for the device and builds the local rig: a local menu rig in the main
// menu, a networked game rig at the player's seat when a match begins.

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace tower {

class PlayerFactory final : public engine::Component {
public:
    std::string _picoPlayerTemplate = "PICOPlayer";
    std::string _questPlayerTemplate = "QuestPlayer";
    std::string _androidPlayerTemplate = "CardboardPlayer";
    std::string _nonVrPlayerTemplate = "DesktopPlayer";
    engine::Ref<engine::Transform> _playerSpawnPoints;
    /// The device model text; read from the device bridge when the scene builds the factory.
    std::string deviceModel;

    static PlayerFactory* Instance(const engine::World& world);
    /// The template for a device model: PICO when it contains "Pico", else Quest.
    static std::string ChooseTemplate(std::string_view model, const std::string& pico, const std::string& quest);
    static engine::Color GetColor(int position);

    void Build();
    void BuildPlayerForGame();
    void BuildPlayerForMenu();
    engine::Transform* PlayerSpawnPoints() const { return _playerSpawnPoints.Get(); }
    const std::string& PlayerTemplate() const { return _playerTemplate; }

    void Awake() override;

private:
    engine::Vector3 SeatPosition(int seat) const;
    std::string _playerTemplate;
};

}  // namespace tower
