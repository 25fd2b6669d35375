/*
 * Turns events from the sound device, the round manager and the sign-in into toasts, and installs
 * the action behind the back key. Start hooks these up, Update watches the sign-in for a change,
 * and OnDestroy undoes the round subscription. Toasts raised through Show wait until the
 * localization is ready.
 */
#include "Notices.h"

#include <string>

#include "framework/ApplicationEvents.h"
#include "framework/BackButtonManager.h"
#include "framework/Toast.h"
#include "game/GameModel.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"
#include "services/GameRoundMgr.h"

namespace tower {

void Notices::Start() {
    engine::World& world = GetWorld();
    if (const engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>(); audio && audio->WantsDevice() && !audio->HasDevice()) {
        Show("NoSoundDevice");
    }
    if (GameRoundMgr* rounds = GameRoundMgr::Instance(world)) {
        rounds->OnGameRoundRecorded.Add(this, &Notices::OnGameRoundRecorded);
        subscribed = true;
    }
    using TelvarEngine::BackButtonManager;
    // The action captures the world, not this component, and looks up the model and the button
    // manager anew at each press.
    BackButtonManager::SetAction(world, [&world] {
        BackButtonManager* back = BackButtonManager::Instance(world);
        const GameModel* model = GameModel::Instance(world);
        // In a match Escape is the game's (it leaves the match); only the menu counts towards quitting.
        if (!model || model->IsInGame()) {
            back->backClickCount = 0;
            return;
        }
        // Counts 0 and 1 show the hint; from 2 on the press quits.
        if (back->backClickCount < 2) {
            TelvarEngine::Toast::MakeText(world, Text(world, "PressEscAgainToQuit"));
        } else {
            TelvarEngine::ApplicationEvents::Of(world).Quit();
        }
    });
}

void Notices::Update() {
    const SignInWatch::State state = signIn.Observe(GetWorld());
    // Only the step into Failed shows the toast; while the state stays Failed, `signInState`
    // equals it and nothing repeats.
    if (state == SignInWatch::State::Failed && signInState != state) Show("LoginFailed");
    signInState = state;
}

void Notices::OnDestroy() {
    if (!subscribed) return;
    // The round manager is looked up again, since it may be gone by the time this component is
    // destroyed.
    if (GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld())) rounds->OnGameRoundRecorded.Remove(this, &Notices::OnGameRoundRecorded);
}

void Notices::OnGameRoundRecorded(const GameRound&) { Show("LevelSaved"); }

std::string Notices::Text(engine::World& world, const std::string& key) {
    const auto text = TelvarEngine::Localization::VEKLocalization::GetValueOf(world, key);
    return text && !text->empty() ? *text : key;
}

void Notices::Show(const char* key) {
    using TelvarEngine::Localization::VEKLocalization;
    engine::World& world = GetWorld();
    // Copied into a string that the deferred callback owns, so it does not depend on the caller's
    // pointer.
    const std::string name = key;
    // A notice at start may come before the language is chosen.
    When([&world] { return VEKLocalization::IsInitialized(world); }, [&world, name] {
        TelvarEngine::Toast::MakeText(world, Text(world, name), ToastSeconds);
    });
}

}  // namespace tower
