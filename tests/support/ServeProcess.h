#pragma once
// `quartet-songdb serve` run as a child process on a free port: its address is read from the line
// it prints, its standard error (the access log) goes to a file the test can read afterwards.
// Further options of serve may follow the folder, the secret and the log.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace quartet::testing {

class ServeProcess {
public:
    ServeProcess(const std::filesystem::path& folder, const std::filesystem::path& secretFile, const std::filesystem::path& logFile,
                 const std::vector<std::string>& options = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> arguments = {QUARTET_SONGDB_PROGRAM, "serve", folder.string(), "--port", "0", "--secret-file",
                                              secretFile.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawn(&pid_, QUARTET_SONGDB_PROGRAM, &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = fdopen(out[0], "r");
        if (!spawned) pid_ = -1;
        readPort();
    }
    ~ServeProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_) fclose(output_);
    }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    /// The port it listens on; 0 when it did not start.
    int port() const { return port_; }
    /// Sends the signal and goes on.
    void signal(int signal) const { kill(pid_, signal); }
    /// Sends the signal and waits for the process to end; its wait status.
    int stopWith(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return status;
    }
    /// What it printed after the address line, up to its end.
    std::string remainingOutput() {
        std::string text;
        char buffer[256];
        while (output_ && std::fgets(buffer, sizeof buffer, output_)) text += buffer;
        return text;
    }

private:
    void readPort() {
        char line[512];
        if (!output_ || !std::fgets(line, sizeof line, output_)) return;
        const std::string text(line);
        port_ = std::atoi(text.substr(text.rfind(':') + 1).c_str());
    }

    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
    bool exited_ = false;
};

}  // namespace quartet::testing
