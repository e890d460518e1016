#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "engine/core/Memory.h"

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

// What a file that is not a regular one is, for the message that refuses it.
std::string typeOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Refuses what is not a regular file, or is larger than the cap, by its status alone.
Result<void> checkReadable(const std::filesystem::path& path, const struct stat& status, std::uintmax_t maxBytes) {
    if (!S_ISREG(status.st_mode)) return Error{path.string() + " is " + typeOf(status.st_mode) + ", not a regular file"};
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > maxBytes)
        return Error{fmt::format("{} is {} bytes, more than the {} bytes a file of its kind may have", path.string(), size, maxBytes)};
    return {};
}

// Reads exactly `size` bytes; false when the file ends early or a read fails.
bool readAll(int fd, unsigned char* to, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, to + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The type and size are checked before the file is opened, so a FIFO or a device never blocks
// the reader; the open does not block either, and the opened file is checked again in case it
// was swapped in between. One read of the file's size, so a song is not read a piece at a time.
template <class Container>
Result<Container> readWhole(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return Error{"cannot open " + path.string()};
    if (Result<void> readable = checkReadable(path, status, maxBytes); !readable) return readable.error();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Error{"cannot open " + path.string() + ": " + std::strerror(errno)};
    Result<Container> read = Error{"cannot read " + path.string() + " to its end"};
    if (::fstat(fd, &status) != 0) {
        read = Error{"cannot read " + path.string()};
    } else if (Result<void> readable = checkReadable(path, status, maxBytes); !readable) {
        read = readable.error();
    } else if (!memoryFor(static_cast<std::size_t>(status.st_size))) {
        read = Error{fmt::format("not enough memory to read {} ({} bytes)", path.string(), status.st_size)};
    } else {
        try {
            Container data(static_cast<std::size_t>(status.st_size), {});
            if (readAll(fd, reinterpret_cast<unsigned char*>(data.data()), data.size())) read = std::move(data);
        } catch (const std::bad_alloc&) {
            read = Error{fmt::format("not enough memory to read {} ({} bytes)", path.string(), status.st_size)};
        }
    }
    ::close(fd);
    return read;
}

}  // namespace

Result<std::string> readTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return readWhole<std::string>(path, maxBytes);
}

Result<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return readWhole<std::vector<unsigned char>>(path, maxBytes);
}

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
