/*
 * Makes a folder with its missing parents and reports the outcome as a bool.
 */
#include "FileUtil.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/log/Log.h"

namespace tower {

bool FileUtil::CreateFolder(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    // This call sets error anew, so a failed lookup above does not count as failure.
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path)) {
        engine::LogError("create folder failure:{0}", error ? error.message() : "not a folder");
        return false;
    }
    return true;
}

}  // namespace tower
