#pragma once
// Stereo sound to an Ogg Vorbis file held in memory, with title and artist comments.
#include "engine/core/Result.h"
#include "tools/demosongs/SampleBuffer.h"

#include <string>

namespace quartet::demosongs {

/// What a player shows for the file.
struct OggTags {
    std::string title;
    std::string artist;
};

class OggVorbisEncoder {
public:
    /// Vorbis quality from -0.1 to 1; 0.4 is about 128 kbit/s for stereo and plenty for a piano.
    static constexpr float QUALITY = 0.4f;

    /// The encoded file's bytes; the stream serial makes the output the same on every run.
    static engine::Result<std::string> encode(const SampleBuffer& sound, const OggTags& tags, int serial,
                                              float quality = QUALITY);
};

}  // namespace quartet::demosongs
