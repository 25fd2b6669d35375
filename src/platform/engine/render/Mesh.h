#pragma once
// Triangle mesh data in local space, and the built-in shapes (each 1 m across, centred).

#include <cstdint>
#include <memory>
#include <vector>

#include "../math/Bounds.h"
#include "../math/Vector2.h"
#include "../math/Vector3.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };

struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    Bounds LocalBounds() const;

    /// Shared, immutable built-in shape. Box, sphere: 1 m wide; cylinder and capsule: 2 m tall
    /// along y, 1 m wide; plane: 10 x 10 m in xz facing +y; quad: 1 x 1 m in xy facing -z.
    static std::shared_ptr<const Mesh> Builtin(PrimitiveType type);
    static Mesh MakeBox();
    static Mesh MakeSphere(int slices = 24, int stacks = 16);
    static Mesh MakeCylinder(int slices = 24);
    static Mesh MakeCapsule(int slices = 24, int stacks = 8);
    static Mesh MakePlane();
    static Mesh MakeQuad();
};

}  // namespace engine
