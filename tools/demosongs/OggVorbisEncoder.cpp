/*
 * Encodes float stereo to an Ogg Vorbis stream in a string. Samples go to libvorbis in blocks, and
 * drain() moves what is ready from analysis through packets to Ogg pages, which append() copies
 * out. EncoderState holds the library structures shared by these steps. The three header packets
 * must precede the audio, and a final empty write ends the stream.
 */
#include "tools/demosongs/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace quartet::demosongs {

namespace {

constexpr std::size_t BLOCK_FRAMES = 4096;

// Owns the encoder's state so every exit path frees it.
class EncoderState {
public:
    EncoderState() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~EncoderState() {
        // Frees in reverse order of setup, since the block and the analysis state build on what
        // was set up before them. The flags cover an early return: if the encoder refuses the
        // settings, only info and comment have been initialised.
        if (streaming) ogg_stream_clear(&stream);
        if (blockReady) vorbis_block_clear(&block);
        if (dspReady) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    EncoderState(const EncoderState&) = delete;
    EncoderState& operator=(const EncoderState&) = delete;

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool dspReady = false, blockReady = false, streaming = false;
};

void append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// Takes every finished block through analysis and writes the pages it fills.
void drain(EncoderState& s, std::string& out) {
    ogg_packet packet;
    ogg_page page;
    // Call this after each write: one write may complete no block or several, and the loop ends
    // when more samples are needed.
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        // No packet is taken here, because the bitrate manager collects the block and hands out
        // its packets in the loop below.
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            ogg_stream_packetin(&s.stream, &packet);
            while (ogg_stream_pageout(&s.stream, &page) != 0) append(out, page);
        }
    }
}

}  // namespace

engine::Result<std::string> OggVorbisEncoder::encode(const SampleBuffer& sound, const OggTags& tags, int serial,
                                                     float quality) {
    if (sound.right.size() != sound.left.size()) return engine::Error{"the two channels differ in length"};
    EncoderState s;
    if (vorbis_encode_init_vbr(&s.info, 2, sound.sampleRate, quality) != 0)
        return engine::Error{"the Vorbis encoder refuses " + std::to_string(sound.sampleRate) + " Hz stereo at quality " +
                             std::to_string(quality)};
    // Tags must be added before the headers are made, as the comment header is built from them.
    vorbis_comment_add_tag(&s.comment, "TITLE", tags.title.c_str());
    vorbis_comment_add_tag(&s.comment, "ARTIST", tags.artist.c_str());
    vorbis_analysis_init(&s.dsp, &s.info);
    s.dspReady = true;
    vorbis_block_init(&s.dsp, &s.block);
    s.blockReady = true;
    ogg_stream_init(&s.stream, serial);
    s.streaming = true;

    std::string out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&s.stream, &identification);
    ogg_stream_packetin(&s.stream, &comments);
    ogg_stream_packetin(&s.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&s.stream, &page) != 0) append(out, page);  // audio starts on a fresh page

    for (std::size_t at = 0; at < sound.frames(); at += BLOCK_FRAMES) {
        // The last block may be shorter: 10000 frames go in as 4096, 4096 and 1808.
        const std::size_t n = std::min(BLOCK_FRAMES, sound.frames() - at);
        // The library owns this buffer, so it is requested anew for each block and filled before
        // the count is reported.
        float** buffer = vorbis_analysis_buffer(&s.dsp, static_cast<int>(n));
        std::memcpy(buffer[0], sound.left.data() + at, n * sizeof(float));
        std::memcpy(buffer[1], sound.right.data() + at, n * sizeof(float));
        vorbis_analysis_wrote(&s.dsp, static_cast<int>(n));
        drain(s, out);
    }
    // Writing zero frames lets the encoder release the samples it still holds. The drain that
    // follows collects them, and the flush writes out the last page even if it is not full.
    vorbis_analysis_wrote(&s.dsp, 0);  // end of stream
    drain(s, out);
    while (ogg_stream_flush(&s.stream, &page) != 0) append(out, page);
    return out;
}

}  // namespace quartet::demosongs
