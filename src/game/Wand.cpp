/*
 * Moves a wand with its rig and turns a touch, or the robot's timer, into the removal of one
 * block. Update works only on the peer that owns the wand: it places it, works out whose turn it
 * is and runs the robot's delay. Both removal paths check the game's state and the block's network
 * view, then meet in TakeAndDestroy, which sends the hit feedback and destroys the block.
 */
#include "Wand.h"

#include <random>

#include "GameModel.h"
#include "IPlayer.h"
#include "PooledEffect.h"
#include "TurnMgr.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/rooms/Client.h"

namespace tower {

namespace {

engine::GameObject* PickAtRandom(const std::vector<engine::GameObject*>& objects, std::mt19937& random) {
    // Needed before the subtraction below: size() - 1 on an empty list would wrap to the largest
    // size_t.
    if (objects.empty()) return nullptr;
    std::uniform_int_distribution<size_t> pick(0, objects.size() - 1);
    return objects[pick(random)];
}

}  // namespace

// The raw rig pointer is handed out only while the component reference to the same object holds. A
// rig that is no engine component therefore yields null here.
IPlayer* Wand::player() const { return playerComponent ? playerRig : nullptr; }

void Wand::SetPlayer(IPlayer* rig) {
    playerRig = rig;
    playerComponent = dynamic_cast<engine::Component*>(rig);
}

void Wand::Awake() {
    _netView = GetComponent<rooms::NetworkView>();
    if (_netView) _netView->RegisterMethod("PlayHitFeedback", this, &Wand::PlayHitFeedback);
}

void Wand::HideLook() {
    for (engine::MeshRenderer* renderer : GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->SetEnabled(false);
    }
}

void Wand::Start() {
    _shotSound = GetComponent<engine::AudioSource>();
    if (const rooms::Client* client = rooms::Client::Of(GetWorld())) localPlayer = client->LocalPlayer();
    // GunIndex has to be set before Start runs, or the robot's wand stays visible.
    if (GunIndex < 0) HideLook();
    offset = {0.001f, 0.001f, 0.001f};
}

void Wand::Update() {
    if (_netView && !_netView->IsMine()) return;
    if (GunIndex >= 0) {
        if (const IPlayer* rig = player()) {
            GetTransform()->SetPositionAndRotation(rig->GetWandPosition(GunIndex), rig->GetWandRotation(GunIndex));
        }
    }
    const GameModel* model = GameModel::Instance(GetWorld());
    TurnMgr* turns = TurnMgr::Instance(GetWorld());
    if (model && turns && model->IsSinglePlayer() && GunIndex == RobotGunIndex) {
        IsActive = false;
        // The flag is raised at the end of this branch, so the delay starts to count one frame
        // after the robot's turn is first seen. With frames of 0.5 s, the fourth counted frame
        // reaches 2.0 and removes the block.
        if (_removeBlockByRobot) {
            _interval += GetTime().deltaTime;
            if (_interval >= RobotDelay) {
                _interval = 0.0f;
                RemoveBlockByRobot();
                _removeBlockByRobot = false;
                // The turn passes even if no block was removed. In passing it to the player,
                // GoNext clears IsRobotTurn, so the check below doesn't arm a second removal.
                turns->GoNext();
            }
        }
        if (turns->IsRobotTurn) _removeBlockByRobot = true;
    } else {
        IsActive = turns && turns->ShouldPlay(localPlayer.Get());
    }
    // Switched only on a change, not each frame.
    if (magicFx && magicFx->ActiveSelf() != IsActive) magicFx->SetActive(IsActive);
}

void Wand::OnTriggerEnter(engine::Collider* other) {
    if (other && other->CompareTag("BlockItem")) RemoveBlockByPlayer(other->GetGameObject());
}

void Wand::RemoveBlockByPlayer(engine::GameObject* block) {
    const GameModel* model = GameModel::Instance(GetWorld());
    TurnMgr* turns = TurnMgr::Instance(GetWorld());
    if (!block || !model || !turns) return;
    if ((_netView && !_netView->IsMine()) || !model->IsPlaying() || !turns->ShouldPlay(localPlayer.Get())) return;
    // TakeAndDestroy uses this view without a check of its own, so each caller must make sure it
    // exists.
    if (!block->GetComponent<rooms::NetworkView>()) return;
    // Squares are compared to spare a root: the limit is 0.0625, so a block at 0.3 m/s (0.09) is
    // refused and one at 0.2 m/s (0.04) can be taken.
    if (const auto* body = block->GetComponent<engine::Rigidbody>(); body && body->Velocity().sqrMagnitude() > FallingBlockSpeed * FallingBlockSpeed) return;
    // The turn passes before the block goes: both travel in order on the room's reliable channel,
    // so no peer ever sees the tower fall for want of this block while the remover still holds
    // the turn (a busy peer may handle the two in different frames).
    turns->GoNext();
    TakeAndDestroy(block);
}

void Wand::RemoveBlockByRobot() {
    const GameModel* model = GameModel::Instance(GetWorld());
    if (!model || !model->IsPlaying()) return;
    engine::GameObject* block = ChooseRobotBlock();
    if (!block || !block->GetComponent<rooms::NetworkView>()) return;
    TakeAndDestroy(block);
}

// Takes the first block whose slightly enlarged box overlaps at most one collider on the block
// layer, counting the block's own. If none qualifies, or there is no physics system, it picks any
// tagged block at random, even one without a box collider.
engine::GameObject* Wand::ChooseRobotBlock() {
    const std::vector<engine::GameObject*> blocks = GetWorld().FindGameObjectsWithTag("BlockItem");
    if (blocks.empty()) return nullptr;
    auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    const engine::LayerMask blockLayer = engine::LayerMask::GetMask({"Distructable"});
    for (engine::GameObject* block : blocks) {
        const auto* box = block->GetComponent<engine::BoxCollider>();
        if (!box || !physics) continue;
        const engine::Transform* t = block->GetTransform();
        const engine::Vector3 scale = t->LossyScale();
        const engine::Vector3 size = box->Size();
        // The extra millimetre from Start makes neighbours that merely rest against the block
        // count as touching. A side of 1 scaled by 0.2 gives a half extent of 0.101.
        const engine::Vector3 halfExtents =
            engine::Vector3{size.x * scale.x, size.y * scale.y, size.z * scale.z} * 0.5f + offset;
        const auto touching = physics->OverlapBox(t->Position() + box->Center(), halfExtents, t->Rotation(), blockLayer);
        if (touching.size() <= 1) return block;
    }
    return PickAtRandom(blocks, random);
}

void Wand::TakeAndDestroy(engine::GameObject* block) {
    auto* view = block->GetComponent<rooms::NetworkView>();
    rooms::Client* client = rooms::Client::Of(GetWorld());
    const int localActor = client && client->LocalPlayer() ? client->LocalPlayer()->ActorNumber() : 0;
    const rooms::Player* owner = view->Owner();
    engine::Log("Transfering ownership of {0} from {1} to {2}", view->ViewId(), owner ? owner->ActorNumber() : 0,
                localActor);
    // Ownership is asked for before the networked destroy below, and the feedback position is read
    // while the block still exists.
    view->RequestOwnership();
    // The sparks fly where the wand's tip (its origin) touches the block; the robot holds no
    // wand anyone sees, so its block sparks where it stood.
    const engine::Vector3 position =
        GunIndex == RobotGunIndex ? block->GetTransform()->Position() : GetTransform()->Position();
    if (GunIndex == RobotGunIndex) engine::Log("Destroying networked game object");
    if (_netView) {
        _netView->RPC("PlayHitFeedback", rooms::RpcTarget::All, position);
    } else {
        PlayHitFeedback(position);
    }
    if (client) {
        client->Destroy(block);
    } else {
        GetWorld().Destroy(block);
    }
}

// Runs on the peers through the remote call, or directly when the wand has no network view. If no
// effect instance is available, only the sound plays.
void Wand::PlayHitFeedback(engine::Vector3 position) {
    PlayShotSound();
    engine::GameObject* sparks = PooledEffect::Take(GetWorld(), HitEffectTemplate, position, HitEffectSeconds);
    if (auto* effect = sparks ? sparks->GetComponent<engine::ParticleEffect>() : nullptr) effect->Play();
}

void Wand::PlayShotSound() {
    if (_shotSound && _shotSound->clip) _shotSound->PlayOneShot(_shotSound->clip);
}

}  // namespace tower
