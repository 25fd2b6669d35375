/*
 * Ties an object to the room through the Client, which it looks up on first use and then caches.
 * Calls made here go through RpcWithArguments, which runs the method locally, hands it to the
 * Client, or does both by target. On the owner, CollectState packs the observed components into
 * one array, and ApplyState unpacks such an array on another copy. Slots are matched by position,
 * so the copies must observe the same components in the same order. Ownership changes pass through
 * SetOwner, which tells the observed components when control is gained or lost.
 */
#include "NetworkView.h"

#include "Client.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace rooms {

void NetworkView::SetSceneViewId(int id) {
    // With kViewIdsPerActor at 10000, ids 1 to 9999 pass; 0 means no id, and 10000 upwards belongs
    // to actors' objects.
    if (id <= 0 || id >= kViewIdsPerActor) {
        engine::LogError("SetSceneViewId(): {0} is outside 1..{1}", id, kViewIdsPerActor - 1);
        return;
    }
    viewId = id;
    // Awake registers a view only if its id is already set, so an id given to an enabled view has
    // to be registered here.
    if (Client* c = FindClient(); c && Enabled()) c->RegisterSceneView(this);
}

Client* NetworkView::FindClient() const {
    // A failed lookup leaves the pointer null, so the next call tries again.
    if (!client && GetGameObject()) client = Client::Of(GetWorld());
    return client;
}

void NetworkView::Awake() {
    if (IsSceneView()) {
        if (Client* c = FindClient()) c->RegisterSceneView(this);
    }
    // Baseline for SetOwner, which notifies the components only when IsMine differs from this.
    wasMine = IsMine();
}

void NetworkView::OnDestroy() {
    if (Client* c = FindClient()) c->ForgetView(this);
}

Player* NetworkView::Owner() const {
    const Client* c = FindClient();
    if (!c) return nullptr;
    return ownerActor == 0 ? c->MasterClient() : c->GetPlayer(ownerActor);
}

bool NetworkView::IsMine() const {
    const Client* c = FindClient();
    // Outside a room there is no other peer to drive the object, so the local copy does.
    if (!c || !c->InRoom()) return true;
    if (ownerActor == 0) return c->IsMasterClient();
    return ownerActor == c->LocalPlayer()->ActorNumber();
}

void NetworkView::RpcWithArguments(std::string_view method, RpcTarget target, Array arguments) {
    Client* c = FindClient();
    const bool inRoom = c && c->InRoom();
    const int self = inRoom ? c->LocalPlayer()->ActorNumber() : 0;
    const bool runHere = target == RpcTarget::All || (target == RpcTarget::MasterClient && (!inRoom || c->IsMasterClient()));
    // A master client calling MasterClient is its own receiver, so nothing is sent. The send comes
    // before the local run because the method may destroy this view.
    if (inRoom && !(target == RpcTarget::MasterClient && c->IsMasterClient())) c->SendRpc(*this, method, target, arguments);
    if (runHere) InvokeRpc(std::string(method), arguments, self);
}

void NetworkView::InvokeRpc(const std::string& method, const Array& args, int sender) {
    const auto it = methods.find(method);
    if (it == methods.end()) {
        engine::LogWarning("RPC(): view {0} on {1} has no method {2} (sent by actor {3})", viewId, Name(), method, sender);
        return;
    }
    // Copied: the method may register others or destroy this view.
    const auto call = it->second;
    // False means a wrong argument count or a failed conversion; the method has not run at all
    // then.
    if (!call(args)) {
        engine::LogWarning("RPC(): arguments of {0} on view {1} do not match the method", method, viewId);
    }
}

void NetworkView::TransferOwnership(int actorNumber) {
    // Zero is allowed and hands the object to whoever is master client.
    if (actorNumber < 0) return;
    SetOwner(actorNumber);
    if (Client* c = FindClient()) c->SendOwnership(*this, actorNumber);
}

void NetworkView::TransferOwnership(const Player* player) { TransferOwnership(ActorNumberOf(player)); }

void NetworkView::RequestOwnership() {
    Client* c = FindClient();
    if (!c || !c->InRoom()) return;
    TransferOwnership(c->LocalPlayer()->ActorNumber());
}

void NetworkView::Observe(engine::Component* component) {
    auto* observable = dynamic_cast<Observable*>(component);
    if (!observable) {
        engine::LogError("Observe(): {0} has no state to sync", component ? component->Name() : std::string("null"));
        return;
    }
    for (const auto& entry : observed) {
        // A second entry would send the same state twice and shift the slots of later components.
        if (entry.observable == observable) return;
    }
    observed.push_back({engine::Ref<engine::Component>(component), observable});
}

void NetworkView::SetOwner(int actor) {
    // A new owner counts its own sequence; the old one's late poses are dropped by the server.
    if (actor != ownerActor) receivedSequence = -1;
    ownerActor = actor;
    // IsMine reads ownerActor, so this must follow the assignment.
    const bool mine = IsMine();
    if (mine == wasMine) return;
    wasMine = mine;
    for (const auto& entry : observed) {
        if (entry.component) entry.observable->OnOwnershipChanged(mine);
    }
}

Value NetworkView::CollectState(bool& reliable) {
    Array state;
    state.reserve(observed.size() + 1);
    // Slot 0 carries the sequence number. The counter itself advances only once there is something
    // to send, so idle rounds use up no numbers.
    state.emplace_back(sendSequence + 1);
    bool any = false;
    for (const auto& entry : observed) {
        Value part;
        if (entry.component) {
            const auto send = entry.observable->WriteState(part);
            if (send == Observable::Send::Nothing) {
                // Drops anything half written; the receiver skips nil slots.
                part = Value();
            } else {
                any = true;
                // All parts share one message, so a single reliable part makes the whole message
                // reliable.
                reliable = reliable || send == Observable::Send::Reliable;
            }
        }
        state.push_back(std::move(part));
    }
    if (!any) return {};
    ++sendSequence;
    return state;
}

void NetworkView::ApplyState(const Value& state, double receiveTime, bool snap) {
    const Array* parts = state.AsArray();
    if (!parts || parts->empty() || !(*parts)[0].IsInt()) return;
    const auto sequence = (*parts)[0].AsInt();
    // After sequence 7, a 6 or a repeated 7 is dropped. A snap is taken whatever its number and
    // resets the counter to it.
    if (!snap && sequence <= receivedSequence) return;
    receivedSequence = sequence;
    // Component i reads slot i + 1; the shorter of the two lists ends the loop.
    for (size_t i = 0; i < observed.size() && i + 1 < parts->size(); ++i) {
        const Value& part = (*parts)[i + 1];
        if (!part.IsNil() && observed[i].component) observed[i].observable->ReadState(part, receiveTime, snap);
    }
}

}  // namespace rooms
