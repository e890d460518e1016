/*
 * Fills one folder per fuzz target by running a fixed list of steps, where the first error ends
 * the run and is handed back. Files that can serve as they are go through copy, derived ones are
 * built in memory and go through put, and both reach their place through folder, which makes the
 * directory on demand. The small JPEG is the exception, since SDL_image writes it straight to a
 * path. Regression inputs come last, so one that shares its name with a generated seed takes that
 * seed's place.
 */
#include "tests/fuzz/seeds/SeedCorpus.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fmt/format.h>
#include <tuple>
#include <vector>

#include "engine/audio/OggVorbis.h"
#include "engine/audio/OggVorbisEncoder.h"
#include "engine/json/JsonWriter.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "game/menu/Jsondata.h"
#include "game/menu/LEServerData.h"
#include "tools/demosongs/PngWriter.h"

namespace quartet::fuzz {

namespace {

namespace fs = std::filesystem;
using engine::Error;
using engine::Result;

constexpr int SMALL_PICTURE_SIDE = 16;
constexpr int JPEG_QUALITY = 80;
constexpr double MONO_CLIP_SECONDS = 0.2;
constexpr double STEREO_CLIP_SECONDS = 0.1;
// The Vorbis quality scale starts just below zero, at -0.1, so the minus sign is meant.
constexpr float SMALLEST_QUALITY = -0.1f;

// The picture scaled to side × side by its nearest pixels.
demosongs::RgbaImage shrunk(const engine::Texture& picture, int side) {
    demosongs::RgbaImage small{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4))};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Integer division rounds down, which keeps the source pixel inside the picture: for a
            // width of 100 and a side of 16, the last x of 15 gives 1500 / 16 = 93.
            const int fromX = x * picture.width() / side, fromY = y * picture.height() / side;
            // Rows are packed without padding at four bytes a pixel, so the offset is the pixel's
            // index times 4.
            const auto* from = picture.rgba().data() + (static_cast<std::size_t>(fromY) * picture.width() + fromX) * 4;
            std::copy(from, from + 4, small.at(x, y));
        }
    return small;
}

Result<void> saveJpeg(demosongs::RgbaImage& image, const fs::path& file) {
    // The surface borrows the image's pixels instead of copying them, so the image must outlive
    // it, and freeing the surface leaves them to the vector. SDL takes a mutable pointer, hence
    // the non-const parameter.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{fmt::format("{}: no surface for the picture: {}", file.string(), SDL_GetError())};
    const int saved = IMG_SaveJPG(surface, file.c_str(), JPEG_QUALITY);
    // Freed before the result is looked at, so that success and failure both release it.
    SDL_FreeSurface(surface);
    if (saved != 0) return Error{fmt::format("{}: cannot be written: {}", file.string(), IMG_GetError())};
    return {};
}

// The clip's first seconds, decoded, as interleaved samples of the given channel count.
Result<std::vector<float>> opening(const engine::AudioClip& clip, double seconds, int channels) {
    const std::unique_ptr<engine::AudioStream> stream = clip.openStream();
    if (!stream) return Error{fmt::format("the clip '{}' opens no stream", clip.name())};
    // A frame holds one sample per channel: 0.2 s at 44100 Hz is 8820 frames, or 17640 floats for
    // a stereo clip.
    const int frames = static_cast<int>(seconds * clip.frequency());
    std::vector<float> decoded(static_cast<std::size_t>(frames * clip.channels()));
    // A clip shorter than the time asked for gives fewer frames; the loop below stops at that
    // count, so the unread rest of the buffer stays out of the result.
    const int got = stream->read(decoded.data(), frames);
    std::vector<float> samples;
    // The remainder maps the wanted channels onto those the clip has: a mono clip asked for two
    // repeats its one channel, and a stereo clip asked for one gives its first channel, not a mix
    // of both.
    for (int f = 0; f < got; ++f)
        for (int c = 0; c < channels; ++c) samples.push_back(decoded[static_cast<std::size_t>(f * clip.channels() + c % clip.channels())]);
    return samples;
}

