#pragma once
// Analytics on this machine: every event goes to the report log as service "analytics"; the
// dependency check completes at the next frame's hand-off step with a status chosen at creation.
#include <memory>

#include "engine/services/Analytics.h"

namespace quartet::engine {

class ReportLog;
class Scheduler;

class LocalAnalytics : public Analytics {
public:
    /// The service name its reports carry.
    static constexpr std::string_view SERVICE = "analytics";
    /// The name the predefined login event is reported under.
    static constexpr std::string_view LOGIN_EVENT = "login";

    /// Reports to the report log; the dependency check ends on the main thread with the given status.
    LocalAnalytics(std::shared_ptr<ReportLog> reports, Scheduler& mainThread, DependencyStatus status = DependencyStatus::Available);

    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void logEvent(std::string_view name) override;
    void logLogin() override;

private:
    std::shared_ptr<ReportLog> reports_;
    Scheduler& mainThread_;
    DependencyStatus status_;
};

}  // namespace quartet::engine
