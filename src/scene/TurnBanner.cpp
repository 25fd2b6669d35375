/*
 * Rebuilds the banner line on each Update from the current game, turn and network state, keeping
 * nothing between frames but the text itself. If a needed manager is missing or the game is not in
 * play, the line stays empty, and that clears the text.
 */
#include "TurnBanner.h"

#include <string>

#include "game/GameModel.h"
#include "game/GameText.h"
#include "game/PlayerProperties.h"
#include "game/TurnMgr.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/text/Formatter.h"
#include "platform/rooms/Client.h"

namespace tower {

void TurnBanner::Update() {
    if (!text) return;
    engine::World& world = GetWorld();
    const GameModel* model = GameModel::Instance(world);
    const TurnMgr* turns = TurnMgr::Instance(world);
    const rooms::Client* client = rooms::Client::Of(world);
    std::string line;
    if (model && model->IsPlaying() && turns && client) {
        const rooms::Player* holder = turns->CurrentPlayer();
        if (turns->ShouldPlay(client->LocalPlayer())) {
            line = GetValueOf(world, "YourTurn");
        } else if (turns->IsRobotTurn && model->IsSinglePlayer()) {
            line = GetValueOf(world, "RobotTurn");
        } else if (holder) {
            const rooms::Value* name = holder->CustomProperties().Get(PlayerProperty::Name);
            // A name property that is missing or not a string becomes an empty name in the
            // formatted line.
            line = engine::Format(GetValueOf(world, "PlayerTurn"), name && name->IsString() ? name->AsString() : "");
        }
    }
    if (text->text != line) text->text = line;
}

}  // namespace tower
