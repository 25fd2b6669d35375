#pragma once
// A language button: a click on the button of the same object switches to `language` and,
// when asked, then loads the store's next scene.

#include "Language.h"
#include "platform/engine/core/Component.h"

namespace TelvarEngine::Localization {

class Flag : public engine::Component {
public:
    Language language = Language::English;
    bool loadNextLevel = false;

    void Start() override;
};

}  // namespace TelvarEngine::Localization
