#pragma once
// Where the game keeps its files: settings, the picture cache, logs.

#include <filesystem>
#include <string_view>

namespace engine {

/// The override when given, else $XDG_DATA_HOME/blocktower, else ~/.local/share/blocktower.
/// Created when missing (a failure is logged and the path still returned).
std::filesystem::path ResolveDataFolder(std::string_view overridePath = {});

/// Folder of the shipped content: $BLOCKTOWER_CONTENT_DIR, else the source tree's content/.
std::filesystem::path ContentFolder();

}  // namespace engine
