/*
 * Checks how an audio source's position, volume, speed and pitch behave once the mixer plays it.
 * The fixture gives each test an engine, a scene and one source with a one second clip. Tests then
 * move time on in one of three ways: the driver's 0.1 s frames, direct calls to mix, or a device
 * thread that pulls blocks while the test changes the source or the volume. Only the frame steps
 * give exact positions, so the threaded tests check ranges and order instead. The device thread is
 * stopped before the blocks it mixed are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/DeviceThread.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;
using quartet::testing::DeviceThread;

namespace {

// One second of a mono ramp at 24 kHz: half the device rate, so the mixer must resample.
AudioClipPtr oneSecondClip() {
    std::vector<std::int16_t> samples(24000);
    // The ramp climbs from 0 to 999 and drops back, 24 times in the second, so a stretch of 1000
    // samples holds its highest value.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 1000);
    return std::make_shared<AudioClip>("ramp", 24000, 1, std::move(samples));
}

struct AudioSourceTest : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine, 0.1};
    // Not owned here: it points at the component held by the "music" object, and is null until
    // SetUp runs.
    AudioSource* source = nullptr;

    void SetUp() override {
        engine.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
        source = &engine.createObject("music").addComponent<AudioSource>();
        source->clip = oneSecondClip();
    }
};

}  // namespace

TEST_F(AudioSourceTest, PlayPauseUnpauseStopAndTheClipEnds) {
    source->play();
    driver.run(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3, 1e-3) << "the clip advances at its own rate";
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    driver.run(3);
    EXPECT_NEAR(source->time(), 0.3, 1e-3);
    source->unPause();
    // 0.7 s of the clip is left and 8 frames cover 0.8 s, so it runs past the end.
    driver.run(8);
    EXPECT_FALSE(source->isPlaying()) << "a clip that does not loop ends";
    source->play();
    source->stop();
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndDeactivationStops) {
    source->loop = true;
    source->play();
    // 12 frames are 1.2 s, which in a one second loop lands at 0.2.
    driver.run(12);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-3);
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
}

// A second of one level at the device rate, so every mixed sample is the level times the gains.
AudioClipPtr levelClip() { return std::make_shared<AudioClip>("level", 48000, 1, std::vector<std::int16_t>(48000, 16384)); }

TEST_F(AudioSourceTest, MixerIsSafeToPullFromAnotherThread) {
    AudioMixer& mixer = engine.audio();
    source->loop = true;  // the device thread may outrun the clip's one second
    DeviceThread device(mixer);
    for (int i = 0; i < 2000; ++i) {
        source->play();
        source->setTime(0.5);
        source->pause();
        source->unPause();
        // The device may mix between any two of these calls and the clip loops, so the position
        // need not be 0.5; only its range is certain.
        const double at = source->time();
        ASSERT_GE(at, 0) << "a position read while the device mixes is never torn";
        ASSERT_LE(at, 1);
    }
    EXPECT_TRUE(source->isPlaying());
    const double before = source->time();
    device.waitForBlocks(4);
    // Tests for a difference, not an increase, because the loop may wrap back to a smaller
    // position in the meantime.
    EXPECT_NE(source->time(), before) << "the device thread's blocks move the playing voice on";
    device.stop();
    EXPECT_GT(device.mixed().size(), 0u);
}

TEST_F(AudioSourceTest, EveryBlockTheDeviceThreadMixesHearsTheVolumeSetLast) {
    AudioMixer& mixer = engine.audio();
    source->clip = levelClip();
    source->loop = true;
    source->bus = AudioBus::Music;
    source->play();
    DeviceThread device(mixer);
    // Makes sure at least one block is mixed at the starting volume, which the check below takes
    // as its first level.
    device.waitForBlocks(1);
    constexpr int CHANGES = 50;
    for (int i = 1; i <= CHANGES; ++i) {
        // Steps from 0.02 up to 1. Neighbouring values differ, so each change starts a new entry
        // in the list of levels.
        mixer.setBusVolume(AudioBus::Music, static_cast<float>(i) / CHANGES);
        device.waitForBlocks(2);  // the block under way may have begun before the change
    }
    device.stop();
    std::vector<float> levels;  // each level heard, once per run of blocks that heard it
    for (const auto& block : device.mixed()) {
        EXPECT_TRUE(block.even) << "a block is mixed at one volume, never torn between two";
        EXPECT_GT(block.loudest, 0) << "every block the device pulls holds the playing voice";
        // Blocks that follow each other at the same level fold into one entry, so it does not
        // matter how many the device pulled between two changes.
        if (levels.empty() || levels.back() != block.loudest) levels.push_back(block.loudest);
    }
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(CHANGES) + 1) << "the first volume, then every change, in order";
    // The level at the starting volume serves as the reference: change 25 should give half of it,
    // and change 50 should match it again.
    const float full = levels.front();
    for (int i = 1; i <= CHANGES; ++i)
        EXPECT_NEAR(levels[static_cast<std::size_t>(i)], full * static_cast<float>(i) / CHANGES, 1e-5) << "change " << i;
}

TEST_F(AudioSourceTest, ABusVolumeScalesItsOwnVoicesOnly) {
    auto& effect = engine.createObject("effect").addComponent<AudioSource>();
    effect.clip = oneSecondClip();
    source->bus = AudioBus::Music;
    // The peak of a block holding the voices' mix.
    const auto peak = [&] {
        // 2048 stereo frames at 48 kHz take in about 1024 samples of the 24 kHz clip, more than
        // one whole ramp, so the block reaches the peak.
        std::vector<float> block(2 * 2048);
        engine.audio().mix(block.data(), 2048);
        float loudest = 0;
        for (float v : block) loudest = std::max(loudest, std::abs(v));
        return loudest;
    };
    source->play();
    // Both reference peaks are taken before any volume is set. The effect source is never given a
    // bus, so the test relies on a new source being on Effects.
    const float music = peak();
    source->stop();
    effect.play();
    const float effects = peak();
    struct Case {
        float musicVolume, effectsVolume;
    };
    for (const Case c : {Case{0.5f, 1}, Case{1, 0.25f}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.musicVolume << " " << c.effectsVolume);
        engine.audio().setBusVolume(AudioBus::Music, c.musicVolume);
        engine.audio().setBusVolume(AudioBus::Effects, c.effectsVolume);
        // Only one source may sound in a measured block. Stopping and playing again also restarts
        // the clip, so each peak comes from the same stretch as its reference.
        effect.stop();
        source->play();
        EXPECT_NEAR(peak(), music * c.musicVolume, 1e-4);
        source->stop();
        effect.play();
        EXPECT_NEAR(peak(), effects * c.effectsVolume, 1e-4);
    }
}

TEST_F(AudioSourceTest, ASpeedBelowOnePlaysTheClipSlowerAndLastsForLaterPlays) {
    source->setSpeed(0.5f);
    source->play();
    driver.run(4);
    EXPECT_NEAR(source->time(), 0.2, 1e-3) << "0.4 s of the wall clock play 0.2 s of the clip";
    // Playing again starts from the beginning: another 4 frames at half speed end at 0.2, not 0.4.
    source->play();
    driver.run(4);
    EXPECT_NEAR(source->time(), 0.2, 1e-3) << "a new play keeps the speed";
    source->setSpeed(1);
    // Two frames at full speed add 0.2 to the 0.2 already played.
    driver.run(2);
    EXPECT_NEAR(source->time(), 0.4, 1e-3) << "a change applies at once";
    // Speeds outside the mixer's range are clamped to its limits, so 0 does not stall the clip.
    source->setSpeed(0);
    EXPECT_FLOAT_EQ(source->speed(), AudioMixer::MIN_SPEED);
    source->setSpeed(100);
    EXPECT_FLOAT_EQ(source->speed(), AudioMixer::MAX_SPEED);
}

// A second of a 440 Hz tone at the device rate, at half its level.
AudioClipPtr toneClip(int channels) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(48000 * channels));
    // Dividing by channels gives the frame, so the channels of a frame get the same value: in
    // stereo, samples 6 and 7 both belong to frame 3.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(16384 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i / channels) / 48000));
    return std::make_shared<AudioClip>("tone", 48000, channels, std::move(samples));
}

// Mixes the voice to its end, a block at a time; the left channel of all it played.
std::vector<float> playedOut(AudioMixer& mixer, const AudioSource& source) {
    std::vector<float> left;
    std::vector<float> block(2 * 1024);
    // The cap of 1000 blocks, about 21 s, ends the loop if the voice never stops. The slowest case
    // should need around 94. The result is a whole number of blocks, so it can run up to 21 ms
    // past the clip's end.
    for (int blocks = 0; source.isPlaying() && blocks < 1000; ++blocks) {
        std::fill(block.begin(), block.end(), 0.0f);
        mixer.mix(block.data(), 1024);
        for (std::size_t f = 0; f < 1024; ++f) left.push_back(block[2 * f]);
    }
    return left;
}

// Rising zero crossings per second of the device, away from the fades at both ends.
double pitchOf(const std::vector<float>& left) {
    // Drops a tenth at each end. Of 48000 samples, 4800 to 43200 remain: 0.8 s, in which a 440 Hz
    // tone crosses upwards about 352 times.
    const std::size_t from = left.size() / 10;
    const std::size_t to = left.size() - from;
    int rising = 0;
    for (std::size_t i = from + 1; i < to; ++i) rising += left[i - 1] < 0 && left[i] >= 0;
    return rising / (static_cast<double>(to - from) / 48000);
}

TEST_F(AudioSourceTest, AnotherSpeedKeepsTheClipsPitchAndLevelAndStretchesItsLength) {
    for (int channels : {1, 2})
        for (float speed : {0.5f, 0.7f, 1.0f}) {
            SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(speed));
            source->clip = toneClip(channels);
            source->setSpeed(speed);
            source->play();
            const std::vector<float> left = playedOut(engine.audio(), *source);
            // Half speed should last 2 s and 0.7 about 1.43 s. Merely reading the samples more
            // slowly would pass this check but drop the tone to 220 Hz at half speed, which the
            // pitch check catches.
            EXPECT_NEAR(static_cast<double>(left.size()) / 48000, 1 / speed, 0.1) << "the clip lasts 1 / speed seconds";
            EXPECT_NEAR(pitchOf(left), 440, 5) << "at the tone's own pitch";
            // Grains that joined out of phase would cancel: every 10 ms holds the tone's level.
            constexpr std::size_t WINDOW = 480;
            double quietest = 1;
            double loudest = 0;
            // Skips the same tenth at each end as pitchOf, so the fades do not count as quiet
            // windows.
            for (std::size_t at = left.size() / 10; at + WINDOW < left.size() * 9 / 10; at += WINDOW) {
                double power = 0;
                for (std::size_t i = at; i < at + WINDOW; ++i) power += static_cast<double>(left[i]) * left[i];
                const double rms = std::sqrt(power / WINDOW);
                quietest = std::min(quietest, rms);
                loudest = std::max(loudest, rms);
            }
            // A sine with peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, so windows must stay
            // between roughly 0.318 and 0.389. A window holds 4.4 periods rather than a whole
            // number, so even a perfect tone varies slightly.
            EXPECT_GT(quietest, 0.9 * 0.5 / std::sqrt(2.0)) << "the grains join without beating";
            EXPECT_LT(loudest, 1.1 * 0.5 / std::sqrt(2.0));
        }
}
