/*
 * Runs the rooms without touching a socket: a transport reports connections, bytes and
 * disconnections, and answers go back through it. OnReceived checks rate, size and encoding,
 * Handle routes the decoded message to one handler, and the handler changes the room and tells its
 * members. A session names its room and actor number while the actor holds the session id, so
 * joining, leaving and rejoining must change both sides together. The rooms map and roomOrder must
 * hold the same names. Tick has to be called regularly, because waiting seats expire only there.
 */
#include "ServerCore.h"

#include <algorithm>
#include <chrono>

#include "EnetHost.h"
#include "platform/engine/log/Log.h"

namespace rooms {

namespace {

// These three lengths are in bytes, not characters. Names and versions from Hello are cut to the
// limit, while a longer room, template or method name is refused.
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxTemplateNameLength = 128;
constexpr size_t kMaxMethodNameLength = 64;

/// Seconds from a millisecond parameter, at most `bound`; negative (forever) gets the bound too.
double TtlSeconds(std::int64_t ms, double bound) {
    // With a bound of 60, 5000 ms gives 5 s, 90000 ms gives 60 s and -1 gives 60 s. A negative
    // bound wins over any request and comes back as it is.
    return ms < 0 ? bound : std::min(bound, static_cast<double>(ms) / 1000.0);
}

/// What a networked object costs its room besides its data: bookkeeping and room for its state.
constexpr size_t kObjectReserveBytes = 1024;

// Ids below kViewIdsPerActor form the block of actor number 0, which stands for the scene;
// HandleInstantiate gives each actor the block that starts at its own number times that constant.
bool IsSceneView(std::int64_t viewId) { return viewId > 0 && viewId < kViewIdsPerActor; }

}  // namespace

double SteadySeconds() {
    // A steady clock does not jump when the system time is set, so time-to-live and rate limits
    // cannot expire early or stall.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ServerCore::ServerCore(ServerSettings s, ServerTransport& t)
    : settings(std::move(s)), transport(t), random(std::random_device{}()) {
    limits.maxBytes = settings.maxMessageBytes;
}

// A clock in the settings replaces the real one, which lets time be driven from outside.
double ServerCore::Now() const { return settings.clock ? settings.clock() : SteadySeconds(); }

const ServerRoom* ServerCore::FindRoom(const std::string& name) const {
    const auto it = rooms.find(name);
    return it == rooms.end() ? nullptr : it->second.get();
}

void ServerCore::OnConnected(int id, std::string address) {
    Session session;
    session.id = id;
    session.address = std::move(address);
    // Starts with a full bucket, so the first messages of a new connection may come in a burst.
    session.tokens = settings.messageBurst;
    session.lastRefill = Now();
    session.lastHeard = session.lastRefill;
    sessions[id] = session;
}

// The free function rooms::HeldBytes measures a single value; this member hides it, which is why
// the handlers below write the namespace.
size_t ServerCore::HeldBytes() const {
    size_t bytes = 0;
    for (const auto& [name, room] : rooms) bytes += room->cacheBytes + room->objectBytes;
    return bytes;
}

void ServerCore::OnDisconnected(int id) {
    const auto it = sessions.find(id);
    // An unknown id is normal here: Close and Reactivate erase the session before the transport is
    // done with the peer.
    if (it == sessions.end()) return;
    // A dropped connection leaves as inactive, so the seat can wait for a rejoin. The session is
    // erased afterwards because leaving still works on it.
    LeaveCurrentRoom(it->second, true);
    sessions.erase(id);
}

bool ServerCore::TakeToken(Session& session) {
    const double now = Now();
    // Refills for the time passed, up to the burst size. With a rate of 10 a second and a burst of
    // 20, 5 tokens grow to 10 after half a second and stay at 20 after a long pause.
    session.tokens = std::min(settings.messageBurst, session.tokens + (now - session.lastRefill) * settings.messageRate);
    session.lastRefill = now;
    if (session.tokens < 1.0) return false;
    session.tokens -= 1.0;
    return true;
}

void ServerCore::OnReceived(int id, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    const auto it = sessions.find(id);
    if (it == sessions.end()) return;
    Session& session = it->second;
    // The token is taken before the size and the content are looked at, so bad messages cost as
    // much as good ones. Close erases the session, so each branch that calls it must return
    // without using the reference again.
    if (!TakeToken(session)) {
        Close(session, DisconnectCause::TooManyMessages, "too many messages");
        return;
    }
    // Checked ahead of decoding, so no work is spent on an oversized message.
    if (bytes.size() > settings.maxMessageBytes) {
        Close(session, DisconnectCause::MessageTooLarge, fmt::format("{0} bytes in one message", bytes.size()));
        return;
    }
    auto message = DecodeMessage(bytes, limits);
    if (!message) {
        Close(session, DisconnectCause::MalformedMessage, "malformed message: " + message.error());
        return;
    }
    // Set only for a message that decoded. HasWaitingPlayer reads it to tell a present player from
    // a silent one.
    session.lastHeard = Now();
    Handle(session, *message, channel);
}

void ServerCore::Handle(Session& session, const Message& message, std::uint8_t channel) {
    // Comes before the welcome check, since Hello is the one operation a session may send without
    // having been welcomed.
    if (message.op == Op::Hello) {
        HandleHello(session, message);
        return;
    }
    // Depends on the order of Op: an operation that clients may send has to be listed before
    // Welcome, or its sender is disconnected here.
    if (!session.welcomed || static_cast<int>(message.op) >= static_cast<int>(Op::Welcome)) {
        Close(session, DisconnectCause::MalformedMessage,
              fmt::format("broke the protocol (operation {0})", static_cast<int>(message.op)));
        return;
    }
    // These operations work without a room or report its absence in their own way; all others fall
    // through to the room check.
    switch (message.op) {
        case Op::KeepAlive: return;
        case Op::JoinRandom: HandleJoinRandom(session, message); return;
        case Op::CreateRoom: HandleCreateRoom(session, message); return;
        case Op::JoinRoom: HandleJoinRoom(session, message); return;
        case Op::LeaveRoom: HandleLeaveRoom(session, message); return;
        default: break;
    }
    ServerRoom* room = RoomOf(session);
    if (!room) {
        // Poses sent before the client learned that it is out of the room may still arrive, so
        // they are dropped without an error for each.
        if (message.op != Op::Pose) Fail(session, message.op, error::NotInRoom, "Not in a room");
        return;
    }
    switch (message.op) {
        case Op::SetProperties: HandleSetProperties(session, *room, message); break;
        case Op::RaiseEvent: HandleRaiseEvent(session, *room, message); break;
        case Op::Instantiate: HandleInstantiate(session, *room, message); break;
        case Op::Destroy: HandleDestroy(session, *room, message); break;
        case Op::TransferOwnership: HandleTransferOwnership(session, *room, message); break;
        case Op::Rpc: HandleRpc(session, *room, message); break;
        case Op::Pose: HandlePose(session, *room, message, channel); break;
        default: Fail(session, message.op, error::InvalidRequest, "Unknown operation"); break;
    }
}

void ServerCore::HandleHello(Session& session, const Message& message) {
    if (session.welcomed) {
        Fail(session, message.op, error::InvalidRequest, "Already connected");
        return;
    }
    // A missing version reads as -1 and is treated as a mismatch.
    if (message.Int(param::Version, -1) != kProtocolVersion) {
        Close(session, DisconnectCause::ProtocolMismatch,
              fmt::format("speaks protocol {0}, not {1}", message.Int(param::Version, -1), kProtocolVersion));
        return;
    }
    // Kept for the life of the session: rooms take their creator's version, and joins match only
    // rooms of the same version.
    session.appVersion = message.String(param::AppVersion).substr(0, kMaxNameLength);
    session.nickName = message.String(param::NickName).substr(0, kMaxNameLength);
    session.welcomed = true;
    SendTo(session.id, Message{Op::Welcome, {}});
}

void ServerCore::HandleJoinRandom(Session& session, const Message& message) {
    if (!session.room.empty()) {
        Fail(session, message.op, error::AlreadyInRoom, "Already in a room");
        return;
    }
    // With a placement function set, this server opens no rooms itself and sends the client to
    // another one. HandleCreateRoom does the same; joining by name does not go through it.
    if (settings.placement) {
        Redirect(session, message);
        return;
    }
    // The room open longest whose player still waits: rooms left empty, or held only by members
    // that fell silent, would seat the joiner alone.
    const double now = Now();
    // roomOrder lists names in order of opening, so the first match is the oldest. at() throws for
    // a name without a room, so the two containers must be changed together.
    for (const auto& name : roomOrder) {
        ServerRoom& room = *rooms.at(name);
        if (room.appVersion == session.appVersion && room.open && room.visible && room.HasSeat() &&
            HasWaitingPlayer(room, now)) {
            AddActor(session, room, message.TableParam(param::Properties), false);
            return;
        }
    }
    Fail(session, message.op, error::NoMatchFound, "No match found");
}

void ServerCore::Redirect(Session& session, const Message& message) {
    const auto target = settings.placement(message.op, session.appVersion);
    // No target and an address that does not parse end up as the same failure.
    const auto endpoint = target ? engine::ParseHostPort(*target) : engine::Result<engine::HostPort>::Failure("none");
    if (!endpoint) {
        // A join at random reports a missing server as no match, the same answer it gives when no
        // local room fits.
        if (message.op == Op::JoinRandom) {
            Fail(session, message.op, error::NoMatchFound, "No match found");
        } else {
            Fail(session, message.op, error::NoServerAvailable, "No room server has room");
        }
        return;
    }
    SendTo(session.id, Message{Op::Redirect, {{param::Address, endpoint->host}, {param::Port, static_cast<int>(endpoint->port)}}});
}

std::map<std::string, int> ServerCore::WaitingRooms() const {
    std::map<std::string, int> waiting;
    const double now = Now();
    for (const auto& [name, room] : rooms) {
        // The same conditions as in HandleJoinRandom apart from the version, which becomes the
        // key. Change both together, or the counts promise rooms that a random join will not
        // enter.
        if (room->open && room->visible && room->HasSeat() && HasWaitingPlayer(*room, now)) ++waiting[room->appVersion];
    }
    return waiting;
}

bool ServerCore::HasWaitingPlayer(const ServerRoom& room, double now) const {
    for (const auto& [number, actor] : room.actors) {
        // An inactive actor has no session to look up; its seat waits but nobody is there to play.
        if (!actor.IsActive()) continue;
        const auto it = sessions.find(actor.session);
        if (it != sessions.end() && now - it->second.lastHeard < settings.idleAfter) return true;
    }
    return false;
}

// Answers the client itself when it returns false, so the caller just returns. Both counts cover
// rooms still open, including those the creator has left.
bool ServerCore::MayOpenRoom(const Session& session, const Message& message) {
    const char* refusal = nullptr;
    if (session.roomsOpen >= settings.maxRoomsPerPeer) {
        refusal = "too many rooms from one connection";
    } else if (const auto it = roomsByAddress.find(session.address);
               !session.address.empty() && it != roomsByAddress.end() && it->second >= settings.maxRoomsPerAddress) {
        // Sessions without an address skip this limit, as otherwise they would all share one
        // count.
        refusal = "too many rooms from one address";
    }
    if (!refusal) return true;
    refusals.Warn(refusal, Now(), fmt::format("Server: no room for session {0} from {1}: {2}", session.id,
                                               session.address, refusal));
    Fail(session, message.op, error::LimitExceeded, std::string("Too many rooms: ") + refusal);
    return false;
}

void ServerCore::HandleCreateRoom(Session& session, const Message& message) {
    if (!session.room.empty()) {
        Fail(session, message.op, error::AlreadyInRoom, "Already in a room");
        return;
    }
    // Comes before the name checks, so a bad or taken name is not reported by a server that only
    // redirects.
    if (settings.placement) {
        Redirect(session, message);
        return;
    }
    std::string name = message.String(param::RoomName);
    if (name.size() > kMaxNameLength) {
        Fail(session, message.op, error::InvalidRequest, "Room name too long");
        return;
    }
    if (name.empty()) name = NewRoomName();
    if (rooms.count(name) > 0) {
        Fail(session, message.op, error::RoomNameTaken, "A room of that name exists");
        return;
    }
    // Last of the checks and ahead of any change, so a refused request leaves no room and no count
    // behind.
    if (!MayOpenRoom(session, message)) return;
    auto room = std::make_unique<ServerRoom>();
    room->name = name;
    room->appVersion = session.appVersion;
    const auto maxPlayers = message.Int(param::MaxPlayers, 0);
    // Zero, negative and too large requests all get the server's limit: with a limit of 8, 0 and
    // 12 give 8, and 4 stays 4.
    room->maxPlayers = maxPlayers <= 0 || maxPlayers > settings.maxPlayersPerRoom ? settings.maxPlayersPerRoom
                                                                                  : static_cast<int>(maxPlayers);
    room->visible = message.Bool(param::Visible, true);
    room->open = message.Bool(param::Open, true);
    // 0 frees a seat as soon as its player leaves. A negative result, possible only through a
    // negative bound, makes Tick keep the seat without end.
    room->playerTtl = TtlSeconds(message.Int(param::PlayerTtl, 0), settings.maxPlayerTtl);
    // Cannot be negative: unlike a seat, an empty room has no setting that keeps it forever.
    room->emptyRoomTtl = std::max(0.0, TtlSeconds(message.Int(param::EmptyRoomTtl, 0), settings.maxEmptyRoomTtl));
    room->cleanup = message.Bool(param::CleanupCache, true);
    room->broadcastProps = message.Bool(param::BroadcastProps, true);
    // Remembered so that CloseRoomIfDone can lower the same counts that are raised here, even
    // after the creator has left the room.
    room->creatorSession = session.id;
    room->creatorAddress = session.address;
    ++session.roomsOpen;
    if (!session.address.empty()) ++roomsByAddress[session.address];
    // Taken before the pointer moves into the map. The room object itself stays where it is, so
    // the reference holds.
    ServerRoom& ref = *room;
    rooms[name] = std::move(room);
    roomOrder.push_back(name);
    engine::Log("Server: room {0} opened (version {1}, {2} seats)", name, ref.appVersion, ref.maxPlayers);
    AddActor(session, ref, message.TableParam(param::Properties), true);
}

void ServerCore::HandleJoinRoom(Session& session, const Message& message) {
    if (!session.room.empty()) {
        Fail(session, message.op, error::AlreadyInRoom, "Already in a room");
        return;
    }
    const auto it = rooms.find(message.String(param::RoomName));
    // A room of another version is answered as not found, so the client does not learn that the
    // name is in use.
    if (it == rooms.end() || it->second->appVersion != session.appVersion) {
        Fail(session, message.op, error::RoomNotFound, "Room not found");
        return;
    }
    ServerRoom& room = *it->second;
    // A rejoin skips the open and full checks below, because the seat is already held for this
    // player. Actor number and token must both match.
    if (const auto rejoin = message.Int(param::Actor, 0); rejoin > 0) {
        const auto actor = room.actors.find(static_cast<int>(rejoin));
        if (actor == room.actors.end() || actor->second.token != message.Int(param::Token, 0)) {
            Fail(session, message.op, error::RejoinExpired, "No seat to rejoin");
            return;
        }
        // Properties in the message are not read on a rejoin; the seat keeps those it had.
        Reactivate(session, room, actor->second);
        return;
    }
    if (!room.open) {
        Fail(session, message.op, error::RoomClosed, "Room closed");
        return;
    }
    if (!room.HasSeat()) {
        Fail(session, message.op, error::RoomFull, "Room full");
        return;
    }
    AddActor(session, room, message.TableParam(param::Properties), false);
}

void ServerCore::HandleLeaveRoom(Session& session, const Message& message) {
    if (session.room.empty()) {
        Fail(session, message.op, error::NotInRoom, "Not in a room");
        return;
    }
    // The room may be gone after this call, so the answer carries nothing from it.
    LeaveCurrentRoom(session, message.Bool(param::Inactive, false));
    SendTo(session.id, Message{Op::Left, {}});
}

void ServerCore::AddActor(Session& session, ServerRoom& room, const Table& properties, bool created) {
    ServerActor actor;
    // Counts upward and is not given out again within the room, so the view ids and cached events
    // of a former actor cannot pass to a newcomer.
    actor.number = room.nextActor++;
    actor.session = session.id;
    actor.nickName = session.nickName;
    // Dropping one bit keeps even a 64-bit random value non-negative once it is signed. Only the
    // owner of the seat is told this token.
    actor.token = static_cast<std::int64_t>(random() >> 1);
    actor.properties = properties;
    // Oversized properties are dropped and the join still succeeds; HandleSetProperties refuses
    // instead.
    if (EncodeValue(Value(actor.properties)).size() > settings.maxPropertyBytes) actor.properties.Clear();
    // Copied because actor is moved from below.
    const int number = actor.number;
    session.room = room.name;
    session.actor = number;
    // Stored before anything is sent: the joiner must find itself in the player list that
    // SendJoined builds.
    const ServerActor& stored = room.actors[number] = std::move(actor);
    // Settled before SendJoined, which reports the master. The first actor of a room gets the role
    // here.
    if (!room.HoldsMasterSeat()) {
        room.master = stored.number;
    }
    SendJoined(session, room, stored, created);
    SendToRoom(room, Message{Op::PlayerEntered, {{param::Players, Value(PlayerTable(stored))}}}, stored.number);
}

void ServerCore::Reactivate(Session& session, ServerRoom& room, ServerActor& actor) {
    // The seat can still look active when the player reconnects before the old connection is
    // noticed as lost.
    if (actor.IsActive()) {
        const auto old = sessions.find(actor.session);
        if (old != sessions.end()) {
            // The old session is erased directly and not through LeaveCurrentRoom, which would
            // mark the seat inactive and tell the others that the player left.
            old->second.room.clear();
            old->second.actor = 0;
            transport.Close(old->first, DisconnectCause::ReplacedByRejoin);
            sessions.erase(old);
        }
    }
    actor.session = session.id;
    session.room = room.name;
    session.actor = actor.number;
    if (!room.HoldsMasterSeat()) room.master = actor.number;
    SendJoined(session, room, actor, false);
    SendToRoom(room, Message{Op::PlayerEntered, {{param::Players, Value(PlayerTable(actor))}}}, actor.number);
}

void ServerCore::SendJoined(Session& session, const ServerRoom& room, const ServerActor& actor, bool created) {
    Array players;
    for (const auto& [number, other] : room.actors) {
        // Inactive actors are left out; they are announced through PlayerEntered if they come
        // back.
        if (other.IsActive()) players.emplace_back(PlayerTable(other));
    }
    std::vector<const ServerObject*> ordered;
    for (const auto& [viewId, object] : room.objects) ordered.push_back(&object);
    // The map is sorted by view id, so creation order has to be restored for a late joiner to
    // build objects in the order the others saw.
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->order < b->order; });
    Array objects;
    for (const auto* object : ordered) objects.emplace_back(ObjectTable(*object));
    Array cached;
    for (const auto& e : room.cache) {
        cached.emplace_back(Table{{param::Code, e.code}, {param::Sender, e.sender}, {param::Data, e.data}});
    }
    Table sceneOwners;
    // Table keys are text, so the view id is written out as a decimal string.
    for (const auto& [viewId, owner] : room.sceneOwners) sceneOwners.Set(Key(std::to_string(viewId)), owner);
    Message joined{Op::Joined,
                   {{param::RoomName, room.name},
                    {param::Actor, actor.number},
                    {param::Token, actor.token},
                    {param::Players, std::move(players)},
                    {param::Master, room.master},
                    {param::Objects, std::move(objects)},
                    {param::CachedEvents, std::move(cached)},
                    {param::SceneOwners, std::move(sceneOwners)},
                    {param::Created, created},
                    {param::MaxPlayers, room.maxPlayers},
                    {param::Open, room.open},
                    {param::Visible, room.visible}}};
    SendTo(session.id, joined);
}

