#pragma once
// The camera that photographs the tower for a new level; it renders into its own target texture.

#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/picture/Picture.h"

namespace engine {
class Camera;
}

namespace tower {

class LevelCamera final : public engine::Component {
public:
    struct Photo {
        engine::Picture picture;
        std::string name;  ///< local time as "yyyyMMddHHmmssfff"
    };

    engine::Camera* handCamera = nullptr;
    /// Just before and just after the shot: what should not be in a level's picture (a piece lit
    /// under a hand) steps out of it here.
    engine::Event<> BeforePhoto;
    engine::Event<> AfterPhoto;

    void Start() override;
    /// Renders the camera once into its target texture and reads it back; none (and the reason
    /// in the log) without a camera, a target texture or a renderer.
    std::optional<Photo> TakeAPhoto();

    /// "yyyyMMddHHmmssfff" of the current local time.
    static std::string PhotoName();
};

}  // namespace tower
