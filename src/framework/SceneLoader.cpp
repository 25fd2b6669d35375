/*
 * Hands the configured scene name and delay to the framework, which does the loading.
 */
#include "SceneLoader.h"

#include <algorithm>

#include "Telvar.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"

namespace TelvarEngine {

void SceneLoader::Load() {
    const auto name = scene.SceneName();
    if (!name) {
        engine::LogError("SceneLoader::Load(): no scene set on {0}", GetGameObject()->Name());
        return;
    }
    // The delay is limited again because the public field can change after Awake has corrected it.
    Telvar::LoadLevelAfterDelay(GetWorld(), *name, std::max(delay, 0.0f));
}

void SceneLoader::OnValidate() { delay = std::max(delay, 0.0f); }

void SceneLoader::Start() {
    if (loadOnStart) Load();
}

}  // namespace TelvarEngine
