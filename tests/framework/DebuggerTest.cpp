/*
 * Checks when the framework's log calls reach the engine log and where the on/off switch is kept.
 * The first test builds one world per table row, sets the context up through settings, editor flag
 * and logging type, then logs a plain line and an error under a capture. The second flips the
 * switch in one world and reads the file again through a separate settings object. Both start from
 * a deleted settings file, so a value left by an earlier run can't change the outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/Debugger.h"
#include "framework/Telvar.h"
#include "framework/TelvarContext.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"

using TelvarEngine::Debugger;
using TelvarEngine::Telvar;
using TelvarEngine::TelvarContext;

namespace {

// Removes the file and leaves it absent, so settings opened on the path begin with nothing stored.
// The same name gives the same path again, which is why each table row can reuse "case".
std::filesystem::path FreshSettingsFile(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "telvar-debugger-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / (name + ".json");
    std::filesystem::remove(file);
    return file;
}

}  // namespace

TEST(Debugger, PrintsOnlyInsideTheEditorWhileEnableLogIsOne) {
    struct Case {
        const char* name;
        bool insideEditor;
        int enableLog;  // -1: setting absent
        engine::LogLevel loggingType;
        bool logPrints;
        bool errorPrints;
    };
    // The switch must be exactly 1 or absent: 2 mutes both lines just as 0 does. The logging type
    // is no rising threshold either, since Warning mutes plain lines while Error lets them
    // through.
    const Case cases[] = {
        {"editor, setting absent", true, -1, engine::LogLevel::Info, true, true},
        {"editor, ENABLE_LOG 1", true, 1, engine::LogLevel::Info, true, true},
        {"editor, ENABLE_LOG 0", true, 0, engine::LogLevel::Info, false, false},
        {"editor, ENABLE_LOG 2", true, 2, engine::LogLevel::Info, false, false},
        {"editor, warning level mutes plain logs", true, 1, engine::LogLevel::Warning, false, true},
        {"editor, error level", true, 1, engine::LogLevel::Error, true, true},
        {"device", false, 1, engine::LogLevel::Info, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto settings = std::make_shared<engine::Settings>(FreshSettingsFile("case"));
        if (c.enableLog >= 0) {
            ASSERT_TRUE(settings->SetInt("ENABLE_LOG", c.enableLog));
        }
        TelvarContext& context = TelvarContext::Of(world);
        context.UseSettings(settings);
        context.SetInsideEditor(c.insideEditor);
        Telvar::SetLoggingType(world, c.loggingType);

        // Opened after the setup, so the capture starts right before the two calls under test.
        engine::LogCapture log;
        Debugger::Log(world, "plain line");
        Debugger::LogError(world, "error {0}", 7);
        EXPECT_EQ(log.Contains("plain line"), c.logPrints);
        EXPECT_EQ(log.Contains("error 7"), c.errorPrints);
        // The query ignores the logging type: with Warning it is still true, like the error
        // column. On the device row it is false although 1 is stored.
        EXPECT_EQ(Telvar::EnableLog(world), c.errorPrints);
    }
}

TEST(Debugger, EnableLogIsStoredInTheLocalSettings) {
    const auto file = FreshSettingsFile("stored");
    {
        engine::World world;
        TelvarContext::Of(world).UseSettings(std::make_shared<engine::Settings>(file));
        TelvarContext::Of(world).SetInsideEditor(true);
        EXPECT_TRUE(Telvar::EnableLog(world));
        ASSERT_TRUE(Telvar::SetEnableLog(world, false));
        EXPECT_FALSE(Telvar::EnableLog(world));
    }
    engine::Settings reread(file);
    // The fallback of 1 differs from the stored 0, so a key that never reached the file would fail
    // here.
    EXPECT_EQ(reread.GetInt("ENABLE_LOG", 1), 0);

    // This world was given no settings, so there is nowhere to store the switch and the call has
    // to report failure.
    engine::World bare;
    EXPECT_FALSE(Telvar::SetEnableLog(bare, true).ok());
}
