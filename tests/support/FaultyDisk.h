#pragma once
// A disk that fails on demand, for the settings store's tests: while it is installed, SQLite's
// files go through it to the system's own files; while it is full every write fails as on a full
// disk, and while it is read-only every file opens for reading only; armed to crash, it ends the
// process at a chosen write, truncation or sync, as a kill at that moment would. It becomes
// SQLite's default file system for its life (one at a time; main thread only).
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

namespace quartet::testing {

class FaultyDisk {
public:
    bool full = false;                  // writes fail with SQLITE_FULL
    bool readOnly = false;              // files open for reading only, as in a read-only folder
    static constexpr int CRASHED = 86;  // the exit status of a process this disk ended

    /// Ends the process with CRASHED just before the nth write, truncation or sync from now on (1:
    /// the very next), so that what was written before stays and what comes after never happens;
    /// 0 disarms. A forked child crashed at every n in turn meets every step of its commits.
    void crashBefore(long n) { crashAt_ = n > 0 ? steps_ + n : 0; }

    FaultyDisk() {
        assert(!current_ && "one faulty disk at a time");
        current_ = this;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "quartet-faulty-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = open;
        // SQLite asks for the system's error number behind a failure here, as the real disk gives it.
        vfs_.xGetLastError = [](sqlite3_vfs* vfs, int size, char* text) {
            auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
            if (disk->readOnly) return EROFS;
            if (disk->full) return ENOSPC;
            return disk->real_->xGetLastError(disk->real_, size, text);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        current_ = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
    // The system's file lies right behind this header in the memory SQLite gives us.
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        if (disk->readOnly && (flags & SQLITE_OPEN_READWRITE)) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        auto* wrapper = reinterpret_cast<File*>(file);
        std::memset(wrapper, 0, sizeof(File));
        const int opened = disk->real_->xOpen(disk->real_, name, wrapper->real(), flags, outFlags);
        if (wrapper->real()->pMethods) {
            disk->methods_ = *wrapper->real()->pMethods;
            disk->methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            disk->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); };
            disk->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
                current_->step();
                return current_->full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), b, n, at);
            };
            disk->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                current_->step();
                return real(f)->pMethods->xTruncate(real(f), size);
            };
            disk->methods_.xSync = [](sqlite3_file* f, int syncFlags) {
                current_->step();
                return real(f)->pMethods->xSync(real(f), syncFlags);
            };
            disk->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
            disk->methods_.xLock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
            disk->methods_.xUnlock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
            disk->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); };
            disk->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); };
            disk->methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            disk->methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            disk->methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
            };
            disk->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) { return real(f)->pMethods->xShmLock(real(f), offset, n, lockFlags); };
            disk->methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            disk->methods_.xShmUnmap = [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); };
            disk->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); };
            disk->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); };
            wrapper->base.pMethods = &disk->methods_;
        }
        return opened;
    }

    // One more write, truncation or sync is about to happen: the crash comes first when it is due.
    void step() {
        if (++steps_ == crashAt_) _exit(CRASHED);
    }

    static inline FaultyDisk* current_ = nullptr;
    long steps_ = 0;    // writes, truncations and syncs so far
    long crashAt_ = 0;  // the step before which the process ends; 0 never
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace quartet::testing