Result<std::string> encoded(const engine::AudioClip& clip, double seconds, int channels) {
    Result<std::vector<float>> samples = opening(clip, seconds, channels);
    if (!samples) return samples.error();
    // The encoder gets the clip's own frequency, so the decoded samples need no resampling.
    auto encoder = engine::OggVorbisEncoder::create(clip.frequency(), channels, SMALLEST_QUALITY);
    if (!encoder) return encoder.error();
    if (Result<void> written = (*encoder)->write(*samples); !written) return written.error();
    const std::vector<unsigned char> bytes = (*encoder)->finish();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// All four parameters are paths, so a swapped pair still compiles; the order is that of the tool's
// command line. Nothing is checked here, and a wrong path shows up when write runs.
SeedCorpus::SeedCorpus(fs::path demoContent, fs::path fixtures, fs::path regressions, fs::path out)
    : demo_(std::move(demoContent)), fixtures_(std::move(fixtures)), regressions_(std::move(regressions)), out_(std::move(out)) {}

// The steps are member pointers called in list order. What was written before a failing step stays
// in the output folder.
Result<void> SeedCorpus::write() const {
    for (const auto step : {&SeedCorpus::writeCharts, &SeedCorpus::writeCatalogues, &SeedCorpus::writeServerData,
                            &SeedCorpus::writeConfigurations, &SeedCorpus::writePictures, &SeedCorpus::writeOggVorbis,
                            &SeedCorpus::writeRegressions})
        if (Result<void> done = (this->*step)(); !done) return done;
    return {};
}

// Both directories must exist, because directory_iterator throws on a missing one instead of
// giving an Error.
Result<void> SeedCorpus::writeCharts() const {
    std::vector<fs::path> charts;
    for (const auto& entry : fs::directory_iterator(demo_ / "Chart")) charts.push_back(entry.path());
    // The fixtures folder also holds the server data and configuration files, so the name's prefix
    // picks out the charts.
    for (const auto& entry : fs::directory_iterator(fixtures_))
        if (entry.path().filename().string().starts_with("chart")) charts.push_back(entry.path());
    for (const fs::path& chart : charts)
        if (Result<void> copied = copy(chart, "chart"); !copied) return copied;
    return {};
}

// The built-in catalogue as it is, its first song alone (small seeds mutate quickly), and that song
// as the song database's whole document.
Result<void> SeedCorpus::writeCatalogues() const {
    const fs::path builtIn = demo_ / "catalogue.json";
    if (Result<void> copied = copy(builtIn, "catalogue"); !copied) return copied;
    const Result<std::string> text = engine::readTextFile(builtIn);
    if (!text) return text.error();
    Result<Jsondata> document = Jsondata::Parse(*text);
    // The parser sees text without a file name, so the path is put in front here.
    if (!document) return Error{builtIn.string() + ": " + document.error().message};
    // The minimum keeps an empty catalogue empty, where a plain resize to 1 would add a
    // default-made song.
    document->data.resize(std::min<std::size_t>(1, document->data.size()));
    if (Result<void> written = put("catalogue", "one-song.json", document->Write()); !written) return written;
    LEServerData whole;
    // The list was cut above, so both languages get the same single song at most.
    whole.EngGameData = whole.KorGameData = document->data;
    whole.EngVariables = document->variable;
    return put("catalogue", "song-database.json", engine::writeJson(whole));
}

Result<void> SeedCorpus::writeServerData() const { return copy(fixtures_ / "server_data.json", "server-data"); }

Result<void> SeedCorpus::writeConfigurations() const {
    if (Result<void> copied = copy(demo_ / "quartet.defaults.json", "configuration"); !copied) return copied;
    return copy(fixtures_ / "user_configuration.json", "configuration");
}

// One icon as the demo songs have it, and a small PNG and JPEG of it.
Result<void> SeedCorpus::writePictures() const {
    const fs::path icon = demo_ / "Icon" / "1001.png";
    if (Result<void> copied = copy(icon, "picture"); !copied) return copied;
    const auto picture = engine::decodeImageFile(icon);
    if (!picture) return picture.error();
    // One scaled image feeds both encoders, so the PNG and the JPEG seed show the same picture.
    demosongs::RgbaImage small = shrunk(**picture, SMALL_PICTURE_SIDE);
    const Result<std::string> png = demosongs::PngWriter::encode(small);
    if (!png) return png.error();
    if (Result<void> written = put("picture", "small.png", *png); !written) return written;
    return saveJpeg(small, folder("picture") / "small.jpg");
}

// The opening of a demo song, re-encoded short and at the smallest quality, in mono and stereo.
Result<void> SeedCorpus::writeOggVorbis() const {
    const auto clip = engine::loadOggVorbisFile(demo_ / "Clip" / "1001.ogg");
    if (!clip) return clip.error();
    // Stereo gets half the time of mono, so both clips hold about the same number of samples: at
    // 44100 Hz, 8820 each.
    for (const auto& [name, seconds, channels] : {std::tuple{"mono.ogg", MONO_CLIP_SECONDS, 1}, std::tuple{"stereo.ogg", STEREO_CLIP_SECONDS, 2}}) {
        const Result<std::string> bytes = encoded(**clip, seconds, channels);
        if (!bytes) return bytes.error();
        if (Result<void> written = put("ogg-vorbis", name, *bytes); !written) return written;
    }
    return {};
}

Result<void> SeedCorpus::writeRegressions() const {
    // Having no regressions folder is not an error; there is then nothing to copy.
    if (!fs::is_directory(regressions_)) return {};
    // Each entry must itself be a directory, and its name is taken as the target's name.
    for (const auto& target : fs::directory_iterator(regressions_))
        for (const auto& input : fs::directory_iterator(target.path()))
            if (Result<void> copied = copy(input.path(), target.path().filename().string()); !copied) return copied;
    return {};
}

// The icon and other binary inputs pass through here too, so this relies on the text file
// functions keeping every byte. Only the file's name is kept, so two sources with the same name
// end up as one seed.
Result<void> SeedCorpus::copy(const fs::path& from, std::string_view target) const {
    const Result<std::string> bytes = engine::readTextFile(from);
    if (!bytes) return bytes.error();
    return put(target, from.filename().string(), *bytes);
}

// A seed of the same name is replaced, but seeds that are no longer made are not removed from the
// folder.
Result<void> SeedCorpus::put(std::string_view target, std::string_view name, std::string_view bytes) const {
    return engine::replaceTextFile(folder(target) / name, bytes);
}

fs::path SeedCorpus::folder(std::string_view target) const {
    const fs::path where = out_ / target;
    // This makes missing parents as well and does nothing when the folder is there, so it can run
    // for each file.
    fs::create_directories(where);
    return where;
}

}  // namespace quartet::fuzz
