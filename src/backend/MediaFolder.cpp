/*
 * Keeps uploads under random names and lets a file be read or deleted only if its name has the
 * exact form that saving produces. That one name check also guards the clean-up of leftovers, so
 * foreign files in the folder stay untouched. Preparing comes first, because it makes the folder
 * that saves write into.
 */
#include "MediaFolder.h"

#include <fmt/format.h>

#include <random>

#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"

namespace backend {

engine::Status MediaFolder::Prepare(std::chrono::seconds minimumAge) const {
    if (auto s = engine::EnsureDirectory(dir); !s) return s;
    // A save cut short (the process killed mid-write) leaves its temporary file behind.
    std::error_code ec;
    std::size_t removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const auto tmp = name.find(".tmp");
        // The part before ".tmp" must itself be a stored name.
        if (tmp == std::string::npos || !IsStoredName(std::string_view(name).substr(0, tmp))) continue;
        std::error_code ignored;
        const auto written = std::filesystem::last_write_time(entry.path(), ignored);
        // A file whose time can't be read, or lies in the future, is kept.
        if (ignored || std::filesystem::file_time_type::clock::now() - written < minimumAge) continue;
        if (std::filesystem::remove(entry.path(), ignored)) ++removed;
    }
    if (removed > 0) engine::Log("MediaFolder: removed {0} unfinished uploads", removed);
    return {};
}

engine::Result<std::string> MediaFolder::Save(std::string_view bytes, std::string_view extension) const {
    std::random_device random;
    std::string name;
    // Four 32-bit draws, zero-padded to 8 digits each, give the 32 characters IsStoredName()
    // requires.
    for (int i = 0; i < 4; ++i) name += fmt::format("{:08x}", random());
    name += ".";
    name += extension;
    if (auto s = engine::WriteFileAtomic(dir / name, bytes); !s) {
        return engine::Result<std::string>::Failure("MediaFolder::Save(): " + s.error());
    }
    return name;
}

engine::Result<std::string> MediaFolder::Load(std::string_view name) const {
    if (!IsStoredName(name)) return engine::Result<std::string>::Failure("MediaFolder::Load(): not a stored name");
    return engine::ReadFileText(dir / std::string(name));
}

void MediaFolder::Remove(std::string_view name) const {
    if (!IsStoredName(name)) return;
    std::error_code ignored;
    std::filesystem::remove(dir / std::string(name), ignored);
}

bool MediaFolder::IsStoredName(std::string_view name) {
    const auto dot = name.find('.');
    // The dot must be at index 32 with 1 to 4 characters after it, so 37 is the longest length.
    if (dot != 32 || name.size() > dot + 5 || name.size() == dot + 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // No separator or second dot passes, so a name can't lead out of the folder.
        const bool ok = i == dot || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
        if (!ok) return false;
    }
    return true;
}

std::string_view MediaFolder::ExtensionFor(std::string_view contentType) {
    if (contentType == "image/png") return "png";
    if (contentType == "image/jpeg") return "jpg";
    return "bin";
}

}  // namespace backend
