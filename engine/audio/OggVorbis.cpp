#include "engine/audio/OggVorbis.h"

#include "engine/storage/Files.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>

namespace quartet::engine {

namespace {

using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

constexpr std::size_t PAGE_HEADER = 27;           // bytes before an Ogg page's segment table
constexpr std::size_t GRANULE_AT = 6;             // where a page's granule position starts, 8 bytes little-endian
constexpr unsigned char FIRST_PAGE_FLAG = 0x02;  // header type bit of a stream's first page
constexpr unsigned char LAST_PAGE_FLAG = 0x04;   // header type bit of a stream's final page
constexpr int HEADER_PACKETS = 3;                 // identification, comments, setup
constexpr long MIN_RATE = 8000;                   // the lowest rate songs are made at (telephone sound)
constexpr long MAX_RATE = 192000;                 // the highest rate sound cards play
constexpr int FIRST_BLOCK_FRAMES = 1024;          // decoded at load to prove the decoder can be set up

// One voice's decoder: libvorbisfile reading the clip's bytes through an offset of its own. A
// decoder that has failed once is never used again: libvorbis 1.3.7, asked to set up again over a
// setup that failed (as a seek does), can divide by zero and kill the process.
class OggVorbisStream final : public AudioStream {
public:
    // Opens the stream; on failure returns nullptr and sets code to libvorbisfile's error.
    static std::unique_ptr<OggVorbisStream> open(Bytes bytes, int& code) {
        std::unique_ptr<OggVorbisStream> s(new OggVorbisStream(std::move(bytes)));
        code = ov_open_callbacks(s.get(), &s->file_, nullptr, 0, CALLBACKS);
        if (code != 0) return nullptr;
        s->opened_ = true;
        s->channels_ = ov_info(&s->file_, -1)->channels;
        s->frames_ = ov_pcm_total(&s->file_, -1);
        return s;
    }

    ~OggVorbisStream() override {
        if (opened_) ov_clear(&file_);
    }

    OggVorbis_File& file() { return file_; }
    // The decoder's error that stopped this stream, or 0 while it works.
    long failure() const { return failure_; }

    int read(float* out, int frames) override {
        int done = 0;
        while (done < frames && failure_ == 0) {
            float** pcm = nullptr;
            int link = 0;
            const long n = ov_read_float(&file_, &pcm, frames - done, &link);
            if (n == OV_HOLE) continue;  // a damaged page is skipped; the audio goes on after it
            if (n < 0) failure_ = n;
            if (n <= 0) break;
            for (long f = 0; f < n; ++f)
                for (int c = 0; c < channels_; ++c) out[(done + f) * channels_ + c] = pcm[c][f];
            done += static_cast<int>(n);
        }
        return done;
    }

    // The one way this engine seeks Ogg Vorbis: never on a failed decoder, never past the end.
    bool seek(std::size_t frame) override {
        if (failure_ != 0 || static_cast<ogg_int64_t>(frame) > frames_) return false;
        const int result = ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame));
        if (result != 0) failure_ = result;
        return result == 0;
    }

private:
    explicit OggVorbisStream(Bytes bytes) : bytes_(std::move(bytes)) {}

    static std::size_t readBytes(void* to, std::size_t size, std::size_t count, void* self) {
        auto& s = *static_cast<OggVorbisStream*>(self);
        const std::size_t want = size * count;
        const std::size_t n = std::min(want, s.bytes_->size() - s.offset_);
        if (n > 0) std::memcpy(to, s.bytes_->data() + s.offset_, n);
        s.offset_ += n;
        return size > 0 ? n / size : 0;
    }

    static int seekBytes(void* self, ogg_int64_t offset, int whence) {
        auto& s = *static_cast<OggVorbisStream*>(self);
        const auto size = static_cast<ogg_int64_t>(s.bytes_->size());
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.offset_) : size;
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > size) return -1;
        s.offset_ = static_cast<std::size_t>(to);
        return 0;
    }

    static long tellBytes(void* self) { return static_cast<long>(static_cast<OggVorbisStream*>(self)->offset_); }

    static constexpr ov_callbacks CALLBACKS{readBytes, seekBytes, nullptr, tellBytes};

    Bytes bytes_;
    std::size_t offset_ = 0;
    OggVorbis_File file_{};
    bool opened_ = false;
    int channels_ = 1;
    ogg_int64_t frames_ = 0;
    long failure_ = 0;
};

