/*
 * Checks how renderers share or own materials, how named material properties fall back when unset,
 * and whether the built-in meshes are well formed. The sharing test runs in a fixed order: edit
 * the shared material, take a private instance, edit that, then go back to the shared one.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/render/MeshRenderer.h"

namespace engine {
namespace {

TEST(MeshRendererMaterial, InstanceIsPrivateSharedIsNot) {
    World world;
    auto shared = Material::Create(Color::red());
    auto* a = world.CreateGameObject("A")->AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Box), shared);
    auto* b = world.CreateGameObject("B")->AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Box), shared);

    // Done before the instance is taken, so that the copy can later be checked for this colour.
    a->SharedMaterial()->SetColor("_EmissionColor", Color::white());
    EXPECT_EQ(b->SharedMaterial()->EmissionColor(), Color::white()) << "shared edits reach every user";

    // The first call makes the copy and puts it in place of the shared material on this renderer;
    // later calls return the same one.
    Material* own = a->GetMaterial();
    EXPECT_EQ(a->GetMaterial(), own) << "one instance per renderer";
    EXPECT_NE(a->SharedMaterial(), shared);
    own->SetMainColor(Color::green());
    own->SetFloat("_Intensity", 3.0f);
    EXPECT_EQ(shared->GetMainColor(), Color::red());
    EXPECT_EQ(b->SharedMaterial()->GetMainColor(), Color::red());
    // A float that was never set reads as 0, so the instance's 3 has not leaked back.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Intensity"), 0.0f);
    EXPECT_EQ(own->EmissionColor(), Color::white()) << "an instance starts as a copy";

    // Assigning a material drops the private instance, so own is not used after this.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(a->SharedMaterial()->GetMainColor(), Color::red());
}

TEST(Material, NamedPropertiesAndEmissionIntensity) {
    Material m("M", Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    // Reading an unknown colour gives black instead of failing.
    EXPECT_EQ(m.GetColor("_Glow"), Color::black());
    m.SetColor("_EmissionColor", Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(m.EffectiveEmission().b, 0.3f) << "no intensity means 1";
    m.SetFloat("_Intensity", 2.0f);
    // The intensity multiplies the colour: 0.3 * 2 = 0.6.
    EXPECT_FLOAT_EQ(m.EffectiveEmission().b, 0.6f);
}

TEST(Mesh, BuiltinShapesHaveTheirSizes) {
    struct Case { const char* name; PrimitiveType type; Vector3 size; };
    // Full sizes, not half extents: cylinder and capsule are 2 high, while plane and quad are flat
    // along one axis.
    const Case cases[] = {
        {"box", PrimitiveType::Box, {1, 1, 1}},         {"sphere", PrimitiveType::Sphere, {1, 1, 1}},
        {"cylinder", PrimitiveType::Cylinder, {1, 2, 1}}, {"capsule", PrimitiveType::Capsule, {1, 2, 1}},
        {"plane", PrimitiveType::Plane, {10, 0, 10}},     {"quad", PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = Mesh::Builtin(c.type);
        const Vector3 size = mesh->LocalBounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        // Indices must stay below the vertex count, or drawing would read past the vertex data.
        for (auto i : mesh->indices) ASSERT_LT(i, mesh->positions.size());
    }
}

}  // namespace
}  // namespace engine
