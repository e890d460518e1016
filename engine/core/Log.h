#pragma once
// The engine's log, safe to write from any thread. Each line has a level: the game's own literal
// diagnostic texts are info, and the game's debug-log switch turns those off; failures are
// warnings (handled: a fallback taken, bad input set aside) or errors (something was lost or does
// not work), written whatever the switch says; reports (the values of a finished run) are written
// whatever the switch says and reach the sink whatever its level. Lines go to a sink (standard
// error by default, from a chosen level on), to a log file when one is set, and to a capture
// buffer for tests. Registered secrets are replaced before a line goes anywhere.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quartet::engine {

class LogFile;

/// How much a log line matters; a report is not a failure but is always shown.
enum class LogLevel { Info, Warning, Error, Report };

/// One line as written, for tests that look at levels.
struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Where lines go besides the file and the capture buffer: standard error by default, where
    /// warnings and errors read "warning: " or "error: " followed by the text.
    using Sink = std::function<void(LogLevel level, std::string_view text)>;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Writes one info line (a no-op while the log is switched off).
    void write(std::string_view text);
    /// Writes a failure that was handled: bad input set aside, a fallback taken.
    void warning(std::string_view text);
    /// Writes a failure that lost something or left a part of the game not working.
    void error(std::string_view text);
    /// Writes what the program reports to whoever runs it (a finished run's values), on the
    /// terminal or the browser's console whatever the switch and the sink's level.
    void report(std::string_view text);
    /// Writes one line of the given level.
    void write(LogLevel level, std::string_view text);
    /// The text with its level in front, as the terminal shows a failure ("warning: ..."); info and report lines stay as they are.
    static std::string labelled(LogLevel level, std::string_view text);
    /// Switches info lines on or off, as the game's debug-log switch does at start; failures are always written.
    void setEnabled(bool enabled);
    bool enabled() const;
    /// Replaces the sink; an empty sink drops its output (the file and captured lines still get every line).
    void setSink(Sink sink);
    /// The least level of failure the sink gets (info by default: every line); reports always reach it.
    void setSinkLevel(LogLevel least);
    /// Also writes every line, with its time and level, to this file (none: no file). A file that
    /// fails is reported once and dropped.
    void setFile(std::unique_ptr<LogFile> file);
    /// Starts keeping every written line in memory (for tests).
    void startCapture();
    /// The texts of the lines kept since startCapture.
    std::vector<std::string> captured() const;
    /// The lines kept since startCapture, with their levels.
    std::vector<LogLine> capturedLines() const;
    /// True when some captured line contains the text.
    bool contains(std::string_view text) const;
    /// Registers a secret: every occurrence in later lines is written as "[redacted]".
    void addSecret(std::string secret);

private:
    std::string redact(std::string_view text) const;
    void writeToFile(LogLevel level, const std::string& text);

    mutable std::mutex mutex_;
    bool enabled_ = true;
    bool capturing_ = false;
    Sink sink_;
    LogLevel sinkLevel_ = LogLevel::Info;
    std::unique_ptr<LogFile> file_;
    std::vector<LogLine> captured_;
    std::vector<std::string> secrets_;
};

}  // namespace quartet::engine
