// Every piece template of the main scene, and the edit page's dispensers, are built from the
// piece table.

#include <gtest/gtest.h>

#include "game/Spawner.h"
#include "game/Wand.h"
#include "pieces/Pieces.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"
#include "scene/EditMode.h"
#include "scene/MainScene.h"

namespace tower {
namespace {

// Builds the main scene without a backend in a fresh world and checks what comes out against the
// entries in the pieces namespace, which serve as the single source of the expected numbers.
// Pieces are instantiated by template name, while the desk and floor already stand in the built
// scene and are found by name. The dispensers exist once the edit table is built on top of the
// scene, so that call comes second. The wand's hit effect is played and stepped frame by frame,
// with its particles measured as it goes.
TEST(PieceTemplates, EveryPieceIsTheTablesSizeMassLayerTagAndColour) {
    engine::World world;
    MainSceneDef def;
    def.withBackend = false;
    MainScene::Build(world, def);
    for (const PieceType& type : {pieces::Block, pieces::LongBlock, pieces::CubeBlock, pieces::FlatBlock, pieces::BearToy}) {
        SCOPED_TRACE(type.name);
        engine::GameObject* piece = world.Instantiate(type.name, {0.0f, 2.0f, 0.0f}, engine::Quaternion::identity());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetComponent<engine::BoxCollider>()->Size(), type.size);
        EXPECT_FLOAT_EQ(piece->GetComponent<engine::Rigidbody>()->Mass(), type.mass);
        EXPECT_EQ(piece->Layer(), engine::NameToLayer(type.layer));
        EXPECT_EQ(piece->Tag(), type.tag);
        // Wrapping one side in a string_view makes this a comparison of characters, not of
        // pointers. The bear is left out because its look is not tested as a plain box.
        if (std::string_view(type.name) != pieces::BearToy.name) {
            // The look that shows is a box of the piece's size in its colour.
            bool dressed = false;
            for (engine::MeshRenderer* r : piece->GetComponentsInChildren<engine::MeshRenderer>()) {
                // A renderer on the piece object itself does not count as the look, nor does a
                // disabled one.
                if (!r->Enabled() || r->GetGameObject() == piece) continue;
                dressed = r->GetTransform()->LocalScale() == type.size && r->SharedMaterial()->GetMainColor() == type.color;
            }
            EXPECT_TRUE(dressed);
        }
    }
    for (const PieceType& fixed : {pieces::Desk, pieces::Floor}) {
        engine::GameObject* part = world.Find(fixed.name);
        ASSERT_NE(part, nullptr) << fixed.name;
        EXPECT_EQ(part->GetComponent<engine::BoxCollider>()->Size(), fixed.size) << fixed.name;
        EXPECT_EQ(part->Layer(), engine::NameToLayer(fixed.layer)) << fixed.name;
    }
}

TEST(PieceTemplates, TheDispensersGiveTheTablesMasses) {
    engine::World world;
    MainSceneDef def;
    def.withBackend = false;
    MainScene::Build(world, def);
    MainScene::BuildEditTable(world);
    const EditMode* mode = world.FindObjectOfType<EditMode>();
    ASSERT_NE(mode, nullptr);
    // The spawner pointers may be null here; the loop asserts on them before it reads through
    // them. The name in front labels the failing row.
    const struct {
        const char* dispenser;
        const Spawner* spawner;
        const PieceType& piece;
    } cases[] = {{"blocks", mode->blockDispenser.Get(), pieces::Block},
                 {"bears", mode->targetDispenser.Get(), pieces::BearToy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dispenser);
        const Spawner* spawner = c.spawner;
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->spawnTemplate, c.piece.name);
        EXPECT_FLOAT_EQ(spawner->weight, c.piece.mass);
    }
}

// A wand's hit bursts into sparks at its tip: small soft streaks that die within half a second a
// few centimetres from it, rather than squares scattered round the tower.
TEST(PieceTemplates, TheWandsHitSparksAreBriefSoftStreaksNearTheTip) {
    engine::World world;
    MainSceneDef def;
    def.withBackend = false;
    MainScene::Build(world, def);
    // The hit lies 20 cm above the table top, and the distances below are measured from this
    // point.
    const engine::Vector3 hit = MainScene::TableTop + engine::Vector3{0.0f, 0.2f, 0.0f};
    engine::GameObject* effect = world.Instantiate(std::string(Wand::HitEffectTemplate), hit, engine::Quaternion::identity());
    ASSERT_NE(effect, nullptr);
    auto* sparks = effect->GetComponent<engine::ParticleEffect>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_LE(sparks->startSize, 0.006f) << "metres across";
    EXPECT_EQ(sparks->shape, engine::ParticleShape::SoftDot);
    EXPECT_GT(sparks->streak, 0.0f);
    sparks->Play();
    float farthest = 0.0f;
    // The effect's time is turned into whole 60 Hz frames, rounded down: 0.5 s would give 30
    // steps.
    for (int frame = 0; frame < static_cast<int>(Wand::HitEffectSeconds * 60.0f); ++frame) {
        world.Step(1.0f / 60.0f);
        for (const engine::ParticleEffect::Particle& p : sparks->Particles()) {
            // The streak reaches back along the flight too.
            farthest = std::max({farthest, (p.position - hit).magnitude(), (p.position - p.velocity * sparks->streak - hit).magnitude()});
        }
        // Particles are counted after the first step because the burst must be there at once;
        // later frames may rightly have none left.
        if (frame == 0) {
            EXPECT_GT(sparks->ParticleCount(), 0) << "a burst";
        }
    }
    // The largest distance over all the frames, so a spark that strays and dies early still
    // counts.
    EXPECT_LT(farthest, 0.1f) << "metres from the tip";
    EXPECT_FALSE(sparks->IsPlaying()) << "gone within the effect's time";
}

}  // namespace
}  // namespace tower
