/*
 * Owns the active game state, runs it once per frame and keeps the match's scores and rounds.
 * Scores and points are not fields here but integer custom properties of the room's players, so
 * changing one means writing a player's property table back. The master publishes the round count
 * and index in its own properties, and the other clients read them there before falling back on
 * local values. Round changes set currentLevel, publish it and then load the level.
 */
#include "GameModel.h"

#include "MatchKeeper.h"

#include "FinishedGameState.h"
#include "IPlayer.h"
#include "LevelMgr.h"
#include "PlayerFactory.h"
#include "PlayerProperties.h"
#include "PlayingGameState.h"
#include "platform/engine/core/SceneInstances.h"
#include "ScoringGameState.h"
#include "TurnMgr.h"
#include "Wand.h"
#include "network/NetworkController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"

namespace tower {

GameModel* GameModel::Instance(const engine::World& world) { return engine::SceneInstances::Get<GameModel>(world); }

void GameModel::Awake() { engine::SceneInstances::Register(this); }

void GameModel::Update() {
    // A depth above zero means that some InitState is still running further up the stack, and its
    // state may already be retired. Clearing the list then would destroy an object whose method
    // has yet to return.
    if (changeDepth == 0) retiredStates.clear();
    if (_activeGameState) _activeGameState->ExecuteState();
}

// The raw interface pointer cannot tell when its object is gone, so the component reference stored
// beside it decides whether it may still be handed out.
IPlayer* GameModel::CurrentPlayer() const { return currentPlayerComponent ? currentPlayer : nullptr; }

void GameModel::SetCurrentPlayer(IPlayer* player) {
    currentPlayer = player;
    // A player that is not an engine component gives null here, and CurrentPlayer() then returns
    // null as well.
    currentPlayerComponent = dynamic_cast<engine::Component*>(player);
}

void GameModel::ChangeGameState(std::unique_ptr<BaseGameState> newState) {
    // The state being left may be the caller (a state changing the state from its own handler),
    // so it is kept alive until the next frame.
    std::unique_ptr<BaseGameState> previous = std::move(_activeGameState);
    // The active pointer is already empty at this point, so during FinishState the model reports
    // no active state and IsPlaying() is false.
    if (previous) previous->FinishState();
    retiredStates.push_back(std::move(previous));
    _activeGameState = std::move(newState);
    if (!_activeGameState) return;
    _activeGameState->Attach(*this);
    BaseGameState* installed = _activeGameState.get();
    // Listeners hear of the state before InitState, because InitState may itself change the state.
    // If A's InitState installs B, B is announced and initialised inside that call, and control
    // then returns into A, which is still alive in retiredStates.
    onStateEntered.Invoke(*installed);
    ++changeDepth;
    installed->InitState();
    --changeDepth;
}

void GameModel::BuildPlayer() {
    if (_playerFactory) {
        _playerFactory->Build();
    } else if (PlayerFactory* factory = PlayerFactory::Instance(GetWorld())) {
        factory->Build();
    }
}

std::vector<rooms::Player*> GameModel::RoomPlayers() const {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    // Outside a room the list is empty, so score changes do nothing, IsSinglePlayer() is false and
    // there is no final winner.
    if (!client || !client->InRoom()) return {};
    // A dropped player keeps its seat, scores and turn while the room waits for its rejoin.
    return client->PlayerList(true);
}

void GameModel::ChangeProperty(int playerID, const char* key, int delta) {
    for (rooms::Player* player : RoomPlayers()) {
        if (player->ActorNumber() != playerID) continue;
        // Starts from the player's whole table so that its other properties are written back
        // unchanged. An ID that matches nobody in the room changes nothing.
        rooms::Table table = player->CustomProperties();
        table.Set(key, PlayerProperty::IntOf(*player, key) + delta);
        player->SetCustomProperties(table);
    }
}

void GameModel::CountScoreToPlayer(int playerID, int scorePrice) {
    ChangeProperty(playerID, PlayerProperty::RoundScore, scorePrice);
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        // The flag tells a gain from the rest: a price of 1 sends true, while 0 or a negative
        // price sends false.
        network->NotifyObjectHit(playerID, scorePrice > 0);
        network->NotifyToUpdateScore();
    }
}

void GameModel::CountScoreToOtherPlayer(int playerID, int scorePrice) {
    ChangeProperty(playerID, PlayerProperty::RoundScore, scorePrice);
    if (NetworkController* network = NetworkController::Instance(GetWorld())) network->NotifyToUpdateScore();
}

void GameModel::CountPointToPlayer(int playerID, int point) {
    ChangeProperty(playerID, PlayerProperty::RoundPoint, point);
}

void GameModel::ResetPlayerRoundScore() {
    for (rooms::Player* player : RoomPlayers()) {
        rooms::Table table = player->CustomProperties();
        table.Set(PlayerProperty::RoundScore, 0);
        table.Set(PlayerProperty::RoundPoint, 0);
        player->SetCustomProperties(table);
    }
}

void GameModel::PublishRoundCount() {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    const LevelMgr* levels = LevelMgr::Instance(GetWorld());
    // Only the master publishes, from its own level list. Callers set currentLevel beforehand,
    // since its value at this moment is what joiners will read.
    if (!client || !client->IsMasterClient() || !levels) return;
    client->LocalPlayer()->SetCustomProperties(
        rooms::Table{{PlayerProperty::RoundCount, levels->GetRoundLevelCount()}, {PlayerProperty::RoundIndex, currentLevel}});
}

