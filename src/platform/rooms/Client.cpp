/*
 * Runs the client's side of a room session over one ENet link: connecting, matchmaking, mirroring
 * the room's players and networked objects, and reporting changes to callback targets. Dispatch()
 * drives it each frame: Service() takes in messages and turns them into state changes and
 * callbacks, then SyncPoses() queues the poses of local objects. The state field gates the public
 * requests, and handlers set it before they notify, so a listener can start the next step from
 * inside a callback. After a time-out in a room the players and views are kept, and a rejoin into
 * the same seat picks them up again instead of rebuilding them.
 */
#include "Client.h"

#include <algorithm>

#include "EnetLink.h"
#include "Server.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"

namespace rooms {

namespace {

/// Seconds a closing link may take to deliver what is queued on it before it is cut.
constexpr double kCloseGraceSeconds = 2.0;

// These are the names OnFailed() puts in its log line, so a refusal reads like the call that
// caused it; operations without an entry share one generic word.
const char* OpName(Op op) {
    switch (op) {
        case Op::JoinRandom: return "JoinRandomRoom";
        case Op::CreateRoom: return "CreateRoom";
        case Op::JoinRoom: return "JoinRoom";
        case Op::LeaveRoom: return "LeaveRoom";
        case Op::SetProperties: return "SetCustomProperties";
        case Op::RaiseEvent: return "RaiseEvent";
        case Op::Instantiate: return "Instantiate";
        case Op::Destroy: return "Destroy";
        case Op::TransferOwnership: return "TransferOwnership";
        case Op::Rpc: return "RPC";
        default: return "operation";
    }
}
}  // namespace

// The local player exists for the client's whole life. Actor number 0 marks it as seated nowhere;
// OnJoined() gives it the room's number and ClearRoom() takes that back.
Client::Client(engine::World& w) : world(w), localPlayer(std::make_unique<Player>(*this, 0, true)) {}

// Networked objects go first, while the world reference is still usable. The peer belongs to the
// ENet host, so it is told goodbye and forgotten before the host is destroyed, and the embedded
// server goes last.
Client::~Client() {
    ClearRoom();
    if (peer) enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::ClientLogic));
    if (host) enet_host_flush(host.get());
    peer = nullptr;
    host.reset();
    embedded.reset();
}

// Means that the handshake is complete and the link is not closing. A redirect passes through
// Connecting and Handshaking again, so this reads false for its duration.
bool Client::IsConnected() const {
    return state != ClientState::Disconnected && state != ClientState::Connecting && state != ClientState::Handshaking &&
           state != ClientState::Disconnecting;
}

// True means the attempt was accepted, not that a link exists; the outcome comes through the
// callbacks. While an earlier link is still closing, the new settings are just stored and
// HandleDisconnect() starts the connection once the close is complete. A Disconnect() in between
// cancels that.
bool Client::Connect(const ClientSettings& s, const std::string& version) {
    if (state == ClientState::Disconnecting) {
        settings = s;
        appVersion = version;
        connectWhenClosed = true;
        return true;
    }
    if (state != ClientState::Disconnected) {
        engine::LogWarning("Connect(): already connected or connecting");
        return false;
    }
    settings = s;
    appVersion = version;
    return ConnectAfresh();
}

// Starts with no memory of an earlier session: a waiting rejoin, a redirect and the last room's
// server are dropped. A room kept after a time-out is cleared even if the new attempt then fails
// to start. ReconnectAndRejoin() bypasses this method to keep all that.
bool Client::ConnectAfresh() {
    connectWhenClosed = false;
    pendingRejoin = false;
    redirecting = false;
    roomServer = {};
    if (suspended) ClearRoom();
    return StartConnect(ConfiguredServer());
}

// Opens a socket and begins a connection without waiting for an answer. On failure it returns
// false and leaves state as it was, so a caller that has already dropped its old link must set the
// state itself, as OnRedirect() does.
bool Client::StartConnect(Endpoint endpoint) {
    if (!library.Ok()) {
        engine::LogError("Connect(): ENet did not initialise");
        return false;
    }
    // An empty host name selects a server inside this process. Port 0 lets the system pick a free
    // port, which Port() then reports. The server is kept in embedded and reused by later
    // connections, so its options are those of the first start.
    if (endpoint.host.empty()) {
        if (!embedded) {
            auto server = std::make_unique<Server>(settings.embeddedServer);
            if (const auto status = server->Listen("127.0.0.1", 0); !status) {
                engine::LogError("Connect(): cannot start the local room server: {0}", status.error());
                return false;
            }
            // Stored after Listen() has succeeded, so a failed start leaves embedded empty and the
            // next attempt tries again.
            embedded = std::move(server);
        }
        endpoint = {"127.0.0.1", embedded->Port()};
    }
    auto address = ResolveEndpoint(endpoint);
    if (!address) {
        engine::LogError("Connect(): {0}", address.error());
        return false;
    }
    // No bind address and one peer slot: a purely outgoing host. The two zeros leave bandwidth
    // unlimited in both directions.
    host.reset(enet_host_create(nullptr, 1, kChannelCount, 0, 0));
    if (!host) {
        engine::LogError("Connect(): cannot create a UDP socket");
        return false;
    }
    peer = enet_host_connect(host.get(), &*address, kChannelCount, 0);
    if (!peer) {
        engine::LogError("Connect(): cannot start a connection to {0}:{1}", endpoint.host, endpoint.port);
        host.reset();
        return false;
    }
    // The connection attempt gives up after connectTimeoutMs without an answer.
    enet_peer_timeout(peer, 0, settings.connectTimeoutMs, settings.connectTimeoutMs);
    // OnJoined() copies this into roomServer, which is how a later rejoin finds the server that
    // holds the seat, even after a redirect.
    connectedTo = endpoint;
    disconnectRequested = false;
    state = ClientState::Connecting;
    return true;
}

