/*
 * Photographs the tower on request and returns the pixels with a time-based file name. TakeAPhoto
 * checks camera, target texture and renderer first, then draws the world once, reads the texture
 * back through the world's shared TextureUtil and pairs the picture with PhotoName. A failed step
 * logs its reason and yields no photo.
 */
#include "LevelCamera.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "TextureUtil.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"

namespace tower {

void LevelCamera::Start() { handCamera = GetGameObject()->GetComponent<engine::Camera>(); }

std::optional<LevelCamera::Photo> LevelCamera::TakeAPhoto() {
    if (!handCamera) handCamera = GetGameObject()->GetComponent<engine::Camera>();
    if (!handCamera || !handCamera->targetTexture) {
        engine::LogError("TakeAPhoto(): no camera with a target texture on {0}", GetGameObject()->Name());
        return std::nullopt;
    }
    engine::World& world = GetWorld();
    engine::Renderer* renderer = world.GetSystem<engine::Renderer>();
    if (!renderer) {
        engine::LogError("TakeAPhoto(): the world has no renderer");
        return std::nullopt;
    }
    const engine::RenderTexture& target = *handCamera->targetTexture;
    // Both events are raised or neither, since the checks that can return early come first.
    // AfterPhoto precedes the test of the draw result, so listeners that stepped aside return even
    // after a failed draw.
    BeforePhoto.Invoke();
    const auto drawn = renderer->RenderToTexture(world, *handCamera);
    AfterPhoto.Invoke();
    if (!drawn) {
        engine::LogError("TakeAPhoto(): {0}", drawn.error());
        return std::nullopt;
    }
    auto picture = TextureUtil::Instance(world).CreateImageFromScreen(*renderer, target, target.Width(), target.Height());
    if (!picture) {
        engine::LogError("TakeAPhoto(): {0}", picture.error());
        return std::nullopt;
    }
    return Photo{std::move(*picture), PhotoName()};
}

std::string LevelCamera::PhotoName() {
    // Seconds and milliseconds come from one clock reading, so they belong to the same moment.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: 121 and 2 print as 2021 and 03. Zero padding
    // keeps names sortable by time.
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}{:03}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec, millis);
}

}  // namespace tower
