#pragma once
// Shows a material's main texture on a canvas image, so a picture slot can be fed through its
// material like any renderer.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class Material;
class UIImage;
}  // namespace engine

namespace tower {

class MaterialImage final : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::UIImage> image;

    void LateUpdate() override;
};

}  // namespace tower
