#pragma once
// Reads back what the demo songs tool writes, with the reference libraries: Ogg Vorbis through
// libvorbisfile, PNG structure through zlib. Shared by the demo songs tests.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/audio/DecodedOgg.h"

namespace quartet::testing {

inline std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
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
