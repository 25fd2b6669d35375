/*
 * Certificates are made once per suite and shared by its tests, while the data folder, database
 * and client are new for each test. No server runs until StartServer is called, and Url and Call
 * need one because they read its port. A restart keeps the database, so stored records outlive it
 * within a test.
 */
#include "BackendFixture.h"

#include "TestDatabase.h"

namespace backend_test {

std::unique_ptr<test_support::TempFolder> BackendFixture::certFolder;
test_support::TestCertificates BackendFixture::certs;

void BackendFixture::SetUpTestSuite() {
    certFolder = std::make_unique<test_support::TempFolder>();
    certs = test_support::MakeCertificates(certFolder->Path());
}

void BackendFixture::TearDownTestSuite() { certFolder.reset(); }

void BackendFixture::SetUp() {
    data = std::make_unique<test_support::TempFolder>();
    database = FreshDatabase(data->Path());
    client = std::make_unique<rest::RestClient>(rest::TlsOptions{certs.caFile.string(), certs.pin});
}

void BackendFixture::TearDown() {
    // With the client gone first, its connections are closed and StopServer does not build a new
    // one. The data folder goes last, after the server that works in it has stopped.
    client.reset();
    StopServer();
    data.reset();
}

std::size_t BackendFixture::ShippedLevelCount() {
    std::size_t count = 0;
    for (const auto& e : std::filesystem::directory_iterator(BLOCKTOWER_CONTENT_DIR "/levels")) {
        if (e.path().extension() == ".json") ++count;
    }
    return count;
}

backend::BackendOptions BackendFixture::Options(int pageSize, bool seed, bool logRequests) const {
    backend::BackendOptions options;
    options.host = listenHost;
    // Port 0 lets the system pick a free port; Url and Call ask the running server which one it
    // got.
    options.port = 0;
    options.dbFile = database;
    options.mediaDir = MediaDir().string();
    options.certFile = certs.certFile.string();
    options.keyFile = certs.keyFile.string();
    const std::string shipped = BLOCKTOWER_CONTENT_DIR "/levels";
    options.seedDir = seed ? (seedDir.empty() ? shipped : seedDir.string()) : "";
    options.pageSize = pageSize;
    options.logRequests = logRequests;
    options.limits = limits;
    return options;
}

void BackendFixture::StartServer(int pageSize, bool seed, bool logRequests) {
    StopServer();
    auto created = backend::BackendServer::Create(Options(pageSize, seed, logRequests));
    ASSERT_TRUE(created) << created.error();
    server = std::move(*created);
    server->Start();
}

void BackendFixture::StopServer() {
    // Idle keep-alive connections would hold the server's workers until their time-out.
    if (client) client = std::make_unique<rest::RestClient>(rest::TlsOptions{certs.caFile.string(), certs.pin});
    if (server) server->Stop();
    server.reset();
}

std::string BackendFixture::Url(const std::string& path) const {
    // The added slash doubles the one in the path: "/accounts/" becomes "//accounts/" after the
    // port.
    return "https://127.0.0.1:" + std::to_string(server->Port()) + "/" + path;
}

BackendFixture::Answer BackendFixture::Call(rest::Method method, const std::string& path, const std::string& body) {
    return CallAt(server->Port(), method, path, body);
}

BackendFixture::Answer BackendFixture::CallAt(int port, rest::Method method, const std::string& path,
                                              const std::string& body) {
    rest::Request request;
    request.method = method;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/" + path;
    request.body = body;
    auto promise = client->Send(request);
    Settle(promise);
    if (promise.IsResolved()) return {promise.Value()->status, promise.Value()->body, promise.Value()->contentType};
    // An HTTP error such as 404 rejects the promise but is still a valid answer here, without a
    // content type. Only a promise still pending after Settle's time limit fails the test.
    if (promise.IsRejected()) return {promise.Error()->status, promise.Error()->body, {}};
    ADD_FAILURE() << "no answer for " << path;
    return {};
}

}  // namespace backend_test
