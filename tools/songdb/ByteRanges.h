#pragma once
// The byte ranges a request's Range header asks of a body of known length, resolved, sorted and
// merged where they overlap or touch, so no header, however many ranges it lists, gets more than
// the body once. Past a few distinct parts the body is answered whole; a header that does not
// read as byte ranges is ignored, as HTTP allows.
#include <cstddef>
#include <string_view>
#include <vector>

namespace quartet::songdb {

struct ByteRange {
    std::size_t first = 0;
    std::size_t last = 0;  // inclusive
    std::size_t size() const { return last - first + 1; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

/// What to answer: the whole body (200), the parts (206), or nothing (416).
struct RangeAnswer {
    enum class Kind { Whole, Parts, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::vector<ByteRange> parts;  // sorted, apart from each other; one or more when Parts
};

class ByteRanges {
public:
    /// Distinct parts past which the body is answered whole.
    static constexpr std::size_t MAX_PARTS = 4;

    /// The answer to a Range header (empty: none was given) for a body of length bytes.
    static RangeAnswer of(std::string_view header, std::size_t length);
};

}  // namespace quartet::songdb
