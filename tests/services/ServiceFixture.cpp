/*
 * Gives each test its own data folder and builds, on request, a real backend, a recording server
 * and a world that talks to either. The certificates are made once per suite and shared, so the
 * servers and the client configuration agree on the same CA and pin. A test starts a server first,
 * passes its URL to NewWorld(), then steps the world until the replies have come in.
 */
#include "ServiceFixture.h"

#include <chrono>
#include <thread>

#include "services/DataSourceFactory.h"

namespace services_test {

std::unique_ptr<test_support::TempFolder> ServiceFixture::certFolder;
test_support::TestCertificates ServiceFixture::certs;

void ServiceFixture::SetUpTestSuite() {
    certFolder = std::make_unique<test_support::TempFolder>();
    certs = test_support::MakeCertificates(certFolder->Path());
}

void ServiceFixture::TearDownTestSuite() { certFolder.reset(); }

void ServiceFixture::SetUp() { data = std::make_unique<test_support::TempFolder>(); }

// The world goes before the servers it talks to, and the folder last, because the backend's
// database and media lie in it.
void ServiceFixture::TearDown() {
    world.reset();
    StopBackend();
    recorder.reset();
    data.reset();
}

void ServiceFixture::StartBackend(bool seed, bool logRequests) {
    backend::BackendOptions options;
    options.port = 0;
    // The paths depend only on the per-test folder, so StopBackend() followed by StartBackend()
    // within one test points at the same database and media again.
    options.dbFile = (data->Path() / "backend.db").string();
    options.mediaDir = (data->Path() / "media").string();
    options.certFile = certs.certFile.string();
    options.keyFile = certs.keyFile.string();
    options.seedDir = seed ? BLOCKTOWER_CONTENT_DIR "/levels" : "";
    options.logRequests = logRequests;
    auto created = backend::BackendServer::Create(options);
    ASSERT_TRUE(created) << created.error();
    server = std::move(*created);
    server->Start();
}

void ServiceFixture::StopBackend() {
    world.reset();
    if (server) server->Stop();
    server.reset();
}

void ServiceFixture::StartRecorder() { recorder = std::make_unique<RecordingServer>(certs); }

tower::BackendConfig ServiceFixture::ConfigFor(const std::string& baseUrl) const {
    tower::BackendConfig config;
    config.address = baseUrl;
    config.caFile = certs.caFile.string();
    config.PUB_KEY = certs.pin;
    return config;
}

// Needs a started backend: the port is read from the running server, since the options ask for
// port 0.
std::string ServiceFixture::BackendUrl() const { return "https://127.0.0.1:" + std::to_string(server->Port()) + "/"; }

engine::World& ServiceFixture::NewWorld(const std::string& baseUrl) {
    world.reset();
    world = std::make_unique<engine::World>();
    tower::DataSourceFactory::Install(*world, ConfigFor(baseUrl));
    return *world;
}

// Needs a world from NewWorld(). The condition is tested before the deadline, so one that already
// holds succeeds even with a limit of 0 seconds.
bool ServiceFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world->Step(1.0f / 60.0f);
        // Each step advances the world by 1/60 s whatever the clock says; the short sleep gives
        // the server's threads time to answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ServiceFixture::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
}

std::vector<engine::Json> ServiceFixture::Rows(const backend::RecordKind& kind,
                                               std::vector<std::pair<std::string, engine::Json>> equals) {
    backend::ListQuery query;
    query.equals = std::move(equals);
    // Asks for one page only, so a test that expects more than 1000 rows can't count them here.
    query.pageSize = 1000;
    auto result = server->Store().List(kind, query);
    EXPECT_TRUE(result) << result.error();
    return result ? result->rows : std::vector<engine::Json>{};
}

}  // namespace services_test