void ServerCore::LeaveCurrentRoom(Session& session, bool becomeInactive) {
    ServerRoom* room = RoomOf(session);
    const int number = session.actor;
    // Cleared first, so the session counts as outside even when one of the early returns below is
    // taken.
    session.room.clear();
    session.actor = 0;
    if (!room) return;
    // A copy, because CloseRoomIfDone may destroy the room and still needs the name afterwards to
    // clean up roomOrder.
    const std::string name = room->name;
    const auto it = room->actors.find(number);
    if (it == room->actors.end()) return;
    // Any time-to-live but 0 keeps the seat, a negative one included. The actor's objects and
    // cached events stay with it.
    if (becomeInactive && room->playerTtl != 0.0) {
        it->second.session = -1;
        it->second.inactiveSince = Now();
        SendToRoom(*room, Message{Op::PlayerLeft, {{param::Actor, number}, {param::Inactive, true}}}, number);
    } else {
        // Runs before the notice, so the others receive Destroyed and OwnerChanged for the
        // leaver's objects ahead of PlayerLeft.
        RemoveActor(*room, number);
        SendToRoom(*room, Message{Op::PlayerLeft, {{param::Actor, number}, {param::Inactive, false}}}, number);
    }
    SwitchMasterIfGone(*room);
    // Starts the empty-room clock when the last active player goes, even if inactive seats remain.
    if (room->ActiveCount() == 0) room->emptySince = Now();
    CloseRoomIfDone(name);
}

