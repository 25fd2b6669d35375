// One room server holding 500 two-player rooms, each player syncing 5 bodies at 20 Hz (10 per
// room): the relay latency from a pose leaving one player to reaching the other, p99. Then the
// same per server with three servers, each on a core of its own, as behind a matchmaker (which
// is not on the relay path: players talk to their room's server).
// The players are bare protocol speakers spread over a few ENet hosts and threads.

#include <enet/enet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>

#include "BenchStats.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Server.h"

namespace rooms::bench {
namespace {

// Rooms and bodies set the load: 500 rooms of two players give 1000 players per server, and at 5
// bodies and 20 sends a second each player puts out 100 poses a second.
constexpr int kRooms = 500;
constexpr int kBodiesPerPlayer = 5;
constexpr double kSendRate = 20.0;
// ENet hosts per server, each with a thread of its own. 1000 players over 8 hosts is 125 each; as
// that is odd, some rooms have their two players on different hosts, for example players 124 and
// 125 in bench-62.
constexpr int kHosts = 8;
constexpr std::int64_t kWarmUpMicros = 1'000'000;
constexpr std::int64_t kRunMicros = 5'000'000;

// One simulated client, driven by its Shard. It goes from connected to welcomed to joined; ready
// and actor are set together when the server answers Joined, and no pose is sent before that.
struct Player {
    ENetPeer* peer = nullptr;
    int index = 0;  ///< 0..999; even ones create their room
    int actor = 0;
    bool ready = false;
    // Due time of the next pose message, on the NowMicros clock; it means nothing until ready is
    // set.
    std::int64_t nextSend = 0;
    // Pose messages sent so far. It numbers the poses, starting from 1 on the wire, and also moves
    // the bodies along x by 0.01 per message.
    std::int64_t sequence = 0;
    std::int64_t retryAt = 0;  ///< when to ask to join again, microseconds; 0: no retry due
};

// Encodes and queues one message. ENet takes over the packet when enet_peer_send succeeds; when it
// fails the packet still belongs to the caller and must be destroyed here, or it leaks. Nothing
// reports the failure to the caller.
void SendMessage(ENetPeer* peer, const Message& message, std::uint8_t channel = kReliableChannel, bool reliable = true) {
    const Bytes bytes = EncodeMessage(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

// A group of players sharing one ENet host and one thread. The constructor starts the connects,
// Run drives everything on the shard's thread, and Handle is called from Run alone, so the members
// need no lock. RunLoad reads the results after joining that thread.
class Shard {
public:
    // The null address makes a client host that accepts no incoming connections. It has as many
    // peer slots as players, so each connect below finds a free one.
    Shard(std::uint16_t port, int first, int count) : host(enet_host_create(nullptr, count, kChannelCount, 0, 0)) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        for (int i = 0; i < count; ++i) {
            Player p;
            p.index = first + i;
            // This starts the handshake without waiting for it; the connect event arrives later,
            // once Run services the host.
            p.peer = enet_host_connect(host.get(), &address, kChannelCount, 0);
            // The peer carries the player's position in this shard, not its global index and not a
            // pointer: push_back can move the players, which would leave a pointer dangling.
            p.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(i));
            players.push_back(p);
        }
    }

    // Polls without blocking, in a fixed order: drain the network events, send what is due, flush,
    // sleep 200 microseconds. A received pose can wait out that sleep before it is stamped, so the
    // loop's own delay is part of the measured latency.
    void Run(const std::atomic<bool>& stop, std::int64_t measureFrom, std::int64_t measureTo, std::atomic<int>& ready) {
        ENetEvent event;
        while (!stop) {
            while (enet_host_service(host.get(), &event, 0) > 0) Handle(event, measureFrom, measureTo, ready);
            const auto now = NowMicros();
            for (Player& p : players) {
                // A refused join is asked for again here rather than in Handle, so the wait does
                // not hold up the other players of the shard. Clearing retryAt first makes it one
                // request per refusal.
                if (p.retryAt != 0 && now >= p.retryAt) {
                    p.retryAt = 0;
                    SendMessage(p.peer, Message{Op::JoinRoom, {{param::RoomName, "bench-" + std::to_string(p.index / 2)}}});
                }
                if (!p.ready || now < p.nextSend) continue;
                // Adding the period (1e6 / 20 = 50,000 microseconds) to the due time, not to now,
                // keeps the average rate: a send that is 3 ms late leaves the next one due 47 ms
                // later. A player that is several periods behind catches up by one message per
                // pass.
                p.nextSend += static_cast<std::int64_t>(1e6 / kSendRate);
                Array poses;
                for (int k = 1; k <= kBodiesPerPlayer; ++k) {
                    const float t = static_cast<float>(p.sequence) * 0.01f;
                    // View ids are the actor number times kViewIdsPerActor plus 1 to 5, the same
                    // ids the player instantiated on joining. The last of the five state fields is
                    // the send time, which the receiver in this same process subtracts from its
                    // own clock reading.
                    poses.push_back(Array{p.actor * kViewIdsPerActor + k,
                                          Array{p.sequence + 1, Array{engine::Vector3{t, 0.1f, 0.0f}, engine::Quaternion::identity(),
                                                                      engine::Vector3{0.2f, 0.0f, 0.0f}, engine::Vector3{}, NowMicros()}}});
                }
                ++p.sequence;
                // Poses go unreliably on their own channel, so a lost one is never resent and
                // simply lacks a latency sample; the share that arrived is checked in main.
                SendMessage(p.peer, Message{Op::Pose, {{param::Poses, std::move(poses)}}}, kPoseChannel, false);
            }
            // Queued packets would otherwise wait for the next service call, after the sleep,
            // adding that time to the latency.
            enet_host_flush(host.get());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::vector<double> latencies;  ///< microseconds
    int disconnects = 0;
    int failures = 0;
    // Fixed in size and order after the constructor, since the peers refer to their player by
    // position.
    std::vector<Player> players;

private:
    // Advances one player by one event: connect sends Hello, Welcome leads to create or join,
    // Joined starts the poses, and PoseUpdate yields the samples. It answers by queueing messages;
    // Run flushes them at the end of the pass.
    void Handle(const ENetEvent& event, std::int64_t measureFrom, std::int64_t measureTo, std::atomic<int>& ready) {
        Player& p = players[static_cast<size_t>(reinterpret_cast<std::intptr_t>(event.peer->data))];
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            ++disconnects;
            return;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            SendMessage(p.peer, Message{Op::Hello, {{param::Version, kProtocolVersion}, {param::AppVersion, "bench"}}});
            return;
        }
        if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
        // Stamped before decoding, so the cost of parsing in the bench does not count as relay
        // latency.
        const auto received = NowMicros();
        auto message = DecodeMessage(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
        // A received packet belongs to the application and must be destroyed on each path, so this
        // comes before the return for an undecodable message.
        enet_packet_destroy(event.packet);
        if (!message) return;
        // Players 2n and 2n+1 compute the same name without talking to each other: 6 and 7 both
        // get bench-3.
        const std::string roomName = "bench-" + std::to_string(p.index / 2);
        switch (message->op) {
            case Op::Welcome:
                // The even player creates and the odd one joins. Nothing orders the two, so a join
                // can reach the server before its room exists; it is then refused and retried.
                if (p.index % 2 == 0) {
                    SendMessage(p.peer, Message{Op::CreateRoom, {{param::RoomName, roomName}, {param::MaxPlayers, 2}}});
                } else {
                    SendMessage(p.peer, Message{Op::JoinRoom, {{param::RoomName, roomName}}});
                }
                break;
            case Op::OperationFailed:  // the creator was not there yet
                ++failures;
                p.retryAt = received + 20'000;  // asking again at once would be a flood
                break;
            case Op::Joined:
                // The actor number comes from the server and must be stored before the view ids
                // below are built from it.
                p.actor = static_cast<int>(message->Int(param::Actor));
                for (int k = 1; k <= kBodiesPerPlayer; ++k) {
                    SendMessage(p.peer, Message{Op::Instantiate, {{param::ViewId, p.actor * kViewIdsPerActor + k}, {param::TemplateName, "Block"}}});
                }
                p.ready = true;
                // Without the offset, players that joined together would send in bursts. Index
                // modulo 50 in milliseconds fills the 50 ms period: player 73 starts 23 ms after
                // joining.
                p.nextSend = NowMicros() + static_cast<std::int64_t>(p.index % 50) * 1000;  // spread over the period
                ++ready;
                break;
            case Op::PoseUpdate:
                // The window goes by arrival time, both ends included; poses that arrive during
                // joining and warm-up or after the end are dropped.
                if (received < measureFrom || received > measureTo) break;
                // Each entry mirrors what Run sends: a view id with a pair of sequence and state,
                // the state having five fields with the send time at position 4. An entry of
                // another shape is skipped and so counts as missing. One message of five bodies
                // gives five samples.
                for (const Value& entry : message->ArrayParam(param::Poses)) {
                    const Array* pair = entry.AsArray();
                    if (!pair || pair->size() != 2) continue;
                    const Array* state = (*pair)[1].AsArray();
                    if (!state || state->size() < 2) continue;
                    const Array* pose = (*state)[1].AsArray();
                    if (pose && pose->size() == 5) latencies.push_back(static_cast<double>(received - (*pose)[4].AsInt()));
                }
                break;
            default: break;
        }
    }

    EnetHostPtr host;
};

/// Pins the calling thread to one CPU; false where that is not allowed.
bool PinToCpu(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // The pthread call returns an error number, zero for success, and does not set errno.
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

/// The first `count` CPUs this process may run on.
std::vector<int> AllowedCpus(int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    // CPU numbers may have gaps: with 2, 5 and 7 allowed and a count of 2 the result is 2 and 5.
    // It can be shorter than count, and is empty when the mask cannot be read, so callers must
    // check the size.
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cpus.size()) < count; ++cpu) {
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
    return cpus;
}

// Totals of one run over all its servers and shards. If a server cannot listen, the run returns it
// early with no rooms and no samples, and the printed row then carries a 0 as its last field.
struct LoadResult {
    size_t roomsOpen = 0;
    int ready = 0;
    std::vector<double> latencies;  ///< microseconds
    double expected = 0.0;          ///< poses that should arrive in the measured time
    int disconnects = 0;
    int failures = 0;
    double wall = 0.0;
    std::vector<double> serverCpu;  ///< seconds, per server thread
    // True when each server thread got a CPU of its own; the three-server row holds only then.
    bool pinned = true;
};

/// `serverCount` servers of kRooms rooms each, every server thread on a CPU of its own.
LoadResult RunLoad(int serverCount) {
    LoadResult result;
    rooms::ServerSettings settings;
    // Room for 1000 players and 16 to spare.
    settings.maxPeers = kRooms * 2 + 16;
    // Every bench player comes from 127.0.0.1: the per-address quotas must let them all in.
    settings.maxPeersPerAddress = settings.maxPeers;
    settings.maxRoomsPerAddress = kRooms;
    // All the connects come at once from a single address, so rate and burst are set far above the
    // player count.
    settings.connectRate = 1e6;
    settings.connectBurst = 1e6;
    // ROOMS_BENCH_PIN=0 leaves the server threads to the scheduler (a machine others load too).
    const char* pin = std::getenv("ROOMS_BENCH_PIN");
    const std::vector<int> cpus = pin && std::string(pin) == "0" ? std::vector<int>{} : AllowedCpus(serverCount);
    std::vector<std::unique_ptr<rooms::Server>> servers;
    for (int i = 0; i < serverCount; ++i) {
        servers.push_back(std::make_unique<rooms::Server>(settings));
        // Port 0 lets the system pick a free port for each server; the shards ask for it through
        // Port().
        if (!servers.back()->Listen("127.0.0.1", 0)) return result;
    }
    std::atomic<bool> stop{false};
    std::atomic<int> unpinned{0};
    // Sized before any thread starts, so each server thread writes its own element and the vector
    // never moves under them.
    result.serverCpu.assign(static_cast<size_t>(serverCount), 0.0);
    std::vector<std::thread> serverThreads;
    for (int i = 0; i < serverCount; ++i) {
        // The loop variable is captured by value, as it changes while the thread is starting; the
        // rest is shared by reference and outlives the joins below.
        serverThreads.emplace_back([&, i] {
            // With no CPU left for this server, or with pinning turned off, the first test is
            // already true and the thread counts as unpinned.
            if (static_cast<size_t>(i) >= cpus.size() || !PinToCpu(cpus[static_cast<size_t>(i)])) ++unpinned;
            while (!stop) servers[static_cast<size_t>(i)]->Service(1);
            timespec cpu{};
            // Read on the server thread itself, after its loop, because this clock counts the CPU
            // time of the calling thread.
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            result.serverCpu[static_cast<size_t>(i)] = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
        });
    }
    const int players = kRooms * 2;
    std::vector<std::unique_ptr<Shard>> shards;
    for (const auto& server : servers) {
        for (int s = 0; s < kHosts; ++s) {
            // Multiplying before dividing shares out any remainder and leaves no gap between
            // shards: shard 1 gets players 125 to 249. The indexes restart for each server, so
            // room names repeat across servers but not within one.
            const int first = s * players / kHosts;
            const int last = (s + 1) * players / kHosts;
            shards.push_back(std::make_unique<Shard>(server->Port(), first, last - first));
        }
    }
    std::atomic<int> ready{0};
    std::atomic<bool> stopShards{false};
    const auto start = NowMicros();
    // Fixed before the shard threads start, so all of them use the same window: 5 s for joining, 1
    // s of warm-up, then measuring from second 6 to second 11.
    const std::int64_t measureFrom = start + 5'000'000 + kWarmUpMicros;  // joining takes a moment
    const std::int64_t measureTo = measureFrom + kRunMicros;
    std::vector<std::thread> threads;
    for (auto& shard : shards) threads.emplace_back([&, s = shard.get()] { s->Run(stopShards, measureFrom, measureTo, ready); });
    while (NowMicros() < measureTo + 200'000) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The players stop first, while the servers still run; stopping the servers earlier would cut
    // the relay off under players still sending.
    stopShards = true;
    for (auto& t : threads) t.join();
    for (const auto& server : servers) result.roomsOpen += server->Core().RoomCount();
    stop = true;
    for (auto& t : serverThreads) t.join();
    for (auto& shard : shards) {
        result.latencies.insert(result.latencies.end(), shard->latencies.begin(), shard->latencies.end());
        result.disconnects += shard->disconnects;
        result.failures += shard->failures;
    }
    result.ready = ready.load();
    result.pinned = unpinned == 0;
    result.wall = static_cast<double>(NowMicros() - start) / 1e6;
    // In a room of two, each pose sent is relayed to one player, so poses sent equal poses
    // expected: 1000 x 5 x 20 x 5 s = 500,000 for one server and 1,500,000 for three.
    result.expected = static_cast<double>(players) * serverCount * kBodiesPerPlayer * kSendRate * (kRunMicros / 1e6);
    return result;
}

}  // namespace
}  // namespace rooms::bench

int main() {
    using namespace rooms::bench;
    engine::SetLogEnabled(false);
    // The runs follow one another, so the single server is not measured beside the load of the
    // three.
    LoadResult one = RunLoad(1);
    LoadResult three = RunLoad(3);
    for (const LoadResult* r : {&one, &three}) {
        // The trace goes to stderr and leaves stdout to the two result rows.
        if (std::getenv("ROOMS_BENCH_TRACE")) {
            double cpu = 0.0;
            for (const double c : r->serverCpu) cpu += c;
            std::fprintf(stderr, "%zu servers: disconnects %d, refused operations %d, server threads cpu %.2f s of %.2f s, pinned %d\n",
                         r->serverCpu.size(), r->disconnects, r->failures, cpu, r->wall, r->pinned ? 1 : 0);
        }
    }
    // Samples are in microseconds and the rows in milliseconds; only the p50 in the first label is
    // turned back into microseconds.
    const double p50 = Percentile(one.latencies, 50) / 1000.0;
    const double p99 = Percentile(one.latencies, 99) / 1000.0;
    const double p99Three = Percentile(three.latencies, 99) / 1000.0;
    // Measurements for bench/rows.py: label, value, unit, baseline, baseline note, bar, whether the rest held.
    std::printf("rooms server load: %zu rooms x 2 players x %d bodies at %.0f Hz, p99 relay latency (%zu of %.0f poses, %d ready, p50 %.0f us)\t%.3f\tms\t\t\t< 5 ms\t%d\n",
                one.roomsOpen, kBodiesPerPlayer, kSendRate, one.latencies.size(), one.expected, one.ready, p50 * 1000.0, p99,
                one.roomsOpen == kRooms && one.latencies.size() > one.expected * 0.9 ? 1 : 0);
    // The single server's p99 is the baseline. The last field is 1 when all 1500 rooms are open,
    // more than 90% of the poses arrived (over 1,350,000) and the servers were pinned. It does not
    // test the latency or the ratio, which are printed as text beside the values.
    std::printf("rooms per core: %zu rooms on 3 servers, each on its own core (%zu of %.0f poses, %d ready), p99 relay latency\t%.3f\tms\t%.3f\t%zu rooms on 1 server on 1 core\t< 5 ms; ratio <= 1.3\t%d\n",
                three.roomsOpen, three.latencies.size(), three.expected, three.ready, p99Three, p99, one.roomsOpen,
                three.roomsOpen == 3 * kRooms && three.latencies.size() > three.expected * 0.9 && three.pinned ? 1 : 0);
    return 0;
}
