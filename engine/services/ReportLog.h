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
    /// When it was made: UTC, ISO 8601 with milliseconds.
    std::string time;
    /// "analytics", "singular" or "adjust".
    std::string service;
    /// "start", "event" or "adRevenue".
    std::string report;
    /// The event's name or token; for a start, the environment.
    std::string name;
    /// Ad revenue in currency units.
    float revenue = 0;
    /// ISO 4217, such as "USD".
    std::string currency;
    /// The ad platform or source that earned the revenue.
    std::string source;
    /// The ad network that served it.
    std::string network;

    /// The report's JSON names.
    static constexpr auto jsonFields() {
        return std::tuple{field("time", &Report::time),     field("service", &Report::service), field("report", &Report::report),
                          field("name", &Report::name),     field("revenue", &Report::revenue), field("currency", &Report::currency),
                          field("source", &Report::source), field("network", &Report::network)};
    }
};

class ReportLog {
public:
    /// Keeps reports in memory; failures to write them go to the log.
    explicit ReportLog(Log& log) : log_(log) {}
    /// Closes the file, if one was opened.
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
