#pragma once
// Short notices as toasts: no sound device where sound was wanted, a recorded level stored on the
// backend, a sign-in that has failed for good (its requests' retries spent). And the back key (Escape): in the main menu twice within a few seconds quits, as the
// framework's back button does; elsewhere it leaves the count alone for the game's own use.

#include <string>

#include "lobby/SignInWatch.h"
#include "platform/engine/core/Component.h"

namespace tower {

struct GameRound;

class Notices final : public engine::Component {
public:
    static constexpr float ToastSeconds = 4.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameRoundRecorded(const GameRound& round);
    void Show(const char* key);
    /// `key`'s text in the current language; the key itself where the table has none.
    static std::string Text(engine::World& world, const std::string& key);
    bool subscribed = false;
    SignInWatch signIn;
    SignInWatch::State signInState = SignInWatch::State::Underway;
};

}  // namespace tower