// Asks for an orderly close and returns at once; OnDisconnected follows from Service(). lastRoom
// is left alone, so ReconnectAndRejoin() remains possible, unlike after LeaveAndDisconnect().
// Calling it again while closing or closed has no further effect on the link, but does cancel a
// queued Connect().
void Client::Disconnect() {
    if (state == ClientState::Disconnected && suspended) ClearRoom();  // no rejoin after all
    connectWhenClosed = false;
    if (state == ClientState::Disconnected || state == ClientState::Disconnecting) return;
    disconnectRequested = true;
    pendingRejoin = false;
    if (peer) {
        // What is queued (a leave, the last moves) goes first; the disconnect follows its delivery.
        enet_peer_disconnect_later(peer, static_cast<enet_uint32>(DisconnectCause::ClientLogic));
        // Service() enforces this deadline, so the close ends even when no disconnect event ever
        // arrives.
        closeDeadline = SteadySeconds() + kCloseGraceSeconds;
        state = ClientState::Disconnecting;
    } else {
        // Without a peer no ENet event can follow, so the end is handled and reported right here.
        HandleDisconnect(static_cast<std::uint32_t>(DisconnectCause::ClientLogic));
    }
}

// Gives up the seat as well as the link. Clearing lastRoom makes ReconnectAndRejoin() refuse
// afterwards, and it stays cleared because HandleDisconnect() records a room only from the Joined
// and Leaving states, not from Disconnecting.
void Client::LeaveAndDisconnect() {
    if (InRoom() && peer) {
        lastRoom.clear();
        Send(Message{Op::LeaveRoom, {{param::Inactive, false}}});
    }
    Disconnect();
}

// Blocking shutdown for when no more frames will run: it pumps the link itself until the server
// confirms or the grace time is over. A grace of 500 ms gives a deadline 0.5 s ahead. Messages
// arriving meanwhile are discarded unhandled, and the confirmed close is not reported to
// listeners.
void Client::Close(std::chrono::milliseconds grace) {
    LeaveAndDisconnect();
    const double deadline = SteadySeconds() + std::chrono::duration<double>(grace).count();
    while (peer && SteadySeconds() < deadline) {
        // The embedded server gets its time from this thread, so without this call it could never
        // answer the close. The wait below is 1 ms instead of 10 in that case, to come back to it
        // quickly.
        if (embedded) embedded->Service(0);
        ENetEvent event;
        if (enet_host_service(host.get(), &event, embedded ? 1 : 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) peer = nullptr;
    }
    // Still set only if the grace time ran out, in which case the link is cut without waiting for
    // confirmation.
    if (peer) enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::ClientLogic));
    if (host) enet_host_flush(host.get());
    peer = nullptr;
    host.reset();
    state = ClientState::Disconnected;
    ClearRoom();
}

// Needs a closed link and a remembered room and actor number; LeaveRoom(false) and
// LeaveAndDisconnect() clear the room name and so rule it out. The join itself is sent by
// OnWelcome(), once the handshake is accepted.
bool Client::ReconnectAndRejoin() {
    if (state != ClientState::Disconnected || lastRoom.empty() || lastActor == 0) return false;
    // The room lives on the server that seated us, not on the matchmaker that sent us there.
    if (!StartConnect(roomServer.host.empty() ? ConfiguredServer() : roomServer)) return false;
    pendingRejoin = true;
    return true;
}

// Moving to Joining blocks further matchmaking calls until the server answers, since each of them
// requires ConnectedToMaster. The result arrives as OnJoinedRoom or OnJoinRandomFailed.
bool Client::JoinRandomRoom() {
    if (state != ClientState::ConnectedToMaster) {
        engine::LogWarning("JoinRandomRoom(): not ready for matchmaking");
        return false;
    }
    pendingOp = Op::JoinRandom;
    state = ClientState::Joining;
    // Kept as well as sent: after a redirect the new server has not seen the request, and
    // OnWelcome() sends it there again.
    pendingRequest = Message{Op::JoinRandom, {{param::Properties, localPlayer->properties}}};
    Send(pendingRequest);
    return true;
}

bool Client::CreateRoom(const RoomOptions& options, const std::string& name) {
    if (state != ClientState::ConnectedToMaster) {
        engine::LogWarning("CreateRoom(): not ready for matchmaking");
        return false;
    }
    pendingOp = Op::CreateRoom;
    state = ClientState::Joining;
    // Stored for the same reason as in JoinRandomRoom(): a redirect makes OnWelcome() repeat the
    // request, with all its options, to the server it leads to.
    pendingRequest = Message{Op::CreateRoom,
                             {{param::RoomName, name},
                              {param::MaxPlayers, options.maxPlayers},
                              {param::Visible, options.isVisible},
                              {param::Open, options.isOpen},
                              {param::PlayerTtl, options.playerTtlMs},
                              {param::EmptyRoomTtl, options.emptyRoomTtlMs},
                              {param::CleanupCache, options.cleanupCacheOnLeave},
                              {param::BroadcastProps, options.broadcastPropsChangeToAll},
                              {param::Properties, localPlayer->properties}}};
    Send(pendingRequest);
    return true;
}

// Asks for a new seat by room name. The rejoin in OnWelcome() uses the same operation but adds the
// actor number and token to claim an old seat.
bool Client::JoinRoom(const std::string& name) {
    if (state != ClientState::ConnectedToMaster) {
        engine::LogWarning("JoinRoom(): not ready for matchmaking");
        return false;
    }
    pendingOp = Op::JoinRoom;
    state = ClientState::Joining;
    Send(Message{Op::JoinRoom, {{param::RoomName, name}, {param::Properties, localPlayer->properties}}});
    return true;
}

// The room's contents stay in place until the server's Left message reaches OnLeft(). With
// becomeInactive the room name is remembered, so the seat can be claimed again after a disconnect.
bool Client::LeaveRoom(bool becomeInactive) {
    if (state != ClientState::Joined) {
        engine::LogWarning("LeaveRoom(): not in a room");
        return false;
    }
    state = ClientState::Leaving;
    if (!becomeInactive) lastRoom.clear();
    Send(Message{Op::LeaveRoom, {{param::Inactive, becomeInactive}}});
    return true;
}

// The players map holds remote players only, so the local one is added and the list sorted by
// actor number. With local actor 2, remote 1 and an inactive remote 3, the result is 1, 2, or 1,
// 2, 3 with withInactive. Outside a room it is empty.
std::vector<Player*> Client::PlayerList(bool withInactive) const {
    std::vector<Player*> list;
    if (!InRoom()) return list;
    for (const auto& [number, player] : players) {
        if (withInactive || !player->inactive) list.push_back(player.get());
    }
    list.push_back(localPlayer.get());
    std::sort(list.begin(), list.end(), [](const Player* a, const Player* b) { return a->ActorNumber() < b->ActorNumber(); });
    return list;
}

