/*
 * Appends one JSON value at a time to the caller's string; the record walk in JsonWriter.h puts
 * the braces, commas and colons between them. writeString copies runs of ordinary bytes in one
 * piece and breaks a run only where a byte has to change. What breaks it goes to writeEscaped, or
 * becomes U+FFFD when utf8SequenceLength finds no valid sequence there.
 */
#include "engine/json/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace quartet::engine::detail {

namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not well-formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    auto continuation = [&](std::size_t at) { return at < text.size() && (byte(at) & 0xC0) == 0x80; };
    unsigned char lead = byte(i);
    // 0xC0 and 0xC1 could only lead overlong forms, so the range starts at 0xC2. A stray
    // continuation byte matches no range and ends at the final 0.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2)) return 0;
        // Below 0xA0 the code point would be under U+0800, which has a shorter form.
        if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
        // Above 0x9F lie the surrogates, U+D800 to U+DFFF.
        if (lead == 0xED && byte(i + 1) > 0x9F) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return 0;
        if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
        if (lead == 0xF4 && byte(i + 1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

void writeEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    constexpr char HEX[] = "0123456789abcdef";
    out += "\\u00";
    out += HEX[c >> 4];
    out += HEX[c & 0xF];
}

}  // namespace

void writeInt(std::string& out, int value) {
    char text[16];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void writeFloat(std::string& out, float value) {
    // JSON has no infinity or NaN; null reads back as zero.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void writeString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t plain = 0;  // start of the run of bytes copied as they are
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (std::size_t length = utf8SequenceLength(text, i)) {
                i += length;
                continue;
            }
        }
        // The pending run must go out before the substitute, or the bytes would change order.
        out.append(text.substr(plain, i - plain));
        if (c >= 0x80) out += REPLACEMENT_CHARACTER;
        else writeEscaped(out, c);
        // Just one byte is consumed, so a broken sequence is judged byte by byte: a final 0xE2
        // 0x82 gives two replacement characters.
        plain = ++i;
    }
    out.append(text.substr(plain));
    out += '"';
}

}  // namespace quartet::engine::detail
