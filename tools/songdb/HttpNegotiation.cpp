/*
 * Answers two questions about a request's headers: whether the client already holds the content,
 * and whether it takes gzip. entityTagOf() makes the tag that notModified() sends and compares
 * with the client's list. Both list headers are cut at commas and trimmed of spaces.
 */
#include "tools/songdb/HttpNegotiation.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quartet::songdb {

namespace {

bool matchesAny(const std::string& ifNoneMatch, const std::string& tag) {
    std::size_t start = 0;
    while (start < ifNoneMatch.size()) {
        const std::size_t end = std::min(ifNoneMatch.find(',', start), ifNoneMatch.size());
        std::string candidate = ifNoneMatch.substr(start, end - start);
        candidate.erase(0, candidate.find_first_not_of(' '));
        candidate.erase(candidate.find_last_not_of(' ') + 1);
        // If-None-Match is compared weakly, so W/"x" matches the tag "x".
        if (candidate.starts_with("W/")) candidate.erase(0, 2);
        if (candidate == tag || candidate == "*") return true;
        start = end + 1;
    }
    return false;
}

std::string trimmed(std::string text) {
    // For a text of spaces alone the search gives npos and everything is erased; the next line
    // then works on an empty string.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

std::string entityTagOf(std::string_view body) {
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken unsigned, since a negative char would be sign-extended and flip the
    // hash's upper bits.
    for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
    return fmt::format("\"{:016x}\"", hash);
}

bool acceptsGzip(const std::string& acceptEncoding) {
    std::size_t start = 0;
    while (start < acceptEncoding.size()) {
        const std::size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
        const std::string entry = acceptEncoding.substr(start, end - start);
        const std::size_t parameters = std::min(entry.find(';'), entry.size());
        const std::string coding = trimmed(entry.substr(0, parameters));
        // In "gzip;q=0" the parameters start at 4 and "q=" is found at 5, so the weight is read
        // from 7 as 0 and gzip is not wanted. Without a "q=" the coding counts as wanted.
        const std::size_t weight = entry.find("q=", parameters);
        const bool wanted = weight == std::string::npos || std::strtod(entry.c_str() + weight + 2, nullptr) > 0;
        if ((coding == "gzip" || coding == "*") && wanted) return true;
        start = end + 1;
    }
    return false;
}

bool notModified(const httplib::Request& request, httplib::Response& response, const std::string& tag) {
    // Set before the comparison, so the full answer and the 304 both carry the tag.
    response.set_header("ETag", tag);
    if (!request.has_header("If-None-Match") || !matchesAny(request.get_header_value("If-None-Match"), tag)) return false;
    response.status = 304;
    return true;
}

}  // namespace quartet::songdb