Player* Client::GetPlayer(int actorNumber) const {
    // Without this test, number 0 would match the local player while it is outside a room, where
    // its own number is 0.
    if (actorNumber <= 0) return nullptr;
    if (actorNumber == localPlayer->ActorNumber()) return localPlayer.get();
    const auto it = players.find(actorNumber);
    return it == players.end() ? nullptr : it->second.get();
}

// The next higher actor number, wrapping to the lowest. With seats 1, 3 and 4, the player after 3
// is 4, after 4 it is 1, and after the vacated number 2 it is 3. Null when there are fewer than
// two seats.
Player* Client::NextPlayer(int actorNumber) const {
    // A seat waiting for its player keeps its place in the order.
    const auto list = PlayerList(true);
    if (list.size() < 2) return nullptr;
    for (Player* p : list) {
        if (p->ActorNumber() > actorNumber) return p;
    }
    return list.front();
}

// An unreliable event travels on the pose channel as an unreliable packet, a reliable one on the
// reliable channel. The flag is also part of the message, because the receiver cannot read it off
// the decoded content.
bool Client::RaiseEvent(std::uint8_t code, const Value& content, ReceiverGroup receivers, bool cache, bool reliable) {
    if (!InRoom()) {
        engine::LogWarning("RaiseEvent(): not in a room; event {0} dropped", code);
        return false;
    }
    Send(Message{Op::RaiseEvent,
                 {{param::Code, static_cast<int>(code)},
                  {param::Data, content},
                  {param::Receivers, static_cast<int>(receivers)},
                  {param::Cache, cache},
                  {param::Reliable, reliable}}},
         reliable ? kReliableChannel : kPoseChannel, reliable);
    return true;
}

// Each actor numbers its objects in a block of its own, so clients can pick ids without asking the
// server. Were the block size 1000, actor 2 would use 2001 to 2999. Returns 0 when every suffix in
// the block is taken.
int Client::NextViewId() {
    const int base = localPlayer->ActorNumber() * kViewIdsPerActor;
    for (int tries = 1; tries < kViewIdsPerActor; ++tries) {
        const int suffix = nextViewSuffix;
        // Cycles through 1 to the block size minus 1 and never yields 0: with a block of 1000, 998
        // is followed by 999 and 999 by 1. Going round before reusing a number delays the return
        // of a freed id.
        nextViewSuffix = nextViewSuffix % (kViewIdsPerActor - 1) + 1;
        if (!views.count(base + suffix)) return base + suffix;
    }
    return 0;
}

// Creates the object here at once, without waiting for the server. If the server refuses,
// OnFailed() removes it again. Null when outside a room, when no id is free, when the template
// yields no object, or when a callback destroyed the object during creation.
engine::GameObject* Client::Instantiate(std::string_view templateName, engine::Vector3 position,
                                        const engine::Quaternion& rotation, int group, const Value& data) {
    if (!InRoom()) {
        engine::LogWarning("Instantiate(): not in a room; {0} not created", templateName);
        return nullptr;
    }
    const int viewId = NextViewId();
    if (viewId == 0) {
        engine::LogError("Instantiate(): no free view id for {0}", templateName);
        return nullptr;
    }
    Table object{{param::ViewId, viewId},
                 {param::TemplateName, std::string(templateName)},
                 {param::Position, position},
                 {param::Rotation, rotation},
                 {param::Group, group},
                 {param::Data, data},
                 {param::Owner, localPlayer->ActorNumber()},
                 {param::Creator, localPlayer->ActorNumber()}};
    // The same table builds the local object and the announcement. Spawn() sends it only after the
    // object exists, so a template that cannot be created is never announced.
    const Message announce{Op::Instantiate, object};
    NetworkView* view = Spawn(object, false, &announce);
    return view ? view->GetGameObject() : nullptr;
}

// Builds an object from its network description, for local creation (announce set) and for objects
// reported by the server (announce null). An id that is missing, not positive or already
// registered yields null, so a repeated description creates no second object.
NetworkView* Client::Spawn(const Table& object, bool snap, const Message* announce) {
    const auto viewId = static_cast<int>(object.Get(param::ViewId) ? object.Get(param::ViewId)->AsInt() : 0);
    if (viewId <= 0 || views.count(viewId)) return nullptr;
    const Value* name = object.Get(param::TemplateName);
    const Value* position = object.Get(param::Position);
    const Value* rotation = object.Get(param::Rotation);
    const std::string templateName = name ? name->AsString() : std::string();
    engine::GameObject* created = nullptr;
    NetworkView* view = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        created = world.Instantiate(templateName, position ? position->AsVector3() : engine::Vector3{},
                                    rotation ? rotation->AsQuaternion() : engine::Quaternion::identity());
        if (!created) return nullptr;
        view = created->GetComponent<NetworkView>();
        // A template without a view still gets one, since ids, ownership and state all hang on it.
        if (!view) view = created->AddComponent<NetworkView>();
        view->client = this;
        view->viewId = viewId;
        view->ownerActor = static_cast<int>(object.Get(param::Owner) ? object.Get(param::Owner)->AsInt() : 0);
        view->creatorActor = static_cast<int>(object.Get(param::Creator) ? object.Get(param::Creator)->AsInt() : 0);
        view->group = static_cast<int>(object.Get(param::Group) ? object.Get(param::Group)->AsInt() : 0);
        if (const Value* d = object.Get(param::Data)) view->instantiationData = *d;
        // Taken after client and owner are set, so it records the actual starting ownership and
        // not the blank view's.
        view->wasMine = view->IsMine();
        views[viewId] = engine::Ref<NetworkView>(view);
    }
    // Announced before the callbacks run, so what they create on the network arrives after it.
    if (announce) Send(*announce);
    // The callbacks below are free to destroy the new object. The reference turns empty when that
    // happens, which ends the loop and stops the state from being applied to a dead view.
    const engine::Ref<NetworkView> alive(view);
    // The creator is null here when that player is no longer in the room.
    const InstantiateInfo info{GetPlayer(view->creatorActor), viewId, &view->instantiationData};
    for (auto* target : created->GetComponentsInChildren<NetworkInstantiateTarget>(true)) {
        if (!alive) break;
        target->OnNetworkInstantiate(info);
    }
    if (!alive) return nullptr;
    // The state comes after the instantiate callbacks, so components have done their setup by
    // then. Objects created locally carry no state entry and skip this.
    if (const Value* s = object.Get(param::State); s && !s->IsNil()) view->ApplyState(*s, world.GetTime().unscaledTime, snap);
    return view;
}

