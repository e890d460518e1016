/*
 * Keeps a picture as a way to read its encoded bytes, not as pixels. Both factories run
 * inspectImage() first, so a bad picture fails when it is made and its size is known early;
 * decode() reads again, decodes the whole picture and only then shrinks it.
 */
#include "engine/render/PictureSource.h"

#include <fmt/format.h>

namespace quartet::engine {

PictureSource::PictureSource(std::string name, PictureSize size, Read read) : name_(std::move(name)), size_(size), read_(std::move(read)) {}

Result<std::shared_ptr<const PictureSource>> PictureSource::ofBytes(std::string name, std::vector<unsigned char> bytes) {
    const Result<PictureSize> size = inspectImage(bytes, name);
    if (!size) return size.error();
    // Copies of the callback share these bytes, which live as long as the last of them; each read
    // returns its own copy.
    auto held = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    return std::make_shared<const PictureSource>(std::move(name), *size, [held]() -> Result<std::vector<unsigned char>> { return *held; });
}

Result<std::shared_ptr<const PictureSource>> PictureSource::ofFile(std::string name, std::filesystem::path path, std::uintmax_t maxBytes) {
    const auto read = [path, maxBytes]() -> Result<std::vector<unsigned char>> {
        auto bytes = readFileBytes(path, maxBytes);
        if (!bytes) return Error{fmt::format("picture file '{}': {}", path.string(), bytes.error().message)};
        return std::move(*bytes);
    };
    // These bytes serve the check and are then dropped. A later decode sees the file as it is by
    // then, and may fail.
    const Result<std::vector<unsigned char>> bytes = read();
    if (!bytes) return bytes.error();
    const Result<PictureSize> size = inspectImage(*bytes, name);
    if (!size) return size.error();
    return std::make_shared<const PictureSource>(std::move(name), *size, read);
}

Result<std::shared_ptr<const Texture>> PictureSource::decode(int side) const {
    const Result<std::vector<unsigned char>> bytes = read_();
    if (!bytes) return bytes.error();
    Result<std::shared_ptr<const Texture>> whole = decodeImage(*bytes, name_);
    if (!whole) return whole.error();
    return shrunk(*whole, side);
}

}  // namespace quartet::engine
