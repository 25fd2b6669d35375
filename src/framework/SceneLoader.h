#pragma once
// Loads another scene through the framework runner after a delay in real time, on demand or
// when it starts.

#include "Scene.h"
#include "platform/engine/core/Component.h"

namespace TelvarEngine {

class SceneLoader final : public engine::Component {
public:
    Scene scene;
    float delay = 0.0f;  ///< real seconds, never below 0
    bool loadOnStart = false;

    void Load();
    /// After editing the fields: a negative delay becomes 0.
    void OnValidate();

    void Awake() override { OnValidate(); }
    void Start() override;
};

}  // namespace TelvarEngine
