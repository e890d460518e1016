/*
 * Reads whole files into memory and replaces them without exposing a half-written target. A
 * replacement goes to a sibling file, is synced, and only then is renamed over the target.
 * Failures return an Error naming the target path, after an attempt to remove the sibling.
 */
#include "engine/storage/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quartet::engine {

namespace {

std::string reason() { return errno ? std::strerror(errno) : "the write failed"; }

// Writes all bytes and flushes them to the disk before the rename makes them the file.
bool writeDurably(const std::filesystem::path& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        // A write may accept fewer bytes than asked: if 6 of 10 are taken, the next call starts at
        // offset 6 with 4 left.
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // Closing comes first in the condition so the descriptor is released even when the sync
    // failed.
    return ::close(fd) == 0 && synced;
}

}  // namespace

Result<std::string> readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot open " + path.string()};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"cannot read " + path.string()};
    return text;
}

Result<void> replaceTextFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path partial = path;
    // Staying in the target's folder lets the rename replace it in one step.
    partial += ".partial";
    errno = 0;
    if (!writeDurably(partial, text)) {
        // Captured before the removal below, which may change errno.
        const std::string why = reason();
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return Error{"cannot write " + path.string() + ": " + why};
    }
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return Error{"cannot write " + path.string() + ": " + renamed.message()};
    }
    return {};
}

}  // namespace quartet::engine
