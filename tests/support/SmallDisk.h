#pragma once
// A small tmpfs of its own at a folder, where the machine allows mounting one (as root outside a
// locked-down container), to fill or make read-only like a real disk; unmounted when it ends.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace quartet::testing {

class SmallDisk {
public:
    /// Mounts a tmpfs of 512 KiB at the folder, creating it; see mounted() for whether it worked.
    explicit SmallDisk(std::filesystem::path at) : at_(std::move(at)) {
        std::filesystem::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, OPTIONS) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(at_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Whether the tmpfs is there; else why not, for the test's skip message.
    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return why_; }
    const std::filesystem::path& path() const { return at_; }

    /// Fills every free block with one file.
    void fill() {
        std::ofstream out(at_ / FILLER, std::ios::binary);
        const std::string block(4096, '\0');
        while (out.write(block.data(), block.size())) out.flush();
    }
    /// Gives the filled blocks back.
    void makeRoom() { std::filesystem::remove(at_ / FILLER); }
    /// Makes the disk read-only, or writable again; true when the remount worked.
    bool setReadOnly(bool readOnly) {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), OPTIONS) == 0;
    }

private:
    static constexpr const char* OPTIONS = "size=512k";
    static constexpr const char* FILLER = "filler";
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace quartet::testing
