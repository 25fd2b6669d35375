#pragma once
// The folder of uploaded files. Files are stored under names the server makes up, never under a
// name a client sent, and only such names are read back.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/io/Result.h"

namespace backend {

class MediaFolder {
public:
    explicit MediaFolder(std::filesystem::path dir) : dir(std::move(dir)) {}

    /// Makes the folder and removes the temporary files of saves that never finished and are at
    /// least `minimumAge` old: zero when this process alone uses the folder; when other backends
    /// share it, longer than any of their saves may still be running.
    engine::Status Prepare(std::chrono::seconds minimumAge = std::chrono::seconds(0)) const;
    /// Writes the bytes durably; returns the new file's name.
    engine::Result<std::string> Save(std::string_view bytes, std::string_view extension) const;
    engine::Result<std::string> Load(std::string_view name) const;
    void Remove(std::string_view name) const;

    /// True for names that Save() makes: hex digits, a dot and a short extension.
    static bool IsStoredName(std::string_view name);
    /// File extension for a content type ("png", "jpg", else "bin").
    static std::string_view ExtensionFor(std::string_view contentType);

private:
    std::filesystem::path dir;
};

}  // namespace backend
