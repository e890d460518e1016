/*
 * Collects reports in memory and, while a file is open, appends each as a line of JSON. One mutex
 * guards the list and the file. Reports added before openFile stay in memory only, and so do those
 * after a failed open or write, until openFile succeeds again.
 */
#include "engine/services/ReportLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/JsonWriter.h"

namespace quartet::engine {

namespace {

// The remainder keeps the milliseconds within the second: 5042 ms ends in "05.042Z".
std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

// A line cut short by an earlier crash must not swallow the next one.
bool endsMidLine(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A missing, unreadable or empty file has no line to finish.
    if (error || size == 0) return false;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size) - 1);
    char last = '\n';
    in.get(last);
    return last != '\n';
}

}  // namespace

ReportLog::~ReportLog() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

bool ReportLog::openFile(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    closeLocked();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const bool cut = endsMidLine(file);
    file_ = std::fopen(file.c_str(), "a");
    if (!file_) {
        log_.error("Reports: cannot open " + file.string() + ": " + std::strerror(errno) + "; reports are kept in memory only");
        return false;
    }
    path_ = file;
    // Ends the cut line, so the next report starts on its own.
    if (cut) std::fputc('\n', file_);
    return true;
}

// The time and the line are made before locking, so reports from different threads can be stored
// slightly out of time order.
void ReportLog::add(Report report) {
    report.time = utcNow();
    const std::string line = writeJson(report) + '\n';
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
    if (!file_) return;
    // Flushing each line hands it to the system before add returns, so a later crash of the
    // program does not lose it.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        log_.error("Reports: cannot write to " + path_.string() + ": " + std::strerror(errno) +
                   "; later reports are kept in memory only");
        closeLocked();
    }
}

std::vector<Report> ReportLog::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

std::vector<Report> ReportLog::reportsOf(std::string_view service) const {
    std::lock_guard lock(mutex_);
    std::vector<Report> found;
    for (const auto& r : reports_)
        if (r.service == service) found.push_back(r);
    return found;
}

void ReportLog::closeLocked() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace quartet::engine
