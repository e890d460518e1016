#pragma once
// Decoded pictures: 8-bit RGBA pixels, top row first, straight alpha. A texture never changes once
// made, so sprites and the drawing code share one through std::shared_ptr<const Texture>. Pictures
// come from PNG or JPEG files only, told apart by their first bytes; every other format is refused.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/Files.h"

namespace quartet::engine {

class Texture {
public:
    /// The largest width or height a decoded picture may have.
    static constexpr int MAX_SIDE = 4096;

    /// width × height pixels from their bytes, R G B A each, rows from the top; sizes below 1 or
    /// bytes that do not match the size are a programmer's mistake.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    /// Size in pixels.
    int width() const { return width_; }
    /// Height in pixels.
    int height() const { return height_; }
    /// The bytes, R G B A per pixel, width × 4 bytes a row, rows from the top.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

/// A picture's size in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
};

/// Checks a PNG or JPEG picture as decodeImage does, without decoding it, and reads its size.
Result<PictureSize> inspectImage(std::span<const unsigned char> bytes, std::string_view name);

/// Decodes a PNG or JPEG picture; data that is empty, of another format, truncated, damaged or
/// larger than MAX_SIDE on a side is an error naming the picture and the problem.
Result<std::shared_ptr<const Texture>> decodeImage(std::span<const unsigned char> bytes, std::string_view name);

/// The picture made smaller, keeping its proportions, until neither side is over `side` pixels (each
/// pixel the average of those it covers); the texture itself when it is no larger.
std::shared_ptr<const Texture> shrunk(const std::shared_ptr<const Texture>& texture, int side);

/// Reads a picture file and decodes it as above, named after the file; a file that cannot be read,
/// is not a regular file or is over maxBytes is an error naming it.
Result<std::shared_ptr<const Texture>> decodeImageFile(const std::filesystem::path& path, std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES);

}  // namespace quartet::engine