// In a room, the owner or the master client may destroy an object, and the server is told. Outside
// a room it is removed locally without a message. Scene views are refused, as is an object without
// a view.
bool Client::Destroy(engine::GameObject* object) {
    NetworkView* view = object ? object->GetComponent<NetworkView>() : nullptr;
    if (!view || view->IsSceneView()) {
        engine::LogError("Destroy(): {0} is not a networked object", object ? object->Name() : std::string("null"));
        return false;
    }
    if (InRoom()) {
        if (!view->IsMine() && !IsMasterClient()) {
            engine::LogError("Destroy(): actor {0} may not destroy view {1} of actor {2}", localPlayer->ActorNumber(),
                             view->ViewId(), view->OwnerActorNr());
            return false;
        }
        Send(Message{Op::Destroy, {{param::ViewId, view->ViewId()}}});
    }
    // Unregistering first makes GetView() stop finding the view at once; a Destroyed message for
    // the same id is then ignored.
    views.erase(view->ViewId());
    world.Destroy(object);
    return true;
}

// Null both for an unknown id and for an entry whose view has already been destroyed, so callers
// need a single check.
NetworkView* Client::GetView(int viewId) const {
    const auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second.Get();
}

void Client::AddCallbackTarget(CallbackTarget* target) {
    // A target registered twice is kept once, so it does not get each report double and one
    // removal is enough.
    if (target && std::find(callbackTargets.begin(), callbackTargets.end(), target) == callbackTargets.end()) {
        callbackTargets.push_back(target);
    }
}

void Client::RemoveCallbackTarget(CallbackTarget* target) { std::erase(callbackTargets, target); }

// Messages come in before poses go out, so ownership changes received in this frame already decide
// which views are sent. The poses are queued after Service() has flushed, and leave with the next
// service call.
void Client::Dispatch(engine::World& w) {
    Service();
    SyncPoses(w.GetTime().unscaledTime);
}

// Handles everything that has arrived, without blocking. The embedded server is serviced before,
// to produce its answers, and after, to take in what was just flushed.
void Client::Service() {
    if (embedded) embedded->Service(0);
    if (host) {
        ENetEvent event;
        // A handler may close the link or replace the host through a redirect, so host is tested
        // again before each event.
        while (host && enet_host_service(host.get(), &event, 0) > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    state = ClientState::Handshaking;
                    ApplyLinkTimeouts(*peer, settings.link);
                    // A redirect is an internal hop, so listeners do not hear of a second
                    // connection. A listener may also call Close() here, hence the host test
                    // before Hello is sent.
                    if (!redirecting) Notify<ConnectionCallbacks>([](ConnectionCallbacks& c) { c.OnConnected(); });
                    if (host) {
                        Send(Message{Op::Hello,
                                     {{param::Version, kProtocolVersion},
                                      {param::AppVersion, appVersion},
                                      {param::NickName, settings.nickName}}});
                    }
                    break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    // The bytes are copied so the packet can be released before handling, which
                    // may tear down the whole host.
                    const Bytes bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                    HandleReceive(bytes);
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT: HandleDisconnect(event.data); break;
                case ENET_EVENT_TYPE_NONE: break;
            }
        }
        // Cutting the peer at once raises no ENet event, so HandleDisconnect() has to be called by
        // hand for the state and the listeners.
        if (host && state == ClientState::Disconnecting && SteadySeconds() >= closeDeadline) {
            // The server never took the rest: the link is cut.
            enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::ClientLogic));
            HandleDisconnect(static_cast<std::uint32_t>(DisconnectCause::ClientLogic));
        }
        // Every Send() restarts this clock, poses included, so a keep-alive goes out only after
        // real silence. With a setting of 5 s and a last message 3 s ago, nothing is sent.
        if (InRoom() && SteadySeconds() - lastSend >= settings.keepAliveSeconds) Send(Message{Op::KeepAlive, {}});
        if (host && peer) PaceLink(*peer, settings.link);
        // Pushes out replies that the handlers queued now, instead of leaving them for the next
        // frame.
        if (host) enet_host_flush(host.get());
    }
    if (embedded) embedded->Service(0);
}

