/*
 * Generates the built-in shapes as indexed triangles with a normal and a texture coordinate for
 * every vertex. Flat faces go through AddQuad, while round shapes describe a profile that
 * AddRevolution sweeps round y, with AddDisc closing the cylinder's ends. The helpers append to
 * the mesh they are given and offset their indices by the vertices already there, so one shape can
 * be put together from several calls. Builtin hands out shared instances of the results.
 */
#include "Mesh.h"

#include <cmath>

#include "../math/Mathf.h"

namespace engine {
namespace {

// The corners must run round the outline, since the two triangles share the diagonal from a to c.
// With 4 vertices already present the indices are 4, 5, 6 and 4, 6, 7. Corners are not shared
// between quads, so each face keeps its own flat normal and a full 0..1 texture square.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
    mesh.normals.insert(mesh.normals.end(), {normal, normal, normal, normal});
    mesh.uvs.insert(mesh.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around y: profile points (radius, height, normal in the rz plane).
struct ProfilePoint {
    float radius;
    float y;
    float normalR;
    float normalY;
    float v;
};

// Sweeps the profile round y, one ring of vertices per profile point, and joins neighbouring rings
// with two triangles per slice. Each ring has slices + 1 vertices: the last repeats the first
// position but has u = 1 instead of 0, so the texture doesn't run backwards across the seam.
// slices must be at least 1, as it is a divisor.
void AddRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int slices) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= slices; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(slices);
            const float angle = u * 2.0f * Mathf::PI;
            const float cx = std::cos(angle), cz = std::sin(angle);
            mesh.positions.push_back({p.radius * cx, p.y, p.radius * cz});
            mesh.normals.push_back(Vector3{p.normalR * cx, p.normalY, p.normalR * cz}.normalized());
            mesh.uvs.push_back({u, p.v});
        }
    }
    const auto ring = static_cast<std::uint32_t>(slices + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
            // With 24 slices a ring is 25 vertices, so for r = 1, s = 0 the corners are base + 25
            // and base + 26 on this ring, base + 50 and base + 51 on the next.
            const std::uint32_t i0 = base + r * ring + s, i1 = i0 + 1, i2 = i0 + ring, i3 = i2 + 1;
            mesh.indices.insert(mesh.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// A fan round a centre vertex, with the first rim position repeated at the end. With 24 slices the
// last triangle uses centre + 24 and centre + 25, so the index never has to wrap.
void AddDisc(Mesh& mesh, float y, float radius, float normalY, int slices) {
    const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.push_back({0, y, 0});
    mesh.normals.push_back({0, normalY, 0});
    mesh.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= slices; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(slices) * 2.0f * Mathf::PI;
        mesh.positions.push_back({radius * std::cos(angle), y, radius * std::sin(angle)});
        mesh.normals.push_back({0, normalY, 0});
        mesh.uvs.push_back({0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

}  // namespace

Bounds Mesh::LocalBounds() const {
    if (positions.empty()) return {};
    // Starts from the first vertex with no size, so the origin is not drawn into the box of a mesh
    // that lies away from it.
    Bounds b(positions.front(), Vector3::zero());
    for (const Vector3& p : positions) b.Encapsulate(p);
    return b;
}

Mesh Mesh::MakeBox() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, Vector3::right());
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, Vector3::left());
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, Vector3::up());
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, Vector3::down());
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, Vector3::forward());
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, Vector3::back());
    return m;
}

Mesh Mesh::MakeSphere(int slices, int stacks) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        // phi is the latitude, from -90 degrees at the bottom pole to +90 at the top. With 16
        // stacks, i = 8 gives phi = 0: the equator, radius 0.5 at y = 0 and v = 0.5.
        const float phi = -Mathf::PI / 2 + t * Mathf::PI;
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi), t});
    }
    AddRevolution(m, profile, slices);
    return m;
}

Mesh Mesh::MakeCylinder(int slices) {
    Mesh m;
    AddRevolution(m, {{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}}, slices);
    // The ends have their own vertices with vertical normals instead of reusing the wall's rings,
    // which keeps the rim a hard edge when lit.
    AddDisc(m, 1.0f, 0.5f, 1.0f, slices);
    AddDisc(m, -1.0f, 0.5f, -1.0f, slices);
    return m;
}

Mesh Mesh::MakeCapsule(int slices, int stacks) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {  // lower cap, centred at y = -0.5
        const float phi = -Mathf::PI / 2 + static_cast<float>(i) / static_cast<float>(stacks) * Mathf::PI / 2;
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi), 0});
    }
    // The lower cap ends with a ring at y = -0.5 and this one starts with a ring at y = 0.5, both
    // of radius 0.5, so AddRevolution's join between them forms the straight wall. As v is 0 on
    // one cap and 1 on the other, the texture's height is stretched over that wall alone.
    for (int i = 0; i <= stacks; ++i) {  // upper cap, centred at y = 0.5
        const float phi = static_cast<float>(i) / static_cast<float>(stacks) * Mathf::PI / 2;
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi), 1});
    }
    AddRevolution(m, profile, slices);
    return m;
}

Mesh Mesh::MakePlane() {
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, Vector3::up());
    return m;
}

Mesh Mesh::MakeQuad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::back());
    return m;
}

std::shared_ptr<const Mesh> Mesh::Builtin(PrimitiveType type) {
    // Built once and never changed, so sharing them is safe.
    static const std::shared_ptr<const Mesh> box = std::make_shared<const Mesh>(MakeBox());
    // The first call builds all six shapes, whichever type it asks for; C++ runs each of these
    // initialisers once even when threads race to get here.
    static const std::shared_ptr<const Mesh> sphere = std::make_shared<const Mesh>(MakeSphere());
    static const std::shared_ptr<const Mesh> cylinder = std::make_shared<const Mesh>(MakeCylinder());
    static const std::shared_ptr<const Mesh> capsule = std::make_shared<const Mesh>(MakeCapsule());
    static const std::shared_ptr<const Mesh> plane = std::make_shared<const Mesh>(MakePlane());
    static const std::shared_ptr<const Mesh> quad = std::make_shared<const Mesh>(MakeQuad());
    switch (type) {
        case PrimitiveType::Box: return box;
        case PrimitiveType::Sphere: return sphere;
        case PrimitiveType::Cylinder: return cylinder;
        case PrimitiveType::Capsule: return capsule;
        case PrimitiveType::Plane: return plane;
        case PrimitiveType::Quad: return quad;
    }
    // Reached only by a value outside the enumerators, which gets the box rather than a null mesh.
    return box;
}

}  // namespace engine
