/*
 * Forks and executes a program with its output sent to a log file, then follows it by polling: the
 * log for the port it reports, waitpid for its end. The exit code is stored once the child is
 * reaped, and the other methods use it to tell whether the pid is still theirs.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace test_support {

ChildProcess::ChildProcess(std::string program, std::vector<std::string> args, std::filesystem::path log)
    : logFile(std::move(log)) {
    args.insert(args.begin(), std::move(program));
    pid = fork();
    if (pid == 0) {
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the parent's exit handlers and buffered
        // output copied by fork; Wait() then reports 127.
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // After a reap the system may reuse the pid, so a stored exit code rules out the kill.
    if (pid > 0 && !exitCode) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string ChildProcess::Log() const {
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ChildProcess::WaitForListeningPort(std::chrono::milliseconds limit) const {
    static const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        std::smatch m;
        const std::string log = Log();
        if (std::regex_search(log, m, listening)) return std::stoi(m[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!exitCode && pid > 0) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // An exit with 3 gives 3; a death by SIGKILL gives -9.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode;
}

// A zero limit still polls once, so this call may reap the child.
bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)); }

void ChildProcess::Signal(int signal) {
    if (pid > 0 && !exitCode) kill(pid, signal);
}

}  // namespace test_support
