/*
 * Pairs a mesh with a material that is shared until GetMaterial swaps in a private copy, and works
 * out the world box that the shadow pass fits its map to.
 */
#include "MeshRenderer.h"

#include "../core/GameObject.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh_, std::shared_ptr<Material> material_)
    : mesh(std::move(mesh_)), material(std::move(material_)) {}

MeshRenderer::MeshRenderer(PrimitiveType primitive, Color color)
    : mesh(Mesh::Builtin(primitive)), material(Material::Create(color)) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    instanced = false;
}

Material* MeshRenderer::GetMaterial() {
    // The copy replaces the shared pointer, so later calls return the same instance until
    // SetSharedMaterial clears the flag. A renderer without a material gets a default one.
    if (!instanced) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        instanced = true;
    }
    return material.get();
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return Bounds(GetTransform()->Position(), Vector3::zero());
    const Bounds local = mesh->LocalBounds();
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds out(m.MultiplyPoint3x4(lo), Vector3::zero());
    // The bits of i pick the corner: 5 (binary 101) takes hi.x, lo.y, hi.z. Corner 0 seeded the
    // box, and all eight are needed because rotation can make any of them the extreme.
    for (int i = 1; i < 8; ++i) {
        out.Encapsulate(m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    return out;
}

}  // namespace engine
