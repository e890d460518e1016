/*
 * Builds a PNG in memory: the pixels are filtered row by row, compressed by zlib as one stream,
 * and wrapped with a header and an end marker in checksummed chunks. A size mismatch or a zlib
 * failure returns an error instead of bytes.
 */
#include "tools/demosongs/PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace quartet::demosongs {

namespace {

constexpr std::string_view SIGNATURE{"\x89PNG\r\n\x1a\n", 8};
constexpr std::uint8_t COLOUR_RGBA = 6;
constexpr std::uint8_t FILTER_UP = 2;  // each row as the difference to the row above: gradients pack well

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the CRC covers type and data but not the length, which
// is why start is taken after the length is written. An empty IEND has length 0 and a CRC over its
// four type bytes.
void chunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

engine::Result<std::string> PngWriter::encode(const RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != rowBytes * static_cast<std::size_t>(image.height))
        return engine::Error{"an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " holds " +
                             std::to_string(image.pixels.size()) + " bytes of pixels"};
    std::vector<std::uint8_t> raw;
    // One extra byte per row holds its filter type.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + rowBytes * static_cast<std::size_t>(y);
        raw.push_back(FILTER_UP);
        // Differences wrap modulo 256, which the decoder's addition undoes: 10 below 250 is stored
        // as 16. The top row is stored unchanged, as the row above it counts as zero.
        for (std::size_t i = 0; i < rowBytes; ++i)
            raw.push_back(static_cast<std::uint8_t>(row[i] - (y > 0 ? row[i - rowBytes] : 0)));
    }
    // Starts as the worst-case size; compress2 replaces it with the actual one, to which the
    // string is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return engine::Error{"zlib could not compress the image"};
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += static_cast<char>(8);  // bits per channel
    header += static_cast<char>(COLOUR_RGBA);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    std::string out(SIGNATURE);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace quartet::demosongs
