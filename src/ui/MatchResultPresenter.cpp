/*
 * Polls the room each frame and writes the local player's round score, the opponent's, the earned
 * points and the bonus into three text fields.
 */
#include "MatchResultPresenter.h"

#include <string>

#include "game/GameModel.h"
#include "game/GameText.h"
#include "game/PlayerProperties.h"
#include "platform/engine/text/Formatter.h"
#include "platform/engine/ui/UIText.h"
#include "platform/rooms/Client.h"

namespace tower {

namespace {

// Skips an unset field and leaves an equal text untouched, since it is called every frame.
void Write(const engine::Ref<engine::UIText>& field, const std::string& text) {
    if (field && field->text != text) field->text = text;
}

}  // namespace

void MatchResultPresenter::Update() {
    const GameModel* model = GameModel::Instance(GetWorld());
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    const rooms::Player* local = client ? client->LocalPlayer() : nullptr;
    if (!model || !local) return;
    using namespace PlayerProperty;
    // With 5 rounds and 3 won, theirs starts as 2; another player in the room replaces that with
    // their own RoundScore.
    const int mine = IntOf(*local, RoundScore);
    // Against the robot it won every round the player did not.
    int theirs = model->RoundCount() - mine;
    for (const rooms::Player* player : client->PlayerList()) {
        if (player && player != local) theirs = IntOf(*player, RoundScore);
    }
    const rooms::Player* winner = model->FinalWinningPlayer();
    // Without a winner the pointer is null and cannot equal local, so the bonus shows 0.
    const int bonus = winner == local ? model->_winnerBonus : 0;
    engine::World& world = GetWorld();
    Write(_scoreField, engine::Format(GetValueOf(world, "FinalScore"), mine, theirs));
    Write(_pointsField, engine::Format(GetValueOf(world, "PointsEarned"), IntOf(*local, RoundPoint)));
    Write(_bonusField, engine::Format(GetValueOf(world, "BonusPoints"), bonus));
}

}  // namespace tower
