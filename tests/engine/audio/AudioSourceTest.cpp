#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "backends/headless/HeadlessDriver.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

// One second of a mono ramp at 24 kHz: half the device rate, so the mixer must resample.
AudioClipPtr oneSecondClip() {
    std::vector<std::int16_t> samples(24000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 1000);
    return std::make_shared<AudioClip>("ramp", 24000, 1, std::move(samples));
}

struct AudioSourceTest : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine, 0.1};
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
    driver.run(8);
    EXPECT_FALSE(source->isPlaying()) << "a clip that does not loop ends";
    source->play();
    source->stop();
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndDeactivationStops) {
    source->loop = true;
    source->play();
    driver.run(12);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-3);
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MixerIsSafeToPullFromAnotherThread) {
    AudioMixer& mixer = engine.audio();
    source->loop = true;  // the device thread may outrun the clip's one second
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> block(512 * 2);
        while (!done) mixer.mix(block.data(), 512);
    });
    for (int i = 0; i < 2000; ++i) {
        source->play();
        source->setTime(0.5);
        source->pause();
        source->unPause();
        (void)source->time();
    }
    done = true;
    device.join();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ABusVolumeScalesItsOwnVoicesOnly) {
    auto& effect = engine.createObject("effect").addComponent<AudioSource>();
    effect.clip = oneSecondClip();
    source->bus = AudioBus::Music;
    // The peak of a block holding the voices' mix.
    const auto peak = [&] {
        std::vector<float> block(2 * 2048);
        engine.audio().mix(block.data(), 2048);
        float loudest = 0;
        for (float v : block) loudest = std::max(loudest, std::abs(v));
        return loudest;
    };
    source->play();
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
        effect.stop();
        source->play();
        EXPECT_NEAR(peak(), music * c.musicVolume, 1e-4);
        source->stop();
        effect.play();
        EXPECT_NEAR(peak(), effects * c.effectsVolume, 1e-4);
    }
}
