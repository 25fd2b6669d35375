#pragma once
// A program run as a child process with its output in a log file; killed when dropped.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ChildProcess {
public:
    ChildProcess(std::string program, std::vector<std::string> args, std::filesystem::path log);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::string Log() const;
    /// The port it reports in a "listening on 127.0.0.1:PORT" line; 0 when none comes within `limit`.
    int WaitForListeningPort(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    /// The exit code; -signal when killed; none while it still runs after `limit`.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    bool Running();
    void Signal(int signal);

private:
    pid_t pid = -1;
    std::optional<int> exitCode;
    std::filesystem::path logFile;
};

}  // namespace test_support
