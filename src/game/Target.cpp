#include "Target.h"

#include "GameModel.h"
#include "ScoringGameState.h"
#include "network/NetworkController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collision.h"

namespace tower {

void Target::Awake() {
    sound = GetComponent<engine::AudioSource>();
    view = GetComponent<rooms::NetworkView>();
    if (view) view->RegisterMethod("PlaySound", this, &Target::PlaySound);
}

void Target::PlaySound() {
    if (sound) sound->Play();
}

void Target::OnCollisionEnter(const engine::Collision& collision) {
    GameModel* model = GameModel::Instance(GetWorld());
    // A target whose tower was just replaced (a match restarted as it fell) ends no round.
    if (!model || (view && !view->IsMine()) || !model->isStarted || GetGameObject()->IsDestroyPending()) return;
    const int layer = collision.gameObject ? collision.gameObject->Layer() : -1;
    if (layer != engine::NameToLayer("Ground") && layer != engine::NameToLayer("Desk")) return;
    if (view) view->RPC("PlaySound", rooms::RpcTarget::All);
    // The turn holder as the target lands wins, once decided: the points and the round's end name
    // the same player whatever the scoring state's start does.
    rooms::Player* const winner = model->WinningPlayer();
    if (winner) {
        model->CountScoreToPlayer(winner->ActorNumber(), 1);
        model->CountPointToPlayer(winner->ActorNumber(), GameModel::RoundPoints);
    }
    // The match winner's bonus goes with the last round's points, before the round's end is told:
    // a peer that counts its statistics on hearing of that end has all of its points by then (the
    // room keeps their order), however slow the path.
    if (model->IsGameFinished()) model->UpdateGameBonusPoint();
    model->isStarted = false;
    model->ChangeGameState(std::make_unique<ScoringGameState>());
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        network->NotifyChangeToScoringingState();
        network->NotifyRoundEnded(winner);
    }
}

}  // namespace tower
