#pragma once
// Text gzipped once, ahead of serving, so no request pays for compressing it.
#include <optional>
#include <string>
#include <string_view>

namespace quartet::songdb {

class Gzip {
public:
    /// The text in gzip form at the best compression; none when zlib cannot make it.
    static std::optional<std::string> compress(std::string_view text);
};

}  // namespace quartet::songdb
