#pragma once
// A folder written beside its target and put in the target's place only when it is complete, so a
// run that fails or is killed half-way leaves the target exactly as it was. The staging folder has
// a fixed name beside the target; one left behind by a killed run is cleared by the next.
#include <filesystem>

#include "engine/core/Result.h"

namespace quartet::songdb {

class StagedFolder {
public:
    /// A fresh, empty staging folder for target; an error when the target is there but not a folder,
    /// or the staging folder cannot be made.
    static engine::Result<StagedFolder> begin(const std::filesystem::path& target);
    StagedFolder(StagedFolder&& other) noexcept;
    StagedFolder& operator=(StagedFolder&&) = delete;
    ~StagedFolder();  // removes the staging folder unless it was committed

    /// Where to write what will become the target.
    const std::filesystem::path& path() const { return staging_; }
    /// Puts the staging folder in the target's place in one step (the old target is then removed).
    engine::Result<void> commit();

    /// The staging folder's name beside a target: ".<name>.staging".
    static std::filesystem::path stagingPathOf(const std::filesystem::path& target);

private:
    StagedFolder(std::filesystem::path target, std::filesystem::path staging);
    std::filesystem::path target_;
    std::filesystem::path staging_;  // empty once committed or moved from
};

}  // namespace quartet::songdb