void ServerCore::RemoveActor(ServerRoom& room, int number) {
    if (room.cleanup) {
        std::vector<int> gone;
        for (auto& [viewId, object] : room.objects) {
            // What the leaver created goes with it, even if someone else owns it now. What it
            // merely owned stays and falls to owner 0, which the master client controls.
            if (object.creator == number) {
                gone.push_back(viewId);
            } else if (object.owner == number) {
                object.owner = 0;
                // Lets the next controller start its sequence again from 0; with the old number
                // kept, HandlePose would drop its poses as outdated.
                object.stateSequence = -1;
                SendToRoom(room, Message{Op::OwnerChanged, {{param::ViewId, viewId}, {param::Owner, 0}}}, number);
            }
        }
        // Erased in a second pass, since erasing inside the loop above would invalidate its
        // iterator. The size is subtracted while the object still exists.
        for (const int viewId : gone) {
            room.objectBytes -= room.objects.at(viewId).bytes;
            room.objects.erase(viewId);
            SendToRoom(room, Message{Op::Destroyed, {{param::ViewId, viewId}}}, number);
        }
        std::erase_if(room.cache, [&room, number](const CachedEvent& e) {
            if (e.sender != number) return false;
            // Each event stored its own size, so the total drops by exactly what was added for it.
            room.cacheBytes -= e.bytes;
            return true;
        });
    }
    // Done whether or not the room cleans up. A scene object without an entry counts as owner 0,
    // so control returns to the master client.
    for (auto it = room.sceneOwners.begin(); it != room.sceneOwners.end();) {
        it = it->second == number ? room.sceneOwners.erase(it) : std::next(it);
    }
    room.actors.erase(number);
}

