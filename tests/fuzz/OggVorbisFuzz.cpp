#include <string>
#include <vector>

#include "engine/audio/OggVorbis.h"
#include "tests/fuzz/Checksums.h"
#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

namespace {

constexpr int BLOCK_FRAMES = 512;               // one audio device block
constexpr int MOST_FRAMES_PER_PASS = 8 * 1024;  // enough to cross pages, few enough to keep runs quick

void decode(engine::AudioStream& stream, int channels) {
    std::vector<float> block(static_cast<std::size_t>(BLOCK_FRAMES * channels));
    for (int done = 0; done < MOST_FRAMES_PER_PASS;) {
        const int n = stream.read(block.data(), BLOCK_FRAMES);
        if (n < 0 || n > BLOCK_FRAMES) broken("ogg-vorbis", "a read gave a frame count outside the block");
        if (n == 0) return;
        done += n;
    }
}

}  // namespace

// A clip the loader accepts is one the mixer will play, loop and start part-way: decode it from
// the start, then seek to its middle, its start, its end and past its end, decoding after each; its
// comments are read as a song added by the player is named. The pages' checksums are mended first,
// so that mutations reach the Vorbis decoder.
void fuzzOggVorbis(Input input) {
    std::vector<unsigned char> bytes(input.begin(), input.end());
    mendOggChecksums(bytes);
    for (const auto& [name, value] : engine::oggVorbisComments(bytes))
        if (name.find('=') != std::string::npos) broken("ogg-vorbis", "a comment's name holds its separator");
    const auto clip = engine::loadOggVorbis(std::move(bytes), "fuzz");
    if (!clip) return;
    const std::unique_ptr<engine::AudioStream> stream = (*clip)->openStream();
    if (!stream) broken("ogg-vorbis", "a clip it accepted opens no stream");
    const int channels = (*clip)->channels();
    decode(*stream, channels);
    const std::size_t frames = (*clip)->frames();
    for (const std::size_t frame : {frames / 2, std::size_t{0}, frames, frames + 1}) {
        (void)stream->seek(frame);
        decode(*stream, channels);
    }
}

}  // namespace quartet::fuzz
