/*
 * Turns PNG or JPEG bytes into RGBA textures and shrinks them. inspectImage() tells the format by
 * its signature and walks the file's structure to find its size and its end. decodeImage() repeats
 * that check before SDL2_image sees the bytes, then copies the surface into packed rows. Later
 * steps lean on earlier ones: load() narrows the byte count to int because inspectImage() has
 * bounded it. Failures come back as errors that name the picture.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/storage/Files.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace quartet::engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) : width_(width), height_(height), rgba_(std::move(rgba)) {
    assert(width > 0 && height > 0 && "a texture has at least one pixel");
    // Four bytes a pixel with no padding between rows; shrunk() indexes the bytes on that
    // assumption. The factors are widened first so the product is not worked out in int.
    assert(rgba_.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 && "texture bytes do not match its size");
}

namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::array<unsigned char, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> JPEG_SIGNATURE{0xFF, 0xD8, 0xFF};
constexpr std::size_t PNG_CHUNK_FRAME = 12;  // a chunk's length, type and checksum around its data
constexpr std::size_t PNG_HEADER_SIZE = 13;  // IHDR's data: width, height and five one-byte fields

enum class Format { Png, Jpeg };

// The problem continues the sentence after the name, so it starts with a verb, as in "picture 'x'
// is empty".
Error failure(std::string_view name, std::string_view problem) { return Error{fmt::format("picture '{}' {}", name, problem)}; }

bool startsWith(Bytes b, std::span<const unsigned char> signature) {
    return b.size() >= signature.size() && std::equal(signature.begin(), signature.end(), b.begin());
}

// A number of `count` bytes stored most significant first.
std::uint32_t bigEndian(Bytes b, std::size_t at, int count) {
    std::uint32_t v = 0;
    // The caller makes sure the bytes exist. Bytes 01 02 give 1 × 256 + 2 = 258.
    for (int i = 0; i < count; ++i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

std::string firstBytes(Bytes b) {
    std::string out;
    // Written as hex, so unprintable input reaches the message only as digits.
    for (std::size_t i = 0; i < std::min<std::size_t>(4, b.size()); ++i) out += fmt::format("{}{:02X}", i ? " " : "", b[i]);
    return out;
}

// The sizes stay unsigned because a PNG stores them in four bytes: a huge one is compared as it is
// and not as a negative int.
Result<void> checkSize(std::string_view name, std::uint32_t width, std::uint32_t height) {
    constexpr auto most = static_cast<std::uint32_t>(Texture::MAX_SIDE);
    if (width == 0 || height == 0) return failure(name, fmt::format("declares a size of {} × {} pixels", width, height));
    if (width > most || height > most)
        return failure(name, fmt::format("is {} × {} pixels; pictures may be at most {} × {}", width, height, most, most));
    return {};
}

// Walks the PNG chunks end to end: the header must come first with a size we accept, and the file
// must reach its end chunk, so a cut download is refused before the decoder allocates anything.
Result<PictureSize> checkPng(Bytes b, std::string_view name) {
    std::size_t at = PNG_SIGNATURE.size();
    bool first = true;
    PictureSize size;
    while (at < b.size()) {
        // The loop condition keeps this subtraction from wrapping. Past this test the length and
        // type can be read.
        if (b.size() - at < PNG_CHUNK_FRAME)
            return failure(name, fmt::format("is truncated: the chunk at byte {} runs past the end of the {} bytes", at, b.size()));
        const std::uint32_t length = bigEndian(b, at, 4);
        const std::string_view type(reinterpret_cast<const char*>(b.data() + at + 4), 4);
        // Compares with what is left instead of adding to the position, which could overflow. In a
        // file of 100 bytes, a chunk at byte 33 may hold at most 100 - 33 - 12 = 55 bytes of data.
        if (length > b.size() - at - PNG_CHUNK_FRAME) {
            // A damaged type is not written into the log as it stands.
            const bool letters =
                std::all_of(type.begin(), type.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
            return failure(name, fmt::format("is truncated: the {}chunk at byte {} runs past the end of the {} bytes",
                                             letters ? std::string(type) + ' ' : std::string(), at, b.size()));
        }
        if (first) {
            if (type != "IHDR" || length != PNG_HEADER_SIZE) return failure(name, "is damaged: it does not begin with a PNG header chunk");
            // The data starts 8 bytes into the chunk, after its length and type: width first, then
            // height. The length test above makes sure both are there.
            size = {static_cast<int>(bigEndian(b, at + 8, 4)), static_cast<int>(bigEndian(b, at + 12, 4))};
            if (Result<void> fits = checkSize(name, bigEndian(b, at + 8, 4), bigEndian(b, at + 12, 4)); !fits) return fits.error();
            first = false;
        }
        // The first chunk has passed as the header, so size is set by now. Bytes after the end
        // chunk are not looked at.
        if (type == "IEND") return size;
        // Moves on by at least 12 bytes, so the walk ends, and by no more than what is left. After
        // the header chunk it stands at 8 + 12 + 13 = 33.
        at += PNG_CHUNK_FRAME + length;
    }
    return failure(name, fmt::format("is truncated: it ends at byte {} before its closing chunk", b.size()));
}

// Where the entropy-coded data that begins at `at` ends: the first marker that is neither a stuffed
// zero nor a restart marker; b.size() when the data runs to the end.
std::size_t endOfScan(Bytes b, std::size_t at) {
    while (at + 1 < b.size()) {
        // The search leaves out the last byte, so the byte after a find can be read.
        const auto* found = static_cast<const unsigned char*>(std::memchr(b.data() + at, 0xFF, b.size() - at - 1));
        if (!found) return b.size();
        at = static_cast<std::size_t>(found - b.data());
        const unsigned char next = b[at + 1];
        if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7)) return at;
        // After a doubled FF only one byte is skipped, since the second may itself begin a marker:
        // in FF FF D9 the next round returns the position of the second FF. Stuffed zeros and
        // restart markers are passed whole.
        at += next == 0xFF ? 1 : 2;
    }
    return b.size();
}

// The three codes left out lie in the same range but mark other segments, whose bytes must not be
// read as a size.
bool isFrameHeader(unsigned char marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }

// Walks the JPEG markers to the end-of-image marker, reading the size from the frame header: the
// JPEG decoder fills a cut file with grey instead of failing, so a truncated file is caught here.
Result<PictureSize> checkJpeg(Bytes b, std::string_view name) {
    // Steps over the start-of-image marker, which the signature test has already matched.
    std::size_t at = 2;
    bool frame = false;
    PictureSize size;
    while (true) {
        if (at >= b.size()) return failure(name, fmt::format("is truncated: it ends at byte {} before its end-of-image marker", b.size()));
        if (b[at] != 0xFF) return failure(name, fmt::format("is damaged: no JPEG marker begins at byte {}", at));
        while (at < b.size() && b[at] == 0xFF) ++at;
        // Goes back to the top of the loop, which reports the file as truncated.
        if (at >= b.size()) continue;
        // Any number of FF bytes may come before a marker's code; this is the last of them.
        const std::size_t where = at - 1;
        const unsigned char marker = b[at++];
        if (marker == 0xD9) return frame ? Result<PictureSize>(size) : failure(name, "is damaged: it ends before its frame header");
        // These markers stand alone, with no length after them to read.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (marker == 0xD8 || marker == 0x00) return failure(name, fmt::format("is damaged: an unexpected marker at byte {}", where));
        // The length counts its own two bytes but not the marker. With fewer than two bytes left,
        // the whole file's size stands in for it, which is more than what remains, so the next
        // test reports a truncated file.
        const std::size_t length = b.size() - at >= 2 ? bigEndian(b, at, 2) : b.size();
        if (length > b.size() - at)
            return failure(name, fmt::format("is truncated: the segment at byte {} runs past the end of the {} bytes", where, b.size()));
        // A smaller length would leave the walk inside the length field itself.
        if (length < 2) return failure(name, fmt::format("is damaged: the segment at byte {} declares a length of {}", where, length));
        if (isFrameHeader(marker)) {
            if (length < 8) return failure(name, fmt::format("is damaged: its frame header at byte {} is too short", where));
            // From the length field on come two bytes of length, one of sample precision, two of
            // height and two of width, so the height is at 3 and the width at 5.
            size = {static_cast<int>(bigEndian(b, at + 5, 2)), static_cast<int>(bigEndian(b, at + 3, 2))};
            if (Result<void> fits = checkSize(name, bigEndian(b, at + 5, 2), bigEndian(b, at + 3, 2)); !fits) return fits.error();
            frame = true;
        }
        at += length;
        if (marker == 0xDA) {
            if (!frame) return failure(name, "is damaged: its image data comes before its frame header");
            // The coded data after a scan header has no length of its own, so its end has to be
            // searched for. The walk then goes on, as a progressive JPEG holds several scans.
            at = endOfScan(b, at);
        }
    }
}

Result<Format> formatOf(Bytes b, std::string_view name) {
    if (startsWith(b, PNG_SIGNATURE)) return Format::Png;
    if (startsWith(b, JPEG_SIGNATURE)) return Format::Jpeg;
    return failure(name, fmt::format("is not a PNG or JPEG picture: it begins with the bytes {}", firstBytes(b)));
}

// The format's own loader from SDL2_image, never the one that guesses the format.
SDL_Surface* load(Bytes b, Format format) {
    // The stream reads the caller's bytes in place, so they must outlive it.
    SDL_RWops* source = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
    if (!source) return nullptr;
    SDL_Surface* loaded = format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    // These loaders leave the stream open, so it is closed here whether or not they succeeded.
    SDL_RWclose(source);
    return loaded;
}

// The loaded picture as RGBA rows, top row first; frees the surface.
Result<std::shared_ptr<const Texture>> toTexture(SDL_Surface* loaded, std::string_view name) {
    // RGBA32 names the order of the bytes in memory, red first, on machines of either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return failure(name, fmt::format("could not be turned into RGBA pixels: {}", SDL_GetError()));
    const int width = rgba->w, height = rgba->h;
    // The buffer below is sized from the surface, so the surface's own dimensions are checked too,
    // not just those in the file.
    if (Result<void> size = checkSize(name, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)); !size) {
        SDL_FreeSurface(rgba);
        return size.error();
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // The surface's pitch may be more than width × 4 when its rows are padded, so each row is
    // copied on its own.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<std::size_t>(y), source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::shared_ptr<const Texture>(std::make_shared<const Texture>(width, height, std::move(pixels)));
}

// A colour channel summed over source pixels, weighted by their share of a target pixel and by alpha.
struct Sum {
    double r = 0, g = 0, b = 0, a = 0;
};

// Which source pixels a target pixel covers along one side, and by how much of each.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> spansOf(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    // Shrinking 5 pixels to 2 gives a step of 2.5. The first span starts at pixel 0 with weights
    // 1, 1 and 0.5; the second starts at pixel 2 with 0.5, 1 and 1, so the middle pixel is split
    // between them.
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step, end = (i + 1) * step;
        Span& s = spans[static_cast<std::size_t>(i)];
        s.first = static_cast<int>(start);
        // The test against from keeps a rounding error in end from reaching past the last source
        // pixel.
        for (int x = s.first; x < from && x < end; ++x) s.weights.push_back(std::min<double>(x + 1, end) - std::max<double>(x, start));
    }
    return spans;
}

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

Result<PictureSize> inspectImage(Bytes bytes, std::string_view name) {
    if (bytes.empty()) return failure(name, "is empty");
    // SDL takes the byte count as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return failure(name, fmt::format("is {} bytes, more than any picture may take", bytes.size()));
    const Result<Format> format = formatOf(bytes, name);
    if (!format) return format.error();
    return *format == Format::Png ? checkPng(bytes, name) : checkJpeg(bytes, name);
}

Result<std::shared_ptr<const Texture>> decodeImage(Bytes bytes, std::string_view name) {
    if (Result<PictureSize> whole = inspectImage(bytes, name); !whole) return whole.error();
    // The check above recognised the same bytes, so there is a format to take.
    const Format format = formatOf(bytes, name).value();
    SDL_Surface* loaded = load(bytes, format);
    if (!loaded)
        return failure(name, fmt::format("is damaged: the {} decoder says: {}", format == Format::Png ? "PNG" : "JPEG", IMG_GetError()));
    return toTexture(loaded, name);
}

// Each target pixel is the average of the source pixels it covers, weighted by alpha so that
// clear pixels lend no colour to the edge of a shape.
std::shared_ptr<const Texture> shrunk(const std::shared_ptr<const Texture>& texture, int side) {
    const int w = texture->width(), h = texture->height();
    // Returns the same texture, not a copy, when it already fits. A side below 1 sets no limit.
    if (side < 1 || (w <= side && h <= side)) return texture;
    const double scale = static_cast<double>(side) / std::max(w, h);
    // 400 × 100 at side 32 has a scale of 0.08 and becomes 32 × 8. A 1000 × 3 strip would round to
    // a height of 0, so each side is held to at least 1.
    const int tw = std::max(1, static_cast<int>(std::lround(w * scale))), th = std::max(1, static_cast<int>(std::lround(h * scale)));
    const std::vector<Span> across = spansOf(w, tw), down = spansOf(h, th);
    const std::vector<std::uint8_t>& from = texture->rgba();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            Sum sum;
            double area = 0;
            const Span& sy = down[static_cast<std::size_t>(y)];
            const Span& sx = across[static_cast<std::size_t>(x)];
            for (std::size_t j = 0; j < sy.weights.size(); ++j)
                for (std::size_t i = 0; i < sx.weights.size(); ++i) {
                    // The share of the source pixel's area that lies in the target pixel: half its
                    // height and all its width give 0.5.
                    const double weight = sy.weights[j] * sx.weights[i];
                    const std::size_t at = (static_cast<std::size_t>(sy.first + static_cast<int>(j)) * static_cast<std::size_t>(w) +
                                            static_cast<std::size_t>(sx.first + static_cast<int>(i))) *
                                           4;
                    const double alpha = from[at + 3] * weight;
                    sum.r += from[at] * alpha;
                    sum.g += from[at + 1] * alpha;
                    sum.b += from[at + 2] * alpha;
                    sum.a += alpha;
                    area += weight;
                }
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)) * 4];
            // Dividing by the summed alpha undoes the weighting. Opaque red beside an equal share
            // of clear black stays red at 255, with alpha 127.5 rounded to 128. Where everything
            // is clear there is nothing to divide by, and the colour stays zero.
            if (sum.a > 0) {
                p[0] = channel(sum.r / sum.a);
                p[1] = channel(sum.g / sum.a);
                p[2] = channel(sum.b / sum.a);
            }
            // Alpha is averaged over the whole area, clear pixels included, which softens the
            // edges.
            p[3] = channel(area > 0 ? sum.a / area : 0);
        }
    return std::make_shared<const Texture>(tw, th, std::move(out));
}

Result<std::shared_ptr<const Texture>> decodeImageFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    const auto bytes = readFileBytes(path, maxBytes);
    if (!bytes) return Error{fmt::format("picture file '{}': {}", path.string(), bytes.error().message)};
    // Messages name the picture by its file name without the extension; the full path is added to
    // a failure below.
    Result<std::shared_ptr<const Texture>> picture = decodeImage(*bytes, path.stem().string());
    if (!picture) return Error{fmt::format("{} (file '{}')", picture.error().message, path.string())};
    return picture;
}

}  // namespace quartet::engine
