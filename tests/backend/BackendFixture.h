#pragma once
// A real backend over HTTPS on a loopback port chosen at run time, with a CA made for the test
// run, a fresh database and media folder per test, and a REST client that trusts the CA.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "TestCertificates.h"
#include "backend/BackendServer.h"
#include "platform/rest/RestClient.h"

namespace backend_test {

class BackendFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// (Re)starts the server on the test's database with these changes to the defaults.
    void StartServer(int pageSize = 100, bool seed = true, bool logRequests = false);
    void StopServer();

    /// The game's base URL ends with a slash and its paths start with one.
    std::string Url(const std::string& path) const;
    std::filesystem::path MediaDir() const { return data->Path() / "media"; }
    std::filesystem::path DataDir() const { return data->Path(); }
    /// Layouts in the shipped levels folder, which the server seeds.
    static std::size_t ShippedLevelCount();
    /// Levels folder the next StartServer(seed = true) seeds from; the shipped one when empty.
    std::filesystem::path seedDir;
    /// Limits of the next StartServer().
    backend::http::ServerLimits limits;
    /// Address the next StartServer() listens on; "::" takes IPv4 clients too, as IPv6 sockets.
    std::string listenHost = "127.0.0.1";

    template <class T>
    const T& Await(rest::Promise<T>& promise) {
        Settle(promise);
        if (!promise.IsResolved()) {
            ADD_FAILURE() << "request failed: " << promise.Error()->message;
            static const T none{};
            return none;
        }
        return *promise.Value();
    }
    template <class T>
    const rest::RequestError& AwaitFailure(rest::Promise<T>& promise) {
        Settle(promise);
        static const rest::RequestError none{};
        if (!promise.IsRejected()) {
            ADD_FAILURE() << "request succeeded";
            return none;
        }
        return *promise.Error();
    }
    template <class T>
    void Settle(rest::Promise<T>& promise) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!promise.IsSettled() && std::chrono::steady_clock::now() < end) client->Wait(0.01);
    }

    /// Status and body of a raw request (failures included).
    struct Answer {
        long status = 0;
        std::string body;
        std::string contentType;
    };
    Answer Call(rest::Method method, const std::string& path, const std::string& body = {});
    /// The same, to another server on this machine.
    Answer CallAt(int port, rest::Method method, const std::string& path, const std::string& body = {});
    /// The options StartServer() uses.
    backend::BackendOptions Options(int pageSize, bool seed, bool logRequests) const;

    static std::unique_ptr<test_support::TempFolder> certFolder;
    static test_support::TestCertificates certs;
    std::unique_ptr<test_support::TempFolder> data;
    std::string database;  ///< an SQLite file or a postgresql:// URI, new for each test
    std::unique_ptr<backend::BackendServer> server;
    std::unique_ptr<rest::RestClient> client;
};

}  // namespace backend_test