void ServerCore::SwitchMasterIfGone(ServerRoom& room) {
    // A master whose connection dropped keeps the role while its seat waits: it alone holds
    // what the room's game needs to go on, and it is likely back within the time-to-live.
    if (room.HoldsMasterSeat()) return;
    // 0 when nobody is active. The room then has no master and nobody to tell, and AddActor or
    // Reactivate fills the role when someone comes in.
    const int next = room.LowestActive();
    room.master = next;
    if (next != 0) SendToRoom(room, Message{Op::MasterChanged, {{param::Master, next}}}, 0);
}

void ServerCore::CloseRoomIfDone(const std::string& name) {
    const auto it = rooms.find(name);
    if (it == rooms.end()) return;
    const ServerRoom& room = *it->second;
    // Both must hold: no seat left, not even a waiting one, and the empty time used up. That time
    // runs alongside the seats: empty since 100 with 20 s to stay and a last seat expiring at 130,
    // the room closes at 130, not 150.
    if (!room.actors.empty() || Now() - room.emptySince < room.emptyRoomTtl) return;
    engine::Log("Server: room {0} closed", name);
    // The creator may be long gone, and its session count with it; the address count is lowered
    // either way.
    if (const auto creator = sessions.find(room.creatorSession); creator != sessions.end()) --creator->second.roomsOpen;
    if (const auto address = roomsByAddress.find(room.creatorAddress); address != roomsByAddress.end() && --address->second <= 0) {
        // Removes the entry at zero, so the map holds only addresses with open rooms.
        roomsByAddress.erase(address);
    }
    rooms.erase(it);
    std::erase(roomOrder, name);
}

