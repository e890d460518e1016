/*
 * Turns the configured list of page origins into a policy and answers, per request, which origin a
 * response may name. parse lowers and checks each entry with the helpers above it and keeps the
 * accepted ones. allowFor then only compares whole strings, so it relies on parse having refused
 * malformed entries.
 */
#include "tools/songdb/OriginPolicy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace quartet::songdb {

namespace {

constexpr int LARGEST_PORT = 65535;

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool isHostName(std::string_view host) {
    // In brackets, the first character outside the IPv6 set must be the closing bracket itself:
    // for "[::1]" that is index 4 of 5.
    if (host.starts_with('['))
        return host.size() > 2 && host.ends_with(']') && host.find_first_not_of("0123456789abcdef:.", 1) == host.size() - 1;
    return !host.empty() && host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string_view::npos;
}

bool isPort(std::string_view port) {
    // At most five digits keep stoi within int, so it cannot throw.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const int value = std::stoi(std::string(port));
    return value > 0 && value <= LARGEST_PORT;
}

// scheme://host[:port] with the scheme http or https and nothing after the port, as a browser writes an origin.
bool isOrigin(std::string_view origin) {
    const std::size_t schemeEnd = origin.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string_view scheme = origin.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view authority = origin.substr(schemeEnd + 3);
    const std::size_t portStart = authority.rfind(':');
    // The last colon of "[::1]" lies inside the address, so text ending in a bracket is all host;
    // "[::1]:8000" splits before 8000.
    if (portStart == std::string_view::npos || authority.ends_with(']')) return isHostName(authority);
    return isHostName(authority.substr(0, portStart)) && isPort(authority.substr(portStart + 1));
}

}  // namespace

engine::Result<OriginPolicy> OriginPolicy::parse(const std::vector<std::string>& origins) {
    bool any = false;
    std::vector<std::string> listed;
    for (const std::string& origin : origins) {
        if (origin == ANY) {
            any = true;
            // Parsing goes on after "*", so a malformed entry beside it is still an error.
            continue;
        }
        std::string lower = lowerCase(origin);
        if (!isOrigin(lower))
            return engine::Error{
                fmt::format("'{}' is not an origin: write scheme://host[:port] with no path, as a browser's address bar shows it "
                            "(e.g. http://192.168.1.20:8000), or * for any page",
                            origin)};
        listed.push_back(std::move(lower));
    }
    return OriginPolicy(any, std::move(listed));
}

std::optional<std::string> OriginPolicy::allowFor(std::string_view requestOrigin) const {
    if (any_) return std::string(ANY);
    // An empty request origin matches nothing here, since isOrigin accepts no empty entry.
    if (std::find(origins_.begin(), origins_.end(), requestOrigin) != origins_.end()) return std::string(requestOrigin);
    return std::nullopt;
}

}  // namespace quartet::songdb
