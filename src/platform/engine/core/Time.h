#pragma once
// The world's clock, advanced once a frame. Seconds throughout.

namespace engine {

struct Time {
    float deltaTime = 0.0f;          ///< scaled, capped by maximumDeltaTime; fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame
    float timeScale = 1.0f;          ///< 0 pauses game time, fixed steps and After()
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;               ///< scaled seconds since the world began
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    long long frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace engine
