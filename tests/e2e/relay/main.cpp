// udp-impairment-relay: forwards UDP between clients and one server while spoiling the path the
// way real networks do: loss, delay with jitter, duplication, reordering, and on SIGUSR1 a
// blackhole that drops everything for a while. Each impairment is a flag; all are off by default.

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Impairment {
    double loss = 0.0;        ///< chance a datagram is dropped
    double delayMs = 0.0;     ///< one-way delay
    double jitterMs = 0.0;    ///< the delay varies uniformly by up to this either way
    double duplicate = 0.0;   ///< chance a datagram arrives twice
    double reorder = 0.0;     ///< chance a datagram is held back behind later ones
    double reorderMs = 40.0;  ///< how long a reordered datagram is held back
    double blackholeMs = 5000.0;
};

struct Delivery {
    Clock::time_point due;
    int socket = -1;
    sockaddr_in to{};
    bool connected = false;  ///< an upstream socket: send() rather than sendto()
    std::vector<std::uint8_t> bytes;
    bool operator>(const Delivery& other) const { return due > other.due; }
};

volatile std::sig_atomic_t blackholeRequested = 0;
volatile std::sig_atomic_t stopRequested = 0;

struct AddressLess {
    bool operator()(const sockaddr_in& a, const sockaddr_in& b) const {
        return std::tie(a.sin_addr.s_addr, a.sin_port) < std::tie(b.sin_addr.s_addr, b.sin_port);
    }
};

bool ParseAddress(const std::string& text, sockaddr_in& address) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(text.substr(colon + 1))));
    return inet_pton(AF_INET, text.substr(0, colon).c_str(), &address.sin_addr) == 1;
}

class Relay {
public:
    Relay(Impairment impairment, sockaddr_in target, unsigned seed) : spoil(impairment), server(target), random(seed) {}

    bool Listen(const sockaddr_in& address) {
        listener = socket(AF_INET, SOCK_DGRAM, 0);
        return listener >= 0 && bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }

    int Port() const {
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
        return ntohs(bound.sin_port);
    }

    void Run() {
        std::vector<std::uint8_t> buffer(65536);
        while (!stopRequested) {
            if (blackholeRequested) {
                blackholeRequested = 0;
                blackholeUntil = Clock::now() + std::chrono::microseconds(static_cast<long>(spoil.blackholeMs * 1000));
                std::fprintf(stderr, "relay: blackhole for %.0f ms\n", spoil.blackholeMs);
            }
            std::vector<pollfd> fds{{listener, POLLIN, 0}};
            for (const auto& [client, upstream] : upstreams) fds.push_back({upstream, POLLIN, 0});
            int wait = 50;
            if (!pending.empty()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pending.top().due - Clock::now()).count();
                wait = static_cast<int>(std::clamp<long>(left, 0, 50));
            }
            poll(fds.data(), fds.size(), wait);
            for (const pollfd& fd : fds) {
                if (!(fd.revents & POLLIN)) continue;
                sockaddr_in from{};
                socklen_t length = sizeof(from);
                const ssize_t n = recvfrom(fd.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
                if (n < 0) continue;
                std::vector<std::uint8_t> bytes(buffer.begin(), buffer.begin() + n);
                if (fd.fd == listener) {
                    Schedule(Delivery{{}, UpstreamFor(from), {}, true, std::move(bytes)});
                } else {
                    Schedule(Delivery{{}, listener, ClientOf(fd.fd), false, std::move(bytes)});
                }
            }
            const auto now = Clock::now();
            while (!pending.empty() && pending.top().due <= now) {
                const Delivery& d = pending.top();
                if (d.connected) {
                    send(d.socket, d.bytes.data(), d.bytes.size(), 0);
                } else {
                    sendto(d.socket, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof(d.to));
                }
                pending.pop();
            }
        }
    }

private:
    bool Chance(double p) { return p > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; }

    void Schedule(Delivery delivery) {
        const auto now = Clock::now();
        if (now < blackholeUntil || Chance(spoil.loss)) return;
        double delay = spoil.delayMs;
        if (spoil.jitterMs > 0.0) delay += std::uniform_real_distribution<double>(-spoil.jitterMs, spoil.jitterMs)(random);
        if (Chance(spoil.reorder)) delay += spoil.reorderMs;
        delivery.due = now + std::chrono::microseconds(static_cast<long>(std::max(0.0, delay) * 1000));
        if (Chance(spoil.duplicate)) {
            Delivery copy = delivery;
            copy.due += std::chrono::milliseconds(1);
            pending.push(std::move(copy));
        }
        pending.push(std::move(delivery));
    }

    /// One upstream socket per client, so the server tells the clients apart.
    int UpstreamFor(const sockaddr_in& client) {
        const auto it = upstreams.find(client);
        if (it != upstreams.end()) return it->second;
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        connect(s, reinterpret_cast<const sockaddr*>(&server), sizeof(server));
        upstreams[client] = s;
        return s;
    }

    sockaddr_in ClientOf(int upstream) const {
        for (const auto& [client, s] : upstreams) {
            if (s == upstream) return client;
        }
        return {};
    }

    Impairment spoil;
    sockaddr_in server;
    std::mt19937_64 random;
    int listener = -1;
    std::map<sockaddr_in, int, AddressLess> upstreams;
    std::priority_queue<Delivery, std::vector<Delivery>, std::greater<>> pending;
    Clock::time_point blackholeUntil{};
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"UDP relay that spoils the path between clients and a server"};
    std::string listen = "127.0.0.1:0";
    std::string target;
    unsigned seed = 1;
    Impairment spoil;
    app.add_option("--listen", listen, "HOST:PORT the clients send to (port 0: any free one)")->capture_default_str();
    app.add_option("--to", target, "HOST:PORT of the server")->required();
    app.add_option("--loss", spoil.loss, "chance a datagram is lost, 0 to 1")->check(CLI::Range(0.0, 1.0));
    app.add_option("--delay-ms", spoil.delayMs, "one-way delay")->check(CLI::NonNegativeNumber);
    app.add_option("--jitter-ms", spoil.jitterMs, "delay varies by up to this either way")->check(CLI::NonNegativeNumber);
    app.add_option("--duplicate", spoil.duplicate, "chance a datagram arrives twice")->check(CLI::Range(0.0, 1.0));
    app.add_option("--reorder", spoil.reorder, "chance a datagram is held back behind later ones")->check(CLI::Range(0.0, 1.0));
    app.add_option("--reorder-ms", spoil.reorderMs, "how long a reordered datagram is held back")->capture_default_str();
    app.add_option("--blackhole-ms", spoil.blackholeMs, "how long SIGUSR1 drops everything")->capture_default_str();
    app.add_option("--seed", seed, "random seed")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    sockaddr_in listenAddress{};
    sockaddr_in serverAddress{};
    if (!ParseAddress(listen, listenAddress) || !ParseAddress(target, serverAddress)) {
        std::fprintf(stderr, "relay: expected HOST:PORT with a numeric IPv4 host\n");
        return 2;
    }
    std::signal(SIGUSR1, [](int) { blackholeRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    Relay relay(spoil, serverAddress, seed);
    if (!relay.Listen(listenAddress)) {
        std::perror("relay: bind");
        return 1;
    }
    std::fprintf(stderr, "relay: listening on %s:%d\n", listen.substr(0, listen.rfind(':')).c_str(), relay.Port());
    relay.Run();
    return 0;
}