void GameModel::InitRoundData() {
    currentLevel = 0;
    isStarted = true;
    // Scores are cleared before the score update is announced, and currentLevel is already 0 when
    // it is published.
    ResetPlayerRoundScore();
    PublishRoundCount();
    if (NetworkController* network = NetworkController::Instance(GetWorld())) network->NotifyToUpdateScore();
    if (LevelMgr* levels = LevelMgr::Instance(GetWorld())) levels->LoadLevel(0);
    KeepMatchPlayable(GetWorld());
}

void GameModel::LoadNextRound() {
    isStarted = true;
    // With 3 rounds, index 1 moves on to 2, while index 2 is the last and wraps to 0. Unlike
    // InitRoundData, this leaves scores and points as they are.
    if (IsGameFinished()) {
        engine::Log("LoadNextRound(): last round was reached, will start over from round #0");
        currentLevel = 0;
    } else {
        ++currentLevel;
    }
    PublishRoundCount();
    if (LevelMgr* levels = LevelMgr::Instance(GetWorld())) levels->LoadLevel(currentLevel);
    KeepMatchPlayable(GetWorld());
}

void GameModel::RepeatRound() {
    // Goes back to round 0 with cleared scores, not to the round just played.
    InitRoundData();
    if (NetworkController* network = NetworkController::Instance(GetWorld())) network->NotifyChangeToPlayingState();
}

const rooms::Value* GameModel::MasterProperty(const char* key) const {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    // Null tells the caller to use its own value, which is right for the master because it is the
    // source of these properties.
    if (!client || !client->InRoom() || client->IsMasterClient()) return nullptr;
    const rooms::Player* master = client->MasterClient();
    const rooms::Value* value = master ? master->CustomProperties().Get(key) : nullptr;
    return value && value->IsInt() ? value : nullptr;
}

int GameModel::RoundCount() const {
    if (const rooms::Value* count = MasterProperty(PlayerProperty::RoundCount)) return static_cast<int>(count->AsInt());
    const LevelMgr* levels = LevelMgr::Instance(GetWorld());
    return levels ? levels->GetRoundLevelCount() : 0;
}

int GameModel::CurrentLevel() const {
    if (const rooms::Value* index = MasterProperty(PlayerProperty::RoundIndex)) return static_cast<int>(index->AsInt());
    return currentLevel;
}

rooms::Player* GameModel::FinalWinningPlayer() const {
    // The round wins needed for the match: 2 of 3, or 3 of 5. Null means that no player in the
    // room got there, which the result panel shows as the robot's win.
    const int mark = (RoundCount() + 1) / 2;
    for (rooms::Player* player : RoomPlayers()) {
        if (PlayerProperty::IntOf(*player, PlayerProperty::RoundScore) >= mark) return player;
    }
    return nullptr;
}

void GameModel::UpdateGameBonusPoint() {
    // Adds to the points already there, so a second call would pay the bonus again.
    if (const rooms::Player* winner = FinalWinningPlayer()) CountPointToPlayer(winner->ActorNumber(), _winnerBonus);
}

void GameModel::CreateDummyPlayer() {
    // One robot wand at a time: repeated calls keep the existing one until RemoveDummyPlayer
    // resets the reference.
    if (dummyWand) return;
    rooms::Client* client = rooms::Client::Of(GetWorld());
    engine::GameObject* object =
        client ? client->Instantiate("Wand", engine::Vector3::zero(), engine::Quaternion::identity()) : nullptr;
    Wand* wand = object ? object->GetComponent<Wand>() : nullptr;
    if (!wand) return;
    wand->SetPlayer(CurrentPlayer());
    wand->GunIndex = Wand::RobotGunIndex;
    wand->HideLook();  // from its first frame
    dummyWand = wand;
}

void GameModel::RemoveDummyPlayer() {
    Wand* wand = dummyWand.Get();
    if (!wand) return;
    if (rooms::Client* client = rooms::Client::Of(GetWorld())) client->Destroy(wand->GetGameObject());
    dummyWand.Reset();
}

void GameModel::DumpPlayerPoints() const {
    for (const rooms::Player* player : RoomPlayers()) {
        engine::LogWarning("DumpPlayerPoints(): Player ID {0}, points: {1}", player->ActorNumber(),
                           PlayerProperty::IntOf(*player, PlayerProperty::RoundPoint));
    }
}

bool GameModel::IsSinglePlayer() const { return RoomPlayers().size() == 1; }

bool GameModel::IsPlaying() const { return dynamic_cast<PlayingGameState*>(_activeGameState.get()) != nullptr; }

bool GameModel::IsInGame() const {
    // OnDisconnected tries to rejoin only in these two states. Connecting, the menu and the
    // finished match do not count.
    return IsPlaying() || dynamic_cast<ScoringGameState*>(_activeGameState.get()) != nullptr;
}

bool GameModel::IsLocalPlayer(const rooms::Player* player) const {
    if (!player) return false;
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    return client && client->LocalPlayer() && player->ActorNumber() == client->LocalPlayer()->ActorNumber();
}

// Rounds count from 0, so with 3 rounds index 2 is the last. A round count of 0 also counts as
// finished.
bool GameModel::IsGameFinished() const { return CurrentLevel() >= RoundCount() - 1; }

rooms::Player* GameModel::WinningPlayer() const {
    const TurnMgr* turns = TurnMgr::Instance(GetWorld());
    if (!turns) return nullptr;
    // The winner is whoever holds the turn. The robot has no room player, so its win is null, the
    // same as having no turn manager.
    if (IsSinglePlayer() && turns->IsRobotTurn) return nullptr;
    return turns->CurrentPlayer();
}

}  // namespace tower
