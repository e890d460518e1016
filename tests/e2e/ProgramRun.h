#pragma once
// Runs the built program for a command-line test, with a data folder of the test process's own.
#include <string>

#include "support/ScratchFolder.h"
#include "support/Shell.h"

namespace quartet::testing {

// The program's data folder (its log, and saved games where no --data-dir is given) for this
// test process, so no run writes into the user's own folder; removed when the process ends.
inline const std::filesystem::path& programDataFolder() {
    static const ScratchFolder folder{"cli-data"};
    return folder.path();
}

// Runs the program with arguments (no shell words), both outputs captured.
inline ShellOutcome runProgram(const std::string& arguments, const std::string& environment = {}) {
    return runShell("QUARTET_DATA_DIR='" + programDataFolder().string() + "' " + environment + " " + std::string(QUARTET_PROGRAM) + " " +
                    arguments);
}

}  // namespace quartet::testing
