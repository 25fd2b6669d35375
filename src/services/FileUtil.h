#pragma once
// Folder helper of the picture cache.

#include <string>

namespace tower {

struct FileUtil {
    /// True when the folder exists or was made; false, with "create folder failure:" and the
    /// reason in the log, when making it failed.
    static bool CreateFolder(const std::string& path);
};

}  // namespace tower
