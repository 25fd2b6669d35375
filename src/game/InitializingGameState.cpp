/*
 * Prepares a match in one pass and hands over to PlayingGameState within the same InitState call.
 * The master client also starts the single game before the handover.
 */
#include "InitializingGameState.h"

#include "GameController.h"
#include "GameModel.h"
#include "GameText.h"
#include "PlayingGameState.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"

namespace tower {

namespace {

// Having no rooms client counts as not being master.
bool IsMaster(const engine::World& world) {
    const rooms::Client* client = rooms::Client::Of(world);
    return client && client->IsMasterClient();
}

}  // namespace

void InitializingGameState::InitState() {
    BaseGameState::InitState();
    Model().BuildPlayer();
    SpawnUI();
    if (IsMaster(World())) {
        if (GameController* controller = GameController::Instance(World())) controller->InitSingleGame();
    }
    // Kept last because it replaces this state, and the rig and greeting must be dealt with while
    // this one is still active.
    Model().ChangeGameState(std::make_unique<PlayingGameState>());
}

void InitializingGameState::SpawnUI() {
    GameView* view = GameView::Instance(World());
    if (!view) return;
    view->ShowGamePopupPanel(GetValueOf(World(), "CheerUp"), IsMaster(World()) ? GetValueOf(World(), "WaitForJoin") : "",
                             4.0f);
}

}  // namespace tower
