#pragma once
// The game's templates (pieces, wand, rigs, panels) and its scene objects (model, controller,
// turn manager, levels, room controller, view, menu bar, input, player factory, seats).

#include <string>

#include "platform/engine/math/Vector3.h"
#include "platform/rooms/ClientSettings.h"

namespace engine {
class World;
}

namespace tower {

struct GameSceneDef {
    rooms::ClientSettings rooms;          ///< where the room service is
    std::string deviceModel;              ///< picks the rig template
    std::string deviceLanguage;           ///< display language of the device ("" for none)
    bool deviceLanguageGiven = false;     ///< the language was asked for, not the locale's
    float winScreenTimeout = 5.0f;        ///< seconds
    float countDownTime = 10.0f;          ///< seconds of a turn
    int roundCount = 5;                   ///< rounds of a match the level menu asks for
    engine::Vector3 seat0{0.0f, 0.0f, 0.0f};   ///< metres
    engine::Vector3 seat1{0.0f, 0.0f, 1.0f};   ///< metres
};

class GameScene {
public:
    /// Block "Block" (0.075 x 0.025 x 0.025 m), target "BearToy", "Wand", the rigs
    /// "QuestPlayer", "PICOPlayer", "CardboardPlayer" and the panels.
    static void RegisterTemplates(engine::World& world, const GameSceneDef& def);
    /// The headset rig, the room client, physics and the scene's game objects.
    static void Build(engine::World& world, const GameSceneDef& def);
};

}  // namespace tower
