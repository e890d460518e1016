/*
 * Checks that Ogg Vorbis data loads as a streamed clip which plays, pauses, seeks and loops at the
 * right samples, and that malformed data is refused with an error naming the problem. Input is
 * encoded in memory by the engine's own encoder, then either loaded as it is or damaged first. The
 * playback tests run a clip through a headless engine in listen(), cut the recorded output into
 * 1/60 s frames with slice() and compare one recording with another. The refusal tests edit raw
 * page bytes, finding pages with pageOffset() and renewing checksums with resealPage() where the
 * edit should be judged on its meaning rather than on a stale checksum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "backends/headless/HeadlessDriver.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OggVorbis.h"
#include "engine/audio/OggVorbisEncoder.h"
#include "engine/core/Engine.h"
#include "support/ScratchFolder.h"
#include "tests/engine/audio/DeviceThread.h"
#include "tests/engine/audio/EncodedTone.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;
using quartet::testing::encodedTone;

namespace {

constexpr int DEVICE_RATE = 48000;
// 48000 / 60 is 800 sample frames, and two channels make 1600 interleaved floats. slice() counts
// in this unit, so its indices match the numbers given to run() only while the driver's frame
// stays at 1/60 s.
constexpr int FRAME_SAMPLES = DEVICE_RATE / 60 * 2;  // one 1/60 s frame of device output, stereo

// A second of a 441 Hz tone on the left and a fifth above on the right, at 44.1 kHz: the device
// resamples it.
const std::vector<unsigned char>& toneBytes() {
    // Encoded once and shared by the tests, so it must stay unchanged; the damage functions work
    // on copies.
    static const std::vector<unsigned char> bytes = encodedTone(1.0, 44100, 2, 441, 0.3f);
    return bytes;
}

// Uses EXPECT because ASSERT needs a function returning void. A failed load therefore comes back
// as null, and callers assert on the pointer before they use it.
AudioClipPtr toneClip() {
    Result<AudioClipPtr> clip = loadOggVorbis(toneBytes(), "tone");
    EXPECT_TRUE(clip.ok()) << (clip.ok() ? "" : clip.error().message);
    return clip.ok() ? *clip : nullptr;
}

// Runs an engine whose one source plays the clip; script gets the source and the driver, and the
// device's output comes back.
std::vector<float> listen(AudioClipPtr clip, const std::function<void(AudioSource&, HeadlessDriver&)>& script) {
    // Each call builds a fresh engine, so two recordings start from the same state and can be
    // compared frame by frame.
    Engine engine;
    HeadlessDriver driver(engine);
    engine.scenes().registerScene("Main", [](Scene&) {});
    driver.loadScene("Main");
    AudioSource& source = engine.createObject("music").addComponent<AudioSource>();
    source.clip = std::move(clip);
    // Recording begins after the scene is loaded and before the script, so frame 0 of the result
    // is the first frame the script runs.
    driver.recordAudio(true);
    script(source, driver);
    return driver.recordedAudio();
}

// The range is not checked: fromFrame + frames must not exceed the frames recorded. slice(v, 10,
// 5) copies floats 16000 up to but not including 24000.
std::vector<float> slice(const std::vector<float>& v, int fromFrame, int frames) {
    const auto from = v.begin() + static_cast<std::ptrdiff_t>(fromFrame) * FRAME_SAMPLES;
    return {from, from + static_cast<std::ptrdiff_t>(frames) * FRAME_SAMPLES};
}

// Counts sign changes in one channel of interleaved stereo by comparing each sample with the one
// two places before it. A sine changes sign twice a cycle, so a tone of f Hz gives about 2 * f a
// second. Zero counts as positive, so silence gives 0.
int zeroCrossings(const std::vector<float>& v, int channel) {
    int n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel) + 2; i < v.size(); i += 2) n += (v[i - 2] < 0) != (v[i] < 0);
    return n;
}

}  // namespace

TEST(OggVorbis, ClipPlaysPausesAndResumesAtTheSameSampleAndStops) {
    const AudioClipPtr clip = toneClip();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed()) << "the song stays compressed";
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 44100u);

    const std::vector<float> whole = listen(clip, [](AudioSource& s, HeadlessDriver& d) {
        s.play();
        d.run(30);
    });
    const std::vector<float> half = slice(whole, 0, 30);
    // 441 Hz for half a second is 220.5 cycles, or 441 crossings; the right channel at 661.5 Hz
    // gives about 661.
    EXPECT_NEAR(zeroCrossings(half, 0), 441, 5) << "half a second of the 441 Hz left channel";
    EXPECT_NEAR(zeroCrossings(half, 1), 661, 5) << "and of the right channel, a fifth above";
    double energy = 0;
    for (float v : half) energy += v * v;
    // The root mean square of a sine is its amplitude over the square root of 2, so the encoder's
    // 0.5 should come back as about 0.354 after decoding and resampling.
    EXPECT_NEAR(std::sqrt(energy / static_cast<double>(half.size())), 0.5 / std::sqrt(2.0), 0.03);

    double pausedAt = 0;
    double afterPause = 0;
    bool playingAfterStop = true;
    double timeAfterStop = -1;
    const std::vector<float> paused = listen(clip, [&](AudioSource& s, HeadlessDriver& d) {
        s.play();
        d.run(10);
        s.pause();
        pausedAt = s.time();
        d.run(5);
        afterPause = s.time();
        s.unPause();
        d.run(20);
        s.stop();
        playingAfterStop = s.isPlaying();
        timeAfterStop = s.time();
        d.run(2);
    });
    EXPECT_EQ(afterPause, pausedAt);
    // Exact equality is meant here: both runs make the same calls up to frame 10, so a single
    // differing sample is a failure.
    EXPECT_EQ(slice(paused, 0, 10), slice(whole, 0, 10));
    EXPECT_EQ(slice(paused, 10, 5), std::vector<float>(5 * FRAME_SAMPLES, 0.0f)) << "silent while paused";
    // Five silent frames sit between the two parts, so recorded frames 15 to 34 must equal frames
    // 10 to 29 of the unbroken run. That uses up all 30 frames of the reference.
    EXPECT_EQ(slice(paused, 15, 20), slice(whole, 10, 20)) << "resumes at the very sample it paused on";
    EXPECT_FALSE(playingAfterStop);
    EXPECT_EQ(timeAfterStop, 0);
    EXPECT_EQ(slice(paused, 35, 2), std::vector<float>(2 * FRAME_SAMPLES, 0.0f)) << "silent once stopped";
}

TEST(OggVorbis, SeekingAndLoopingDecodeFromTheNewPlace) {
    const AudioClipPtr clip = toneClip();
    ASSERT_TRUE(clip);
    const std::vector<float> whole = listen(clip, [](AudioSource& s, HeadlessDriver& d) {
        s.play();
        d.run(60);
    });
    bool loopPlaying = false;
    double loopTime = 0;
    const std::vector<float> moved = listen(clip, [&](AudioSource& s, HeadlessDriver& d) {
        s.loop = true;
        s.play();
        // The seek comes before the first frame is run, so the recording starts at the new place.
        // From 0.5 s, 45 frames add 0.75 s; 1.25 s in a clip of one second wraps to 0.25 s.
        s.setTime(0.5);  // 30 frames of 1/60 s in
        d.run(45);       // through the end, round to 0.25 s
        loopPlaying = s.isPlaying();
        loopTime = s.time();
    });
    // Half a second is 30 device frames, so the output after the seek is held against the second
    // half of the unbroken run, here within a tolerance rather than exactly.
    const std::vector<float> expected = slice(whole, 30, 30);
    const std::vector<float> got = slice(moved, 0, 30);
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-3) << "sample " << i;
    EXPECT_TRUE(loopPlaying);
    EXPECT_NEAR(loopTime, 0.25, 1e-3);
    // The clip's end falls after 30 frames of the moved run, so its frames 30 to 44 are the first
    // 15 frames of the clip again.
    const std::vector<float> wrapped = slice(moved, 30, 15);
    const std::vector<float> start = slice(whole, 0, 15);
    double gap = 0;
    for (std::size_t i = 0; i < start.size(); ++i) gap = std::max(gap, static_cast<double>(std::abs(wrapped[i] - start[i])));
    // The wrap lands within one clip frame of the start, which the 661 Hz tone crosses by up to 0.047.
    EXPECT_LT(gap, 0.08) << "after the loop the clip plays from its start again";
}

TEST(OggVorbis, AStreamedClipCanBeControlledWhileTheDeviceThreadPulls) {
    Engine engine;
    HeadlessDriver driver(engine);
    engine.scenes().registerScene("Main", [](Scene&) {});
    driver.loadScene("Main");
    AudioSource& source = engine.createObject("music").addComponent<AudioSource>();
    source.clip = toneClip();
    source.loop = true;  // the device thread may outrun the clip
    // The thread starts pulling as soon as it is constructed, so the source is set up first. Being
    // declared last, it is destroyed first, which joins the thread before the engine goes away,
    // even when an ASSERT leaves the test early.
    quartet::testing::DeviceThread device(engine.audio());
    for (int i = 0; i < 60; ++i) {
        source.play();
        // Seeks go round 0, 0.25, 0.5 and 0.75 s, all inside the one second clip, so a position
        // outside 0 to 1 can only be a bad read.
        source.setTime(0.25 * (i % 4));
        source.pause();
        source.unPause();
        if (i % 7 == 0) source.stop();
        const double heard = source.playbackTime();
        ASSERT_GE(heard, 0) << "a position read while the device decodes is never torn";
        ASSERT_LE(heard, 1);
    }
    source.play();
    // With 20 blocks counted, the block at index 20 may have started before play(), so index 21 is
    // the first one certain to have begun after it.
    const int playedFrom = device.blocks() + 1;  // the block under way may have begun before
    device.waitForBlocks(8);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.time(), 0) << "the device thread's blocks move the streamed voice on";
    // The thread appends to its records without a lock, so they may be read only once it has been
    // joined.
    device.stop();
    const auto& mixed = device.mixed();
    for (std::size_t b = static_cast<std::size_t>(playedFrom); b < mixed.size(); ++b)
        EXPECT_GT(mixed[b].loudest, 0.01f) << "block " << b << " after the last play holds the decoded tone";
}

// One way to spoil a good stream. The damage function takes its bytes by value and returns the
// changed copy, and problem is a piece of text the load error must contain.
struct BadOgg {
    const char* label;
    std::function<std::vector<unsigned char>(std::vector<unsigned char>)> damage;
    const char* problem;
};

// The byte offset of the nth Ogg page (0 = the first), or the size when there are fewer pages.
std::size_t pageOffset(const std::vector<unsigned char>& b, int n) {
    // An Ogg page has a 27 byte header whose last byte counts the segments, then one length byte
    // for each segment, then the body. One segment of 30 bytes makes 27 + 1 + 30 = 58. The walk
    // trusts these fields and does not look for the page marker, so b must begin at a page and
    // hold whole segment tables.
    std::size_t at = 0;
    for (int i = 0; i < n && at + 27 <= b.size(); ++i) {
        std::size_t size = 27 + b[at + 26];
        for (std::size_t s = 0; s < b[at + 26]; ++s) size += b[at + 27 + s];
        at += size;
    }
    // A last page cut short claims more bytes than there are; the clamp makes the result b.size(),
    // the value by which callers that count pages know when to stop.
    return std::min(at, b.size());
}

TEST(OggVorbis, BadDataIsAnErrorNamingTheProblem) {
    const std::vector<BadOgg> cases = {
        {"empty", [](auto) { return std::vector<unsigned char>{}; }, "is empty"},
        {"not Ogg", [](auto) { return std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}; }, "is not Ogg data"},
        {"cut in the headers", [](auto b) { b.resize(60); return b; }, "is truncated"},
        {"cut in the audio", [](auto b) { b.resize(b.size() * 7 / 10); return b; }, "is truncated"},
        {"last page missing", [](auto b) {
             // Once counted, the last page has index pages - 1. Cutting at its offset leaves only
             // whole pages, so no page is truncated and just the end of the stream is absent.
             int pages = 0;
             while (pageOffset(b, pages) < b.size()) ++pages;
             b.resize(pageOffset(b, pages - 1));
             return b;
         }, "before the stream's last page"},
        {"junk between pages", [](auto b) { b.insert(b.begin() + static_cast<std::ptrdiff_t>(pageOffset(b, 1)), 7, 'x'); return b; },
         "no Ogg page begins at byte"},
        {"damaged setup header", [](auto b) {
             // The body starts after the 27 header bytes and the segment table. Only bytes 40 to
             // 199 of it are flipped, so the page keeps its stated size.
             const std::size_t body = pageOffset(b, 1) + 27 + b[pageOffset(b, 1) + 26];
             for (std::size_t i = body + 40; i < body + 200; ++i) b[i] ^= 0x5a;
             return b;
         }, "Vorbis"},
        {"another codec's stream", [](auto b) {
             // Overwrites the start of the first packet, where a Vorbis stream identifies itself;
             // the page around it keeps its layout.
             const std::size_t body = 27 + b[26];
             std::copy_n("OpusHead", 8, b.begin() + static_cast<std::ptrdiff_t>(body));
             return b;
         }, "Vorbis"},
    };
    for (const BadOgg& c : cases) {
        // Each case starts from an undamaged copy of the tone, so cases do not build on one
        // another.
        Result<AudioClipPtr> clip = loadOggVorbis(c.damage(toneBytes()), "broken song");
        ASSERT_FALSE(clip.ok()) << c.label;
        EXPECT_NE(clip.error().message.find("'broken song'"), std::string::npos) << c.label << ": " << clip.error().message;
        EXPECT_NE(clip.error().message.find(c.problem), std::string::npos) << c.label << ": " << clip.error().message;
    }
}

// Recomputes the checksum of the page at a byte offset after an edit, as a writer that meant the
// edit would: Ogg's CRC-32 (polynomial 0x04c11db7, not reflected) over the page, its own field zeroed.
void resealPage(std::vector<unsigned char>& b, std::size_t page) {
    // Measures the page by treating it as the first of a copied tail; adding the page's own offset
    // turns that size into an end position in b.
    const std::size_t end = pageOffset(std::vector<unsigned char>(b.begin() + static_cast<std::ptrdiff_t>(page), b.end()), 1) + page;
    // The checksum is defined with its own four bytes, 22 to 25 of the page, taken as zero, so
    // they must be cleared before the sum is run.
    std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(page + 22), 4, 0);
    std::uint32_t crc = 0;
    for (std::size_t i = page; i < end; ++i) {
        // Each byte enters at the top of the register because the polynomial is not reflected:
        // from zero, 'O' (0x4f) gives 0x4f000000 before its eight shifts.
        crc ^= static_cast<std::uint32_t>(b[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    // Stored with the lowest byte first, as Ogg keeps its numbers.
    for (int i = 0; i < 4; ++i) b[page + 22 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
}

// Writes the position into bytes 6 to 13 of the page, lowest byte first; -7 becomes 0xf9 followed
// by seven 0xff. The page is then resealed so that the loader meets the odd position and not a
// wrong checksum. The page must exist, since the writes are not bounds checked.
void setGranule(std::vector<unsigned char>& b, int page, std::int64_t granule) {
    const std::size_t at = pageOffset(b, page);
    for (std::size_t i = 0; i < 8; ++i) b[at + 6 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(granule) >> (8 * i));
    resealPage(b, at);
}

TEST(OggVorbis, StreamsThatCannotBeSoughtSafelyAreRefusedAtLoad) {
    const std::vector<unsigned char> song = encodedTone(1.2, 44100, 2, 441, 0.3f, 0.2);
    int pages = 0;
    while (pageOffset(song, pages) < song.size()) ++pages;
    // With pages 0 and 1 taken by the headers, five pages make page 3 an audio page that still has
    // another behind it, which the cases below rely on.
    ASSERT_GE(pages, 5) << "the hiss spreads the audio over several pages";
    const std::vector<BadOgg> cases = {
        {"a granule position that goes back", [pages](auto b) { setGranule(b, pages - 1, 10); return b; }, "goes back"},
        {"a negative granule position", [](auto b) { setGranule(b, 3, -7); return b; }, "negative granule position -7"},
        {"a length its packets cannot hold", [pages](auto b) { setGranule(b, pages - 1, std::int64_t{1} << 40); return b; },
         "claims 1099511627776 frames, more than its"},
        {"a rate no sound card plays", [](auto b) {
             // The first page has one segment, so its body starts at byte 28. The rate follows 12
             // bytes of packet type, name, version and channel count, at byte 40, lowest byte
             // first: 0x0fa0 is 4000.
             b[40] = 0xa0, b[41] = 0x0f, b[42] = 0, b[43] = 0;  // the identification header's rate: 4000 Hz
             resealPage(b, 0);
             return b;
         }, "declares a sample rate of 4000 Hz"},
    };
    for (const BadOgg& c : cases) {
        Result<AudioClipPtr> clip = loadOggVorbis(c.damage(song), "odd song");
        ASSERT_FALSE(clip.ok()) << c.label;
        EXPECT_NE(clip.error().message.find(c.problem), std::string::npos) << c.label << ": " << clip.error().message;
    }
    // The unedited stream must load, otherwise the refusals above could come from something other
    // than the edits.
    EXPECT_TRUE(loadOggVorbis(song, "odd song").ok()) << "the song itself loads";
}

// Made with the engine's encoder (2400 frames of a tone, 8000 Hz mono, quality 0.4) and one bit
// cleared in its setup header at byte 482, the page's checksum made good again. Every header check
// passes, and libvorbisfile opens it ("8000 Hz, 1 ch, 2400 frames"), but the decoder cannot be set
// up from that header; libvorbis 1.3.7 then divides by zero (SIGFPE) when a seek sets it up again.
TEST(OggVorbis, AStreamWhoseDecoderCannotBeSetUpIsRefusedBeforeAnythingSeeksIt) {
    Result<AudioClipPtr> clip = loadOggVorbisFile(std::filesystem::path(QUARTET_FIXTURES) / "decoder_setup_fails.ogg");
    ASSERT_FALSE(clip.ok()) << "the clip would be sought on a loop or a preview start";
    // The message shows that loading itself tries to decode a block, which is what catches a
    // stream that passes the header checks.
    EXPECT_NE(clip.error().message.find("'decoder_setup_fails' cannot be decoded: its first block fails"), std::string::npos)
        << clip.error().message;
}

TEST(OggVorbis, AStreamSeeksOnlyWithinTheClip) {
    const AudioClipPtr clip = toneClip();
    ASSERT_TRUE(clip);
    std::unique_ptr<AudioStream> stream = clip->openStream();
    // Frame 44101 lies beyond the clip's 44100 and is refused; the stream must then still accept
    // frame 22050 and read from there.
    EXPECT_FALSE(stream->seek(clip->frames() + 1));
    EXPECT_TRUE(stream->seek(clip->frames() / 2));
    std::vector<float> block(2 * 256);
    // read() counts frames, not floats, so 256 stereo frames fill the 512 floats.
    EXPECT_EQ(stream->read(block.data(), 256), 256) << "a refused seek leaves a sound stream that plays";
}

TEST(OggVorbis, ADamagedAudioPagePlaysOnToTheEnd) {
    std::vector<unsigned char> bytes = encodedTone(1.2, 44100, 2, 441, 0.3f, 0.2);
    const std::size_t middle = pageOffset(bytes, 3);  // pages 0 and 1 hold the headers
    ASSERT_LT(pageOffset(bytes, 4), bytes.size()) << "the hiss spreads the audio over several pages";
    // Unlike the edits made through setGranule(), the checksum is not renewed here.
    for (std::size_t i = middle + 60; i < middle + 400; ++i) bytes[i] ^= 0xff;
    Result<AudioClipPtr> clip = loadOggVorbis(bytes, "scratched");
    ASSERT_TRUE(clip.ok()) << "the pages are whole; only their contents are damaged";
    bool endedPlaying = true;
    const std::vector<float> heard = listen(*clip, [&](AudioSource& s, HeadlessDriver& d) {
        s.play();
        // 90 frames are 1.5 s, longer than the 1.2 s clip, so the source has time to reach its
        // end.
        d.run(90);
        endedPlaying = s.isPlaying();
    });
    EXPECT_FALSE(endedPlaying) << "the clip still ends";
    // Five frames of the 441 Hz tone cross zero about 73 times and silence not at all, so more
    // than 30 tells sound from a gap.
    EXPECT_GT(zeroCrossings(slice(heard, 50, 5), 0), 30) << "the audio after the damaged page plays";
}

TEST(OggVorbis, FilesLoadByPathAndAMissingFileIsNamed) {
    const quartet::testing::ScratchFolder scratch{"ogg"};
    const std::filesystem::path& dir = scratch.path();
    const std::filesystem::path path = dir / "Clip 7.ogg";
    {
        // The stream closes at the end of this block, so the bytes are on file before the loader
        // opens the path. Binary mode keeps newline bytes from being translated on platforms that
        // do so.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(toneBytes().data()), static_cast<std::streamsize>(toneBytes().size()));
    }
    Result<AudioClipPtr> clip = loadOggVorbisFile(path);
    ASSERT_TRUE(clip.ok()) << clip.error().message;
    EXPECT_EQ((*clip)->name(), "Clip 7");
    Result<AudioClipPtr> missing = loadOggVorbisFile(dir / "absent.ogg");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find((dir / "absent.ogg").string()), std::string::npos) << missing.error().message;
}

// The comments a player shows: names upper-cased as players match them, values as written, in
// order; data the loader refuses has none.
TEST(OggVorbis, CommentsComeWithTheirNamesUpperCased) {
    OggVorbisOptions options;
    // Two names differ only in case, to show that repeated names are kept apart and in order. The
    // value holding '=' shows that only the first '=' separates name from value.
    options.comments = {{"title", "Song of Mine"}, {"ARTIST", "Me = Myself"}, {"Title", "Second"}};
    auto encoder = OggVorbisEncoder::create(48000, 1, options);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE((*encoder)->write(std::vector<float>(4800, 0.0f)));
    const std::vector<unsigned char> bytes = (*encoder)->finish();
    const auto comments = oggVorbisComments(bytes);
    const std::vector<std::pair<std::string, std::string>> expected{{"TITLE", "Song of Mine"}, {"ARTIST", "Me = Myself"}, {"TITLE", "Second"}};
    EXPECT_EQ(comments, expected);
    // Five bytes hold the page marker but no whole header; such input must give an empty list.
    EXPECT_TRUE(oggVorbisComments({'O', 'g', 'g', 'S', 0}).empty());
    EXPECT_TRUE(oggVorbisComments(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 200)).empty()) << "cut short";
}
