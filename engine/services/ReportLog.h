#pragma once
// What the local analytics and attribution services report, kept in memory and appended to a
// file as one JSON line per report, stamped with the wall-clock time. Nothing leaves the machine.
// Safe from any thread; a line is written whole or, after a failure, no more lines are written.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace quartet::engine {

class Log;

/// One report to a service.
struct Report {
    std::string time;      // when it was made: UTC, ISO 8601 with milliseconds
    std::string service;   // "analytics", "singular" or "adjust"
    std::string report;    // "start", "event" or "adRevenue"
    std::string name;      // the event's name or token; for a start, the environment
    float revenue = 0;     // ad revenue in currency units
    std::string currency;
    std::string source;    // the ad platform or source that earned the revenue
    std::string network;   // the ad network that served it

    static constexpr auto jsonFields() {
        return std::tuple{field("time", &Report::time),         field("service", &Report::service),
                          field("report", &Report::report),     field("name", &Report::name),
                          field("revenue", &Report::revenue),   field("currency", &Report::currency),
                          field("source", &Report::source),     field("network", &Report::network)};
    }
};

class ReportLog {
public:
    explicit ReportLog(Log& log) : log_(log) {}
    ~ReportLog();
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    /// Appends every later report to the file; false, and logged, when it cannot be opened.
    bool openFile(const std::filesystem::path& file);
    /// Stamps the report with the time, keeps it and writes its line.
    void add(Report report);
    /// Every report kept so far, in order.
    std::vector<Report> reports() const;
    /// The reports of one service, in order.
    std::vector<Report> reportsOf(std::string_view service) const;

private:
    void closeLocked();

    Log& log_;
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace quartet::engine