Error failure(const std::string& name, const std::string& problem) {
    return Error{fmt::format("Ogg Vorbis clip '{}' {}", name, problem)};
}

// Walks the Ogg pages end to end: each must be whole, and the last must close the stream, so a cut
// download is caught here rather than heard as a song that stops early.
Result<void> checkPages(const std::vector<unsigned char>& b, const std::string& name) {
    std::size_t at = 0;
    unsigned char lastFlags = 0;
    while (at < b.size()) {
        if (std::memcmp(b.data() + at, "OggS", std::min<std::size_t>(4, b.size() - at)) != 0)
            return at == 0 ? failure(name, "is not Ogg data: it does not begin with an Ogg page")
                           : failure(name, fmt::format("is damaged: no Ogg page begins at byte {}", at));
        std::size_t size = PAGE_HEADER;
        if (b.size() - at >= PAGE_HEADER) {
            const std::size_t segments = b[at + PAGE_HEADER - 1];
            size += segments;
            for (std::size_t i = 0; i < segments && at + PAGE_HEADER + i < b.size(); ++i) size += b[at + PAGE_HEADER + i];
        }
        if (size > b.size() - at)
            return failure(name, fmt::format("is truncated: the page at byte {} runs past the end of the {} bytes", at, b.size()));
        lastFlags = b[at + 5];
        at += size;
    }
    if ((lastFlags & LAST_PAGE_FLAG) == 0)
        return failure(name, fmt::format("is truncated: it ends at byte {} before the stream's last page", b.size()));
    return {};
}

// Mono or stereo at a rate sound cards play, the same in every stream of a chain.
Result<void> checkFormat(OggVorbis_File& file, const std::string& name) {
    const vorbis_info* info = ov_info(&file, 0);
    if (info->channels != 1 && info->channels != 2)
        return failure(name, fmt::format("has {} channels; only mono and stereo clips play", info->channels));
    if (info->rate < MIN_RATE || info->rate > MAX_RATE)
        return failure(name, fmt::format("declares a sample rate of {} Hz; clips play at {} to {} Hz", info->rate, MIN_RATE, MAX_RATE));
    for (int link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* other = ov_info(&file, link);
        if (other->channels != info->channels || other->rate != info->rate)
            return failure(name, fmt::format("changes format in its chained stream {}", link + 1));
    }
    return {};
}

// One logical stream of a chain as its pages tell it.
struct Link {
    ogg_int64_t lastGranule = -1;  // the granule position of its last page that ends a packet
    ogg_int64_t packets = 0;       // packets that end in it, headers included
};

ogg_int64_t granuleAt(const std::vector<unsigned char>& b, std::size_t page) {
    std::uint64_t granule = 0;
    for (std::size_t i = 8; i-- > 0;) granule = granule << 8 | b[page + GRANULE_AT + i];
    return static_cast<ogg_int64_t>(granule);
}

// Walks the pages (already known to be whole) once more: within each stream of the chain the
// granule positions never go back, and the packets are counted to weigh the stream's length.
Result<std::vector<Link>> readLinks(const std::vector<unsigned char>& b, const std::string& name) {
    std::vector<Link> links;
    for (std::size_t at = 0; at < b.size();) {
        if (links.empty() || (b[at + 5] & FIRST_PAGE_FLAG) != 0) links.emplace_back();
        Link& link = links.back();
        const std::size_t segments = b[at + PAGE_HEADER - 1];
        std::size_t size = PAGE_HEADER + segments;
        for (std::size_t i = 0; i < segments; ++i) {
            const unsigned char lacing = b[at + PAGE_HEADER + i];
            size += lacing;
            if (lacing < 255) ++link.packets;
        }
        const ogg_int64_t granule = granuleAt(b, at);
        if (granule < -1)
            return failure(name, fmt::format("is damaged: the page at byte {} has the negative granule position {}", at, granule));
        if (granule != -1 && granule < link.lastGranule)
            return failure(name, fmt::format("is damaged: the granule position {} at byte {} goes back from {}", granule, at,
                                             link.lastGranule));
        if (granule != -1) link.lastGranule = granule;
        at += size;
    }
    return links;
}

