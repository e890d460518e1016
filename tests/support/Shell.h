#pragma once
// Runs a command line through the shell for a test, keeping its exit status and everything it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace quartet::testing {

struct ShellOutcome {
    int status = -1;  // the exit status; -1 when the command could not run or was killed
    std::string out;  // standard output and standard error, as they came
};

inline ShellOutcome runShell(const std::string& command) {
    ShellOutcome result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace quartet::testing
