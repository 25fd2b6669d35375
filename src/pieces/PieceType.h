#pragma once
// What one kind of piece is: the size and mass its body gets, the colour it is dressed in, and
// the layer and tag that the game's rules look for.

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace tower {

struct PieceType {
    const char* name;      ///< template name, as level layouts write it
    engine::Vector3 size;  ///< metres: length along local x, height, width
    float mass;            ///< kg; 0 for the room's fixed parts
    engine::Color color;   ///< the colour of its look
    const char* layer;
    const char* tag;
};

/// Gives root the piece's tag, layer, box collider and (for a piece with mass) rigid body.
void ShapePiece(engine::GameObject& root, const PieceType& type);

}  // namespace tower
