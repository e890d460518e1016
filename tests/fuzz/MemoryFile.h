#pragma once
// A file that lives in memory only (memfd), reached by a path like any other file: readers that
// take a path can be fed a new input at every call without leaving files behind.
#include <filesystem>
#include <span>

namespace quartet::fuzz {

class MemoryFile {
public:
    /// An empty file; a system without memfd is a setup mistake and aborts.
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /// Makes the bytes the file's whole content.
    void replace(std::span<const unsigned char> bytes);
    /// The path that opens the file.
    const std::filesystem::path& path() const { return path_; }

private:
    int fd_;
    std::filesystem::path path_;
};

}  // namespace quartet::fuzz
