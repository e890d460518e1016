/*
 * Builds a chord in memory, feeds it to the encoder in pieces and decodes the finished bytes with
 * decodeOgg, so what is judged is the sound and header data that come back. The round trip allows
 * for lossy compression in the samples but demands identical bytes from identical input. The other
 * tests cut the output short, pass setups that create() must refuse with a message, and write a
 * part frame to a live stream. In each use the order is create, write, then one finish, which
 * hands over the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/OggVorbisEncoder.h"
#include "tests/engine/audio/DecodedOgg.h"

using namespace quartet::engine;
using quartet::testing::decodeOgg;

namespace {

constexpr int RATE = 48000;
constexpr double TWO_PI = 6.283185307179586;

const OggVorbisOptions TITLED{.quality = 0.4f, .serial = 7, .comments = {{"TITLE", "Phrase"}, {"ARTIST", "Traditional"}}};

// A second and a half of a decaying chord, a different one per channel, so the channels cannot be mixed up.
std::vector<float> chord(int channels) {
    const double pitches[2][3] = {{261.63, 329.63, 392.0}, {196.0, 246.94, 293.66}};
    // The count covers interleaved samples: 72000 for mono and 144000 for stereo, which is 72000
    // frames either way.
    std::vector<float> s(static_cast<std::size_t>(RATE * 3 / 2 * channels));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = i % static_cast<std::size_t>(channels);
        const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / RATE;
        double v = 0;
        for (double p : pitches[c]) v += std::sin(TWO_PI * p * t);
        // Three sines sum to at most 3, so the factor 0.3 keeps the peak under 0.9 and nothing
        // clips. The last factor ramps up over the first 5 ms (t * 200 reaches 1 at 240 frames),
        // so the chord starts without a step.
        s[i] = static_cast<float>(0.3 * v * std::exp(-t) * std::min(1.0, t * 200));
    }
    return s;
}

// Feeds the samples in uneven pieces, as a caller making sound on the fly does.
std::vector<unsigned char> encode(const std::vector<float>& samples, int channels, const OggVorbisOptions& options) {
    auto encoder = OggVorbisEncoder::create(RATE, channels, options);
    EXPECT_TRUE(encoder.ok()) << encoder.error().message;
    // Multiplying by the channel count keeps each piece on a frame boundary, which write() insists
    // on. The 72000 frames do not divide by 1531: 47 full pieces leave a last one of 43 frames,
    // which the min below cuts to size.
    const std::size_t piece = static_cast<std::size_t>(channels) * 1531;
    for (std::size_t at = 0; at < samples.size(); at += piece) {
        const auto written = (*encoder)->write(std::span(samples).subspan(at, std::min(piece, samples.size() - at)));
        EXPECT_TRUE(written.ok());
    }
    return (*encoder)->finish();
}

TEST(OggVorbisEncoder, DecodesToTheSameSoundWithItsSerialAndCommentsTheSameOnEveryRun) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<float> sound = chord(channels);
        const std::vector<unsigned char> bytes = encode(sound, channels, TITLED);
        const auto decoded = decodeOgg(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->rate, RATE);
        EXPECT_EQ(decoded->channels, channels);
        EXPECT_EQ(decoded->serial, 7);
        EXPECT_EQ(decoded->comments, (std::vector<std::string>{"TITLE=Phrase", "ARTIST=Traditional"}));
        ASSERT_EQ(decoded->samples.size(), sound.size());
        double error = 0, signal = 0;
        for (std::size_t i = 0; i < sound.size(); ++i) {
            error += std::pow(decoded->samples[i] - sound[i], 2);
            signal += static_cast<double>(sound[i]) * sound[i];
        }
        EXPECT_LT(error, 0.01 * signal);  // better than 20 dB signal to noise
        EXPECT_EQ(encode(sound, channels, TITLED), bytes);
        OggVorbisOptions other = TITLED;
        other.serial = 8;
        EXPECT_NE(encode(sound, channels, other), bytes);
    }
}

TEST(OggVorbisEncoder, TruncatedFileDoesNotDecode) {
    std::vector<unsigned char> bytes = encode(chord(2), 2, TITLED);
    // Forty bytes end inside the first Ogg page, before the Vorbis identification header is
    // complete.
    bytes.resize(40);
    EXPECT_FALSE(decodeOgg(bytes).has_value());
}

TEST(OggVorbisEncoder, BadSetupIsRefusedNamingTheProblem) {
    struct Case {
        int channels;
        std::vector<std::pair<std::string, std::string>> comments;
        std::string problem;
    };
    // Comment numbers in the messages count from 0, so the valid TITLE ahead of the odd name makes
    // that one comment 1. The string with a NUL is given its length, 9, because a plain literal
    // would end at "Cut".
    const std::vector<Case> cases = {
        {3, {}, "3 channels; mono or stereo only"},
        {2, {{"TITLE", "Fine"}, {"TI=TLE", "Odd"}}, "comment 1 is named \"TI=TLE\""},
        {2, {{"", "Nameless"}}, "comment 0 is named \"\""},
        {2, {{"TITLE", std::string("Cut\0short", 9)}}, "comment 0 (TITLE) holds a NUL character"},
    };
    for (const Case& c : cases) {
        const auto encoder = OggVorbisEncoder::create(RATE, c.channels, OggVorbisOptions{0.4f, 1, c.comments});
        ASSERT_FALSE(encoder.ok()) << c.problem;
        EXPECT_NE(encoder.error().message.find(c.problem), std::string::npos) << encoder.error().message;
    }
}

TEST(OggVorbisEncoder, PartFrameIsRefusedAndTheStreamGoesOn) {
    auto encoder = OggVorbisEncoder::create(RATE, 2, TITLED);
    ASSERT_TRUE(encoder.ok());
    const std::vector<float> sound = chord(2);
    // Five samples are two and a half stereo frames. The same encoder then takes the whole chord,
    // and the decoded length would differ if any of the five had been kept.
    const auto refused = (*encoder)->write(std::span(sound).first(5));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "Ogg Vorbis encoder: 5 samples are not whole frames of 2 channels");
    ASSERT_TRUE((*encoder)->write(sound).ok());
    const auto decoded = decodeOgg((*encoder)->finish());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->samples.size(), sound.size()) << "nothing of the refused piece went in";
}

}  // namespace
