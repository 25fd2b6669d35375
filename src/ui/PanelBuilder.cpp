/*
 * Creates the objects from which canvas panels are assembled. MakeCanvas scales its root down, so
 * whatever is parented below it can be sized and placed in canvas units. Frame and Label each
 * create a child under the given parent and return it for further setup, and LocalizedLabel builds
 * on Label. The world owns the creation, so callers receive references, not ownership.
 */
#include "PanelBuilder.h"

#include "localization/LocalizedString.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIImage.h"
#include "platform/engine/ui/UIText.h"

namespace tower::panels {

void MakeCanvas(engine::GameObject& root) {
    root.AddComponent<engine::Canvas>();
    root.SetLayer(engine::NameToLayer("UI"));
    // The scale is inherited by all descendants; an object meant to be measured in metres must
    // hang outside this root.
    root.GetTransform()->SetLocalScale({CanvasScale, CanvasScale, CanvasScale});
}

engine::GameObject& Frame(engine::GameObject& parent, const std::string& name, engine::Vector3 position, float yaw,
                          engine::Vector2 size, engine::Color color) {
    engine::GameObject* frame = parent.GetWorld().CreateGameObject(name, parent.GetTransform());
    frame->GetTransform()->SetLocalPosition(position);
    frame->GetTransform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    auto* backdrop = frame->AddComponent<engine::UIImage>();
    backdrop->size = size;
    backdrop->color = color;
    // The backdrop is decoration and must not catch pointer rays meant for controls.
    backdrop->raycastTarget = false;
    return *frame;
}

engine::UIText& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                      engine::Vector2 size, float fontSize, engine::TextAnchor alignment, engine::Color color,
                      const std::string& text) {
    engine::GameObject* object = parent.GetWorld().CreateGameObject(name, parent.GetTransform());
    // A hair in front of the backdrop (panels are seen from -z).
    object->GetTransform()->SetLocalPosition({position.x, position.y, -1.0f});
    auto* label = object->AddComponent<engine::UIText>(text);
    label->size = size;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    return *label;
}

engine::UIText& LocalizedLabel(engine::GameObject& parent, const std::string& name, const std::string& key,
                               engine::Vector2 position, engine::Vector2 size, float fontSize,
                               engine::TextAnchor alignment, engine::Color color) {
    engine::UIText& label = Label(parent, name, position, size, fontSize, alignment, color);
    // The label is created with empty text, and the component supplies it from the key. Its type
    // is left at the default here, unlike for TextMesh captions, which set it.
    label.GetGameObject()->AddComponent<TelvarEngine::Localization::LocalizedString>()->key = key;
    return label;
}

}  // namespace tower::panels
