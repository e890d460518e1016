#include "tests/fuzz/Checksums.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quartet::fuzz {

namespace {

constexpr std::size_t OGG_PAGE_HEADER = 27;     // bytes before a page's segment table
constexpr std::size_t OGG_CRC_AT = 22;          // where a page's CRC lies in its header
constexpr std::uint32_t OGG_POLYNOMIAL = 0x04C11DB7;
constexpr std::size_t PNG_SIGNATURE = 8;
constexpr std::size_t PNG_CHUNK_FRAME = 12;     // length, type and CRC around a chunk's data

// Ogg's CRC-32 (over the page with its CRC field zeroed): unreflected, initial value and final xor zero.
constexpr std::array<std::uint32_t, 256> oggTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ OGG_POLYNOMIAL : r << 1;
        table[i] = r;
    }
    return table;
}

std::uint32_t oggCrc(const unsigned char* data, std::size_t size) {
    static constexpr std::array<std::uint32_t, 256> TABLE = oggTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ TABLE[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

std::uint32_t bigEndian32(const unsigned char* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// The size of the Ogg page at `at`, or 0 when it is not whole.
std::size_t oggPageSize(const std::vector<unsigned char>& b, std::size_t at) {
    if (b.size() - at < OGG_PAGE_HEADER) return 0;
    const std::size_t segments = b[at + OGG_PAGE_HEADER - 1];
    if (b.size() - at < OGG_PAGE_HEADER + segments) return 0;
    std::size_t size = OGG_PAGE_HEADER + segments;
    for (std::size_t i = 0; i < segments; ++i) size += b[at + OGG_PAGE_HEADER + i];
    return size <= b.size() - at ? size : 0;
}

}  // namespace

void mendOggChecksums(std::vector<unsigned char>& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t size = oggPageSize(bytes, at);
        if (size == 0) return;
        unsigned char* field = bytes.data() + at + OGG_CRC_AT;
        std::fill(field, field + 4, 0);
        const std::uint32_t crc = oggCrc(bytes.data() + at, size);
        for (std::size_t i = 0; i < 4; ++i) field[i] = static_cast<unsigned char>(crc >> (8 * i));
        at += size;
    }
}

void mendPngChecksums(std::vector<unsigned char>& bytes) {
    std::size_t at = PNG_SIGNATURE;
    while (at <= bytes.size() && bytes.size() - at >= PNG_CHUNK_FRAME) {
        const std::size_t length = bigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - PNG_CHUNK_FRAME) return;
        const unsigned char* typeAndData = bytes.data() + at + 4;
        const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, static_cast<uInt>(length + 4)));
        unsigned char* field = bytes.data() + at + 8 + length;
        for (std::size_t i = 0; i < 4; ++i) field[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        at += PNG_CHUNK_FRAME + length;
    }
}

}  // namespace quartet::fuzz
