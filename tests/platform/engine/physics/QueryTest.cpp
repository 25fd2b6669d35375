/*
 * Checks the scene queries of PhysicsWorld (rays, overlaps, collider bounds and closest points)
 * against shapes whose positions give the answers by simple arithmetic. The first tests share the
 * Row fixture, three boxes lined up on the z axis with different layers, and read it without
 * changing it. The later ones build their own worlds to cover compound bodies, scale and rotation.
 * No test here steps the world, so the queries have to see objects and poses as they were just
 * set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestScene.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace engine::testing;

// Along +z from the origin: a Default box at z = 1, a Distructable box at z = 2, a trigger at z = 3;
// each 0.5 m deep, all static.
struct Row {
    // Must stay the first member: members are initialised in declaration order, and the ones below
    // are all made from this world.
    World world;
    PhysicsWorld* physics = world.GetOrAddSystem<PhysicsWorld>();
    GameObject* near = MakeBox(world, "Near", {0, 0, 1}, {0.5f, 0.5f, 0.5f});
    GameObject* middle = MakeBox(world, "Middle", {0, 0, 2}, {0.5f, 0.5f, 0.5f});
    GameObject* zone = MakeBox(world, "Zone", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, 0.0f, true);

    // Near is left on the layer it was made with, which the mask cases below count as Default.
    Row() {
        middle->SetLayer(NameToLayer("Distructable"));
        zone->SetLayer(NameToLayer("Trigger"));
    }
};

TEST(Queries, RaycastHonoursLayerMaskTriggersAndDistance) {
    struct Case {
        const char* name;
        LayerMask mask;
        bool includeTriggers;
        float maxDistance;
        const char* hit;  // null: nothing
        float distance;
    };
    const LayerMask everything = LayerMask::Everything();
    // Each box is 0.5 deep, so its front face lies 0.25 before its centre: Near is hit at 1 - 0.25
    // = 0.75, Middle at 1.75, Zone at 2.75. The last case stops at 0.7, just short of Near. A
    // masked-out box does not block the ray, which is why Middle can be hit through Near.
    const Case cases[] = {
        {"nearest of all", everything, false, 100, "Near", 0.75f},
        {"only Distructable", LayerMask::GetMask({"Distructable"}), false, 100, "Middle", 1.75f},
        {"trigger layer, triggers included", LayerMask::GetMask({"Trigger"}), true, 100, "Zone", 2.75f},
        {"trigger layer, triggers left out", LayerMask::GetMask({"Trigger"}), false, 100, nullptr, 0},
        {"everything but Default", ~LayerMask::GetMask({"Default"}), false, 100, "Middle", 1.75f},
        {"nothing", LayerMask::Nothing(), true, 100, nullptr, 0},
        {"too short", everything, true, 0.7f, nullptr, 0},
    };
    Row row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = row.physics->Raycast(Ray({0, 0, 0}, {0, 0, 1}), c.maxDistance, c.mask, c.includeTriggers);
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Ends the test here on a miss, because the lines below dereference the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The ray starts at the origin with a unit direction along +z, so the z of the hit point
        // equals the distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
        // The normal faces back towards the ray's origin, out of the front face.
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    }
}

TEST(Queries, RaycastAllListsEveryHitNearestFirst) {
    Row row;
    // Triggers are included, otherwise Zone would be missing from the list.
    const auto hits = row.physics->RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100, LayerMask::Everything(), true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "Near");
    EXPECT_EQ(hits[1].collider->Name(), "Middle");
    EXPECT_EQ(hits[2].collider->Name(), "Zone");
}

TEST(Queries, OverlapBoxAndSphereHonourLayerMaskAndTriggers) {
    struct Case {
        const char* name;
        bool sphere;
        Vector3 center;
        // Half the edge length for a box, the radius for a sphere.
        float half;
        LayerMask mask;
        bool includeTriggers;
        std::vector<std::string> found;
    };
    const LayerMask everything = LayerMask::Everything();
    // The large box spans z 0.8 to 3.2 and so cuts into Near (up to 1.25) and Zone (from 2.75).
    // The gap box spans 1.3 to 1.7 and fits between Near and Middle (from 1.75). The grazing
    // sphere spans 1.2 to 1.8 and overlaps both neighbours by 0.05. The sphere at the side reaches
    // down to y = 1, while the boxes end at y = 0.25.
    const Case cases[] = {
        {"box over all", false, {0, 0, 2}, 1.2f, everything, true, {"Near", "Middle", "Zone"}},
        {"box over all, no triggers", false, {0, 0, 2}, 1.2f, everything, false, {"Near", "Middle"}},
        {"box over all, Distructable", false, {0, 0, 2}, 1.2f, LayerMask::GetMask({"Distructable"}), true, {"Middle"}},
        {"box in a gap", false, {0, 0, 1.5f}, 0.2f, everything, true, {}},
        {"sphere grazing the middle", true, {0, 0, 1.5f}, 0.3f, everything, true, {"Middle", "Near"}},
        {"sphere off to the side", true, {0, 2, 2}, 1.0f, everything, true, {}},
    };
    Row row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Collider*> hits =
            c.sphere ? row.physics->OverlapSphere(c.center, c.half, c.mask, c.includeTriggers)
                     : row.physics->OverlapBox(c.center, Vector3::one() * c.half, Quaternion::identity(), c.mask,
                                               c.includeTriggers);
        std::vector<std::string> names;
        for (const Collider* h : hits) names.push_back(h->Name());
        // Both lists are sorted because the order of overlap results is not part of what is
        // checked, unlike that of RaycastAll.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}

TEST(Queries, RotatedOverlapBoxReachesOnlyWhereItIsTurned) {
    Row row;
    // A long thin box between Near and Middle: along z it reaches both, turned across it reaches neither.
    const Vector3 half{0.05f, 0.05f, 0.6f};
    EXPECT_EQ(row.physics->OverlapBox({0, 0, 1.5f}, half, Quaternion::identity(), LayerMask::Everything()).size(), 2u);
    EXPECT_TRUE(row.physics->OverlapBox({0, 0, 1.5f}, half, Quaternion::Euler(0, 90, 0), LayerMask::Everything()).empty());
}

TEST(Queries, HitsOnABodyNameTheChildColliderAndFollowItsPose) {
    World world;
    auto* physics = world.GetOrAddSystem<PhysicsWorld>();
    GameObject* body = world.CreateGameObject("Body");
    auto* rigidbody = body->AddComponent<Rigidbody>();
    rigidbody->SetUseGravity(false);
    GameObject* left = MakeBox(world, "Left", {-1, 0, 0}, {0.5f, 0.5f, 0.5f});
    left->GetTransform()->SetParent(body->GetTransform());
    GameObject* right = MakeBox(world, "Right", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    right->GetTransform()->SetParent(body->GetTransform());
    // Only this child changes layer, so the Default mask below tells whether the filter looks at
    // the collider's own object or at the body's.
    right->SetLayer(NameToLayer("Distructable"));

    const Ray down({1, 5, 0}, {0, -1, 0});
    // From y = 5 down to the top face at y = 0.25 gives the expected distance of 4.75.
    auto hit = physics->Raycast(down, 10, LayerMask::Everything());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, right->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->collider->AttachedRigidbody(), rigidbody);
    EXPECT_NEAR(hit->distance, 4.75f, 1e-4f);
    EXPECT_FALSE(physics->Raycast(down, 10, LayerMask::GetMask({"Default"})).has_value());  // layer of the child

    // Turned half a turn, the left part is under the ray.
    body->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
    // Asked straight after the rotation, without a step: half a turn about y takes x = -1 to x =
    // 1, and the query must already use that pose.
    hit = physics->Raycast(down, 10, LayerMask::Everything());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, left->GetComponent<BoxCollider>());
}

TEST(Queries, BoundsAndClosestPointFollowShapeScaleAndRotation) {
    struct Case {
        const char* name;
        int shape;  // 0 box, 1 sphere, 2 capsule
        Vector3 scale;
        Vector3 eulerDegrees;
        Vector3 extents;      // of the world bounds
        Vector3 probe;        // a point outside
        Vector3 closest;
    };
    // The box is 2 x 1 x 1, so its half extents are 1, 0.5, 0.5; a quarter turn about y swaps x
    // and z, and a scale of 2 doubles x. The sphere takes the largest scale factor: 0.5 * 3 = 1.5
    // on each axis. The capsule reaches half its height, 1.0, along its axis with the caps
    // included, and its radius, 0.25, across it.
    const Case cases[] = {
        {"box turned", 0, {1, 1, 1}, {0, 90, 0}, {0.5f, 0.5f, 1.0f}, {0, 0, -5}, {0, 0, -1.0f}},
        {"box scaled", 0, {2, 1, 1}, {0, 0, 0}, {2.0f, 0.5f, 0.5f}, {5, 0, 0}, {2.0f, 0, 0}},
        {"sphere scaled", 1, {1, 3, 1}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, {0, -4, 0}, {0, -1.5f, 0}},
        {"capsule along x", 2, {1, 1, 1}, {0, 0, 0}, {1.0f, 0.25f, 0.25f}, {0, 2, 0}, {0, 0.25f, 0}},
        {"capsule end cap", 2, {1, 1, 1}, {0, 0, 0}, {1.0f, 0.25f, 0.25f}, {5, 0, 0}, {1.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* o = world.CreateGameObject("Shape");
        o->GetTransform()->SetLocalScale(c.scale);
        o->GetTransform()->SetEulerAngles(c.eulerDegrees);
        Collider* collider = nullptr;
        if (c.shape == 0) {
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize({2, 1, 1});
            collider = box;
        } else if (c.shape == 1) {
            collider = o->AddComponent<SphereCollider>();
        } else {
            auto* capsule = o->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.25f);
            capsule->SetHeight(2.0f);
            // Direction 0 lays the capsule along x, which the expected extents rely on.
            capsule->SetDirection(0);
            collider = capsule;
        }
        const Bounds b = collider->GetBounds();
        EXPECT_NEAR(b.extents.x, c.extents.x, 2e-3f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 2e-3f);
        EXPECT_NEAR(b.extents.z, c.extents.z, 2e-3f);
        const Vector3 p = collider->ClosestPoint(c.probe);
        EXPECT_NEAR(Vector3::Distance(p, c.closest), 0.0f, 1e-4f);
        // The shapes are centred on the origin, so this probe is inside, and an inside point must
        // come back unchanged rather than be pushed to the surface.
        EXPECT_NEAR(Vector3::Distance(collider->ClosestPoint(Vector3::zero()), Vector3::zero()), 0.0f, 1e-6f);
    }
}

}  // namespace
}  // namespace engine
