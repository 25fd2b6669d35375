#pragma once
// Which text element on its object a localized text drives. The world-space rich text is the
// engine's TextMesh and the UI rich text its UIText, which already lay out any text.

namespace TelvarEngine::Localization {

enum class TextComponentType { Text = 0, TextMesh = 1, RichText = 2, RichTextUI = 3 };

}  // namespace TelvarEngine::Localization
