#include "FinishedGameState.h"

#include "GameModel.h"
#include "GameText.h"
#include "LevelMgr.h"
#include "platform/rooms/Client.h"
#include "platform/engine/text/Formatter.h"
#include "platform/rooms/Player.h"
#include "PlayerProperties.h"
#include "ui/GameView.h"
#include "ui/MenuBar.h"

namespace tower {

namespace {

// "You win!", "Robot wins!" or the other player's name with "wins!".
std::string WinnerLine(engine::World& world, const rooms::Player* winner) {
    if (winner && winner->IsLocal()) return GetValueOf(world, "YouWin");
    std::string name = GetValueOf(world, "Robot");
    const rooms::Value* value = winner ? winner->CustomProperties().Get(PlayerProperty::Name) : nullptr;
    if (value && value->IsString()) name = value->AsString();
    return engine::Format(GetValueOf(world, "PlayerWins"), name);
}

}  // namespace

void FinishedGameState::InitState() {
    BaseGameState::InitState();
    const std::string message = WinnerLine(World(), Model().FinalWinningPlayer());
    // It stays until the player picks "Play again" or "Main menu" (a negative time: no removal).
    if (GameView* view = GameView::Instance(World())) view->ShowWinnerPopupPanel(message, -1.0f);
    if (MenuBar* bar = MenuBar::Instance(World())) bar->ShowRoundEndPanel();
    // The match is over: its last tower's rubble goes (for everyone, by the master), so the
    // table under the result's page is clear; "Play again" builds the first tower anew.
    const rooms::Client* client = rooms::Client::Of(World());
    LevelMgr* levels = LevelMgr::Instance(World());
    if (levels && (!client || client->IsMasterClient())) levels->DestoryLevelItems(false);
}

void FinishedGameState::FinishState() {
    if (GameView* view = GameView::Instance(World())) view->ClearUIRoot();
}

}  // namespace tower
