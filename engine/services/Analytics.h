#pragma once
// The front to an analytics service: a dependency check, events by name and the predefined login
// event. The check completes asynchronously, possibly on another thread; events may come from any thread.
#include <functional>
#include <string_view>

namespace quartet::engine {

/// The outcome of the dependency check; only Available means that the service can be used.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdateRequired, UnavailableOther };

class Analytics {
public:
    /// Services are owned and released through this interface.
    virtual ~Analytics() = default;
    /// Checks, and where it can fixes, what the service needs; done gets the outcome later.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Reports an event by name.
    virtual void logEvent(std::string_view name) = 0;
    /// Reports the service's predefined login event.
    virtual void logLogin() = 0;
};

}  // namespace quartet::engine
