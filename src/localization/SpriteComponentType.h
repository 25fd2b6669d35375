#pragma once
// Which picture element on its object a localized sprite drives: a UI image, or a world-space
// sprite renderer (a mesh renderer whose own material shows the picture).

namespace TelvarEngine::Localization {

enum class SpriteComponentType { Image = 0, SpriteRenderer = 1 };

}  // namespace TelvarEngine::Localization
