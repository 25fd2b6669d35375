/*
 * Chooses the folders for saved data and shipped content from overrides and environment variables,
 * treating an empty variable as unset.
 */
#include "DataFolder.h"

#include <cstdlib>

#include "../io/Files.h"
#include "../log/Log.h"

namespace engine {

std::filesystem::path ResolveDataFolder(std::string_view overridePath) {
    std::filesystem::path folder;
    if (!overridePath.empty()) {
        folder = std::filesystem::path(overridePath);
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::filesystem::path(xdg) / "blocktower";
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the path is relative to the working directory.
        folder = std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "blocktower";
    }
    if (auto made = EnsureDirectory(folder); !made) LogError("ResolveDataFolder(): {0}", made.error());
    return folder;
}

std::filesystem::path ContentFolder() {
    if (const char* dir = std::getenv("BLOCKTOWER_CONTENT_DIR"); dir && *dir) return dir;
    // Falls back to the macro of the same name, fixed when the program is built.
    return BLOCKTOWER_CONTENT_DIR;
}

}  // namespace engine
