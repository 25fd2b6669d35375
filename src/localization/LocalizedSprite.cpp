/*
 * Start finds the element to draw on, arranges a first refresh if the store still has to
 * initialise, and registers for later language changes. A component without its element logs an
 * error and is never registered.
 */
#include "LocalizedSprite.h"

#include "LocalizationState.h"
#include "LocalizedText.h"
#include "VEKLocalization.h"
#include "framework/Debugger.h"
#include "framework/Telvar.h"
#include "platform/engine/core/GameObject.h"

namespace TelvarEngine::Localization {

void LocalizedSprite::OnLanguageChanged(engine::World& world) { LocalizationState::Of(world).RefreshSprites(); }

void LocalizedSprite::Refresh() {
    const Sprite sprite = VEKLocalization::GetSprite(GetWorld(), TrimBlanks(key));
    if (type == SpriteComponentType::Image) {
        // The element is tested each time, since Refresh is public and may be called before Start
        // has found it.
        if (image) image->texture = sprite;
    } else if (spriteRenderer) {
        if (engine::Material* material = spriteRenderer->GetMaterial()) material->mainTexture = sprite;
    }
}

void LocalizedSprite::Start() {
    engine::World& world = GetWorld();
    if (type == SpriteComponentType::Image) {
        image = GetComponent<engine::UIImage>();
        if (!image) {
            Debugger::LogError(world, "LocalizedSprite: there is no image attached to {0}", GetGameObject()->Name());
            return;
        }
    } else {
        spriteRenderer = GetComponent<engine::MeshRenderer>();
        if (!spriteRenderer) {
            Debugger::LogError(world, "LocalizedSprite: there is no sprite renderer attached to {0}",
                               GetGameObject()->Name());
            return;
        }
    }
    // The callbacks hold this reference instead of a plain pointer and test it first, because the
    // component may be gone by the time they run.
    const engine::Ref<LocalizedSprite> self(this);
    if (VEKLocalization::LoadIfNotInScene(world)) {
        // The first lookup waits until the store reports itself initialised.
        Telvar::When(world, [&world] { return VEKLocalization::IsInitialized(world); }, [self] {
            if (self) self->Refresh();
        });
    }
    LocalizationState::Of(world).RegisterSprite(this, [self] {
        if (self) self->Refresh();
    });
}

}  // namespace TelvarEngine::Localization
