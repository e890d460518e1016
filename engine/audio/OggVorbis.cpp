#include "engine/audio/OggVorbis.h"

#include "engine/storage/Files.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace quartet::engine {

namespace {

using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

constexpr std::size_t PAGE_HEADER = 27;          // bytes before an Ogg page's segment table
constexpr unsigned char LAST_PAGE_FLAG = 0x04;  // header type bit of a stream's final page

// One voice's decoder: libvorbisfile reading the clip's bytes through an offset of its own.
class OggVorbisStream final : public AudioStream {
public:
    // Opens the stream; on failure returns nullptr and sets code to libvorbisfile's error.
    static std::unique_ptr<OggVorbisStream> open(Bytes bytes, int& code) {
        std::unique_ptr<OggVorbisStream> s(new OggVorbisStream(std::move(bytes)));
        code = ov_open_callbacks(s.get(), &s->file_, nullptr, 0, CALLBACKS);
        if (code != 0) return nullptr;
        s->opened_ = true;
        s->channels_ = ov_info(&s->file_, -1)->channels;
        return s;
    }

    ~OggVorbisStream() override {
        if (opened_) ov_clear(&file_);
    }

    OggVorbis_File& file() { return file_; }

    int read(float* out, int frames) override {
        int done = 0;
        while (done < frames) {
            float** pcm = nullptr;
            int link = 0;
            const long n = ov_read_float(&file_, &pcm, frames - done, &link);
            if (n == OV_HOLE) continue;  // a damaged page is skipped; the audio goes on after it
            if (n <= 0) break;
            for (long f = 0; f < n; ++f)
                for (int c = 0; c < channels_; ++c) out[(done + f) * channels_ + c] = pcm[c][f];
            done += static_cast<int>(n);
        }
        return done;
    }

    bool seek(std::size_t frame) override { return ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)) == 0; }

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
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    int code = 0;
    std::unique_ptr<OggVorbisStream> probe = OggVorbisStream::open(shared, code);
    if (!probe) return failure(name, openProblem(code));
    OggVorbis_File& file = probe->file();
    const vorbis_info* info = ov_info(&file, 0);
    if (info->channels != 1 && info->channels != 2)
        return failure(name, fmt::format("has {} channels; only mono and stereo clips play", info->channels));
    if (info->rate <= 0) return failure(name, fmt::format("declares a sample rate of {}", info->rate));
    for (int link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* other = ov_info(&file, link);
        if (other->channels != info->channels || other->rate != info->rate)
            return failure(name, fmt::format("changes format in its chained stream {}", link + 1));
    }
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    if (frames < 0) return failure(name, "does not say how long it is");
    AudioClip::StreamOpener open = [shared]() -> std::unique_ptr<AudioStream> {
        int ignored = 0;
        return OggVorbisStream::open(shared, ignored);
    };
    return AudioClipPtr(std::make_shared<AudioClip>(std::move(name), static_cast<int>(info->rate), info->channels,
                                                    static_cast<std::size_t>(frames), std::move(open)));
}

Result<AudioClipPtr> loadOggVorbisFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    auto bytes = readFileBytes(path, maxBytes);
    if (!bytes) return Error{fmt::format("Ogg Vorbis file '{}': {}", path.string(), bytes.error().message)};
    Result<AudioClipPtr> clip = loadOggVorbis(std::move(*bytes), path.stem().string());
    if (!clip) return Error{fmt::format("{} (file '{}')", clip.error().message, path.string())};
    return clip;
}

}  // namespace quartet::engine
