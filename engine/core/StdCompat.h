#pragma once
// The C++20 library the code is written against. The browser build's library (libc++ 13, from
// Emscripten 3.1.6) lacks four parts of it: <coroutine> (only <experimental/coroutine>),
// std::ranges::find, std::views::reverse and floating-point to_chars and from_chars. For that
// library alone this header fills them in, in std, as far as the code uses them, so no call site
// knows. The engine's coroutine headers include it, and through them nearly every file; the
// browser build also puts it before every file, so no file depends on what it happens to include.
// The number conversions are compiled everywhere, so the desktop's tests hold them to the real ones.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

namespace quartet::engine::charconv {

namespace detail {

// The text as far as it fits.
inline std::to_chars_result copy(char* first, char* last, const char* text) {
    const std::size_t length = std::strlen(text);
    if (static_cast<std::ptrdiff_t>(length) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc{}};
}

// printf in the "C" locale, the only one the program uses, so its decimal point is '.'.
inline std::to_chars_result print(char* first, char* last, const char* format, int precision, double value) {
    char text[512];
    const int length = std::snprintf(text, sizeof text, format, precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof text)) return {last, std::errc::value_too_large};
    return copy(first, last, text);
}

template <class F>
F read(const char* text, char** end) {
    if constexpr (std::is_same_v<F, float>) return std::strtof(text, end);
    else return std::strtod(text, end);
}

}  // namespace detail

/// std::to_chars(first, last, value): the fewest significant digits that read back as the value,
/// written plainly or in exponent form, whichever is shorter (plainly on a tie); plainly, a whole
/// number shows all its digits, as every text of that length reads back the same.
template <class F>
std::to_chars_result shortest(char* first, char* last, F value) {
    if (!std::isfinite(value)) return detail::print(first, last, "%.*g", 0, static_cast<double>(value));
    char scientific[64];
    int digits = 1;
    for (;; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == std::numeric_limits<F>::max_digits10 || detail::read<F>(scientific, nullptr) == value) break;
    }
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char plain[512];
    std::snprintf(plain, sizeof plain, "%.*f", exponent < digits - 1 ? digits - 1 - exponent : 0, static_cast<double>(value));
    return detail::copy(first, last, std::strlen(plain) <= std::strlen(scientific) ? plain : scientific);
}

/// std::to_chars(first, last, value, format, precision): printf's %e, %f, %a (without "0x") or %g.
inline std::to_chars_result withFormat(char* first, char* last, double value, std::chars_format format, int precision) {
    switch (format) {
        case std::chars_format::scientific: return detail::print(first, last, "%.*e", precision, value);
        case std::chars_format::fixed: return detail::print(first, last, "%.*f", precision, value);
        case std::chars_format::general: return detail::print(first, last, "%.*g", precision, value);
        case std::chars_format::hex: break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*a", precision, value);
    std::string digits(text);
    digits.erase(digits[0] == '-' ? 1 : 0, 2);
    return detail::copy(first, last, digits.c_str());
}

/// std::from_chars(first, last, value): a decimal number without leading space or '+' (no "0x"
/// prefix either); the value is left alone when the text is no number or out of range.
template <class F>
std::from_chars_result parse(const char* first, const char* last, F& value) {
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) text.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    const F read = detail::read<F>(text.c_str(), &end);
    const std::ptrdiff_t used = end - text.c_str();
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
    value = read;
    return {first + used, std::errc{}};
}

}  // namespace quartet::engine::charconv

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <experimental/coroutine>
#include <functional>
#include <iterator>

// Clang 14 finds the coroutine traits in std::experimental and warns at every coroutine that
// the namespace is going away; with this library it is the only one there is.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"

// Inside libc++'s own versioned namespace, so that std::ranges and std::views stay one namespace each.
_LIBCPP_BEGIN_NAMESPACE_STD

using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

namespace ranges {

// The first element equal to value (after the projection), or the range's end.
struct QuartetFind {
    template <class Range, class T, class Projection = std::identity>
    auto operator()(Range& range, const T& value, Projection projection = {}) const {
        auto it = std::begin(range);
        for (; it != std::end(range); ++it)
            if (std::invoke(projection, *it) == value) break;
        return it;
    }
};
inline constexpr QuartetFind find{};

}  // namespace ranges

namespace views {

// A named container seen back to front; the container outlives the view, as with std::views.
template <class Container>
struct QuartetReversed {
    Container& container;
    auto begin() const { return std::rbegin(container); }
    auto end() const { return std::rend(container); }
};
struct QuartetReverse {};
inline constexpr QuartetReverse reverse{};

template <class Container>
QuartetReversed<Container> operator|(Container& container, QuartetReverse) {
    return {container};
}

}  // namespace views

inline to_chars_result to_chars(char* first, char* last, float value) { return quartet::engine::charconv::shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return quartet::engine::charconv::shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return quartet::engine::charconv::withFormat(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return quartet::engine::charconv::withFormat(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value, chars_format = chars_format::general) {
    return quartet::engine::charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value, chars_format = chars_format::general) {
    return quartet::engine::charconv::parse(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD

#else

#include <coroutine>

#endif
