/*
 * Drives the match from start-up to the way back to the menu by swapping the state held in
 * GameModel and passing room requests to NetworkController. A match starts through the connecting
 * state, or with a robot's wand when played alone. Ending it goes through the master's notice or
 * straight to LeaveMatch, and both LeaveMatch and a failed connection run Cleanup before the menu
 * state goes in. The rejoining flag links OnDisconnected with the later callbacks that report how
 * the rejoin went.
 */
#include "GameController.h"

#include <random>

#include "ConnectingGameState.h"
#include "GameModel.h"
#include "GameText.h"
#include "IPlayer.h"
#include "MainMenuGameState.h"
#include "MatchKeeper.h"
#include "PlayingGameState.h"
#include "platform/engine/core/SceneInstances.h"
#include "TurnMgr.h"
#include "Wand.h"
#include "network/NetworkController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "interaction/InputHandler.h"
#include "framework/TelvarContext.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/settings/Settings.h"
#include "ui/GameView.h"

namespace tower {

GameController* GameController::Instance(const engine::World& world) {
    return engine::SceneInstances::Get<GameController>(world);
}

void GameController::Awake() {
    engine::SceneInstances::Register(this);
    engine::SetLogEnabled(!releaseVersion);
    m_SystemLanguage = deviceLanguage.empty() ? "English" : deviceLanguage;
    using TelvarEngine::Localization::Language;
    std::string language = m_SystemLanguage;
    const engine::Settings* settings = TelvarEngine::TelvarContext::Of(GetWorld()).LocalSettings();
    // The stored choice counts only when no language was asked for explicitly, and only if it is
    // one of the two known names. What is neither ends up as English: a device language of
    // "French" without a stored choice leaves m_SystemLanguage at "French" but shows English
    // texts.
    if (settings && !deviceLanguageGiven) {
        const std::string chosen = settings->GetString(LanguageChoiceKey, "");
        if (chosen == "English" || chosen == "Chinese") language = chosen;
    }
    TelvarEngine::Localization::VEKLocalization::ChangeLanguage(
        GetWorld(), language == "Chinese" ? Language::Chinese : Language::English);
}

void GameController::KeepLanguageChoice(engine::World& world, TelvarEngine::Localization::Language language) {
    engine::Settings* settings = TelvarEngine::TelvarContext::Of(world).LocalSettings();
    if (!settings) return;
    // Awake compares this stored name with "English" and "Chinese", so LanguageName has to keep
    // giving exactly these spellings. A failed write is only logged, and the running game keeps
    // its language.
    const engine::Status written = settings->SetString(LanguageChoiceKey, TelvarEngine::Localization::LanguageName(language));
    if (!written) engine::LogError("GameController::KeepLanguageChoice(): {0}", written.error());
}

void GameController::Start() {
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        network->OnSomePlayerConnected.Add(this, &GameController::OnPlayerJoined);
        network->OnSomePlayerDisconnected.Add(this, &GameController::OnPlayerLeft);
        network->OnSomePlayerActivityChanged.Add(this, &GameController::OnPlayerActivityChanged);
        // Remembers that the handlers were added, so OnDestroy removes them only if Start got this
        // far with a network controller present.
        subscribed = true;
    }
    InitMainMenu();
    if (GameView* view = GameView::Instance(GetWorld())) view->ShowTipPanel();
}

void GameController::OnDestroy() {
    if (!subscribed) return;
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        network->OnSomePlayerConnected.Remove(this, &GameController::OnPlayerJoined);
        network->OnSomePlayerDisconnected.Remove(this, &GameController::OnPlayerLeft);
        network->OnSomePlayerActivityChanged.Remove(this, &GameController::OnPlayerActivityChanged);
    }
}

void GameController::OnPlayerJoined(rooms::Player* player) { OnPlayerJoinedBetweenRounds(GetWorld(), player); }

void GameController::OnPlayerLeft(rooms::Player* player) { OnPlayerLeftBetweenRounds(GetWorld(), player); }

void GameController::OnPlayerActivityChanged(rooms::Player* player, bool active) {
    OnPlayerAwayOrBack(GetWorld(), player, active);
}

void GameController::Update() {
    InputHandler* input = InputHandler::Instance(GetWorld());
    const engine::Input* keyboard = GetWorld().GetSystem<engine::Input>();
    const bool menuKey = input && input->IsMenuKeyDown();
    if (menuKey || (keyboard && keyboard->GetKeyDown(engine::KeyCode::Space))) EndMatch();
}

void GameController::InitMainMenu() {
    if (GameModel* model = GameModel::Instance(GetWorld())) model->ChangeGameState(std::make_unique<MainMenuGameState>());
}

void GameController::StartMultiplayerGame(bool joinRandom) {
    // The connecting state goes in before the network is asked for anything: OnDisconnected
    // recognises a failed connection attempt by this state and then returns to the menu.
    if (GameModel* model = GameModel::Instance(GetWorld())) model->ChangeGameState(std::make_unique<ConnectingGameState>());
    if (GameView* view = GameView::Instance(GetWorld())) view->ShowNetworkPanel();
    NetworkController* network = NetworkController::Instance(GetWorld());
    if (!network) return;
    if (joinRandom) {
        network->StartMultiplayerGame();
    } else {
        network->StartNewGame();
    }
}

void GameController::InitSingleGame() {
    GameModel* model = GameModel::Instance(GetWorld());
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    if (!model) return;
    // The robot's wand takes the current rig as its player, so that rig should exist by now. The
    // turn is given to the master client before InitRoundData loads the first level.
    model->CreateDummyPlayer();
    if (TurnMgr* turns = TurnMgr::Instance(GetWorld()); turns && client) turns->ChangePlayerTo(client->MasterClient());
    model->InitRoundData();
}

