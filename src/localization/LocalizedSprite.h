#pragma once
// Shows the sprite of its key on a UI image or sprite renderer of the same object, and follows
// every language change once it has started.

#include <string>

#include "SpriteComponentType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/UIImage.h"

namespace TelvarEngine::Localization {

class LocalizedSprite : public engine::Component {
public:
    SpriteComponentType type = SpriteComponentType::Image;
    std::string key;  ///< blanks around it are ignored
    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::MeshRenderer> spriteRenderer;

    /// Refreshes every started sprite component of the world, in start order.
    static void OnLanguageChanged(engine::World& world);

    /// Sets the element's picture to the key's sprite in the current language (none when missing).
    void Refresh();

    void Start() override;
};

}  // namespace TelvarEngine::Localization
