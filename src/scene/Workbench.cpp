#include "Workbench.h"

#include <string>

#include "EditMode.h"
#include "PieceTray.h"
#include "game/Spawner.h"
#include "interaction/BoundaryEnforcer.h"
#include "interaction/BoundsLockedObject.h"
#include "interaction/DropHandler.h"
#include "interaction/Interactable.h"
#include "interaction/Interactor.h"
#include "interaction/OffsetGrabbable.h"
#include "pieces/Pieces.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/xr/CameraRig.h"
#include "services/LevelCamera.h"

namespace tower::Workbench {

namespace {

using engine::Vector3;

constexpr engine::Color RackColor{0.22f, 0.42f, 0.55f, 1.0f};
constexpr engine::Color StandColor{0.62f, 0.26f, 0.42f, 1.0f};
constexpr engine::Color TrayColor{0.30f, 0.30f, 0.33f, 1.0f};
constexpr float Sheet = 0.004f;  // metres: the rack's and the tray's walls

struct Slab {
    const char* name;
    engine::PrimitiveType shape;
    Vector3 centre;  ///< metres, from the table top under the object's origin
    Vector3 size;    ///< metres (a cylinder is 2 m tall at scale 1, so y is halved)
};

/// Looks only: the hands reach through them and the pieces rest on the table.
void AddSlabs(engine::World& world, engine::GameObject& owner, float toTable, const Slab* slabs, size_t count,
              engine::Color color) {
    for (size_t i = 0; i < count; ++i) {
        const Slab& slab = slabs[i];
        engine::GameObject* part = world.CreateGameObject(slab.name, owner.GetTransform());
        part->GetTransform()->SetLocalPosition(slab.centre + Vector3{0.0f, toTable, 0.0f});
        part->GetTransform()->SetLocalScale(slab.size);
        auto* renderer = part->AddComponent<engine::MeshRenderer>(slab.shape, color);
        renderer->castShadows = false;
    }
}

// A rack that holds one block lying along x: a floor plate, a back wall, two cheeks and a lintel.
void DressBlockRack(engine::World& world, engine::GameObject& dispenser, float toTable) {
    const Vector3 b = pieces::Block.size;
    const float w = b.x + 0.03f;
    const float d = b.z + 0.03f;
    const float h = b.y + 0.035f;
    const Slab slabs[] = {
        {"RackFloor", engine::PrimitiveType::Box, {0.0f, Sheet * 0.25f, 0.0f}, {w, Sheet * 0.5f, d}},
        {"RackBack", engine::PrimitiveType::Box, {0.0f, h * 0.5f, d * 0.5f}, {w, h, Sheet}},
        {"RackCheekLeft", engine::PrimitiveType::Box, {-w * 0.5f, h * 0.5f, 0.0f}, {Sheet, h, d}},
        {"RackCheekRight", engine::PrimitiveType::Box, {w * 0.5f, h * 0.5f, 0.0f}, {Sheet, h, d}},
        {"RackLintel", engine::PrimitiveType::Box, {0.0f, h, 0.0f}, {w + Sheet, Sheet, d}},
    };
    AddSlabs(world, dispenser, toTable, slabs, std::size(slabs), RackColor);
}

// A round stand with an arch over it for the bear.
void DressBearStand(engine::World& world, engine::GameObject& dispenser, float toTable) {
    const float s = pieces::BearToy.size.x;
    const float span = s + 0.03f;
    const float h = s + 0.03f;
    const Slab slabs[] = {
        {"StandPlate", engine::PrimitiveType::Cylinder, {0.0f, Sheet * 0.25f, 0.0f}, {span, Sheet * 0.25f, span}},
        {"StandPostLeft", engine::PrimitiveType::Box, {-span * 0.5f, h * 0.5f, span * 0.3f}, {Sheet, h, Sheet}},
        {"StandPostRight", engine::PrimitiveType::Box, {span * 0.5f, h * 0.5f, span * 0.3f}, {Sheet, h, Sheet}},
        {"StandArch", engine::PrimitiveType::Box, {0.0f, h, span * 0.3f}, {span + Sheet, Sheet, Sheet * 2.0f}},
    };
    AddSlabs(world, dispenser, toTable, slabs, std::size(slabs), StandColor);
}

engine::GameObject* BuildTray(engine::World& world) {
    engine::GameObject* tray = world.CreateGameObject("PieceTray");
    tray->GetTransform()->SetPosition(TrayPosition);
    const Vector3 s = TraySize;
    const Slab slabs[] = {
        {"TrayFloor", engine::PrimitiveType::Box, {0.0f, Sheet * 0.25f, 0.0f}, {s.x, Sheet * 0.5f, s.z}},
        {"TrayNear", engine::PrimitiveType::Box, {0.0f, s.y * 0.25f, -s.z * 0.5f}, {s.x, s.y * 0.5f, Sheet}},
        {"TrayFar", engine::PrimitiveType::Box, {0.0f, s.y * 0.25f, s.z * 0.5f}, {s.x, s.y * 0.5f, Sheet}},
        {"TrayLeft", engine::PrimitiveType::Box, {-s.x * 0.5f, s.y * 0.25f, 0.0f}, {Sheet, s.y * 0.5f, s.z}},
        {"TrayRight", engine::PrimitiveType::Box, {s.x * 0.5f, s.y * 0.25f, 0.0f}, {Sheet, s.y * 0.5f, s.z}},
    };
    AddSlabs(world, *tray, 0.0f, slabs, std::size(slabs), TrayColor);
    // What lies in the tray: a trigger over its floor.
    engine::GameObject* inside = world.CreateGameObject("TrayInside", tray->GetTransform());
    inside->GetTransform()->SetLocalPosition({0.0f, s.y * 0.5f, 0.0f});
    auto* volume = inside->AddComponent<engine::BoxCollider>();
    volume->SetSize(s);
    volume->SetIsTrigger(true);
    auto* container = inside->AddComponent<PieceTray>();
    container->onEnter.Add([](engine::Collider* piece) {
        if (piece) MarkSpare(*piece->GetGameObject(), true);
    });
    container->onExit.Add([](engine::Collider* piece) {
        if (piece) MarkSpare(*piece->GetGameObject(), false);
    });
    // Put away until the edit page opens, like the dispensers.
    tray->SetActive(false);
    return tray;
}

BoundaryEnforcer* BuildPlayArea(engine::World& world) {
    auto* area = world.CreateGameObject("PlayArea")->AddComponent<BoundaryEnforcer>();
    area->boundaryPoints = {{-PlayAreaHalfWidth, 0.0f, PlayAreaNear},
                            {PlayAreaHalfWidth, 0.0f, PlayAreaNear},
                            {PlayAreaHalfWidth, 0.0f, PlayAreaFar},
                            {-PlayAreaHalfWidth, 0.0f, PlayAreaFar}};
    return area;
}

// The shared effects of every drop handler: a puff where a piece vanishes, a glow where it returns.
void BuildDropEffects(engine::World& world) {
    struct Effect {
        const char* name;
        engine::Color color;
        float speed;
    };
    for (const Effect& e :
         {Effect{"Light", {1.0f, 0.95f, 0.6f, 1.0f}, 0.15f}, Effect{"ZhaLie", {0.75f, 0.75f, 0.78f, 1.0f}, 0.4f}}) {
        if (world.Find(e.name)) continue;
        auto* effect = world.CreateGameObject(e.name)->AddComponent<engine::ParticleEffect>();
        effect->burstCount = 24;
        effect->startLifetime = 0.4f;
        effect->startSpeed = e.speed;
        effect->startSize = 0.012f;
        effect->startColor = e.color;
        effect->duration = 0.1f;
    }
}

/// A piece handed out by `dispenser`: grabbed where the hand takes it, back at the dispenser after
/// a fall, kept in the play area when it is let go.
void DressPiece(engine::World& world, engine::GameObject& piece, Spawner& dispenser, BoundaryEnforcer* area) {
    if (piece.GetComponent<OffsetGrabbable>()) return;
    auto* grab = piece.AddComponent<OffsetGrabbable>();
    auto* lock = piece.AddComponent<BoundsLockedObject>();
    lock->m_enforcer = area;
    if (const auto* rig = world.FindObjectOfType<xr::CameraRig>()) lock->m_playerOrigin = rig->GetTransform();
    grab->m_OnSelectExit.Add([ref = engine::Ref<BoundsLockedObject>(lock)](Interactor*) {
        if (ref) ref->LockWhereItIs();
    });
    auto* drop = piece.AddComponent<DropHandler>();
    drop->spawnPoint = dispenser.GetTransform();
    // Back at its dispenser it is the dispenser's spare again, in place of the one handed out since.
    drop->onBirth.Add(
        [&world, pieceRef = engine::Ref<engine::GameObject>(&piece), dispenserRef = engine::Ref<Spawner>(&dispenser)] {
            if (!pieceRef || !dispenserRef) return;
            engine::GameObject* spare = dispenserRef->currentSpawn.Get();
            if (spare && spare != pieceRef.Get()) world.Destroy(spare);
            dispenserRef->currentSpawn = pieceRef.Get();
            MarkSpare(*pieceRef, true);
        });
}

// Off on every piece for the shot; back on the ones a hand still hovers.
void LightHovered(engine::World& world, bool on) {
    if (!on) {
        for (Interactable* piece : world.FindObjectsOfType<Interactable>()) piece->Highlight(false);
        return;
    }
    for (const Interactor* hand : world.FindObjectsOfType<Interactor>()) {
        if (Interactable* hovered = hand->hoveredObject(); hovered && !hovered->isSelected) hovered->Highlight(true);
    }
}

int PieceLayerOf(const engine::GameObject& piece) {
    if (piece.Tag() == "Target") return engine::NameToLayer(pieces::BearToy.layer);
    const PieceType* type = pieces::FindBlockType(piece.Name());
    return engine::NameToLayer(type ? type->layer : pieces::Block.layer);
}

}  // namespace

void MarkSpare(engine::GameObject& piece, bool spare) {
    piece.SetLayerRecursively(spare ? engine::NameToLayer(SpareLayer) : PieceLayerOf(piece));
}

bool IsSpare(const engine::GameObject& piece) { return piece.Layer() == engine::NameToLayer(SpareLayer); }

void Build(engine::World& world, EditMode& mode) {
    // A level's picture shows the pieces as they are, not lit under a hand.
    if (auto* camera = world.FindObjectOfType<LevelCamera>()) {
        camera->BeforePhoto.Add([&world] { LightHovered(world, false); });
        camera->AfterPhoto.Add([&world] { LightHovered(world, true); });
    }
    BuildDropEffects(world);
    mode.tray = BuildTray(world);
    BoundaryEnforcer* area = BuildPlayArea(world);
    const float tableTop = 0.8f;
    for (Spawner* dispenser : {mode.blockDispenser.Get(), mode.targetDispenser.Get()}) {
        if (!dispenser) continue;
        engine::GameObject& object = *dispenser->GetGameObject();
        const float toTable = tableTop - dispenser->GetTransform()->Position().y;
        if (dispenser == mode.blockDispenser.Get()) {
            DressBlockRack(world, object, toTable);
        } else {
            DressBearStand(world, object, toTable);
        }
        // The piece handed out before this one has been taken: it is part of the build now.
        dispenser->OnObjectSpawned.Add(
            [&world, dispenser, area, previous = engine::Ref<engine::GameObject>()](engine::GameObject* piece) mutable {
                if (previous && previous.Get() != piece && !previous->IsDestroyPending()) MarkSpare(*previous, false);
                previous = piece;
                if (!piece) return;
                DressPiece(world, *piece, *dispenser, area);
                MarkSpare(*piece, true);
            });
    }
}

}  // namespace tower::Workbench
