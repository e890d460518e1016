#pragma once
// Which web pages may read the server's answers from another origin (CORS). A page is named by its
// origin, as a browser sends it in the Origin header ("http://192.168.1.20:8000"); "*" lets any
// page read them. Only reads are served, and never with credentials: the secret travels in the
// address, not in a cookie, so a page on another origin reads nothing it was not given the means to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::songdb {

class OriginPolicy {
public:
    /// Lets any page read the answers.
    static constexpr const char* ANY = "*";

    /// The policy for these origins (any page when "*" is among them, no page of another origin
    /// when the list is empty); an error names the first entry that is not an origin and says how
    /// one is written.
    static engine::Result<OriginPolicy> parse(const std::vector<std::string>& origins);

    /// The Access-Control-Allow-Origin value for a request from this origin (empty: the request
    /// named none); none when a page there may not read the answer.
    std::optional<std::string> allowFor(std::string_view requestOrigin) const;
    /// True when answers differ by the request's origin (a list, not "*"), so caches must key them by it.
    bool variesByOrigin() const { return !any_; }

private:
    OriginPolicy(bool any, std::vector<std::string> origins) : any_(any), origins_(std::move(origins)) {}

    bool any_;
    std::vector<std::string> origins_;  // lower case, as browsers send them
};

}  // namespace quartet::songdb
