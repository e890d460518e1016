/*
 * Builds the local services around one shared report log and passes the frame clock to the current
 * ad service.
 */
#include "engine/services/Services.h"

#include "engine/services/LocalAdService.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/ReportLog.h"

namespace quartet::engine {

// reports_ must stay declared first: members initialise in declaration order, and three services
// copy it here.
Services::Services(Scheduler& mainThread, Log& log)
    : reports_(std::make_shared<ReportLog>(log)),
      ads_(std::make_unique<LocalAdService>(mainThread, LocalAdSettings{})),
      analytics_(std::make_unique<LocalAnalytics>(reports_, mainThread)),
      singular_(std::make_unique<LocalAttribution>("singular", reports_)),
      adjust_(std::make_unique<LocalAttribution>("adjust", reports_)) {}

// Defaulted here because unique_ptr needs the complete service types to delete them.
Services::~Services() = default;

// Destroys the previous service, so references earlier taken from ads() end here; ads must not be
// null.
void Services::setAds(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }
void Services::setAnalytics(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }

void Services::followClock(double realSeconds) { ads_->followClock(realSeconds); }

}  // namespace quartet::engine
