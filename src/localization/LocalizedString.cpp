/*
 * Fills a text element from the localization store. Start picks the element, arranges a first
 * Refresh once the store is initialized, and registers another Refresh with LocalizationState,
 * through which later language changes arrive. Both callbacks hold a Ref and test it, because they
 * can run after the component is gone.
 */
#include "LocalizedString.h"

#include "LocalizationState.h"
#include "LocalizedText.h"
#include "VEKLocalization.h"
#include "framework/Debugger.h"
#include "framework/Telvar.h"
#include "platform/engine/core/GameObject.h"

namespace TelvarEngine::Localization {

namespace {
const char* KindName(TextComponentType type) {
    switch (type) {
        case TextComponentType::Text: return "Text";
        case TextComponentType::TextMesh: return "TextMesh";
        case TextComponentType::RichText: return "RichText";
        case TextComponentType::RichTextUI: return "RichTextUI";
    }
    return "unknown";
}
}  // namespace

void LocalizedString::OnLanguageChanged(engine::World& world) { LocalizationState::Of(world).RefreshTexts(); }

void LocalizedString::FindComponent() {
    bool found = false;
    switch (type) {
        case TextComponentType::Text: found = (label = GetComponent<engine::UIText>()) != nullptr; break;
        case TextComponentType::TextMesh: found = (textMesh = GetComponent<engine::TextMesh>()) != nullptr; break;
        case TextComponentType::RichText: found = (richText = GetComponent<engine::TextMesh>()) != nullptr; break;
        case TextComponentType::RichTextUI: found = (richTextUI = GetComponent<engine::UIText>()) != nullptr; break;
    }
    if (!found) {
        Debugger::LogError(GetWorld(), "LocalizedString: there is no {0} component attached to {1}", KindName(type),
                           GetGameObject()->Name());
    }
}

void LocalizedString::Refresh() {
    if (key.empty()) return;
    // Surrounding blanks do not count, so " NewMatch " looks up "NewMatch". A missing text clears
    // the element instead of leaving the previous language's words on it.
    const std::string text = VEKLocalization::GetValueOf(GetWorld(), TrimBlanks(key)).value_or("");
    if (label) label->text = text;
    if (textMesh) textMesh->text = text;
    if (richText) richText->text = text;
    if (richTextUI) richTextUI->text = text;
}

void LocalizedString::Start() {
    FindComponent();
    engine::World& world = GetWorld();
    // Loading can change the language and refresh the registered texts, but this one is not
    // registered yet, so it needs a first Refresh of its own.
    if (VEKLocalization::LoadIfNotInScene(world)) {
        const engine::Ref<LocalizedString> self(this);
        Telvar::When(world, [&world] { return VEKLocalization::IsInitialized(world); }, [self] {
            if (self) self->Refresh();
        });
    }
    const engine::Ref<LocalizedString> self(this);
    // Registered even when loading failed, so a later successful language change still fills this
    // text.
    LocalizationState::Of(world).RegisterText(this, [self] {
        if (self) self->Refresh();
    });
}

}  // namespace TelvarEngine::Localization
