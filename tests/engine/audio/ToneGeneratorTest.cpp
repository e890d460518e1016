/*
 * Measures the samples of the generated interface sounds and checks who owns them. The first test
 * walks through each clip for loudness, offset, steps and a quiet start and end. The other two
 * hold a weak pointer across the end of an Engine: the generator's functions take no engine, so
 * one has to be alive while they are called, and asking twice within it must give the same clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/audio/ToneGenerator.h"
#include "engine/core/Engine.h"

using namespace quartet::engine;

TEST(ToneGenerator, InterfaceSoundsAreShortSoftAndCloseOnSilence) {
    struct Sound {
        const char* name;
        std::function<AudioClipPtr()> make;
        double seconds;
    };
    const Sound sounds[] = {{"click", ToneGenerator::click, 0.05}, {"tick", ToneGenerator::tick, 0.03}, {"cheer", ToneGenerator::cheer, 1.4}};
    for (const Sound& s : sounds) {
        const AudioClipPtr clip = s.make();
        ASSERT_TRUE(clip) << s.name;
        EXPECT_EQ(clip->name(), s.name);
        EXPECT_FALSE(clip->streamed()) << s.name << ": held as samples";
        EXPECT_EQ(clip->frequency(), ToneGenerator::FREQUENCY);
        EXPECT_NEAR(clip->length(), s.seconds, 1e-3) << s.name;
        float peak = 0;
        double sum = 0;
        // The largest jump between neighbouring samples, which is heard as a crack when it is too
        // big.
        float largestStep = 0;
        for (std::size_t i = 0; i < clip->frames(); ++i) {
            const float v = clip->sample(i, 0);
            peak = std::max(peak, std::abs(v));
            sum += v;
            if (i > 0) largestStep = std::max(largestStep, std::abs(v - clip->sample(i - 1, 0)));
        }
        EXPECT_GT(peak, 0.2f) << s.name << ": audible";
        EXPECT_LE(peak, 0.61f) << s.name << ": well below full scale, under the music";
        EXPECT_LT(std::abs(sum / static_cast<double>(clip->frames())), 0.01) << s.name << ": no offset";
        EXPECT_LT(largestStep, 0.35f) << s.name << ": no step a speaker would crack on";
        EXPECT_LT(std::abs(clip->sample(0, 0)), 0.01f) << s.name << ": a soft start";
        // Exactly zero, not merely close to it, so stopping after the last sample makes no step.
        EXPECT_EQ(clip->sample(clip->frames() - 1, 0), 0.0f) << s.name << ": it ends on silence";
    }
}

// A click track is made once per tempo and length in an engine and never outlives it.
TEST(ToneGenerator, AClickTrackIsKeptByItsEngine) {
    // Declared outside the block to outlast the engine, and weak so that it does not itself keep
    // the clip alive.
    std::weak_ptr<const AudioClip> kept;
    {
        Engine engine;
        const AudioClipPtr track = ToneGenerator::clickTrack(120, 8);
        EXPECT_EQ(ToneGenerator::clickTrack(120, 8), track);
        EXPECT_NE(ToneGenerator::clickTrack(120, 4), track);
        EXPECT_NE(ToneGenerator::clickTrack(90, 8), track);
        // The track lasts one beat longer than the 8 asked for: 9 beats of half a second are 4.5
        // s.
        EXPECT_NEAR(track->length(), 60.0 / 120 * 9, 1e-3);
        kept = track;
    }
    // The local pointer went with the block, so a clip still alive here would have an owner that
    // outlived the engine.
    EXPECT_TRUE(kept.expired());
    Engine next;
    EXPECT_NE(ToneGenerator::clickTrack(120, 8).get(), nullptr);
}

TEST(ToneGenerator, EachSoundIsMadeOncePerEngineAndGoesWithIt) {
    std::weak_ptr<const AudioClip> first;
    {
        Engine engine;
        const AudioClipPtr cheer = ToneGenerator::cheer();
        EXPECT_EQ(ToneGenerator::cheer(), cheer) << "shared within the engine";
        EXPECT_EQ(ToneGenerator::clickTrack(120, 8), ToneGenerator::clickTrack(120, 8));
        // The length is part of what a kept track is found by, as the tempo is in the test above.
        EXPECT_NE(ToneGenerator::clickTrack(120, 8), ToneGenerator::clickTrack(120, 9));
        first = cheer;
    }
    EXPECT_TRUE(first.expired()) << "nothing of an engine outlives it";
    Engine next;
    EXPECT_TRUE(ToneGenerator::cheer());
}