// Encodes a message and queues it for the peer. Without a peer the message is dropped silently, so
// callers that must report this test the state first.
void Client::Send(const Message& message, std::uint8_t channel, bool reliable) {
    if (!peer) return;
    lastSend = SteadySeconds();
    scratch.clear();
    EncodeMessage(message, scratch);
    // ENet copies the data into the packet, so the scratch buffer can be reused by the next
    // message straight away.
    ENetPacket* packet = enet_packet_create(scratch.data(), scratch.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // A successful send passes the packet to ENet; after a failed one it still belongs to this
    // code and must be freed here.
    if (packet && enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

// A message that does not decode is logged and skipped; the connection stays up.
void Client::HandleReceive(std::span<const std::uint8_t> bytes) {
    auto message = DecodeMessage(bytes, limits);
    if (!message) {
        engine::LogError("Service(): unreadable message from the room server: {0}", message.error());
        return;
    }
    HandleMessage(*message);
}

// Common end of each link that is lost, refused or closed through Service(). It works out the
// cause, keeps or clears the room, resets the link and then reports. The room must be examined
// before the state is overwritten.
void Client::HandleDisconnect(std::uint32_t data) {
    DisconnectCause cause = static_cast<DisconnectCause>(data);
    // While connecting, any end counts as CannotConnect. Otherwise data 0 means that no reason was
    // given: it is ClientLogic if Disconnect() was called, else Timeout. A nonzero value is the
    // reason itself.
    if (state == ClientState::Connecting) {
        cause = DisconnectCause::CannotConnect;
    } else if (data == 0) {
        cause = disconnectRequested ? DisconnectCause::ClientLogic : DisconnectCause::Timeout;
    }
    const bool wasInRoom = state == ClientState::Joined || state == ClientState::Leaving;
    // Saved before ClearRoom() can reset the room name and the actor number, since a rejoin needs
    // both.
    if (wasInRoom) {
        lastRoom = room.name;
        lastActor = localPlayer->ActorNumber();
    }
    // A lost link may come back, so players and objects stay in the scene as suspended until a
    // rejoin, a new connection or Disconnect() settles their fate. After other causes the room is
    // cleared at once.
    if (wasInRoom && cause == DisconnectCause::Timeout) {
        suspended = true;
    } else {
        ClearRoom();
    }
    // The link is fully reset before any listener runs, so OnDisconnected may call Connect() or
    // ReconnectAndRejoin() directly.
    peer = nullptr;
    host.reset();
    state = ClientState::Disconnected;
    pendingRejoin = false;
    redirecting = false;
    engine::Log("Service(): disconnected from the room server ({0})", ToString(cause));
    if (connectWhenClosed) {
        // The close was asked for and a new link since: only a failure to start it is news.
        if (ConnectAfresh()) return;
        cause = DisconnectCause::CannotConnect;
    }
    Notify<ConnectionCallbacks>([cause](ConnectionCallbacks& c) { c.OnDisconnected(cause); });
}

// Routes each server message to its handler. Views are looked up by id every time, because the
// object may have been destroyed here while the message was on its way.
void Client::HandleMessage(const Message& message) {
    switch (message.op) {
        case Op::Welcome: OnWelcome(); break;
        case Op::OperationFailed: OnFailed(message); break;
        case Op::Joined: OnJoined(message); break;
        case Op::Left: OnLeft(); break;
        case Op::PlayerEntered: OnPlayerEntered(message); break;
        case Op::PlayerLeft: OnPlayerLeft(message); break;
        case Op::MasterChanged: OnMasterChanged(message); break;
        case Op::PropertiesChanged: OnPropertiesChanged(message); break;
        case Op::Event: OnEventMessage(message); break;
        case Op::Instantiated:
            if (InRoom()) Spawn(message.params, true, nullptr);
            break;
        case Op::Destroyed:
            if (NetworkView* view = GetView(static_cast<int>(message.Int(param::ViewId)))) {
                views.erase(view->ViewId());
                world.Destroy(view->GetGameObject());
            }
            break;
        case Op::OwnerChanged: {
            const auto viewId = static_cast<int>(message.Int(param::ViewId));
            const auto owner = static_cast<int>(message.Int(param::Owner));
            // Owners of scene views, whose ids lie below the first actor's block, are noted even
            // when the view is not registered yet; RegisterSceneView() reads the note when it
            // appears.
            if (viewId < kViewIdsPerActor) sceneOwners[viewId] = owner;
            if (NetworkView* view = GetView(viewId)) view->SetOwner(owner);
            break;
        }
        case Op::RpcCall:
            if (NetworkView* view = GetView(static_cast<int>(message.Int(param::ViewId)))) {
                view->InvokeRpc(message.String(param::Method), message.ArrayParam(param::Arguments),
                                static_cast<int>(message.Int(param::Sender)));
            } else {
                engine::LogWarning("Service(): remote call {0} for unknown view {1}", message.String(param::Method),
                                   message.Int(param::ViewId));
            }
            break;
        case Op::PoseUpdate: OnPoseUpdate(message); break;
        case Op::Redirect: OnRedirect(message); break;
        default: engine::LogWarning("Service(): unexpected operation {0} from the server", static_cast<int>(message.op)); break;
    }
}

// The handshake is accepted, and one of three things follows: repeating a redirected request,
// claiming the old seat, or reporting that matchmaking is ready. The first two return early, so
// listeners see no OnConnectedToMaster in the middle of a join.
void Client::OnWelcome() {
    state = ClientState::ConnectedToMaster;
    if (redirecting) {
        redirecting = false;
        state = ClientState::Joining;
        Send(pendingRequest);
        return;
    }
    if (pendingRejoin) {
        pendingRejoin = false;
        pendingOp = Op::JoinRoom;
        state = ClientState::Joining;
        // Actor number and token identify the seat held before the link dropped. Without them the
        // request would be an ordinary join.
        Send(Message{Op::JoinRoom, {{param::RoomName, lastRoom}, {param::Actor, lastActor}, {param::Token, lastToken}}});
        return;
    }
    Notify<ConnectionCallbacks>([](ConnectionCallbacks& c) { c.OnConnectedToMaster(); });
}

// Drops the current link and connects to the server named in the message, where OnWelcome()
// repeats the request. Listeners notice nothing unless the new connection cannot be made.
void Client::OnRedirect(const Message& message) {
    const auto port = message.Int(param::Port, 0);
    const Endpoint target{message.String(param::Address), static_cast<std::uint16_t>(port)};
    // The range test uses the wide number, not the narrowed one: 70000 would turn into port 4464
    // and look valid.
    if (state != ClientState::Joining || target.host.empty() || port <= 0 || port > 65535) {
        // A redirect that cannot be followed is passed off as a refusal of the pending operation,
        // so the caller gets the usual failure callback and does not wait for an answer forever.
        engine::LogWarning("Service(): ignored a redirect to {0}:{1}", target.host, port);
        OnFailed(Message{Op::OperationFailed,
                         {{param::Operation, static_cast<int>(pendingOp)},
                          {param::Code, static_cast<int>(error::NoServerAvailable)},
                          {param::Message, "Bad redirect"}}});
        return;
    }
    engine::Log("Service(): the matchmaker sends us to {0}:{1}", target.host, port);
    // The old link is cut without HandleDisconnect(), which would report OnDisconnected and clear
    // the room data.
    if (peer) enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::ClientLogic));
    peer = nullptr;
    host.reset();
    redirecting = true;
    if (!StartConnect(target)) {
        // StartConnect() failed before it set a state. Left at Joining, the zero below would come
        // out as Timeout; Connecting turns it into CannotConnect.
        state = ClientState::Connecting;
        HandleDisconnect(0);
    }
}

// Takes over the server's snapshot of the room. The order matters: own number, master and players
// come first, then scene owners, then OnJoinedRoom, and last the objects and cached events, whose
// callbacks can thus rely on a complete player list.
void Client::OnJoined(const Message& message) {
    // The same seat in the same room after a drop: what was kept is reconciled, not rebuilt. Any
    // other join falls through and clears the kept room.
    if (suspended && message.Int(param::Actor) == lastActor && message.String(param::RoomName) == lastRoom) {
        ResumeRoom(message);
        return;
    }
    ClearRoom();
    state = ClientState::Joined;
    roomServer = connectedTo;
    room.name = message.String(param::RoomName);
    room.maxPlayers = static_cast<int>(message.Int(param::MaxPlayers));
    room.isOpen = message.Bool(param::Open, true);
    room.isVisible = message.Bool(param::Visible, true);
    localPlayer->actorNumber = static_cast<int>(message.Int(param::Actor));
    localPlayer->nickName = settings.nickName;
    lastRoom = room.name;
    lastActor = localPlayer->actorNumber;
    // The server's proof of this seat, sent back by OnWelcome() when rejoining.
    lastToken = message.Int(param::Token);
    masterActor = static_cast<int>(message.Int(param::Master));
    nextViewSuffix = 1;
    for (const Value& entry : message.ArrayParam(param::Players)) {
        const Table* player = entry.AsTable();
        if (!player) continue;
        const Value* actor = player->Get(param::Actor);
        // The list includes this client. Its entry refreshes the local properties and must not
        // become a second, remote player.
        if (actor && actor->AsInt() == localPlayer->actorNumber) {
            const Value* props = player->Get(param::Properties);
            localPlayer->properties = props && props->IsTable() ? *props->AsTable() : Table{};
        } else {
            AddRemotePlayer(*player);
        }
    }
    for (const auto& [key, owner] : message.TableParam(param::SceneOwners)) {
        // The table's keys are view ids written as text, so "12" becomes 12.
        sceneOwners[std::atoi(key.String().c_str())] = static_cast<int>(owner.AsInt());
    }
    // After ClearRoom() just scene views are left here. Ownership is evaluated anew now that the
    // local actor number and the master are known.
    for (auto& [viewId, view] : views) {
        if (view) view->SetOwner(view->IsSceneView() ? SceneOwner(viewId) : view->ownerActor);
    }
    if (message.Bool(param::Created)) Notify<MatchmakingCallbacks>([](MatchmakingCallbacks& c) { c.OnCreatedRoom(); });
    Notify<MatchmakingCallbacks>([](MatchmakingCallbacks& c) { c.OnJoinedRoom(); });
    for (const Value& object : message.ArrayParam(param::Objects)) {
        // A callback may leave the room or close the client; the rest of the snapshot is then
        // obsolete.
        if (!InRoom()) return;
        if (const Table* t = object.AsTable()) Spawn(*t, true, nullptr);
    }
    for (const Value& cached : message.ArrayParam(param::CachedEvents)) {
        if (!InRoom()) return;
        const Table* t = cached.AsTable();
        if (!t) continue;
        // Wrapped as an ordinary event, so listeners get cached events through the same path as
        // live ones.
        Message event{Op::Event, *t};
        OnEventMessage(event);
    }
}

// Undoes what the refused request began and reports it. The state returns to ConnectedToMaster
// before the callbacks, so a listener can call CreateRoom() from within OnJoinRandomFailed.
void Client::OnFailed(const Message& message) {
    const auto op = static_cast<Op>(message.Int(param::Operation));
    const auto code = static_cast<short>(message.Int(param::Code));
    const std::string text = message.String(param::Message);
    const bool matchmaking = op == Op::JoinRandom || op == Op::CreateRoom || op == Op::JoinRoom;
    // A refusal of something else, such as an Instantiate in a room, leaves the state untouched.
    if (matchmaking && state == ClientState::Joining) state = ClientState::ConnectedToMaster;
    if (op == Op::JoinRoom && suspended) ClearRoom();  // the seat is gone: so are the kept objects
    engine::LogWarning("{0}(): the room server refused it: {1} ({2})", OpName(op), text, code);
    switch (op) {
        case Op::JoinRandom:
            Notify<MatchmakingCallbacks>([&](MatchmakingCallbacks& c) { c.OnJoinRandomFailed(code, text); });
            break;
        case Op::CreateRoom:
            Notify<MatchmakingCallbacks>([&](MatchmakingCallbacks& c) { c.OnCreateRoomFailed(code, text); });
            break;
        case Op::JoinRoom:
            Notify<MatchmakingCallbacks>([&](MatchmakingCallbacks& c) { c.OnJoinRoomFailed(code, text); });
            break;
        case Op::Instantiate:
            // Instantiate() created the object ahead of the server's answer, so the refusal takes
            // it out of the scene again.
            if (NetworkView* view = GetView(static_cast<int>(message.Int(param::ViewId)))) {
                views.erase(view->ViewId());
                world.Destroy(view->GetGameObject());
            }
            break;
        default: break;
    }
}

void Client::OnLeft() {
    ClearRoom();
    state = ClientState::ConnectedToMaster;
    Notify<MatchmakingCallbacks>([](MatchmakingCallbacks& c) { c.OnLeftRoom(); });
    // A listener may have started another join or a disconnect in OnLeftRoom. Reporting readiness
    // for matchmaking would then be wrong, so the state is checked again.
    if (state == ClientState::ConnectedToMaster) {
        Notify<ConnectionCallbacks>([](ConnectionCallbacks& c) { c.OnConnectedToMaster(); });
    }
}

// Creates a player from its table entry and stores it under its actor number, replacing an earlier
// one with that number. The returned reference stays good while the entry exists, since the map
// holds pointers.
Player& Client::AddRemotePlayer(const Table& player) {
    const Value* actor = player.Get(param::Actor);
    const int number = actor ? static_cast<int>(actor->AsInt()) : 0;
    auto created = std::make_unique<Player>(*this, number, false);
    if (const Value* props = player.Get(param::Properties); props && props->IsTable()) created->properties = *props->AsTable();
    if (const Value* nick = player.Get(param::NickName)) created->nickName = nick->AsString();
    Player& ref = *created;
    players[number] = std::move(created);
    return ref;
}

// Tells a newcomer from a player returning to a waiting seat by whether the number is still in the
// map. A returning player keeps its Player object, so pointers held by game code remain valid, and
// is reported first as active, then as entered.
void Client::OnPlayerEntered(const Message& message) {
    if (!InRoom()) return;
    const Table& entry = message.TableParam(param::Players);
    const Value* actor = entry.Get(param::Actor);
    if (const auto known = players.find(actor ? static_cast<int>(actor->AsInt()) : 0); known != players.end()) {
        // Back in its seat after a drop: the same player, not a newcomer.
        Player& back = *known->second;
        if (const Value* props = entry.Get(param::Properties); props && props->IsTable()) back.properties = *props->AsTable();
        back.inactive = false;
        back.rejoined = true;
        const engine::Ref<Player> alive(&back);
        Notify<InRoomCallbacks>([&](InRoomCallbacks& c) {
            if (alive) c.OnPlayerActivityChanged(alive.Get(), true);
        });
        Notify<InRoomCallbacks>([&](InRoomCallbacks& c) {
            if (alive) c.OnPlayerEnteredRoom(alive.Get());
        });
        return;
    }
    Player& player = AddRemotePlayer(entry);
    // An earlier listener may leave the room and thereby delete the player, so each call checks
    // the reference first.
    const engine::Ref<Player> alive(&player);
    Notify<InRoomCallbacks>([&](InRoomCallbacks& c) {
        if (alive) c.OnPlayerEnteredRoom(alive.Get());
    });
}

// Handles two kinds of leaving. An inactive player stays in the map with its seat, and listeners
// get OnPlayerLeftRoom followed by OnPlayerActivityChanged(false). Otherwise the player is removed
// for good and only the first is reported.
void Client::OnPlayerLeft(const Message& message) {
    const auto it = players.find(static_cast<int>(message.Int(param::Actor)));
    if (it == players.end()) return;
    if (message.Bool(param::Inactive, false)) {
        it->second->inactive = true;
        const engine::Ref<Player> alive(it->second.get());
        Notify<InRoomCallbacks>([&](InRoomCallbacks& c) {
            if (alive) c.OnPlayerLeftRoom(alive.Get());
        });
        Notify<InRoomCallbacks>([&](InRoomCallbacks& c) {
            if (alive) c.OnPlayerActivityChanged(alive.Get(), false);
        });
        return;
    }
    // Moved out of the map first, so GetPlayer() no longer finds the player while listeners run.
    // The object lives until this method returns; a listener must not keep the pointer longer.
    std::unique_ptr<Player> leaving = std::move(it->second);
    leaving->inactive = false;  // gone for good, its seat too
    players.erase(it);
    Player* raw = leaving.get();
    Notify<InRoomCallbacks>([raw](InRoomCallbacks& c) { c.OnPlayerLeftRoom(raw); });
}

// The new master is stored before the views are touched. Those with owner 0 belong to no
// particular actor, so SetOwner(0) is repeated to let them take the change of master into account.
void Client::OnMasterChanged(const Message& message) {
    masterActor = static_cast<int>(message.Int(param::Master));
    for (auto& [viewId, view] : views) {
        if (view && view->ownerActor == 0) view->SetOwner(0);
    }
    Player* master = MasterClient();
    Notify<InRoomCallbacks>([master](InRoomCallbacks& c) { c.OnMasterClientSwitched(master); });
}

// Merges the changed keys into the player's table and hands listeners just those changes. A change
// for a player who is no longer known is ignored.
void Client::OnPropertiesChanged(const Message& message) {
    Player* player = GetPlayer(static_cast<int>(message.Int(param::Actor)));
    if (!player) return;
    const Table& changes = message.TableParam(param::Properties);
    // The sender's own copy already holds its change; merging again keeps the server's order.
    player->properties.Merge(changes);
    const engine::Ref<Player> alive(player);
    Notify<InRoomCallbacks>([&](InRoomCallbacks& c) {
        if (alive) c.OnPlayerPropertiesUpdate(alive.Get(), changes);
    });
}

// Serves live events and, from OnJoined(), cached ones. An event without data reaches listeners
// with a default Value.
void Client::OnEventMessage(const Message& message) {
    EventData event;
    event.code = static_cast<std::uint8_t>(message.Int(param::Code));
    event.sender = static_cast<int>(message.Int(param::Sender));
    if (const Value* data = message.Param(param::Data)) event.customData = *data;
    Notify<EventCallback>([&event](EventCallback& c) { c.OnEvent(event); });
}

// Each entry is a pair of view id and state; entries of another shape are skipped. Views owned
// here are skipped too, so an update still under way after an ownership change cannot overwrite
// the local pose.
void Client::OnPoseUpdate(const Message& message) {
    const double now = world.GetTime().unscaledTime;
    for (const Value& entry : message.ArrayParam(param::Poses)) {
        const Array* pair = entry.AsArray();
        if (!pair || pair->size() != 2) continue;
        NetworkView* view = GetView(static_cast<int>((*pair)[0].AsInt()));
        if (view && !view->IsMine()) view->ApplyState((*pair)[1], now, false);
    }
}

// Sends the state of the views this client owns, at most sendRate times a second; a rate of 0 or
// less turns it off. At 20 the gap is 0.05 s: after a send at 1.00, a frame at 1.03 waits and one
// at 1.06 sends.
void Client::SyncPoses(double unscaledTime) {
    if (!InRoom() || settings.sendRate <= 0.0f) return;
    // A negative lastPoseSend stands for no earlier send and skips the wait.
    if (lastPoseSend >= 0.0 && unscaledTime - lastPoseSend < 1.0 / settings.sendRate) return;
    lastPoseSend = unscaledTime;
    Array unreliable;
    Array reliable;
    for (auto& [viewId, ref] : views) {
        NetworkView* view = ref.Get();
        if (!view || view->observed.empty() || !view->IsMine()) continue;
        bool mustArrive = false;
        Value state = view->CollectState(mustArrive);
        // A nil state means the view has nothing to send this time.
        if (state.IsNil()) continue;
        (mustArrive ? reliable : unreliable).push_back(Array{viewId, std::move(state)});
    }
    // All views share at most two messages per round: ordinary states may get lost, as newer ones
    // follow, while those marked mustArrive go on the reliable channel.
    if (!unreliable.empty()) Send(Message{Op::Pose, {{param::Poses, std::move(unreliable)}}}, kPoseChannel, false);
    if (!reliable.empty()) Send(Message{Op::Pose, {{param::Poses, std::move(reliable)}}}, kReliableChannel, true);
}

// Removes everything that came with the room: spawned objects, remote players, owners and the
// seat. Scene views stay registered. lastRoom, lastActor and lastToken are deliberately untouched,
// so a rejoin remains possible after a clear.
void Client::ClearRoom() {
    std::vector<engine::GameObject*> doomed;
    for (auto it = views.begin(); it != views.end();) {
        NetworkView* view = it->second.Get();
        if (view && view->IsSceneView()) {
            ++it;
            continue;
        }
        if (view) doomed.push_back(view->GetGameObject());
        it = views.erase(it);
    }
    // Objects are destroyed after the loop, because destroying one can lead to ForgetView(), which
    // would change the map during iteration.
    for (auto* object : doomed) world.Destroy(object);
    players.clear();
    sceneOwners.clear();
    suspended = false;
    masterActor = 0;
    localPlayer->actorNumber = 0;
    room = RoomInfo{};
}

// Brings the kept room up to date after a rejoin: players first, then owners, then objects.
// Objects and players that still exist keep their identity, and listeners get OnJoinedRoom before
// objects created in the meantime are spawned.
void Client::ResumeRoom(const Message& message) {
    suspended = false;
    state = ClientState::Joined;
    room.name = message.String(param::RoomName);
    room.maxPlayers = static_cast<int>(message.Int(param::MaxPlayers));
    room.isOpen = message.Bool(param::Open, true);
    room.isVisible = message.Bool(param::Visible, true);
    lastToken = message.Int(param::Token);
    masterActor = static_cast<int>(message.Int(param::Master));
    // The old players are set aside and moved back one by one as the server's list names them.
    // Whoever is not named is released with this map when the method ends.
    std::map<int, std::unique_ptr<Player>> kept = std::move(players);
    players.clear();
    for (const Value& entry : message.ArrayParam(param::Players)) {
        const Table* player = entry.AsTable();
        const Value* actor = player ? player->Get(param::Actor) : nullptr;
        if (!actor) continue;
        const int number = static_cast<int>(actor->AsInt());
        const Value* props = player->Get(param::Properties);
        if (number == localPlayer->actorNumber) {
            localPlayer->properties = props && props->IsTable() ? *props->AsTable() : Table{};
        } else if (auto it = kept.find(number); it != kept.end()) {
            if (props && props->IsTable()) it->second->properties = *props->AsTable();
            it->second->inactive = false;
            players[number] = std::move(it->second);
        } else {
            AddRemotePlayer(*player);
        }
    }
    sceneOwners.clear();
    for (const auto& [key, owner] : message.TableParam(param::SceneOwners)) {
        sceneOwners[std::atoi(key.String().c_str())] = static_cast<int>(owner.AsInt());
    }
    // Objects the room still holds keep their scene objects (so whatever points at them stays
    // valid) and take the room's owner and latest state; the rest went while this client was away.
    std::map<int, const Table*> live;
    for (const Value& object : message.ArrayParam(param::Objects)) {
        const Table* t = object.AsTable();
        const Value* id = t ? t->Get(param::ViewId) : nullptr;
        // The table pointers refer into the message, which outlives this method's use of them.
        if (id) live[static_cast<int>(id->AsInt())] = t;
    }
    std::vector<engine::GameObject*> gone;
    for (auto it = views.begin(); it != views.end();) {
        NetworkView* view = it->second.Get();
        if (view && (view->IsSceneView() || live.count(it->first))) {
            ++it;
            continue;
        }
        if (view) gone.push_back(view->GetGameObject());
        it = views.erase(it);
    }
    for (auto* object : gone) world.Destroy(object);
    const double now = world.GetTime().unscaledTime;
    for (auto& [viewId, view] : views) {
        if (!view) continue;
        if (view->IsSceneView()) {
            view->SetOwner(SceneOwner(viewId));
            continue;
        }
        // The lookup cannot fail: the loop above left only scene views, handled before, and views
        // whose id is in live.
        const Table& object = *live.at(viewId);
        const Value* owner = object.Get(param::Owner);
        view->SetOwner(owner ? static_cast<int>(owner->AsInt()) : 0);
        // A view still owned here keeps its local state, which is newer than the server's copy.
        if (const Value* s = object.Get(param::State); s && !s->IsNil() && !view->IsMine()) view->ApplyState(*s, now, true);
    }
    Notify<MatchmakingCallbacks>([](MatchmakingCallbacks& c) { c.OnJoinedRoom(); });
    for (const auto& [viewId, object] : live) {
        if (!InRoom()) return;
        // Spawns what appeared in the room during the absence; the kept views are already
        // registered and are passed over.
        if (!views.count(viewId)) Spawn(*object, true, nullptr);
    }
}

// Adds a view that belongs to the scene and gives it the owner the room last announced, or 0. If
// two views share an id, the first stays and the second is refused; registering the same view
// again is harmless.
void Client::RegisterSceneView(NetworkView* view) {
    if (!view || !view->IsSceneView()) return;
    if (GetView(view->ViewId()) && GetView(view->ViewId()) != view) {
        engine::LogError("NetworkView(): scene view id {0} is used twice", view->ViewId());
        return;
    }
    views[view->ViewId()] = engine::Ref<NetworkView>(view);
    view->ownerActor = SceneOwner(view->ViewId());
}

// Removes the entry only if it points to this view or to nothing. A view refused as a duplicate
// must not unregister the rightful holder of the id.
void Client::ForgetView(NetworkView* view) {
    const auto it = views.find(view->ViewId());
    if (it != views.end() && (it->second.Get() == view || !it->second)) views.erase(it);
}

// Returns 0 when the room has named no owner for the scene view.
int Client::SceneOwner(int viewId) const {
    const auto it = sceneOwners.find(viewId);
    return it == sceneOwners.end() ? 0 : it->second;
}

// Sends the call to the server with its target group; calls that come back arrive as RpcCall in
// HandleMessage(). Outside a room it is dropped without a warning, like the two methods below.
void Client::SendRpc(const NetworkView& view, std::string_view method, RpcTarget target, const Array& args) {
    if (!InRoom()) return;
    Send(Message{Op::Rpc,
                 {{param::ViewId, view.ViewId()},
                  {param::Method, std::string(method)},
                  {param::Target, static_cast<int>(target)},
                  {param::Arguments, args}}});
}

void Client::SendOwnership(const NetworkView& view, int actor) {
    if (!InRoom()) return;
    Send(Message{Op::TransferOwnership, {{param::ViewId, view.ViewId()}, {param::Owner, actor}}});
}

void Client::SendProperties(const Player& player, const Table& changes) {
    if (!InRoom()) return;
    Send(Message{Op::SetProperties, {{param::Actor, player.ActorNumber()}, {param::Properties, changes}}});
}

// Returns null for a missing client as well as for an unknown actor, so callers can pass both
// unchecked.
Player* FindPlayer(const Client* client, std::int64_t actorNumber) {
    return client ? client->GetPlayer(static_cast<int>(actorNumber)) : nullptr;
}

int ActorNumberOf(const Player* player) { return player ? player->ActorNumber() : 0; }

}  // namespace rooms