void ServerCore::Tick() {
    // Time-to-live needs no finer grain; walking every room on each poll would cost the most.
    constexpr double kTickInterval = 0.05;  // seconds
    const double now = Now();
    if (now - lastTick < kTickInterval) return;
    lastTick = now;
    refusals.Flush(now);
    std::vector<std::string> empty;
    for (auto& [name, room] : rooms) {
        // Expired numbers are gathered first because RemoveActor erases from the map being walked.
        std::vector<int> expired;
        for (const auto& [number, actor] : room->actors) {
            if (!actor.IsActive() && room->playerTtl >= 0.0 && now - actor.inactiveSince >= room->playerTtl) {
                expired.push_back(number);
            }
        }
        for (const int number : expired) {
            RemoveActor(*room, number);
            SendToRoom(*room, Message{Op::PlayerLeft, {{param::Actor, number}, {param::Inactive, false}}}, number);
        }
        if (!expired.empty()) SwitchMasterIfGone(*room);
        // Names are copied out for the same reason: closing erases from rooms, which this loop
        // still walks.
        if (room->ActiveCount() == 0) empty.push_back(name);
    }
    for (const auto& name : empty) CloseRoomIfDone(name);
}

void ServerCore::HandleSetProperties(Session& session, ServerRoom& room, const Message& message) {
    // Without an actor number the change applies to the sender.
    const auto actorNumber = message.Int(param::Actor, session.actor);
    const auto it = room.actors.find(static_cast<int>(actorNumber));
    const Value* changes = message.Param(param::Properties);
    if (it == room.actors.end() || !changes || !changes->IsTable()) {
        Fail(session, message.op, error::InvalidRequest, "No such actor or no property table");
        return;
    }
    // Merged into a copy, so a result over the limit leaves the stored properties as they were.
    Table merged = it->second.properties;
    merged.Merge(*changes->AsTable());
    if (EncodeValue(Value(merged)).size() > settings.maxPropertyBytes) {
        Fail(session, message.op, error::LimitExceeded, "Properties too large");
        return;
    }
    it->second.properties = std::move(merged);
    // Sends just the changes, not the merged table. The last argument names who is left out, and 0
    // leaves out nobody.
    SendToRoom(room,
               Message{Op::PropertiesChanged,
                       {{param::Actor, it->first}, {param::Properties, *changes}, {param::Sender, session.actor}}},
               room.broadcastProps ? 0 : session.actor);
}

