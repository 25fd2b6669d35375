/*
 * Creates the rig's wands, switches anchors and wands between match and menu, and drives the
 * speaking marker. Only the client that owns the rig's network view creates wands; elsewhere the
 * list stays empty, so the set-ups and the clean-up touch no wands there.
 */
#include "BasePlayer.h"

#include "GameModel.h"
#include "Wand.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/Client.h"

namespace tower {

engine::GameObject* BasePlayer::SceneObject() const { return GetGameObject(); }

void BasePlayer::Awake() { netView = GetComponent<rooms::NetworkView>(); }

void BasePlayer::OnNetworkInstantiate(const rooms::InstantiateInfo& /*info*/) {
    voiceView = GetComponent<engine::AudioSource>();
    netView = GetComponent<rooms::NetworkView>();
    // Without this check a client would also create wands for rigs that belong to other players.
    if (!netView || !netView->IsMine()) return;
    rooms::Client* client = rooms::Client::Of(GetWorld());
    if (!client) return;
    const engine::Transform* t = GetTransform();
    for (int i = 0; i < numberOfGuns; ++i) {
        engine::GameObject* object = client->Instantiate("Wand", t->Position(), t->Rotation());
        Wand* wand = object ? object->GetComponent<Wand>() : nullptr;
        // A failed creation is skipped, so there may be fewer wands than numberOfGuns, and a
        // wand's GunIndex can differ from its place in the list.
        if (!wand) continue;
        wand->SetPlayer(this);
        wand->GunIndex = i;
        wands.emplace_back(wand);
    }
}

// The left and right anchors are not touched here, so they stay as MenuSetup or the scene left
// them.
void BasePlayer::GameSetup() {
    for (engine::Transform* anchor : {UiRoot(), SideUiRoot()}) {
        if (anchor) anchor->GetGameObject()->SetActive(true);
    }
    for (Wand* wand : GetWands()) wand->GetGameObject()->SetActive(true);
}

void BasePlayer::MenuSetup() {
    for (engine::Transform* anchor : {UiRoot(), UiRootLeft(), UiRootRight(), SideUiRoot()}) {
        if (anchor) anchor->GetGameObject()->SetActive(true);
    }
    for (Wand* wand : GetWands()) wand->GetGameObject()->SetActive(false);
}

engine::Vector3 BasePlayer::GetWandPosition(int /*gunIndex*/) const { return GetTransform()->Position(); }

engine::Quaternion BasePlayer::GetWandRotation(int /*gunIndex*/) const { return engine::Quaternion::identity(); }

// Leaves out references whose wand is gone, so callers can use each pointer without a null check.
std::vector<Wand*> BasePlayer::GetWands() const {
    std::vector<Wand*> out;
    for (const auto& wand : wands) {
        if (wand) out.push_back(wand.Get());
    }
    return out;
}

void BasePlayer::Update() {
    // The marker is for other players' rigs only; the owner's own voice never lights it.
    const bool speaking = voiceView && !(netView && netView->IsMine()) && voiceView->IsPlaying();
    if (speakingFeedback && speakingFeedback->ActiveSelf() != speaking) speakingFeedback->SetActive(speaking);
}

void BasePlayer::OnDestroy() {
    rooms::Client* client = rooms::Client::Of(GetWorld());
    for (Wand* wand : GetWands()) {
        // The wands were created through the client, so they are destroyed through it; the world
        // does it only when there is no client.
        if (client) {
            client->Destroy(wand->GetGameObject());
        } else {
            GetWorld().Destroy(wand->GetGameObject());
        }
    }
}

}  // namespace tower
