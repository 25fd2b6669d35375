/*
 * Makes uniquely named temporary folders that are deleted with their owner, and runs a script that
 * fills a folder with certificate files before reading back the pin.
 */
#include "TestCertificates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace test_support {

TempFolder::TempFolder() {
    std::random_device random;
    path = std::filesystem::temp_directory_path() / ("blocktower-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    // The error_code overload reports filesystem errors here instead of throwing them out of the
    // destructor, which would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

TestCertificates MakeCertificates(const std::filesystem::path& dir) {
    const std::string command = std::string(BLOCKTOWER_SOURCE_DIR "/scripts/gen-cert.sh '") + dir.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    TestCertificates c{dir / "ca.crt", dir / "server.crt", dir / "server.key", {}};
    std::ifstream pin(dir / "server.pin");
    std::getline(pin, c.pin);
    EXPECT_EQ(c.pin.rfind("sha256//", 0), 0u) << c.pin;
    return c;
}

}  // namespace test_support
