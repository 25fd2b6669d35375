/*
 * Each frame the watch's state picks the text: the localized sign-in line, the localized failure,
 * or an empty string in any other case. The label is written only when that text differs.
 */
#include "MessagePresenter.h"

#include <string>

#include "game/GameText.h"
#include "localization/LanCode.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void MessagePresenter::Start() { msg = GetComponent<engine::UIText>(); }

void MessagePresenter::Update() {
    if (!msg) return;
    const SignInWatch::State state = signIn.Observe(GetWorld());
    std::string text;
    if (state == SignInWatch::State::Underway) text = GetValueOf(GetWorld(), "SigningIn");
    if (state == SignInWatch::State::Failed) text = GetValueOf(GetWorld(), TelvarEngine::Localization::LanCode::LoginFailed);
    if (msg->text != text) msg->text = text;
}

}  // namespace tower
