/*
 * Fills the board from the room players' custom properties, which give each one's seat, name and
 * rounds won, then schedules the panel's removal. With at most one player in the room, the robot's
 * line is written to seat 1 afterwards, its score derived from the rounds played.
 */
#include "ScoringPresenter.h"

#include <string>

#include "PanelParts.h"
#include "game/FinishedGameState.h"
#include "game/GameModel.h"
#include "game/GameText.h"
#include "game/PlayerProperties.h"
#include "game/ScoringGameState.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIText.h"
#include "platform/rooms/Client.h"

namespace tower {

namespace {

// A seat beyond the list or a field that is not set is skipped, so a position larger than the
// board never indexes out of range.
void Write(const std::vector<engine::Ref<engine::UIText>>& fields, size_t seat, const std::string& text) {
    if (seat < fields.size() && fields[seat]) fields[seat]->text = text;
}

std::string AsText(const rooms::Value* value) {
    if (!value) return {};
    if (value->IsString()) return value->AsString();
    if (value->IsInt()) return std::to_string(value->AsInt());
    return {};
}

bool InScoringOrFinished(const GameModel* model) {
    const BaseGameState* state = model ? model->ActiveGameState() : nullptr;
    return dynamic_cast<const ScoringGameState*>(state) || dynamic_cast<const FinishedGameState*>(state);
}

}  // namespace

void ScoringPresenter::UpdateScore(float selfDestroyTime) {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    const std::vector<rooms::Player*> players = client ? client->PlayerList() : std::vector<rooms::Player*>{};
    for (const rooms::Player* player : players) {
        const rooms::Table& properties = player->CustomProperties();
        const rooms::Value* position = properties.Get(PlayerProperty::Position);
        // The sign is checked before the cast to size_t, which would turn -1 into a huge index.
        if (!position || !position->IsInt() || position->AsInt() < 0) continue;
        const auto seat = static_cast<size_t>(position->AsInt());
        std::string name = AsText(properties.Get(PlayerProperty::Name));
        // "YOU" is the name a player without an account goes by; shown in the player's language.
        if (name == "YOU" && player->IsLocal()) {
            // An empty lookup keeps the literal "YOU", so the line is not left blank.
            if (std::string you = GetValueOf(GetWorld(), "You"); !you.empty()) name = std::move(you);
        }
        Write(_idFields, seat, name);
        Write(_scoreFields, seat, AsText(properties.Get(PlayerProperty::RoundScore)));
    }
    if (players.size() <= 1) {
        Write(_idFields, 1, GetValueOf(GetWorld(), "Robot"));
        std::string robotScore = "0";
        const GameModel* model = GameModel::Instance(GetWorld());
        if (InScoringOrFinished(model)) {
            const int playerRounds = players.empty() ? 0 : PlayerProperty::IntOf(*players.front(), PlayerProperty::RoundScore);
            // CurrentLevel() + 1 counts the rounds up to this one, and those the player did not
            // win are the robot's: at level index 2 with 1 round won, 2 + 1 - 1 = 2. The check
            // above is false for a null model, so the pointer can be used here.
            robotScore = std::to_string(model->CurrentLevel() + 1 - playerRounds);
        }
        Write(_scoreFields, 1, robotScore);
    }
    RemovePanelAfter(*this, selfDestroyTime);
}

}  // namespace tower
