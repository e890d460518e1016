#pragma once
// The configuration's caps on the files the game reads whole, by kind, in bytes (the section
// "fileLimits"): a file over its cap is refused with its size before it is read. The values here
// are the defaults; no real song comes near them (a chart of 3,000 tiles is some 150 kB, the
// catalogue of every demo song 27 kB, a demo song's music under 1 MB, a long song's a few MB).
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

struct FileLimits {
    int chartBytes = 8 << 20;       // a chart given on the command line
    int catalogueBytes = 64 << 20;  // a song catalogue: every song's chart inside
    int pictureBytes = 8 << 20;     // a song's icon
    int audioBytes = 64 << 20;      // a song's music, Ogg Vorbis

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("chartBytes", &FileLimits::chartBytes),
                          engine::field("catalogueBytes", &FileLimits::catalogueBytes),
                          engine::field("pictureBytes", &FileLimits::pictureBytes),
                          engine::field("audioBytes", &FileLimits::audioBytes)};
    }
};

}  // namespace quartet