void GameController::RemoveBlock(engine::GameObject* block) {
    for (engine::GameObject* object : GetWorld().FindGameObjectsWithTag("Wand")) {
        const auto* view = object->GetComponent<rooms::NetworkView>();
        Wand* wand = object->GetComponent<Wand>();
        // Only wands whose network view belongs to this client act, so a call here does not move
        // another player's wand. The loop does not stop at the first match.
        if (view && view->IsMine() && wand) wand->RemoveBlockByPlayer(block);
    }
}

void GameController::RandomRemoveBlock() {
    const auto blocks = GetWorld().FindGameObjectsWithTag("BlockItem");
    // Without this return, size() - 1 would wrap around to the largest size_t for an empty list.
    // The distribution includes both ends, so 5 blocks give an index from 0 to 4.
    if (blocks.empty()) return;
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, blocks.size() - 1);
    RemoveBlock(blocks[pick(random)]);
}

void GameController::EndMatch() {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    NetworkController* network = NetworkController::Instance(GetWorld());
    // The master announces the end through the network instead of leaving directly. A joiner, or a
    // client without a network controller, just leaves by itself.
    if (client && client->IsMasterClient() && network) {
        network->NotifyGameEnded();
    } else {
        LeaveMatch();
    }
}

void GameController::LeaveMatch() {
    // Cleanup comes first because it may destroy the rig through the rooms client, which should
    // happen before the multiplayer game is ended. The menu state follows last, so Cleanup cannot
    // hit a rig built for the menu.
    Cleanup();
    if (NetworkController* network = NetworkController::Instance(GetWorld())) network->EndMultiplayerGame();
    InitMainMenu();
}

void GameController::RepeatMatch() {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    GameModel* model = GameModel::Instance(GetWorld());
    // Only the master can restart: it resets scores and round, enters the playing state itself and
    // then tells the others. Anyone else just gets a message to wait for the master.
    if (client && client->IsMasterClient() && model) {
        model->InitRoundData();
        model->ChangeGameState(std::make_unique<PlayingGameState>());
        if (NetworkController* network = NetworkController::Instance(GetWorld())) network->NotifyChangeToPlayingState();
        return;
    }
    if (GameView* view = GameView::Instance(GetWorld())) {
        view->ShowGamePopupPanel(GetValueOf(GetWorld(), "WaitForMaster"), "", 4.0f);
    }
}

void GameController::QuitGame() { quitRequested = true; }

void GameController::Cleanup() {
    GameModel* model = GameModel::Instance(GetWorld());
    if (model) model->isStarted = false;
    rooms::Client* client = rooms::Client::Of(GetWorld());
    if (client && client->LocalPlayer()) client->LocalPlayer()->CustomProperties().Clear();
    IPlayer* rig = model ? model->CurrentPlayer() : nullptr;
    if (!rig) return;
    engine::GameObject* object = rig->SceneObject();
    // Cleanup can run again before a destroyed rig is really gone, so a rig already on its way out
    // is left alone.
    if (object->IsDestroyPending()) return;
    // A rig with a network view is destroyed through the rooms client, a purely local one through
    // the world.
    if (client && object->GetComponent<rooms::NetworkView>()) {
        client->Destroy(object);
    } else {
        GetWorld().Destroy(object);
    }
}

void GameController::OnDisconnected(rooms::DisconnectCause cause) {
    engine::Log("OnDisconnected() was called ({0}).", rooms::ToString(cause));
    const GameModel* model = GameModel::Instance(GetWorld());
    if (rejoining) {
        // The rejoin that was accepted has failed after all.
        rejoining = false;
        ReturnToMenuAfterFailure();
        return;
    }
    // A disconnect with cause ClientLogic while connecting does not count as a failure. It falls
    // through to the next check, which returns because the connecting state is not in-game.
    if (cause != rooms::DisconnectCause::ClientLogic && model &&
        dynamic_cast<ConnectingGameState*>(model->ActiveGameState())) {
        ReturnToMenuAfterFailure();
        return;
    }
    if (!model || !model->IsInGame()) return;
    engine::LogWarning("Trying to rejoin game...");
    rooms::Client* client = rooms::Client::Of(GetWorld());
    // True only means that the attempt has begun. The flag stays set until OnRejoined,
    // OnRoomOperationFailed or another OnDisconnected settles it.
    if (client && client->ReconnectAndRejoin()) {
        rejoining = true;
        if (GameView* view = GameView::Instance(GetWorld())) {
            view->ShowGamePopupPanel(GetValueOf(GetWorld(), "Reconnecting"), "", 4.0f);
        }
        return;
    }
    ReturnToMenuAfterFailure();
}

void GameController::OnRoomOperationFailed() {
    // Cleared first, so that a later disconnect is not taken for the failure of this rejoin.
    rejoining = false;
    ReturnToMenuAfterFailure();
}

void GameController::OnRejoined() {
    rejoining = false;
    ResyncAfterRejoin(GetWorld());
}

void GameController::ReturnToMenuAfterFailure() {
    engine::LogWarning("Rejoining game failed, please start a new game!");
    Cleanup();
    InitMainMenu();
    // Shown on the menu rig, so it outlives the game rig that the clean-up removes.
    if (GameView* view = GameView::Instance(GetWorld())) {
        view->ShowGamePopupPanel(GetValueOf(GetWorld(), "ConnectedFailed"), GetValueOf(GetWorld(), "RestartGame"), 4.0f);
    }
}

}  // namespace tower
