/*
 * Turns interleaved float samples into a complete Ogg Vorbis file held in memory. create sets up
 * the libraries and writes the headers, write feeds frames in, drain carries finished blocks
 * through packets to pages, and finish closes the stream and hands the bytes over. All of them
 * work on one State, so the order is create, any number of writes, then a single finish.
 */
#include "engine/audio/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

namespace quartet::engine {

namespace {
constexpr std::size_t WRITE_FRAMES = 4096;  // the encoder's analysis buffer grows to at most this

// Vorbis comment names are printable ASCII up to '}' without '='; a NUL would cut a value short unseen.
Result<void> checkComments(const std::vector<std::pair<std::string, std::string>>& comments) {
    for (std::size_t i = 0; i < comments.size(); ++i) {
        const auto& [name, value] = comments[i];
        // Both bounds are needed whether char is signed or not: a byte of a UTF-8 letter such as
        // 0xC3 is -61 or 195, and fails the lower or the upper one.
        const bool nameFits = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7d && c != '='; });
        if (!nameFits)
            return Error{fmt::format("Ogg Vorbis encoder: comment {} is named \"{}\"; a name is printable ASCII without '='", i, name)};
        if (value.find('\0') != std::string::npos)
            return Error{fmt::format("Ogg Vorbis encoder: comment {} ({}) holds a NUL character", i, name)};
    }
    return {};
}
}  // namespace

// The library structs point at one another (dsp at info, block at dsp), so State stays at one heap
// address and just the pointer to it moves.
struct OggVorbisEncoder::State {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    int channels = 1;
    bool finished = false;
    std::vector<unsigned char> bytes;

    // A page only points into the stream's own buffers, so its two parts are copied out before the
    // next call on the stream.
    void append(const ogg_page& page) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
};

Result<std::unique_ptr<OggVorbisEncoder>> OggVorbisEncoder::create(int frequency, int channels, float quality) {
    OggVorbisOptions options;
    options.quality = quality;
    return create(frequency, channels, options);
}

Result<std::unique_ptr<OggVorbisEncoder>> OggVorbisEncoder::create(int frequency, int channels, const OggVorbisOptions& options) {
    if (channels != 1 && channels != 2) return Error{fmt::format("Ogg Vorbis encoder: {} channels; mono or stereo only", channels)};
    if (auto checked = checkComments(options.comments); !checked) return checked.error();
    auto s = std::make_unique<State>();
    s->channels = channels;
    vorbis_info_init(&s->info);
    if (const int code = vorbis_encode_init_vbr(&s->info, channels, frequency, std::clamp(options.quality, -0.1f, 1.0f)); code != 0) {
        // Only info is set up so far, and State frees nothing by itself, so this path clears it
        // here.
        vorbis_info_clear(&s->info);
        return Error{fmt::format("Ogg Vorbis encoder: no setup for {} Hz with {} channels (error {})", frequency, channels, code)};
    }
    vorbis_comment_init(&s->comment);
    for (const auto& [name, value] : options.comments) vorbis_comment_add_tag(&s->comment, name.c_str(), value.c_str());
    vorbis_analysis_init(&s->dsp, &s->info);
    vorbis_block_init(&s->dsp, &s->block);
    ogg_stream_init(&s->stream, options.serial);
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&s->dsp, &s->comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&s->stream, &id);
    ogg_stream_packetin(&s->stream, &comments);
    ogg_stream_packetin(&s->stream, &codebooks);
    // The headers take pages of their own, so audio starts on a fresh page as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&s->stream, &page) != 0) s->append(page);
    return std::unique_ptr<OggVorbisEncoder>(new OggVorbisEncoder(std::move(s)));
}

OggVorbisEncoder::OggVorbisEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Clears in reverse order of set-up, as the block and dsp still rely on what was set up before
// them.
OggVorbisEncoder::~OggVorbisEncoder() {
    ogg_stream_clear(&state_->stream);
    vorbis_block_clear(&state_->block);
    vorbis_dsp_clear(&state_->dsp);
    vorbis_comment_clear(&state_->comment);
    vorbis_info_clear(&state_->info);
}

Result<void> OggVorbisEncoder::write(std::span<const float> interleaved) {
    assert(!state_->finished && "write after finish");
    const auto channels = static_cast<std::size_t>(state_->channels);
    if (interleaved.size() % channels != 0)
        return Error{fmt::format("Ogg Vorbis encoder: {} samples are not whole frames of {} channels", interleaved.size(), channels)};
    const std::size_t frames = interleaved.size() / channels;
    for (std::size_t done = 0; done < frames;) {
        // n is at least 1 here, which matters because a count of 0 tells the encoder that the
        // stream has ended. 10000 frames go in as 4096, 4096 and 1808; an empty span skips the
        // loop.
        const std::size_t n = std::min(WRITE_FRAMES, frames - done);
        float** buffer = vorbis_analysis_buffer(&state_->dsp, static_cast<int>(n));
        for (std::size_t f = 0; f < n; ++f)
            for (std::size_t c = 0; c < channels; ++c) buffer[c][f] = interleaved[(done + f) * channels + c];
        vorbis_analysis_wrote(&state_->dsp, static_cast<int>(n));
        drain();
        done += n;
    }
    return {};
}

std::vector<unsigned char> OggVorbisEncoder::finish() {
    assert(!state_->finished && "finish called twice");
    state_->finished = true;
    vorbis_analysis_wrote(&state_->dsp, 0);
    drain();
    // pageout may keep back a part-filled page; flush forces out whatever remains.
    ogg_page page;
    while (ogg_stream_flush(&state_->stream, &page) != 0) state_->append(page);
    return std::move(state_->bytes);
}

void OggVorbisEncoder::drain() {
    State& s = *state_;
    ogg_packet packet;
    ogg_page page;
    // A write may complete no block or several, so blocks are taken until none is ready, and the
    // packets of one are paged before the next is taken.
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) != 0) {
            ogg_stream_packetin(&s.stream, &packet);
            while (ogg_stream_pageout(&s.stream, &page) != 0) s.append(page);
        }
    }
}

}  // namespace quartet::engine
