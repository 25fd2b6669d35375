/*
 * Checks that Settings writes each change to its JSON file and that a fresh instance reads the
 * same values back. The tests open the same path several times, so what they compare comes from
 * disk and not from memory. Damaged content and a writer killed in the middle of its work are
 * covered too. Each test runs in its own directory, made before it and removed after it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

}  // namespace

TEST_F(SettingsFile, ValuesSurviveReopeningAndKeepTheirTypes) {
    {
        // The inner scope ends this instance before the file is opened again.
        Settings s(file);
        EXPECT_TRUE(s.SetInt("ENABLE_LOG", 1));
        EXPECT_TRUE(s.SetFloat("MusicVolume", 0.25f));
        // A whole number must still come back as a float, although 2 could pass for an int in
        // JSON.
        EXPECT_TRUE(s.SetFloat("Whole", 2.0f));
        EXPECT_TRUE(s.SetString("___APPLICATION_LANGUAGE___", "Chinese"));
    }
    Settings s(file);
    EXPECT_EQ(s.GetInt("ENABLE_LOG"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(s.GetFloat("Whole"), 2.0f);
    EXPECT_EQ(s.GetString("___APPLICATION_LANGUAGE___"), "Chinese");
    EXPECT_EQ(s.GetInt("MusicVolume", 7), 7) << "a float key read as int gives the default";
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    EXPECT_TRUE(s.DeleteKey("ENABLE_LOG"));
    // The temporary instance reads the file while s is still open, so the deletion must already be
    // on disk.
    EXPECT_FALSE(Settings(file).HasKey("ENABLE_LOG"));
}

TEST_F(SettingsFile, MalformedFileIsReportedAndKeptUntilAValueIsSet) {
    const std::string garbage = "{\"ENABLE_LOG\": 1, oops";
    std::ofstream(file) << garbage;
    LogCapture log;
    Settings s(file);
    EXPECT_EQ(log.Count(file.string()), 1);
    // The broken text does contain a value of 1 for this key, but nothing is taken from a file
    // that fails to parse.
    EXPECT_EQ(s.GetInt("ENABLE_LOG", 5), 5);
    EXPECT_EQ(*ReadFileText(file), garbage);
    EXPECT_TRUE(s.SetInt("ENABLE_LOG", 0));
    // The first successful set replaces the broken text with a valid file.
    EXPECT_EQ(Settings(file).GetInt("ENABLE_LOG", 5), 0);
}

TEST_F(SettingsFile, AKilledWriterNeverLeavesAHalfWrittenFile) {
    { Settings(file).SetString("seed", "x"); }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes without end and leaves only through SIGKILL, so it never returns into
        // the test framework.
        if (child == 0) {
            SetLogEnabled(false);
            Settings s(file);
            const std::string big(20000, 'a' + static_cast<char>(attempt));
            // The 50 rotating keys let the payload grow to about 1,000,000 characters and no
            // further, which keeps the child busy writing.
            for (int i = 0;; ++i) s.SetString("payload" + std::to_string(i % 50), big);
        }
        // The delays are 30, 47, 64, 81 and 98 ms, so the kill lands at a different point of the
        // writing each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 17 * attempt));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The capture has to exist before the file is reopened, or a parse message would be
        // missed.
        LogCapture log;
        Settings reread(file);
        // The seed was stored before the first fork, so losing it would mean that an older
        // complete file was damaged.
        EXPECT_EQ(reread.GetString("seed"), "x") << "attempt " << attempt;
        EXPECT_FALSE(log.Contains("malformed")) << "attempt " << attempt;
    }
}
