#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// One read of the file's size, so a song of megabytes is not read a character at a time.
template <class Container>
Result<Container> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Error{"cannot open " + path.string()};
    const std::streamoff size = in.tellg();
    if (size < 0) return Error{"cannot read " + path.string()};
    Container data(static_cast<std::size_t>(size), {});
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) return Error{"cannot read " + path.string() + " to its end"};
    return data;
}

}  // namespace

Result<std::string> readTextFile(const std::filesystem::path& path) { return readWhole<std::string>(path); }

Result<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path) { return readWhole<std::vector<unsigned char>>(path); }

Result<void> replaceTextFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path partial = path;
    partial += ".partial";
    errno = 0;
    if (!writeDurably(partial, text)) {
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
