/*
 * Writes starts, events and ad revenue to the shared report log under one service name, and
 * remembers the first start behind a mutex. Events and revenue are logged whether or not the
 * service has been started.
 */
#include "engine/services/LocalAttribution.h"

#include "engine/services/ReportLog.h"

namespace quartet::engine {

namespace {
Report report(const std::string& service, const char* kind, std::string name = {}) {
    Report r;
    r.service = service;
    r.report = kind;
    r.name = std::move(name);
    return r;
}
}  // namespace

LocalAttribution::LocalAttribution(std::string service, std::shared_ptr<ReportLog> reports)
    : service_(std::move(service)), reports_(std::move(reports)) {}

void LocalAttribution::start(const AttributionStart& options) {
    {
        std::lock_guard lock(mutex_);
        // Test and set share one lock, so of several simultaneous starts just one is kept and
        // logged. The report is added after unlocking, so isStarted can be true slightly before
        // the log shows the start.
        if (started_) return;
        started_ = options;
    }
    const char* environment = options.environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
    reports_->add(report(service_, "start", environment));
}

bool LocalAttribution::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_.has_value();
}

void LocalAttribution::event(std::string_view nameOrToken) {
    reports_->add(report(service_, "event", std::string(nameOrToken)));
}

void LocalAttribution::adRevenue(const AdRevenue& revenue) {
    Report r = report(service_, "adRevenue");
    // The report holds a float, which keeps about seven significant digits.
    r.revenue = static_cast<float>(revenue.revenue);
    r.currency = revenue.currency;
    r.source = revenue.source;
    r.network = revenue.network;
    reports_->add(std::move(r));
}

std::optional<AttributionStart> LocalAttribution::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace quartet::engine
