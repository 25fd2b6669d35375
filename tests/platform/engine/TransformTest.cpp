/*
 * Checks how poses pass down a transform hierarchy, what reparenting keeps, and when the change
 * flag is raised. Positions are set on parents and children and then read back in world or local
 * space.
 */
#include <gtest/gtest.h>

#include "VectorNear.h"
#include "platform/engine/core/World.h"

using namespace engine;

namespace {
using test_support::ExpectNear;
}  // namespace

TEST(Transform, HierarchyPosesAndReparenting) {
    World world;
    Transform* rig = world.CreateGameObject("Rig")->GetTransform();
    Transform* head = world.CreateGameObject("Head", rig)->GetTransform();
    Transform* ui = world.CreateGameObject("[FrontUI]", world.CreateGameObject("BothEye", head)->GetTransform())->GetTransform();

    rig->SetPosition({1, 0, 0});
    rig->SetRotation(Quaternion::Euler(0, 90, 0));
    head->SetLocalPosition({0, 1.6f, 0});
    ui->SetLocalPosition({0, 0, 1});  // one metre in front of the eyes

    EXPECT_EQ(rig->Find("Head/BothEye/[FrontUI]"), ui);
    EXPECT_EQ(rig->Find("Head/Missing"), nullptr);
    // The rig's yaw turns the local forward metre into +x, so x is 1 + 1 and the height comes from
    // the head.
    ExpectNear(ui->Position(), {2, 1.6f, 0});
    ExpectNear(ui->Forward(), Vector3::right());
    ExpectNear(ui->InverseTransformPoint({2, 1.6f, 0}), Vector3::zero());

    ui->SetParent(nullptr);  // keeps the world pose
    ExpectNear(ui->Position(), {2, 1.6f, 0});
    // The old world values now count as local ones under the rotated rig, so the object moves in
    // the world.
    ui->SetParent(rig, false);  // keeps the local pose
    ExpectNear(ui->LocalPosition(), {2, 1.6f, 0});
    EXPECT_TRUE(ui->IsChildOf(rig));
    rig->SetParent(ui);  // would be a cycle: refused
    EXPECT_EQ(rig->Parent(), nullptr);
}

TEST(Transform, ScaleAndChangeFlag) {
    World world;
    Transform* parent = world.CreateGameObject("p")->GetTransform();
    Transform* child = world.CreateGameObject("c", parent)->GetTransform();
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 0, 0});
    ExpectNear(child->Position(), {2, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    // Lowers the flag raised by the setup above, so that only the parent's move can raise it
    // again.
    child->SetHasChanged(false);
    parent->SetPosition({0, 1, 0});
    EXPECT_TRUE(child->HasChanged()) << "moving a parent moves the child";
}
