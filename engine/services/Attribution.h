#pragma once
// The front to an attribution service: start it (once per run; a second start is harmless), ask
// whether it has started in this run, report events by name or token, and report ad revenue.
// Safe from any thread.
#include <string>
#include <string_view>

namespace quartet::engine {

/// Which of the service's environments reports go to.
enum class AttributionEnvironment { Production, Sandbox };

/// What a start takes; a service that reads its credentials from its own configuration ignores the token.
struct AttributionStart {
    /// The application's token at the service.
    std::string appToken;
    /// Where the reports go.
    AttributionEnvironment environment = AttributionEnvironment::Production;
};

/// Revenue that an advertisement earned.
struct AdRevenue {
    /// The ad platform or source.
    std::string source;
    /// In currency units.
    double revenue = 0;
    /// ISO 4217, such as "USD".
    std::string currency;
    /// The ad network that served it, where known.
    std::string network;
};

class Attribution {
public:
    /// Services are owned and released through this interface.
    virtual ~Attribution() = default;
    /// Starts the service; later starts in the same run change nothing.
    virtual void start(const AttributionStart& options) = 0;
    /// True once the service has been started in this run.
    virtual bool isStarted() const = 0;
    /// Reports an event by its name or token.
    virtual void event(std::string_view nameOrToken) = 0;
    /// Reports ad revenue.
    virtual void adRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace quartet::engine
