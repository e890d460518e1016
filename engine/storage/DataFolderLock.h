#pragma once
// One program per data folder: a lock file in the folder, held with flock for the life of this
// object. The kernel lets go of a flock when its holder ends, however it ends, so a lock file left
// by a program that crashed is simply taken over; the file itself stays, holding the last holder's
// process id for the message a second program shows.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quartet::engine {

class DataFolderLock {
public:
    /// The lock file's name in the data folder.
    static constexpr std::string_view FILE_NAME = "quartet.lock";

    /// Takes the folder's lock, creating the folder and the file as needed. An error when another
    /// program holds it, naming the folder and that program's process id. Where no lock file can be
    /// made (a folder that cannot be written), the lock holds nothing and says why.
    static Result<DataFolderLock> take(const std::filesystem::path& folder);

    /// Takes over the other lock; the other then holds nothing.
    DataFolderLock(DataFolderLock&& other) noexcept;
    /// Lets go of this lock and takes over the other's.
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    /// Lets go of the lock (the file stays for the next program).
    ~DataFolderLock();

    /// True when this program holds the folder's lock.
    bool held() const { return descriptor_ >= 0; }
    /// Why nothing is held, for a lock that holds nothing.
    const std::string& problem() const { return problem_; }

private:
    DataFolderLock(int descriptor, std::string problem) : descriptor_(descriptor), problem_(std::move(problem)) {}

    int descriptor_ = -1;
    std::string problem_;
};

}  // namespace quartet::engine
