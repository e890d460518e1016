#pragma once
// The engine's log: the game's literal diagnostic texts, switchable, capturable by tests,
// safe to write from any thread. Registered secrets are replaced before a line goes anywhere.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quartet::engine {

class Log {
public:
    /// Where lines go besides the capture buffer; standard error by default.
    using Sink = std::function<void(std::string_view line)>;

    Log();

    /// Writes one line (a no-op while the log is switched off).
    void write(std::string_view text);
    /// Switches the output on or off, as the game's debug-log switch does at start.
    void setEnabled(bool enabled);
    bool enabled() const;
    /// Replaces the sink; an empty sink drops the output (captured lines are still kept).
    void setSink(Sink sink);
    /// Starts keeping every written line in memory (for tests).
    void startCapture();
    /// The lines kept since startCapture.
    std::vector<std::string> captured() const;
    /// True when some captured line contains the text.
    bool contains(std::string_view text) const;
    /// Registers a secret: every occurrence in later lines is written as "[redacted]".
    void addSecret(std::string secret);

private:
    std::string redact(std::string_view text) const;

    mutable std::mutex mutex_;
    bool enabled_ = true;
    bool capturing_ = false;
    Sink sink_;
    std::vector<std::string> captured_;
    std::vector<std::string> secrets_;
};

}  // namespace quartet::engine
