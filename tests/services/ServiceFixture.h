#pragma once
// A test world wired to a real backend over HTTPS (loopback port chosen at run time, CA made for
// the test run, fresh database and media folder per test), or to a recording server.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "RecordingServer.h"
#include "TestCertificates.h"
#include "backend/BackendServer.h"
#include "platform/engine/core/World.h"
#include "platform/engine/json/Json.h"
#include "services/BackendConfig.h"

namespace services_test {

class ServiceFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void StartBackend(bool seed = false, bool logRequests = false);
    /// Drops the world first: its idle connections would hold the server's workers.
    void StopBackend();
    void StartRecorder();

    /// Trusts the test CA and pins the server key.
    tower::BackendConfig ConfigFor(const std::string& baseUrl) const;
    std::string BackendUrl() const;
    /// A new world (the old one dropped) whose data source talks to baseUrl.
    engine::World& NewWorld(const std::string& baseUrl);

    /// Steps 1/60 s frames until done() or `seconds` of real time; true when done.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0);
    void StepFrames(int frames);

    /// Rows of a kind on the backend, matching column = value pairs.
    std::vector<engine::Json> Rows(const backend::RecordKind& kind,
                                   std::vector<std::pair<std::string, engine::Json>> equals = {});

    static std::unique_ptr<test_support::TempFolder> certFolder;
    static test_support::TestCertificates certs;
    std::unique_ptr<test_support::TempFolder> data;
    std::unique_ptr<backend::BackendServer> server;
    std::unique_ptr<RecordingServer> recorder;
    std::unique_ptr<engine::World> world;
};

}  // namespace services_test
