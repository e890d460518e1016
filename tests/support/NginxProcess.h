#pragma once
// Debian's nginx, run for a test or a benchmark as a process of its own and unprivileged: its
// prefix, pid file, temporary folders and logs lie in a folder of its own, and its http block
// includes one exported server block. Started by root (as on CI), it first becomes the user
// nobody, so the folders it reads must be open to everyone; its own folder is handed to nobody.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/FreePort.h"

namespace quartet::testing {

class NginxProcess {
public:
    static constexpr const char* PROGRAM = "/usr/sbin/nginx";

    /// Starts nginx serving the server block (which must listen on the loopback port) and waits
    /// until it accepts connections; see started() and errorLog() when it did not.
    NginxProcess(const std::filesystem::path& folder, const std::filesystem::path& serverBlock, int port, int workers = 1)
        : folder_(folder) {
        std::filesystem::create_directories(folder_ / "temp");
        writeConfiguration(serverBlock, workers);
        dropPrivilegesOfFolder();
        start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!started_ && pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            started_ = acceptsOnLoopback(port);
            if (!started_ && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~NginxProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    /// True once it accepted a connection.
    bool started() const { return started_; }
    /// What nginx wrote to its error log (and its standard error).
    std::string errorLog() const { return textOf(folder_ / "error.log") + textOf(folder_ / "stderr.log"); }
    /// The configuration file it runs with.
    std::filesystem::path configuration() const { return folder_ / "nginx.conf"; }

private:
    static std::string textOf(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void writeConfiguration(const std::filesystem::path& serverBlock, int workers) const {
        const std::string temp = (folder_ / "temp").string();
        std::ofstream(configuration()) << "daemon off;\nworker_processes " << workers << ";\npid \"" << (folder_ / "nginx.pid").string()
                                       << "\";\nerror_log \"" << (folder_ / "error.log").string()
                                       << "\" info;\nevents { worker_connections 1024; }\nhttp {\n"
                                       << "  client_body_temp_path \"" << temp << "/body\";\n  proxy_temp_path \"" << temp
                                       << "/proxy\";\n  fastcgi_temp_path \"" << temp << "/fastcgi\";\n  uwsgi_temp_path \"" << temp
                                       << "/uwsgi\";\n  scgi_temp_path \"" << temp << "/scgi\";\n  access_log \""
                                       << (folder_ / "access.log").string() << "\";\n  include \"" << serverBlock.string() << "\";\n}\n";
    }

    // nginx run by root would keep its master process privileged: run it all as nobody instead.
    void dropPrivilegesOfFolder() {
        if (geteuid() != 0) return;
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) return;
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) (void)chown(entry.path().c_str(), uid_, gid_);
        (void)chown(folder_.c_str(), uid_, gid_);
    }

    void start() {
        const std::string program = PROGRAM, prefix = folder_.string() + "/", config = configuration().string(),
                          errors = (folder_ / "error.log").string(), output = (folder_ / "stderr.log").string();
        const uid_t uid = uid_;
        const gid_t gid = gid_;
        pid_ = fork();
        if (pid_ != 0) return;
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (uid != 0 && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(127);
        execl(program.c_str(), program.c_str(), "-p", prefix.c_str(), "-c", config.c_str(), "-e", errors.c_str(), nullptr);
        _exit(127);
    }

    std::filesystem::path folder_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace quartet::testing