// Each stream's length, by libvorbisfile's count, must be one its packets can hold: no packet
// brings more than half of the long block's frames.
Result<void> checkLengths(OggVorbis_File& file, const std::vector<Link>& links, const std::string& name) {
    if (static_cast<long>(links.size()) != ov_streams(&file))
        return failure(name, fmt::format("holds {} streams of which {} are Vorbis; only a plain chain of Vorbis streams plays",
                                         links.size(), ov_streams(&file)));
    for (std::size_t i = 0; i < links.size(); ++i) {
        const int link = static_cast<int>(i);
        const ogg_int64_t frames = ov_pcm_total(&file, link);
        if (frames < 0) return failure(name, fmt::format("does not say how long its stream {} is", link + 1));
        const ogg_int64_t audioPackets = std::max<ogg_int64_t>(links[i].packets - HEADER_PACKETS, 0);
        const ogg_int64_t most = audioPackets * (vorbis_info_blocksize(ov_info(&file, link), 1) / 2);
        if (frames > most)
            return failure(name, fmt::format("is damaged: its stream {} claims {} frames, more than its {} audio packets hold ({})",
                                             link + 1, frames, audioPackets, most));
    }
    return {};
}

// Decodes the first block, which sets the decoder up from the stream's setup header: a setup the
// header checks let through but the decoder cannot use shows here, before anything seeks.
Result<void> checkFirstBlock(OggVorbisStream& probe, int channels, ogg_int64_t frames, const std::string& name) {
    std::vector<float> block(static_cast<std::size_t>(FIRST_BLOCK_FRAMES * channels));
    const int decoded = probe.read(block.data(), FIRST_BLOCK_FRAMES);
    if (probe.failure() != 0)
        return failure(name, fmt::format("cannot be decoded: its first block fails (decoder error {})", probe.failure()));
    if (decoded == 0 && frames > 0) return failure(name, "cannot be decoded: its first block holds no audio");
    return {};
}

std::string openProblem(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "holds no Vorbis audio";
        case OV_EBADHEADER: return "has a damaged Vorbis header";
        case OV_EVERSION: return "uses a Vorbis version this decoder does not know";
        case OV_EREAD: return "could not be read";
        default: return fmt::format("could not be opened (decoder error {})", code);
    }
}

}  // namespace

Result<AudioClipPtr> loadOggVorbis(std::vector<unsigned char> bytes, std::string name) {
    if (bytes.empty()) return failure(name, "is empty");
    if (Result<void> pages = checkPages(bytes, name); !pages) return pages.error();
    Result<std::vector<Link>> links = readLinks(bytes, name);
    if (!links) return links.error();
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    int code = 0;
    std::unique_ptr<OggVorbisStream> probe = OggVorbisStream::open(shared, code);
    if (!probe) return failure(name, openProblem(code));
    OggVorbis_File& file = probe->file();
    const vorbis_info* info = ov_info(&file, 0);
    if (Result<void> format = checkFormat(file, name); !format) return format.error();
    if (Result<void> lengths = checkLengths(file, *links, name); !lengths) return lengths.error();
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    if (Result<void> first = checkFirstBlock(*probe, info->channels, frames, name); !first) return first.error();
    AudioClip::StreamOpener open = [shared]() -> std::unique_ptr<AudioStream> {
        int ignored = 0;
        return OggVorbisStream::open(shared, ignored);
    };
    return AudioClipPtr(std::make_shared<AudioClip>(std::move(name), static_cast<int>(info->rate), info->channels,
                                                    static_cast<std::size_t>(frames), std::move(open)));
}

std::vector<std::pair<std::string, std::string>> oggVorbisComments(const std::vector<unsigned char>& bytes) {
    std::vector<std::pair<std::string, std::string>> comments;
    if (bytes.empty() || !checkPages(bytes, {})) return comments;
    int code = 0;
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::open(std::make_shared<const std::vector<unsigned char>>(bytes), code);
    const vorbis_comment* found = stream ? ov_comment(&stream->file(), 0) : nullptr;
    if (!found) return comments;
    for (int i = 0; i < found->comments; ++i) {
        const std::string entry(found->user_comments[i], static_cast<std::size_t>(std::max(found->comment_lengths[i], 0)));
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        std::string name = entry.substr(0, equals);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        comments.emplace_back(std::move(name), entry.substr(equals + 1));
    }
    return comments;
}

Result<AudioClipPtr> loadOggVorbisFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    auto bytes = readFileBytes(path, maxBytes);
    if (!bytes) return Error{fmt::format("Ogg Vorbis file '{}': {}", path.string(), bytes.error().message)};
    Result<AudioClipPtr> clip = loadOggVorbis(std::move(*bytes), path.stem().string());
    if (!clip) return Error{fmt::format("{} (file '{}')", clip.error().message, path.string())};
    return clip;
}

}  // namespace quartet::engine
