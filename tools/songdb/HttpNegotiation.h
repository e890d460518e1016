#pragma once
// What the tool's servers agree with a client on: entity tags and conditional requests, and
// whether the client takes gzip.
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace quartet::songdb {

/// A strong validator from the content itself: FNV-1a over the bytes.
std::string entityTagOf(std::string_view body);
/// True when the Accept-Encoding header lists gzip (or *) with a weight above zero.
bool acceptsGzip(const std::string& acceptEncoding);
/// Tags the answer; true (and 304) when the client already holds what carries that tag.
bool notModified(const httplib::Request& request, httplib::Response& response, const std::string& tag);

}  // namespace quartet::songdb
