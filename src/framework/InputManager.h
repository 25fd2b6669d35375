#pragma once
// Simple directional input for flat-screen menus: the arrow keys raise left, right, up and
// down (at most one a frame, each also counting as a screen touch), the primary pointer button
// raises a screen touch.

#include <string_view>
#include <vector>

#include "DesignPatterns/Singleton.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/math/Vector3.h"

namespace TelvarEngine {

class InputManager final : public DesignPatterns::Singleton<InputManager> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.InputManager";

    enum class MobileInput { SWIP = 0, TAP = 1 };

    /// While set, nothing is raised.
    bool BLOCK_INPUT = false;
    MobileInput mobileInput = MobileInput::TAP;
    engine::Vector3 firstTouch;
    engine::Vector3 lastTouch;
    float dragDistance = 0.0f;
    std::vector<engine::Vector3> touchPositions;

    static engine::Event<>& OnTouchLeft(engine::World& world) { return Instance(world)->onTouchLeft; }
    static engine::Event<>& OnTouchRight(engine::World& world) { return Instance(world)->onTouchRight; }
    static engine::Event<>& OnTouchUp(engine::World& world) { return Instance(world)->onTouchUp; }
    static engine::Event<>& OnTouchDown(engine::World& world) { return Instance(world)->onTouchDown; }
    static engine::Event<>& OnTouchScreen(engine::World& world) { return Instance(world)->onTouchScreen; }

    static void SetMobileInputType(engine::World& world, MobileInput type);

    void OnGameStarted() { BLOCK_INPUT = false; }
    void OnGameEnded() { BLOCK_INPUT = true; }

    void Awake() override;
    void Update() override;

private:
    /// A direction is a touch as well.
    void Raise(const engine::Event<>& direction);

    engine::Event<> onTouchLeft;
    engine::Event<> onTouchRight;
    engine::Event<> onTouchUp;
    engine::Event<> onTouchDown;
    engine::Event<> onTouchScreen;
};

}  // namespace TelvarEngine
