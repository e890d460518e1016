/*
 * Opens the SDL output on the dummy driver and checks what it tells the engine's mixer and how its
 * pulls move a voice on. Each test declares the engine first, so the device is destroyed before
 * the mixer it pulls. Resetting the owning pointer closes the device, after which only the mixer
 * can be asked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "backends/sdl/AudioDevice.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

using namespace quartet;

namespace {

// The device pulls on a thread of its own, so the condition is polled every 5 ms. The last call
// catches one that came true during the final sleep.
bool within(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

}  // namespace

TEST(AudioDevice, PullsTheMixerInSmallBlocksOfTheFormatItReports) {
    engine::Engine engine;
    auto opened = sdl::AudioDevice::open(engine.audio(), {.dummy = true});
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available here: " << opened.error().message;
    sdl::AudioDevice& device = **opened;
    EXPECT_EQ(device.frequency(), 48000);
    EXPECT_EQ(device.channels(), 2);
    EXPECT_GT(device.bufferFrames(), 0);
    EXPECT_LE(device.bufferFrames(), 512);
    EXPECT_LE(device.latency(), 0.025) << "25 ms or less from mixing to hearing";
    EXPECT_EQ(engine.audio().outputFrequency(), device.frequency());
    EXPECT_EQ(engine.audio().outputChannels(), device.channels());

    // A second of silence playing on a voice moves on as the device pulls it.
    auto clip = std::make_shared<const engine::AudioClip>("silence", 48000, 2, std::vector<std::int16_t>(96000, 0));
    const int voice = engine.audio().createVoice();
    engine.audio().play(voice, clip, false, 1);
    // 0.02 s is 960 frames at 48 kHz, more than one block of at most 512 frames can bring.
    EXPECT_TRUE(within(2.0, [&] { return engine.audio().time(voice) > 0.02; })) << "the clip plays on the device's thread";
    EXPECT_GT(device.blocksPulled(), 0);
    opened.value().reset();
    // Read after the reset, since the device may pull until it closes. A running one would take
    // about nine 256-frame blocks in the 50 ms.
    const double stopped = engine.audio().time(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(engine.audio().time(voice), stopped) << "a closed device pulls nothing more";
}

TEST(AudioDevice, AsksFor256FrameBlocksAndTellsTheMixerWhatItGotAndThatItPulls) {
    engine::Engine engine;
    EXPECT_FALSE(engine.audio().deviceHeard()) << "no device before one opens";
    auto opened = sdl::AudioDevice::open(engine.audio(), {.dummy = true});
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available here: " << opened.error().message;
    sdl::AudioDevice& device = **opened;
    EXPECT_EQ(device.bufferFrames(), 256) << "5.3 ms blocks at 48 kHz";
    EXPECT_DOUBLE_EQ(engine.audio().outputLatency(), device.latency()) << "the mixer's latency follows what the device gave";
    // Two blocks: 512 / 48000 is about 10.7 ms.
    EXPECT_NEAR(device.latency(), 2 * 256.0 / 48000, 1e-9);
    EXPECT_TRUE(engine.audio().deviceHeard());
    EXPECT_FALSE(device.lost());
    opened.value().reset();
    EXPECT_FALSE(engine.audio().deviceHeard()) << "a closed device pulls no more";
}