void ServerCore::HandleRaiseEvent(Session& session, ServerRoom& room, const Message& message) {
    const auto code = message.Int(param::Code, -1);
    if (code < 0 || code > 255) {
        Fail(session, message.op, error::InvalidRequest, "Event code out of range");
        return;
    }
    const Value* data = message.Param(param::Data);
    const Message event{Op::Event,
                        {{param::Code, static_cast<int>(code)}, {param::Sender, session.actor}, {param::Data, data ? *data : Value()}}};
    if (message.Bool(param::Cache, false)) {
        // Counts the record itself too, so many events with little or no data still use up the
        // byte limit.
        const size_t bytes = sizeof(CachedEvent) + (data ? rooms::HeldBytes(*data) : 0);
        if (room.cache.size() >= settings.maxCachedEvents || room.cacheBytes + bytes > settings.maxCachedEventBytes) {
            // A full cache refuses the event altogether: it is not delivered to those present
            // either.
            Fail(session, message.op, error::LimitExceeded, "Event cache full");
            return;
        }
        room.cache.push_back(CachedEvent{session.actor, static_cast<int>(code), data ? *data : Value(), bytes});
        room.cacheBytes += bytes;
    }
    const bool reliable = message.Bool(param::Reliable, true);
    // Unreliable events share the pose channel, so they cannot hold up the reliable one.
    const std::uint8_t channel = reliable ? kReliableChannel : kPoseChannel;
    switch (static_cast<ReceiverGroup>(message.Int(param::Receivers, 0))) {
        case ReceiverGroup::All: SendToRoom(room, event, 0, channel, reliable); break;
        // SendToActor is always reliable, whatever the message asked for, and does nothing while
        // the master's seat is inactive.
        case ReceiverGroup::MasterClient: SendToActor(room, room.master, event); break;
        // Any other group number also means everyone but the sender.
        default: SendToRoom(room, event, session.actor, channel, reliable); break;
    }
}

void ServerCore::HandleInstantiate(Session& session, ServerRoom& room, const Message& message) {
    const auto viewId = message.Int(param::ViewId, 0);
    const std::string& templateName = message.String(param::TemplateName);
    // Division gives the block an id belongs to: actor 3 may use ids above 3 times
    // kViewIdsPerActor and below 4 times it. Multiples are refused, and so is an id already in
    // use. Clients can thus choose ids on their own without clashing.
    if (viewId / kViewIdsPerActor != session.actor || viewId % kViewIdsPerActor == 0 || room.objects.count(static_cast<int>(viewId)) ||
        templateName.empty() || templateName.size() > kMaxTemplateNameLength) {
        Fail(session, message.op, error::InvalidRequest, "Bad view id or template name", static_cast<int>(viewId));
        return;
    }
    // Counted by creator, so giving objects away does not make room for more.
    const auto created = std::count_if(room.objects.begin(), room.objects.end(),
                                       [&](const auto& entry) { return entry.second.creator == session.actor; });
    if (created >= settings.maxObjectsPerActor) {
        Fail(session, message.op, error::LimitExceeded, "Too many objects", static_cast<int>(viewId));
        return;
    }
    ServerObject object;
    object.viewId = static_cast<int>(viewId);
    object.templateName = templateName;
    if (const Value* p = message.Param(param::Position)) object.position = p->AsVector3();
    if (const Value* r = message.Param(param::Rotation)) object.rotation = r->AsQuaternion();
    // One NaN or infinite value would otherwise be stored and passed on to each later joiner.
    if (!object.position.IsFinite() || !object.rotation.IsFinite()) {
        Fail(session, message.op, error::InvalidRequest, "Pose is not finite", object.viewId);
        return;
    }
    object.group = static_cast<int>(message.Int(param::Group, 0));
    if (const Value* d = message.Param(param::Data)) object.data = *d;
    // Stored with the object so that its removal subtracts the same figure. The reserve is charged
    // in advance, because the state that HandlePose keeps later is not added to the total.
    object.bytes = kObjectReserveBytes + object.templateName.capacity() + rooms::HeldBytes(object.data);
    if (room.objectBytes + object.bytes > settings.maxRoomObjectBytes) {
        Fail(session, message.op, error::LimitExceeded, "The room holds too much object data", object.viewId);
        return;
    }
    room.objectBytes += object.bytes;
    object.owner = session.actor;
    object.creator = session.actor;
    // Rises with each object and is what SendJoined sorts by.
    object.order = room.nextOrder++;
    const ServerObject& stored = room.objects[object.viewId] = std::move(object);
    SendToRoom(room, Message{Op::Instantiated, ObjectTable(stored)}, session.actor);
}

