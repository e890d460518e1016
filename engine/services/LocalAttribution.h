#pragma once
// An attribution service on this machine: reports go to the report log under the service's name.
// The app token of a start is a secret: it is kept for checks but never written out.
#include <memory>
#include <mutex>
#include <optional>

#include "engine/services/Attribution.h"

namespace quartet::engine {

class ReportLog;

class LocalAttribution : public Attribution {
public:
    /// Keeps the reports of one service (its name in them) in the log.
    LocalAttribution(std::string service, std::shared_ptr<ReportLog> reports);

    void start(const AttributionStart& options) override;
    bool isStarted() const override;
    void event(std::string_view nameOrToken) override;
    void adRevenue(const AdRevenue& revenue) override;

    /// What the first start of this run was given, if it started.
    std::optional<AttributionStart> started() const;

private:
    const std::string service_;
    std::shared_ptr<ReportLog> reports_;
    mutable std::mutex mutex_;
    std::optional<AttributionStart> started_;
};

}  // namespace quartet::engine
