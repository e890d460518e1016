#pragma once
// A log file that keeps to a size: when a line would take it past its limit, the file becomes
// name.1 (name.1 becomes name.2, the oldest is dropped) and a fresh one begins. Each line is
// appended with one write, so a crash loses no line already written and two copies of the program
// may share the file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"

namespace quartet::engine {

class LogFile {
public:
    /// The size a file grows to before it is rotated.
    static constexpr std::uintmax_t MAX_BYTES = 1024 * 1024;
    /// Older files kept beside the current one: name.1 and name.2.
    static constexpr int OLDER_FILES = 2;

    /// Opens the file for appending, making it and its folder; an error names the file and says why not.
    static Result<std::unique_ptr<LogFile>> open(const std::filesystem::path& path, std::uintmax_t maxBytes = MAX_BYTES);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Appends the text as one line, rotating first when it would not fit; an error says why it was not written.
    Result<void> append(std::string_view line);
    /// The file lines go to now.
    const std::filesystem::path& path() const { return path_; }
    /// The name of an older file: 1 for the newest of them.
    std::filesystem::path olderFile(int age) const;

private:
    LogFile(std::filesystem::path path, int descriptor, std::uintmax_t size, std::uintmax_t maxBytes);
    Result<void> rotate();

    std::filesystem::path path_;
    int descriptor_;
    std::uintmax_t size_;
    std::uintmax_t maxBytes_;
};

}  // namespace quartet::engine