void ServerCore::HandleDestroy(Session& session, ServerRoom& room, const Message& message) {
    const auto viewId = static_cast<int>(message.Int(param::ViewId, 0));
    const auto it = room.objects.find(viewId);
    if (it == room.objects.end()) {
        Fail(session, message.op, error::UnknownObject, "No such object", viewId);
        return;
    }
    if (it->second.owner != session.actor && room.master != session.actor) {
        Fail(session, message.op, error::NotAllowed, "Only the owner or the master client may destroy an object", viewId);
        SendTo(session.id, Message{Op::Instantiated, ObjectTable(it->second)});  // gives back the refused copy
        return;
    }
    // Must come before erase, which invalidates the iterator.
    room.objectBytes -= it->second.bytes;
    room.objects.erase(it);
    SendToRoom(room, Message{Op::Destroyed, {{param::ViewId, viewId}}}, session.actor);
}

void ServerCore::HandleTransferOwnership(Session& session, ServerRoom& room, const Message& message) {
    const auto viewId = static_cast<int>(message.Int(param::ViewId, 0));
    const auto newOwner = static_cast<int>(message.Int(param::Owner, -1));
    // 0 is allowed and hands the object back to the master client's control. An actor whose seat
    // is waiting also counts as a possible owner.
    if (newOwner < 0 || (newOwner > 0 && !room.actors.count(newOwner))) {
        Fail(session, message.op, error::InvalidRequest, "No such actor", viewId);
        return;
    }
    int* owner = nullptr;
    if (IsSceneView(viewId)) {
        // Creates an entry with owner 0 if there is none. That means the same as no entry, so it
        // does no harm when the request is refused below.
        owner = &room.sceneOwners[viewId];
    } else if (const auto it = room.objects.find(viewId); it != room.objects.end()) {
        owner = &it->second.owner;
    } else {
        Fail(session, message.op, error::UnknownObject, "No such object", viewId);
        return;
    }
    // An object with owner 0 is controlled by the master client; HandlePose applies the same rule.
    const bool controls = *owner == session.actor || (*owner == 0 && room.master == session.actor);
    // A member may take an object for itself. Passing it to somebody else needs control of it or
    // the master role.
    if (!controls && newOwner != session.actor && room.master != session.actor) {
        Fail(session, message.op, error::NotAllowed, "Only the owner or the master client may give an object away", viewId);
        return;
    }
    *owner = newOwner;
    // The new owner counts its own sequence, so the old number must not hold its poses back. Scene
    // objects have no entry here and are skipped.
    if (const auto it = room.objects.find(viewId); it != room.objects.end()) it->second.stateSequence = -1;
    SendToRoom(room, Message{Op::OwnerChanged, {{param::ViewId, viewId}, {param::Owner, newOwner}}}, session.actor);
}

void ServerCore::HandleRpc(Session& session, ServerRoom& room, const Message& message) {
    const auto viewId = static_cast<int>(message.Int(param::ViewId, 0));
    const std::string& method = message.String(param::Method);
    if (method.empty() || method.size() > kMaxMethodNameLength) {
        Fail(session, message.op, error::InvalidRequest, "Bad method name", viewId);
        return;
    }
    // Scene views are accepted by their number range alone, since the server keeps no list of
    // them.
    if (!IsSceneView(viewId) && !room.objects.count(viewId)) {
        Fail(session, message.op, error::UnknownObject, "No such object", viewId);
        return;
    }
    // Anything but an array is replaced by an empty one, so receivers always get an argument list.
    const Value* args = message.Param(param::Arguments);
    const Message call{Op::RpcCall,
                       {{param::ViewId, viewId},
                        {param::Method, method},
                        {param::Sender, session.actor},
                        {param::Arguments, args && args->IsArray() ? *args : Value(Array{})}}};
    if (static_cast<RpcTarget>(message.Int(param::Target, 0)) == RpcTarget::MasterClient) {
        SendToActor(room, room.master, call);
    } else {
        // Every target other than the master client means everyone but the sender, who has to run
        // the call itself if it wants to.
        SendToRoom(room, call, session.actor);
    }
}

