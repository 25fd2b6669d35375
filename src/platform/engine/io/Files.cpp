/*
 * Reads whole files into memory and replaces files by way of a temporary one. Failures come back
 * as a Result or Status with a message instead of an exception for the I/O error. WriteFileAtomic
 * depends on its order: create the directory, write the temporary file, flush, close, rename, then
 * flush the directory.
 */
#include "Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace engine {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// write may accept fewer bytes than asked, so the loop advances by what was taken: 10 bytes with 4
// accepted leaves 6 for the next round. A call interrupted by a signal is simply repeated.
Status WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::Failure(ErrnoText());
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return {};
}

}  // namespace

Result<Bytes> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<Bytes>::Failure("cannot open " + file.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Result<Bytes>::Failure("cannot read " + file.string());
    return bytes;
}

Result<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<std::string>::Failure("cannot open " + file.string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Result<std::string>::Failure("cannot read " + file.string());
    return text;
}

// A directory that already exists counts as success, and missing parents are created too.
Status EnsureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Status::Failure("cannot create " + dir.string() + ": " + ec.message());
    return {};
}

Status WriteFileAtomic(const std::filesystem::path& file, std::string_view content) {
    const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (auto s = EnsureDirectory(dir); !s) return s;
    std::random_device rd;
    // The temporary file sits in the target's own directory because a rename is atomic only within
    // one file system. Process id and random number keep concurrent writers off each other's file.
    const auto temp = dir / (file.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rd()));

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Failure("cannot create " + temp.string() + ": " + ErrnoText());
    Status written = WriteAll(fd, content.data(), content.size());
    // Flushed before the rename; otherwise a crash could leave the new name pointing at incomplete
    // data.
    if (written && ::fsync(fd) != 0) written = Status::Failure(ErrnoText());
    // The descriptor is closed even after a failed write, but the first error is the one kept.
    if (::close(fd) != 0 && written) written = Status::Failure(ErrnoText());
    if (!written) {
        ::unlink(temp.c_str());
        return Status::Failure("cannot write " + file.string() + ": " + written.error());
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const std::string why = ErrnoText();
        ::unlink(temp.c_str());
        return Status::Failure("cannot replace " + file.string() + ": " + why);
    }
    // Flushing the directory makes the rename itself durable. This is best effort: the new content
    // is already in place, so a failure here is not reported.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Status WriteFileAtomic(const std::filesystem::path& file, const Bytes& content) {
    return WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

}  // namespace engine
