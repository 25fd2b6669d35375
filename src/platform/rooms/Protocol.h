#pragma once
// Wire vocabulary between room clients and the room server. Every message is a MessagePack
// array [operation, parameters] where parameters is a table with one-byte keys.

#include <cstddef>
#include <cstdint>

namespace rooms {

inline constexpr int kProtocolVersion = 1;

/// ENet channels: operations, events, calls and properties go reliable and ordered on 0;
/// pose sync goes unreliable sequenced on 1.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kPoseChannel = 1;
inline constexpr size_t kChannelCount = 2;

/// View ids of objects instantiated by an actor are actor * kViewIdsPerActor + n (n >= 1);
/// ids below kViewIdsPerActor belong to objects placed in the scene, controlled by the master.
inline constexpr int kViewIdsPerActor = 10000;

enum class Op : std::uint8_t {
    // client to server
    Hello = 1,
    JoinRandom = 2,
    CreateRoom = 3,
    JoinRoom = 4,
    LeaveRoom = 5,
    SetProperties = 6,
    RaiseEvent = 7,
    Instantiate = 8,
    Destroy = 9,
    TransferOwnership = 10,
    Rpc = 11,
    Pose = 12,
    KeepAlive = 13,  ///< nothing to say; tells the server the client is still there
    // server to client
    Welcome = 64,
    OperationFailed = 65,
    Joined = 66,
    Left = 67,
    PlayerEntered = 68,
    PlayerLeft = 69,
    MasterChanged = 70,
    PropertiesChanged = 71,
    Event = 72,
    Instantiated = 73,
    Destroyed = 74,
    OwnerChanged = 75,
    RpcCall = 76,
    PoseUpdate = 77,
    Redirect = 78,  ///< the matchmaker's answer: ask again at the server at Address:Port
};

/// Parameter keys; their meaning depends on the operation (see Server and Client).
namespace param {
inline constexpr std::uint8_t Code = 1;
inline constexpr std::uint8_t Message = 2;
inline constexpr std::uint8_t Version = 3;
inline constexpr std::uint8_t AppVersion = 4;
inline constexpr std::uint8_t NickName = 5;
inline constexpr std::uint8_t RoomName = 6;
inline constexpr std::uint8_t MaxPlayers = 7;
inline constexpr std::uint8_t Visible = 8;
inline constexpr std::uint8_t Open = 9;
inline constexpr std::uint8_t PlayerTtl = 10;
inline constexpr std::uint8_t EmptyRoomTtl = 11;
inline constexpr std::uint8_t CleanupCache = 12;
inline constexpr std::uint8_t BroadcastProps = 13;
inline constexpr std::uint8_t Actor = 14;
inline constexpr std::uint8_t Token = 15;
inline constexpr std::uint8_t Properties = 16;
inline constexpr std::uint8_t Inactive = 17;
inline constexpr std::uint8_t Players = 18;
inline constexpr std::uint8_t Master = 19;
inline constexpr std::uint8_t Objects = 20;
inline constexpr std::uint8_t CachedEvents = 21;
inline constexpr std::uint8_t Created = 22;
inline constexpr std::uint8_t Data = 23;
inline constexpr std::uint8_t Receivers = 24;
inline constexpr std::uint8_t Cache = 25;
inline constexpr std::uint8_t ViewId = 26;
inline constexpr std::uint8_t TemplateName = 27;
inline constexpr std::uint8_t Position = 28;
inline constexpr std::uint8_t Rotation = 29;
inline constexpr std::uint8_t Group = 30;
inline constexpr std::uint8_t Owner = 31;
inline constexpr std::uint8_t Creator = 32;
inline constexpr std::uint8_t State = 33;
inline constexpr std::uint8_t Method = 34;
inline constexpr std::uint8_t Target = 35;
inline constexpr std::uint8_t Arguments = 36;
inline constexpr std::uint8_t Sender = 37;
inline constexpr std::uint8_t Poses = 38;
inline constexpr std::uint8_t Operation = 39;
inline constexpr std::uint8_t Reliable = 40;
inline constexpr std::uint8_t SceneOwners = 41;
inline constexpr std::uint8_t Address = 42;
inline constexpr std::uint8_t Port = 43;
}  // namespace param

/// Who receives a raised event.
enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };
/// Who runs a remote call.
enum class RpcTarget : std::uint8_t { All = 0, Others = 1, MasterClient = 2 };

/// Failure codes of operations, as OperationFailed carries them and the callbacks report them.
namespace error {
inline constexpr short NoMatchFound = 101;
inline constexpr short RoomFull = 102;
inline constexpr short RoomClosed = 103;
inline constexpr short RoomNotFound = 104;
inline constexpr short RoomNameTaken = 105;
inline constexpr short RejoinExpired = 106;
inline constexpr short NotInRoom = 107;
inline constexpr short AlreadyInRoom = 108;
inline constexpr short NotAllowed = 109;
inline constexpr short UnknownObject = 110;
inline constexpr short LimitExceeded = 111;
inline constexpr short InvalidRequest = 112;
inline constexpr short NotReady = 113;
inline constexpr short NoServerAvailable = 114;  ///< the matchmaker knows no live server with room
}  // namespace error

/// Why a connection ended; the server sends it as the ENet disconnect data.
enum class DisconnectCause : std::uint32_t {
    None = 0,
    ClientLogic = 1,       ///< this client called Disconnect()
    ServerShutdown = 2,
    ProtocolMismatch = 3,  ///< the handshake carried another protocol version
    MalformedMessage = 4,  ///< a message could not be read or broke the protocol
    TooManyMessages = 5,   ///< message rate limit exceeded
    MessageTooLarge = 6,
    Timeout = 7,           ///< the other side stopped answering
    CannotConnect = 8,     ///< no server answered the connection attempt
    ReplacedByRejoin = 9,  ///< the same actor rejoined on another connection
};

const char* ToString(DisconnectCause cause);

}  // namespace rooms
