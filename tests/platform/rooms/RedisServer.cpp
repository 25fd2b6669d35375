/*
 * Runs a private Redis child process on a Unix socket in a temporary folder, with TCP turned off
 * by port 0, and blocks until it accepts a connection.
 */
#include "RedisServer.h"

#include <chrono>
#include <thread>

#include "platform/rooms/RoomRegistry.h"

namespace rooms::test {

RedisServer::RedisServer() {
    const std::string socket = (folder.Path() / "redis.sock").string();
    process = std::make_unique<test_support::ChildProcess>(
        BLOCKTOWER_REDIS_SERVER,
        std::vector<std::string>{"--port", "0", "--unixsocket", socket, "--unixsocketperm", "700", "--save", "",
                                 "--appendonly", "no", "--dir", folder.Path().string()},
        folder.Path() / "redis.log");
    const std::string candidate = "unix://" + socket;
    // The socket opens some time after the process starts, so a connection is tried every 20 ms
    // for up to 10 s.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
        if (RoomRegistry::Connect(candidate)) {
            url = candidate;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace rooms::test
