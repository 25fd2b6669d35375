/*
 * Starts a Redis server as a child process listening on a Unix socket in a temporary folder, then
 * polls its log until it accepts connections, so the constructor returns with the URL set or still
 * empty.
 */
#include "RedisServer.h"

#include <chrono>
#include <thread>

namespace test_support {

RedisServer::RedisServer() {
    const std::string socket = (folder.Path() / "redis.sock").string();
    // Port 0 turns TCP off, which leaves the socket as the way in.
    process = std::make_unique<ChildProcess>(
        BLOCKTOWER_REDIS_SERVER,
        std::vector<std::string>{"--port", "0", "--unixsocket", socket, "--unixsocketperm", "700", "--save", "",
                                 "--appendonly", "no", "--dir", folder.Path().string()},
        folder.Path() / "redis.log");
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
        if (process->Log().find("ready to accept connections") != std::string::npos) {
            url = "unix://" + socket;
            return;
        }
        // A child that has exited cannot become ready any more.
        if (!process->Running()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace test_support
