#pragma once
// The engine's platform services besides haptics: ads, analytics and the two attribution
// services. Each starts as its local implementation (ads with default behaviour, reports kept in
// memory); the program swaps in configured ones and points the reports at a file.
#include <memory>

namespace quartet::engine {

class AdService;
class Analytics;
class Attribution;
class Log;
class ReportLog;
class Scheduler;

class Services {
public:
    /// The local services; their results come back through the scheduler, failures go to the log.
    Services(Scheduler& mainThread, Log& log);
    /// Ends every service.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// The mobile advertising service.
    AdService& ads() { return *ads_; }
    /// Puts the program's advertising service in place of the local one.
    void setAds(std::unique_ptr<AdService> ads);
    /// The analytics service.
    Analytics& analytics() { return *analytics_; }
    /// Puts the program's analytics service in place of the local one.
    void setAnalytics(std::unique_ptr<Analytics> analytics);
    /// The Singular attribution service.
    Attribution& singular() { return *singular_; }
    /// The Adjust attribution service.
    Attribution& adjust() { return *adjust_; }
    /// Where the local analytics and attribution services keep their reports.
    ReportLog& reports() { return *reports_; }
    /// The same log, shared with local services made later.
    const std::shared_ptr<ReportLog>& sharedReports() const { return reports_; }

    /// Frame step: services timed by the engine deliver what has fallen due by the real-time clock.
    void followClock(double realSeconds);

private:
    std::shared_ptr<ReportLog> reports_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Attribution> singular_;
    std::unique_ptr<Attribution> adjust_;
};

}  // namespace quartet::engine
