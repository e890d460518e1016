/*
 * Holds one anonymous in-memory file open for the object's life and rewrites it in place, so the
 * path made from its descriptor stays the same from input to input.
 */
#include "tests/fuzz/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quartet::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

}  // namespace

MemoryFile::MemoryFile() : fd_(memfd_create("quartet-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) fail("memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { close(fd_); }

void MemoryFile::replace(std::span<const unsigned char> bytes) {
    // Emptying first drops the tail of a longer earlier input.
    if (ftruncate(fd_, 0) != 0) fail("ftruncate");
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked, so each round goes on from what is done.
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) fail("pwrite");
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace quartet::fuzz
