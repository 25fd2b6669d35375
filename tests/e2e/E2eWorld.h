#pragma once
// The whole product on loopback for end-to-end tests: a fresh backend (seeded with the shipped
// levels, its own CA) and room service on free ports, game clients as real processes, their
// traces, and the backend's statistics as a client sees them.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestCertificates.h"
#include "platform/engine/json/Json.h"
#include "services/records/Statistic.h"

namespace e2e {

using namespace std::chrono_literals;
using test_support::ChildProcess;

/// One client's trace: its JSON lines as written so far.
struct Trace {
    std::vector<engine::Json> lines;

    static Trace Load(const std::filesystem::path& file);
    std::vector<engine::Json> Events(const std::string& event) const;
    /// State names in order, each change once.
    std::vector<std::string> States() const;
    bool Has(const std::string& event, const std::string& key, const std::string& value) const;
    /// Any popup or panel text containing `text`.
    bool ShowsText(const std::string& text) const;
    std::string Dump() const;
};

class E2eWorld {
public:
    /// Starts both servers; `withBackend`/`withRooms` false leaves that one down (its port closed).
    explicit E2eWorld(bool withBackend = true, bool withRooms = true);

    /// A game client; `roomsPort` other than 0 sends its room traffic there (through a relay); a
    /// "--backend" in `extra` replaces the test backend's URL.
    std::unique_ptr<ChildProcess> StartClient(const std::string& name, std::vector<std::string> extra, int roomsPort = 0);
    /// The same client in a window on the display named by $DISPLAY (no --headless).
    std::unique_ptr<ChildProcess> StartWindowClient(const std::string& name, std::vector<std::string> extra,
                                                    int roomsPort = 0);
    /// An impairment relay in front of the room service (flags of udp-impairment-relay); its port
    /// goes to `port`.
    std::unique_ptr<ChildProcess> StartRelay(const std::string& name, std::vector<std::string> flags, int& port);
    /// Kills the room service with SIGKILL and starts a new one on the same port.
    void RestartRooms();
    std::filesystem::path TraceFile(const std::string& name) const;
    Trace TraceOf(const std::string& name) const { return Trace::Load(TraceFile(name)); }
    /// Polls a client's trace until `done` holds; false after `limit`.
    bool WaitForTrace(const std::string& name, const std::function<bool(const Trace&)>& done,
                      std::chrono::milliseconds limit);
    /// Every statistics record on the backend.
    std::vector<tower::Statistic> Statistics();
    /// Level records of the shared account.
    int LevelCount();
    std::string ServerLogs() const;

    test_support::TempFolder folder;
    test_support::TestCertificates certs;
    std::unique_ptr<ChildProcess> backend;
    std::unique_ptr<ChildProcess> rooms;
    int backendPort = 0;
    int roomsPort = 0;
};

}  // namespace e2e
