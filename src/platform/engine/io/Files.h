#pragma once
// File operations: whole-file reads and crash-safe writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> ReadFileBytes(const std::filesystem::path& file);
Result<std::string> ReadFileText(const std::filesystem::path& file);
/// Writes to a temporary file beside the target, flushes it to disk and renames it over the
/// target, so a reader sees the old or the new content, never a mix.
Status WriteFileAtomic(const std::filesystem::path& file, std::string_view content);
Status WriteFileAtomic(const std::filesystem::path& file, const Bytes& content);
Status EnsureDirectory(const std::filesystem::path& dir);

}  // namespace engine
