#pragma once
// Runs the built program for a command-line test, with a data folder of the test process's own.
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The command line that runs the program with arguments; `before` comes just ahead of the
// program: settings of the environment, or a command that runs it ("timeout 60").
inline std::string programCommand(const std::string& arguments, const std::string& before = {}) {
    return "QUARTET_DATA_DIR='" + programDataFolder().string() + "' " + before + " " + std::string(QUARTET_PROGRAM) + " " + arguments;
}

// Runs the program with arguments (no shell words), both outputs captured together.
inline ShellOutcome runProgram(const std::string& arguments, const std::string& environment = {}) {
    return runShell(programCommand(arguments, environment));
}

struct SeparateOutcome {
    int status = -1;  // as ShellOutcome's
    std::string out;  // standard output alone
    std::string err;  // standard error alone
};

// Runs a command line with its standard output and standard error kept apart.
inline SeparateOutcome runShellApart(const std::string& command) {
    const ScratchFolder scratch{"cli-stderr"};
    const std::filesystem::path errors = scratch / "stderr";
    const ShellOutcome run = runShell("{ " + command + " 2>'" + errors.string() + "'; }");
    SeparateOutcome result{run.status, run.out, {}};
    std::ifstream in(errors);
    result.err.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}

// Runs the program with its standard output and standard error kept apart.
inline SeparateOutcome runProgramApart(const std::string& arguments, const std::string& environment = {}) {
    return runShellApart(programCommand(arguments, environment));
}

}  // namespace quartet::testing
