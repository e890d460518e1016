/*
 * Appends lines to a file through a POSIX descriptor and rotates it by renaming once a line would
 * pass the size limit. open() makes the folder and descriptor before any object exists, so a
 * LogFile always starts with an open descriptor. append() compares its running size with the
 * limit, calls rotate() if needed, then writes.
 */
#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace quartet::engine {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// An open descriptor for appending, and the size the file has already; an error says why not.
Result<std::pair<int, std::uintmax_t>> openForAppending(const fs::path& path) {
    // O_APPEND makes each write land at the current end of the file, even when another process has
    // added to it.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return Error{"cannot open the log file " + quoted(path) + ": " + std::strerror(errno)};
    struct stat status {};
    // If the size cannot be read, counting starts from 0.
    const std::uintmax_t size = fstat(descriptor, &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
    return std::pair{descriptor, size};
}

}  // namespace

Result<std::unique_ptr<LogFile>> LogFile::open(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code failed;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), failed);
    if (failed) return Error{"cannot make the folder of the log file " + quoted(path) + ": " + failed.message()};
    auto opened = openForAppending(path);
    if (!opened) return opened.error();
    return std::unique_ptr<LogFile>(new LogFile(path, opened->first, opened->second, maxBytes));
}

LogFile::LogFile(fs::path path, int descriptor, std::uintmax_t size, std::uintmax_t maxBytes)
    : path_(std::move(path)), descriptor_(descriptor), size_(size), maxBytes_(maxBytes) {}

LogFile::~LogFile() { ::close(descriptor_); }

fs::path LogFile::olderFile(int age) const { return fs::path(path_.string() + "." + std::to_string(age)); }

Result<void> LogFile::append(std::string_view line) {
    std::string text(line);
    text += '\n';
    // An empty file never rotates, so a line longer than the limit is still written whole. With a
    // limit of 100 and 90 bytes present, 10 more bytes including the newline fit, while 11 rotate
    // first.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        if (auto rotated = rotate(); !rotated) return rotated.error();
    }
    const ssize_t written = ::write(descriptor_, text.data(), text.size());
    if (written < 0) return Error{"cannot write to the log file " + quoted(path_) + ": " + std::strerror(errno)};
    // Counted before the short-write check, so size_ includes a partial line too.
    size_ += static_cast<std::uintmax_t>(written);
    if (static_cast<std::size_t>(written) < text.size())
        return Error{"the log file " + quoted(path_) + " took only part of a line (the disk may be full)"};
    return {};
}

Result<void> LogFile::rotate() {
    // Each older file moves one place on; renaming over the oldest drops it.
    std::error_code ignored;
    // Goes from oldest to newest so no file is overwritten before it has moved. Errors are ignored
    // because the older files may not exist yet.
    for (int age = OLDER_FILES; age > 1; --age) fs::rename(olderFile(age - 1), olderFile(age), ignored);
    std::error_code failed;
    fs::rename(path_, olderFile(1), failed);
    // Another copy of the program may have rotated the shared file a moment ago.
    if (failed && failed != std::errc::no_such_file_or_directory)
        return Error{"cannot rotate the log file " + quoted(path_) + ": " + failed.message()};
    // The new file is opened before the old descriptor is closed, so on failure descriptor_ stays
    // valid for the destructor to close.
    auto opened = openForAppending(path_);
    if (!opened) return opened.error();
    ::close(descriptor_);
    descriptor_ = opened->first;
    size_ = opened->second;
    return {};
}

}  // namespace quartet::engine
