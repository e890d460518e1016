#pragma once
// Kills an action at every step of its commits in turn: for n = 1, 2, ... a forked child runs the
// action over a fresh copy of a prepared folder, its disk ending the process just before its nth
// write, truncation or sync after the action armed it; the test then looks at what the child left.
// The first n the action finishes without reaching ends the walk, so every step has been cut once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/FaultyDisk.h"
#include "support/ScratchFolder.h"

namespace quartet::testing {

/// The child's part: set up over the folder, call arm() right before the action, act; the exit
/// status (0 when the action finished, anything else names what went wrong before it).
using CrashedAction = std::function<int(const std::filesystem::path& folder, const std::function<void()>& arm)>;
/// The test's look at a folder the child left, crashed (false) or finished (true).
using CrashCheck = std::function<void(const std::filesystem::path& folder, bool finished)>;

/// Walks every step as above; the number of steps the action took (0 when a child failed or the
/// action never finished within limit steps: the test has failed then).
inline long crashAtEveryStep(const std::filesystem::path& prepared, const CrashedAction& act, const CrashCheck& check, long limit = 500) {
    for (long n = 1; n <= limit; ++n) {
        SCOPED_TRACE("crashed before step " + std::to_string(n));
        const ScratchFolder scratch{"crash"};
        const std::filesystem::path folder = scratch / "data";
        std::filesystem::copy(prepared, folder, std::filesystem::copy_options::recursive);
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "cannot fork";
            return 0;
        }
        if (child == 0) {
            FaultyDisk disk;
            _exit(act(folder, [&disk, n] { disk.crashBefore(n); }));
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            ADD_FAILURE() << "the child ended without an exit status: " << status;
            return 0;
        }
        const int code = WEXITSTATUS(status);
        if (code != 0 && code != FaultyDisk::CRASHED) {
            ADD_FAILURE() << "the child failed before its action with status " << code;
            return 0;
        }
        check(folder, code == 0);
        if (code == 0) return n - 1;
    }
    ADD_FAILURE() << "the action was still writing after " << limit << " steps";
    return 0;
}

}  // namespace quartet::testing
