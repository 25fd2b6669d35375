#pragma once
// Shows the text of its key on a text element of the same object, and follows every language
// change once it has started.

#include <string>

#include "TextComponentType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/ui/UIText.h"

namespace TelvarEngine::Localization {

class LocalizedString : public engine::Component {
public:
    TextComponentType type = TextComponentType::Text;
    std::string key;  ///< blanks around it are ignored
    engine::Ref<engine::UIText> label;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::TextMesh> richText;
    engine::Ref<engine::UIText> richTextUI;

    /// Refreshes every started text component of the world, in start order.
    static void OnLanguageChanged(engine::World& world);

    /// Takes the element of kind `type` from the same object.
    void FindComponent();
    /// Sets the element's text to the key's text in the current language (empty when missing).
    void Refresh();

    void Start() override;
};

}  // namespace TelvarEngine::Localization
