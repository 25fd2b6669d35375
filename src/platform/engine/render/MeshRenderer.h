#pragma once
// Draws a mesh with a material at its game object's transform.
// SharedMaterial() is the material as assigned (possibly shared by many renderers);
// GetMaterial() gives this renderer its own copy on first use, so changes stay local.

#include <memory>

#include "../core/Component.h"
#include "../math/Bounds.h"
#include "Material.h"
#include "Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    explicit MeshRenderer(PrimitiveType primitive, Color color = Color::white());

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }

    const std::shared_ptr<Material>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> value);
    /// This renderer's own material instance (made from the shared one on first call).
    Material* GetMaterial();
    bool HasMaterialInstance() const { return instanced; }

    /// World-space box around the mesh.
    Bounds WorldBounds() const;

    bool castShadows = true;
    bool receiveShadows = true;

private:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    bool instanced = false;
};

}  // namespace engine
