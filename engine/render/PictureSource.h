#pragma once
// An encoded picture (PNG or JPEG) that stays where it is, in a file or in memory, until it is
// drawn: a sprite that carries one is decoded by the picture cache at the size it is drawn. Its
// size is read once, when it is made, so layouts can keep its proportions without decoding it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"

namespace quartet::engine {

class PictureSource {
public:
    /// Reads the picture's encoded bytes, or says why it cannot.
    using Read = std::function<Result<std::vector<unsigned char>>()>;

    /// A picture of a known size, read by `read` each time it is decoded; named in messages.
    PictureSource(std::string name, PictureSize size, Read read);

    /// A picture held in memory, checked now.
    static Result<std::shared_ptr<const PictureSource>> ofBytes(std::string name, std::vector<unsigned char> bytes);
    /// A picture file, checked now and read again (up to maxBytes) whenever it is decoded.
    static Result<std::shared_ptr<const PictureSource>> ofFile(std::string name, std::filesystem::path path,
                                                               std::uintmax_t maxBytes = DEFAULT_MAX_FILE_BYTES);

    /// The name messages give it.
    const std::string& name() const { return name_; }
    /// Its full size in pixels.
    PictureSize size() const { return size_; }
    /// Reads and decodes it, shrunk to fit within side × side pixels (never enlarged).
    Result<std::shared_ptr<const Texture>> decode(int side) const;

private:
    std::string name_;
    PictureSize size_;
    Read read_;
};

}  // namespace quartet::engine
