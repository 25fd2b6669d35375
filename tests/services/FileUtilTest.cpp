/*
 * Gives the folder helper three paths in a temporary directory and compares its return value, the
 * directory on disk and the log, so that the three can't disagree.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestCertificates.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "services/FileUtil.h"

namespace tower {
namespace {

TEST(FileUtilTest, CreateFolderSaysWhetherTheFolderIsThere) {
    const test_support::TempFolder temp;
    const auto root = temp.Path();
    // A plain file sits where the third case needs a parent folder, which is what makes that case
    // fail.
    ASSERT_TRUE(engine::WriteFileAtomic(root / "file", std::string("x")));
    struct Case {
        const char* label;
        std::filesystem::path path;
        bool made;
    };
    const std::vector<Case> cases = {
        {"existing", root, true},
        {"new and nested", root / "a" / "textures/", true},
        {"below a file", root / "file" / "textures/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::LogCapture log;
        EXPECT_EQ(FileUtil::CreateFolder(c.path.string()), c.made);
        EXPECT_EQ(std::filesystem::is_directory(c.path), c.made);
        EXPECT_EQ(log.Contains("create folder failure:"), !c.made);
    }
}

}  // namespace
}  // namespace tower
