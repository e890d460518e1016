#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace quartet::engine {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_HOLDER_TEXT = 32;  // a process id and a line end, with room to spare

// The process id the holder wrote into the file, as text; empty when it cannot be read or is no number.
std::string holderOf(int descriptor) {
    char text[MAX_HOLDER_TEXT] = {};
    const ssize_t n = pread(descriptor, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string holder(text, static_cast<std::size_t>(n));
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    const bool digits = !holder.empty() && std::all_of(holder.begin(), holder.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? holder : std::string();
}

// Replaces the file's contents with this program's process id.
void writeHolder(int descriptor) {
    const std::string pid = fmt::format("{}\n", getpid());
    if (ftruncate(descriptor, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = pwrite(descriptor, pid.data(), pid.size(), 0);
}

}  // namespace

Result<DataFolderLock> DataFolderLock::take(const fs::path& folder) {
    const fs::path file = folder / FILE_NAME;
    std::error_code created;
    fs::create_directories(folder, created);
    // Never blocking, and never following a link: the lock file is ours, a plain file or nothing. A
    // folder that cannot be written may still hold one to lock, read-only.
    constexpr int FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | FLAGS, 0644);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS)) descriptor = ::open(file.c_str(), O_RDONLY | FLAGS);
    if (descriptor < 0)
        return DataFolderLock(-1, fmt::format("the lock file {} cannot be opened: {}", file.string(), std::strerror(errno)));
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return DataFolderLock(-1, fmt::format("the lock file {} is not a regular file", file.string()));
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int failure = errno;
        const std::string holder = holderOf(descriptor);
        ::close(descriptor);
        if (failure != EWOULDBLOCK)
            return DataFolderLock(-1, fmt::format("the lock file {} cannot be locked: {}", file.string(), std::strerror(failure)));
        return Error{fmt::format("the data folder {} is in use by another quartet{}", folder.string(),
                                 holder.empty() ? "" : " (process " + holder + ")")};
    }
    writeHolder(descriptor);
    return DataFolderLock(descriptor, {});
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this == &other) return *this;
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    problem_ = std::move(other.problem_);
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);  // closing lets go of the flock
}

}  // namespace quartet::engine
