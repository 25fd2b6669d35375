/*
 * Turns a game object into a physical piece from its table entry, and looks block types up by
 * template name.
 */
#include "Pieces.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

void ShapePiece(engine::GameObject& root, const PieceType& type) {
    root.SetTag(type.tag);
    root.SetLayer(engine::NameToLayer(type.layer));
    root.AddComponent<engine::BoxCollider>()->SetSize(type.size);
    // Desk and Floor have mass 0, so they get a collider but no Rigidbody.
    if (type.mass > 0.0f) root.AddComponent<engine::Rigidbody>()->SetMass(type.mass);
}

namespace pieces {

const PieceType* FindBlockType(std::string_view name) {
    // Compares the text, not pointers; BearToy, Desk and Floor are not in this table and give
    // nullptr.
    for (const PieceType& type : BlockTypes) {
        if (name == type.name) return &type;
    }
    return nullptr;
}

}  // namespace pieces

}  // namespace tower
