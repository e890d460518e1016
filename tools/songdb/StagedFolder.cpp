#include "tools/songdb/StagedFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace quartet::songdb {

namespace {

// "db/" and "db" name the same target; the staging folder goes beside it, not inside.
std::filesystem::path targetOf(const std::filesystem::path& given) {
    std::filesystem::path target = std::filesystem::absolute(given).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    return target;
}

engine::Error folderError(const std::string& what, const std::filesystem::path& folder, const std::string& why) {
    return engine::Error{fmt::format("cannot {} {}: {}", what, folder.string(), why)};
}

}  // namespace

std::filesystem::path StagedFolder::stagingPathOf(const std::filesystem::path& target) {
    const std::filesystem::path normal = targetOf(target);
    return normal.parent_path() / ("." + normal.filename().string() + ".staging");
}

engine::Result<StagedFolder> StagedFolder::begin(const std::filesystem::path& given) {
    const std::filesystem::path target = targetOf(given);
    std::error_code error;
    if (std::filesystem::exists(target, error) && !std::filesystem::is_directory(target, error))
        return engine::Error{fmt::format("{} is there but is not a folder; nothing was written", target.string())};
    const std::filesystem::path staging = stagingPathOf(target);
    std::filesystem::remove_all(staging, error);
    if (error) return folderError("clear the staging folder", staging, error.message());
    std::filesystem::create_directories(staging, error);
    if (error) return folderError("create the staging folder", staging, error.message());
    return StagedFolder(target, staging);
}

StagedFolder::StagedFolder(std::filesystem::path target, std::filesystem::path staging)
    : target_(std::move(target)), staging_(std::move(staging)) {}

StagedFolder::StagedFolder(StagedFolder&& other) noexcept : target_(std::move(other.target_)), staging_(std::move(other.staging_)) {
    other.staging_.clear();
}

StagedFolder::~StagedFolder() {
    std::error_code ignored;
    if (!staging_.empty()) std::filesystem::remove_all(staging_, ignored);
}

// With a target already there the two folders trade places in one rename, so there is no moment
// without a whole target; the old one is then where the staging folder was, and goes.
engine::Result<void> StagedFolder::commit() {
    std::error_code error;
    const bool replacing = std::filesystem::exists(target_, error);
    const int moved = replacing ? renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE)
                                : rename(staging_.c_str(), target_.c_str());
    if (moved != 0) return folderError("put the new folder in place at", target_, std::strerror(errno));
    if (!replacing) staging_.clear();
    return {};
}

}  // namespace quartet::songdb
