#pragma once
// Reads back what the demo songs tool writes, with the reference libraries: Ogg Vorbis through
// libvorbisfile, PNG structure through zlib. Shared by the demo songs tests.
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quartet::testing {

inline std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// A decoded Ogg Vorbis stream.
struct DecodedOgg {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    double seconds() const { return channels ? static_cast<double>(samples.size()) / channels / static_cast<double>(rate) : 0; }
    float peak() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
};

/// Decodes a whole Ogg Vorbis file from memory; nothing when libvorbisfile refuses it.
inline std::optional<DecodedOgg> decodeOgg(const std::string& bytes) {
    struct Source {
        const std::string* bytes;
        std::size_t at = 0;
    } source{&bytes, 0};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* data) -> size_t {
        auto* s = static_cast<Source*>(data);
        const std::size_t n = std::min(size * count, s->bytes->size() - s->at);
        std::memcpy(out, s->bytes->data() + s->at, n);
        s->at += n;
        return size ? n / size : 0;
    };
    callbacks.seek_func = [](void* data, ogg_int64_t offset, int whence) -> int {
        auto* s = static_cast<Source*>(data);
        const auto base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at)
                                                                       : static_cast<ogg_int64_t>(s->bytes->size());
        if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(s->bytes->size())) return -1;
        s->at = static_cast<std::size_t>(base + offset);
        return 0;
    };
    callbacks.tell_func = [](void* data) -> long { return static_cast<long>(static_cast<Source*>(data)->at); };
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
    DecodedOgg decoded;
    const vorbis_info* info = ov_info(&file, -1);
    decoded.rate = info->rate;
    decoded.channels = info->channels;
    int section = 0;
    for (;;) {
        float** planes = nullptr;
        const long frames = ov_read_float(&file, &planes, 4096, &section);
        if (frames < 0) {
            ov_clear(&file);
            return std::nullopt;
        }
        if (frames == 0) break;
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < decoded.channels; ++c) decoded.samples.push_back(planes[c][i]);
    }
    ov_clear(&file);
    return decoded;
}

/// The parts of a PNG file the icons need checked.
struct PngFacts {
    bool chunksIntact = false;  // signature, every chunk's CRC, IHDR first and IEND last
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<std::uint8_t> raw;  // the inflated image data: a filter byte and the bytes of each row
};

inline std::uint32_t bigEndian(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

inline PngFacts readPng(const std::string& b) {
    PngFacts facts;
    if (b.size() < 8 || b.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return facts;
    std::string idat;
    std::vector<std::string> types;
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = bigEndian(b, at);
        if (at + 12 + length > b.size()) return facts;
        const std::string type = b.substr(at + 4, 4);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(b.data() + at + 4), length + 4);
        if (crc != bigEndian(b, at + 8 + length)) return facts;
        if (type == "IHDR" && length == 13) {
            facts.width = bigEndian(b, at + 8);
            facts.height = bigEndian(b, at + 12);
            facts.bitDepth = static_cast<unsigned char>(b[at + 16]);
            facts.colourType = static_cast<unsigned char>(b[at + 17]);
        }
        if (type == "IDAT") idat += b.substr(at + 8, length);
        types.push_back(type);
        at += 12 + length;
    }
    uLongf size = static_cast<uLongf>(facts.width) * facts.height * 4 + facts.height;
    facts.raw.resize(size);
    if (uncompress(facts.raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) != Z_OK)
        return facts;
    facts.raw.resize(size);
    facts.chunksIntact = at == b.size() && !types.empty() && types.front() == "IHDR" && types.back() == "IEND";
    return facts;
}

}  // namespace quartet::testing