void ServerCore::HandlePose(Session& session, ServerRoom& room, const Message& message, std::uint8_t channel) {
    Array relayed;
    for (const Value& entry : message.ArrayParam(param::Poses)) {
        const Array* pair = entry.AsArray();
        // Each entry is a pair of view id and state. Malformed or unauthorised entries are skipped
        // one by one without an error, and the rest of the batch still goes out.
        if (!pair || pair->size() != 2 || !(*pair)[0].IsInt()) continue;
        const auto viewId = static_cast<int>((*pair)[0].AsInt());
        const auto it = room.objects.find(viewId);
        if (it == room.objects.end()) {
            // Scene objects are synced by whoever controls them; their state is not kept.
            if (!IsSceneView(viewId)) continue;
            const auto scene = room.sceneOwners.find(viewId);
            const int owner = scene == room.sceneOwners.end() ? 0 : scene->second;
            if (owner != session.actor && !(owner == 0 && room.master == session.actor)) continue;
        } else {
            if (it->second.owner != session.actor && !(it->second.owner == 0 && room.master == session.actor)) continue;
            const Array* parts = (*pair)[1].AsArray();
            // The first element of the state is its sequence number. With 7 stored, a late 6 is
            // dropped and 8 passes; a missing number reads as -1, which cannot exceed a stored -1.
            const std::int64_t sequence = parts && !parts->empty() ? (*parts)[0].AsInt(-1) : -1;
            // Reliable and unreliable poses travel apart; an older one must not replace a newer one.
            if (sequence <= it->second.stateSequence) continue;
            // The state is kept for late joiners within the object's reserve; a bigger one is not relayed.
            if (rooms::HeldBytes((*pair)[1]) > kObjectReserveBytes) continue;
            it->second.stateSequence = sequence;
            // ObjectTable hands this state to late joiners, so they see the object where it is now
            // and not where it was created.
            it->second.state = (*pair)[1];
        }
        relayed.push_back(entry);
    }
    if (relayed.empty()) return;
    // Relayed the way it came: a pose sent reliably, such as the one a body stops at, stays
    // reliable to the end.
    const bool reliable = channel == kReliableChannel;
    SendToRoom(room, Message{Op::PoseUpdate, {{param::Sender, session.actor}, {param::Poses, std::move(relayed)}}},
               session.actor, channel, reliable);
}

ServerRoom* ServerCore::RoomOf(const Session& session) {
    if (session.room.empty()) return nullptr;
    const auto it = rooms.find(session.room);
    return it == rooms.end() ? nullptr : it->second.get();
}

std::string ServerCore::NewRoomName() {
    static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    for (;;) {
        std::string name;
        // The alphabet leaves out l, o, 0 and 1, which are easily confused when read aloud or
        // typed. sizeof counts the closing zero byte, so minus 1 gives its 32 characters.
        for (int i = 0; i < 8; ++i) name += kAlphabet[random() % (sizeof kAlphabet - 1)];
        if (!rooms.count(name)) return name;
    }
}

void ServerCore::Close(Session& session, DisconnectCause cause, const std::string& why) {
    refusals.Warn(ToString(cause), Now(),
                  fmt::format("Server: closing session {0} from {1}: {2}", session.id, session.address, why));
    // Copied because erase destroys the session. Leaving comes first, while the session still
    // names its room; the seat then waits as it does after a lost connection.
    const int id = session.id;
    LeaveCurrentRoom(session, true);
    sessions.erase(id);
    transport.Close(id, cause);
}

void ServerCore::Fail(const Session& session, Op op, short code, const std::string& text, int viewId) {
    Message failed{Op::OperationFailed,
                   {{param::Operation, static_cast<int>(op)}, {param::Code, static_cast<int>(code)}, {param::Message, text}}};
    // Tells the client which object the refusal is about. 0 is not a valid view id and means that
    // none is concerned.
    if (viewId != 0) failed.params.Set(param::ViewId, viewId);
    SendTo(session.id, failed);
}

void ServerCore::SendTo(int session, const Message& message) {
    // One buffer serves all sends, so its contents last only until the next one; the transport has
    // to take its copy during the call.
    scratch.clear();
    EncodeMessage(message, scratch);
    const int ids[] = {session};
    transport.Send(ids, kReliableChannel, scratch, true);
}

void ServerCore::SendToRoom(const ServerRoom& room, const Message& message, int exceptActor, std::uint8_t channel,
                            bool reliable) {
    std::vector<int> ids;
    for (const auto& [number, actor] : room.actors) {
        // Inactive actors have no connection to send to. Actor 0 does not exist, so passing 0 as
        // the exception reaches everyone.
        if (actor.IsActive() && number != exceptActor) ids.push_back(actor.session);
    }
    if (ids.empty()) return;
    // Encoded once for all receivers, and not at all when there are none.
    scratch.clear();
    EncodeMessage(message, scratch);
    transport.Send(ids, channel, scratch, reliable);
}

void ServerCore::SendToActor(const ServerRoom& room, int actorNumber, const Message& message) {
    const auto it = room.actors.find(actorNumber);
    // A message for an absent or inactive actor is dropped, not kept for its return.
    if (it == room.actors.end() || !it->second.IsActive()) return;
    SendTo(it->second.session, message);
}

Table ServerCore::PlayerTable(const ServerActor& actor) {
    // Goes to the other players as well, so the token must stay out of it: whoever knows it can
    // take over the seat.
    return Table{{param::Actor, actor.number}, {param::Properties, actor.properties}, {param::NickName, actor.nickName}};
}

Table ServerCore::ObjectTable(const ServerObject& object) {
    // Shared by Instantiated and Joined, so a live spawn and a late join describe an object in the
    // same way.
    return Table{{param::ViewId, object.viewId},     {param::TemplateName, object.templateName},
                 {param::Position, object.position}, {param::Rotation, object.rotation},
                 {param::Group, object.group},       {param::Data, object.data},
                 {param::Owner, object.owner},       {param::Creator, object.creator},
                 {param::State, object.state}};
}

}  // namespace rooms
