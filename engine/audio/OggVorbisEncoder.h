#pragma once
// Encodes sound to Ogg Vorbis in memory with libvorbisenc, a block at a time, so that long audio
// made by code (test songs, demo songs) never has to sit in memory as raw samples.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::engine {

class OggVorbisEncoder {
public:
    /// Starts a stream at a rate with one or two channels; quality runs from -0.1 (smallest) to 1 (best).
    static Result<std::unique_ptr<OggVorbisEncoder>> create(int frequency, int channels, float quality);
    ~OggVorbisEncoder();
    OggVorbisEncoder(const OggVorbisEncoder&) = delete;
    OggVorbisEncoder& operator=(const OggVorbisEncoder&) = delete;

    /// Encodes interleaved samples in -1..1 (frames × channels of them).
    void write(std::span<const float> interleaved);
    /// Ends the stream and hands over the file's bytes; writing afterwards is a programmer's mistake.
    std::vector<unsigned char> finish();

private:
    struct State;
    explicit OggVorbisEncoder(std::unique_ptr<State> state);
    void drain();

    std::unique_ptr<State> state_;
};

}  // namespace quartet::engine
