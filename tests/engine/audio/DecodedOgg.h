#pragma once
// Reads Ogg Vorbis data back with the reference decoder, libvorbisfile: what the engine's encoder
// and the demo songs tool write is checked against it rather than against the engine's own decoder.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quartet::testing {

/// A decoded Ogg Vorbis stream.
struct DecodedOgg {
    long rate = 0;
    int channels = 0;
    long serial = 0;
    std::vector<std::string> comments;  // "NAME=value", as stored
    std::vector<float> samples;         // interleaved
    double seconds() const { return channels ? static_cast<double>(samples.size()) / channels / static_cast<double>(rate) : 0; }
    float peak() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
};

/// Decodes a whole Ogg Vorbis file from memory; nothing when libvorbisfile refuses it.
inline std::optional<DecodedOgg> decodeOgg(std::string_view bytes) {
    struct Source {
        std::string_view bytes;
        std::size_t at = 0;
    } source{bytes, 0};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* data) -> size_t {
        auto* s = static_cast<Source*>(data);
        const std::size_t n = std::min(size * count, s->bytes.size() - s->at);
        std::memcpy(out, s->bytes.data() + s->at, n);
        s->at += n;
        return size ? n / size : 0;
    };
    callbacks.seek_func = [](void* data, ogg_int64_t offset, int whence) -> int {
        auto* s = static_cast<Source*>(data);
        const auto base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at)
                                                                       : static_cast<ogg_int64_t>(s->bytes.size());
        if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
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
    decoded.serial = ov_serialnumber(&file, -1);
    const vorbis_comment* comment = ov_comment(&file, -1);
    for (int i = 0; i < comment->comments; ++i)
        decoded.comments.emplace_back(comment->user_comments[i], static_cast<std::size_t>(comment->comment_lengths[i]));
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

/// The same for bytes as the engine's encoder hands them over.
inline std::optional<DecodedOgg> decodeOgg(const std::vector<unsigned char>& bytes) {
    return decodeOgg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace quartet::testing
