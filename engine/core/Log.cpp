#include "engine/core/Log.h"

#include <cstdio>

namespace quartet::engine {

Log::Log()
    : sink_([](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }) {}

void Log::write(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    std::string line = redact(text);
    if (capturing_) captured_.push_back(line);
    if (sink_) sink_(line);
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

void Log::startCapture() {
    std::lock_guard lock(mutex_);
    capturing_ = true;
    captured_.clear();
}

std::vector<std::string> Log::captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : captured_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void Log::addSecret(std::string secret) {
    if (secret.empty()) return;
    std::lock_guard lock(mutex_);
    secrets_.push_back(std::move(secret));
}

std::string Log::redact(std::string_view text) const {
    std::string line(text);
    for (const auto& secret : secrets_) {
        for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at))
            line.replace(at, secret.size(), "[redacted]");
    }
    return line;
}

}  // namespace quartet::engine
