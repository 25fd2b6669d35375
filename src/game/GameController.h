#pragma once
// Entry points of the game: start-up, starting, ending, leaving and repeating a match, block
// removal helpers, and what happens when the connection is lost.

#include <string>
#include <string_view>

#include "localization/Language.h"
#include "platform/engine/core/Component.h"
#include "platform/rooms/Protocol.h"

namespace engine {
class GameObject;
}

namespace rooms {
class Player;
}

namespace tower {

class GameController final : public engine::Component {
public:
    bool releaseVersion = false;
    std::string m_SystemLanguage = "English";
    /// Display language of the device's locale, as the device bridge gives it ("" for none).
    std::string deviceLanguage;
    /// The device language was asked for (a flag): it wins over the player's stored choice.
    bool deviceLanguageGiven = false;
    /// Local setting with the language the player chose on the settings page, which later
    /// starts keep (a language asked for on the command line still wins).
    static constexpr std::string_view LanguageChoiceKey = "LanguageChoice";

    /// Keeps `language` as the player's choice for later starts.
    static void KeepLanguageChoice(engine::World& world, TelvarEngine::Localization::Language language);

    static GameController* Instance(const engine::World& world);

    void InitMainMenu();
    void StartMultiplayerGame(bool joinRandom);
    void StartNewGame() { StartMultiplayerGame(false); }
    void OnMatchButtonPressed() { StartMultiplayerGame(true); }
    void InitSingleGame();
    void RemoveBlock(engine::GameObject* block);
    void RandomRemoveBlock();
    void EndMatch();
    void LeaveMatch();
    void RepeatMatch();
    void QuitGame();
    bool QuitRequested() const { return quitRequested; }
    void Cleanup();
    void OnDisconnected(rooms::DisconnectCause cause);
    /// A room operation failed: the rejoin after a lost connection, or the room creation.
    void OnRoomOperationFailed();
    /// The rejoin after a lost connection took the seat back.
    void OnRejoined();
    bool IsRejoining() const { return rejoining; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ReturnToMenuAfterFailure();
    /// Room changes outside the playing state, whose own handlers see those during play.
    void OnPlayerJoined(rooms::Player* player);
    void OnPlayerLeft(rooms::Player* player);
    void OnPlayerActivityChanged(rooms::Player* player, bool active);

    bool rejoining = false;
    bool quitRequested = false;
    bool subscribed = false;  ///< to the room's player events
};

}  // namespace tower
