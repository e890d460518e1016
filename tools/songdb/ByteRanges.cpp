/*
 * Turns a Range header into the parts of a body to send. The header is cut at its commas, each
 * piece is resolved against the body's length, and the surviving ranges are sorted and merged
 * before they are counted. A piece that cannot be read voids the whole header, while one that
 * merely misses the body is dropped.
 */
#include "tools/songdb/ByteRanges.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace quartet::songdb {

namespace {

constexpr std::string_view UNIT = "bytes=";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<std::size_t> numberOf(std::string_view digits) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // An overflowing number sets error, and trailing characters leave end short of the text, so
    // both are refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// One "first-last", "first-" or "-suffix" against the length: the range, none when it lies past
// the end (or asks for nothing), or false when it does not read as a range at all.
bool resolve(std::string_view spec, std::size_t length, std::optional<ByteRange>& range) {
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string_view from = trimmed(spec.substr(0, dash)), to = trimmed(spec.substr(dash + 1));
    range.reset();
    if (from.empty()) {
        const auto suffix = numberOf(to);
        if (!suffix) return false;
        // For 1000 bytes, "-200" gives 800 to 999; "-5000" is cut to the length and gives 0 to
        // 999.
        if (*suffix > 0 && length > 0) range = ByteRange{length - std::min(*suffix, length), length - 1};
        return true;
    }
    const auto first = numberOf(from);
    // An open range borrows first as its last, so the order check below passes; its real end is
    // set from the length.
    const auto last = to.empty() ? first : numberOf(to);
    if (!first || !last || *last < *first) return false;
    if (*first < length) range = ByteRange{*first, to.empty() ? length - 1 : std::min(*last, length - 1)};
    return true;
}

std::vector<ByteRange> merged(std::vector<ByteRange> ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.first < b.first; });
    std::vector<ByteRange> parts;
    for (const ByteRange& range : ranges) {
        // 0-99 and 100-199 touch, so they become 0-199. The max keeps the longer end when a range
        // lies inside the one before it.
        if (!parts.empty() && range.first <= parts.back().last + 1) parts.back().last = std::max(parts.back().last, range.last);
        else parts.push_back(range);
    }
    return parts;
}

}  // namespace

RangeAnswer ByteRanges::of(std::string_view header, std::size_t length) {
    header = trimmed(header);
    if (!header.starts_with(UNIT)) return {};
    header.remove_prefix(UNIT.size());
    std::vector<ByteRange> ranges;
    bool any = false;
    std::size_t start = 0;
    while (start <= header.size()) {
        const std::size_t end = std::min(header.find(',', start), header.size());
        const std::string_view spec = trimmed(header.substr(start, end - start));
        // After the last piece start becomes size + 1, which ends the loop.
        start = end + 1;
        if (spec.empty()) continue;
        std::optional<ByteRange> range;
        if (!resolve(spec, length, range)) return {};
        any = true;
        if (range) ranges.push_back(*range);
    }
    if (!any) return {};
    // Every piece was readable, but none reaches into the body.
    if (ranges.empty()) return {RangeAnswer::Kind::Unsatisfiable, {}};
    std::vector<ByteRange> parts = merged(std::move(ranges));
    if (parts.size() > MAX_PARTS) return {};
    return {RangeAnswer::Kind::Parts, std::move(parts)};
}

}  // namespace quartet::songdb
