#pragma once
// Test helpers: a temporary folder and a CA with a server certificate made at run time by
// scripts/gen-cert.sh.

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

struct TestCertificates {
    std::filesystem::path caFile;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    std::string pin;  ///< "sha256//..." of the server key
};

/// A new CA and server certificate (127.0.0.1, localhost) under dir; fails the test on error.
TestCertificates MakeCertificates(const std::filesystem::path& dir);

}  // namespace test_support
