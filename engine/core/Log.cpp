/*
 * Every level's call ends in write(level, text), which holds the one mutex while it drops
 * switched-off info lines, redacts the rest, and hands the same redacted line to the capture
 * buffer, the file and the sink, in that order. The private helpers redact and writeToFile take no
 * lock and count on their caller holding it. Sinks also run under the lock, and the mutex is not
 * recursive, so a sink must not call back into the same log.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/LogFile.h"

namespace quartet::engine {

namespace {

const char* nameOf(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Report: return "report";
    }
    return "info";
}

// Local time to the millisecond, as the file's lines start.
std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part within the current second: 1700000000042 ms leaves 42,
    // printed as "042".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return fmt::format("{}.{:03}", text, millis);
}

}  // namespace

Log::Log()
    : sink_([](LogLevel level, std::string_view text) {
          const std::string line = labelled(level, text);
          std::fprintf(stderr, "%s\n", line.c_str());
      }) {}

// Defined here because the header only declares LogFile, and deleting file_ needs the complete
// type.
Log::~Log() = default;

void Log::write(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::report(std::string_view text) { write(LogLevel::Report, text); }

std::string Log::labelled(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info || level == LogLevel::Report) return std::string(text);
    return std::string(nameOf(level)) + ": " + std::string(text);
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Tested before redaction, so a dropped line costs no search and is not captured either.
    if (level == LogLevel::Info && !enabled_) return;
    std::string line = redact(text);
    if (capturing_) captured_.push_back({level, line});
    writeToFile(level, line);
    if (sink_ && (level == LogLevel::Report || level >= sinkLevel_)) sink_(level, line);
}

void Log::writeToFile(LogLevel level, const std::string& text) {
    if (!file_) return;
    // Padding to seven characters, the length of "warning", lines the texts up whatever the level.
    const auto appended = file_->append(fmt::format("{} {:<7} {}", timestamp(), nameOf(level), text));
    if (appended) return;
    // Said once, where it can still be read; the file takes no more lines.
    file_.reset();
    // Sent on directly, since write would lock the held mutex again. The sink gets this before the
    // line that failed, the capture buffer after it.
    const std::string failure = appended.error().message + "; the log goes on without its file";
    if (capturing_) captured_.push_back({LogLevel::Error, failure});
    if (sink_) sink_(LogLevel::Error, failure);
}

void Log::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool Log::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void Log::setSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Log::setSinkLevel(LogLevel least) {
    std::lock_guard lock(mutex_);
    sinkLevel_ = least;
}

void Log::setFile(std::unique_ptr<LogFile> file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
}

void Log::startCapture() {
    std::lock_guard lock(mutex_);
    capturing_ = true;
    captured_.clear();
}

std::vector<std::string> Log::captured() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(captured_.size());
    for (const auto& line : captured_) texts.push_back(line.text);
    return texts;
}

std::vector<LogLine> Log::capturedLines() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : captured_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::addSecret(std::string secret) {
    // redact relies on this: an empty secret would also be found at text.size(), one past the end
    // of coveredUntil.
    if (secret.empty()) return;
    std::lock_guard lock(mutex_);
    secrets_.push_back(std::move(secret));
}

// One pass over the text: every stretch covered by some secret, overlapping or not, becomes one
// "[redacted]", and the search never looks inside what it put in.
std::string Log::redact(std::string_view text) const {
    if (secrets_.empty()) return std::string(text);
    // For each position, the end of the longest secret starting there; 0 means none, as a real end
    // is at least 1.
    std::vector<std::size_t> coveredUntil(text.size(), 0);
    for (const auto& secret : secrets_)
        for (auto at = text.find(secret); at != std::string_view::npos; at = text.find(secret, at + 1))
            coveredUntil[at] = std::max(coveredUntil[at], at + secret.size());
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (coveredUntil[at] == 0) {
            line += text[at++];
            continue;
        }
        std::size_t end = coveredUntil[at];
        // The end may grow while the loop runs, which joins overlapping secrets. With "abc" and
        // "cde" in "xabcdey", the stretch from 1 first ends at 4, position 3 moves that to 6, and
        // the result is "x[redacted]y". Secrets that merely touch get a mark each.
        for (std::size_t inside = at; inside < end; ++inside) end = std::max(end, coveredUntil[inside]);
        line += "[redacted]";
        at = end;
    }
    return line;
}

}  // namespace quartet::engine
