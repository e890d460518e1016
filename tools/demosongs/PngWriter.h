#pragma once
// An RGBA picture to the bytes of a PNG file (8 bits per channel, no interlacing).
#include "engine/core/Result.h"
#include "tools/demosongs/RgbaImage.h"

#include <string>

namespace quartet::demosongs {

class PngWriter {
public:
    /// The file's bytes; an image whose pixels do not match its size is refused.
    static engine::Result<std::string> encode(const RgbaImage& image);
};

}  // namespace quartet::demosongs
