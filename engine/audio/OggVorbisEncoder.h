#pragma once
// Encodes sound to Ogg Vorbis in memory with libvorbisenc, a block at a time, so that long audio
// made by code (test songs, demo songs) never has to sit in memory as raw samples.
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::engine {

/// How a stream is made: its quality, its serial and the comments a player shows.
struct OggVorbisOptions {
    /// -0.1 (smallest) to 1 (best); 0.4 is about 128 kbit/s for stereo.
    float quality = 0.4f;
    /// One logical stream per file; a fixed serial keeps the output the same on every run.
    int serial = 1;
    /// Name and value, e.g. {"TITLE", "Greensleeves"}.
    std::vector<std::pair<std::string, std::string>> comments;
};

class OggVorbisEncoder {
public:
    /// Starts a stream at a rate with one or two channels, made as the options say.
    static Result<std::unique_ptr<OggVorbisEncoder>> create(int frequency, int channels, const OggVorbisOptions& options);
    /// Starts a stream with no comments; quality runs from -0.1 (smallest) to 1 (best).
    static Result<std::unique_ptr<OggVorbisEncoder>> create(int frequency, int channels, float quality);
    /// Frees the encoder, finished or not.
    ~OggVorbisEncoder();
    OggVorbisEncoder(const OggVorbisEncoder&) = delete;
    OggVorbisEncoder& operator=(const OggVorbisEncoder&) = delete;

    /// Encodes interleaved samples in -1..1 (frames × channels of them); a part frame is refused whole.
    Result<void> write(std::span<const float> interleaved);
    /// Ends the stream and hands over the file's bytes; writing afterwards is a programmer's mistake.
    std::vector<unsigned char> finish();

private:
    struct State;
    explicit OggVorbisEncoder(std::unique_ptr<State> state);
    void drain();

    std::unique_ptr<State> state_;
};

}  // namespace quartet::engine
