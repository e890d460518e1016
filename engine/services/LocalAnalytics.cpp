/*
 * Turns events into entries of the shared report log and answers the dependency check through work
 * posted to the scheduler.
 */
#include "engine/services/LocalAnalytics.h"

#include <string>

#include "engine/core/Scheduler.h"
#include "engine/services/ReportLog.h"

namespace quartet::engine {

LocalAnalytics::LocalAnalytics(std::shared_ptr<ReportLog> reports, Scheduler& mainThread, DependencyStatus status)
    : reports_(std::move(reports)), mainThread_(mainThread), status_(status) {}

void LocalAnalytics::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Captures the status by value, not this object, so the posted work does not depend on the
    // service still existing.
    mainThread_.post([done = std::move(done), status = status_] {
        if (done) done(status);
    });
}

void LocalAnalytics::logEvent(std::string_view name) {
    Report report;
    report.service = SERVICE;
    report.report = "event";
    report.name = name;
    reports_->add(std::move(report));
}

void LocalAnalytics::logLogin() { logEvent(LOGIN_EVENT); }

}  // namespace quartet::engine
