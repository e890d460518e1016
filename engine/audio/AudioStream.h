#pragma once
// One voice's decoder over a streamed clip: frames come out in order, a block at a time, so a long
// song never sits in memory as raw samples. Each playing voice owns its own stream.
#include <cstddef>

namespace quartet::engine {

class AudioStream {
public:
    /// Decoders are owned and destroyed through this interface.
    virtual ~AudioStream() = default;

    /// Decodes up to frames frames of interleaved floats into out; returns how many, fewer only at the end of the data.
    virtual int read(float* out, int frames) = 0;
    /// Moves to a frame of the clip; false when the data cannot be read from there.
    virtual bool seek(std::size_t frame) = 0;
};

}  // namespace quartet::engine
