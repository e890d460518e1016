/*
 * Steps a particle system frame by frame and checks its start values, its counts, how emission
 * ends and how the cap holds. Settings are made before the first frame, and the system then plays
 * without a call to play(). New particles are neither moved nor aged in the frame that emits them,
 * and the expected positions and counts rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

using namespace quartet::engine;

namespace {
constexpr double FRAME = 0.25;  // exact in binary, so rates and lifetimes land on whole frames

void openScene(Engine& e) {
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
}

ParticleSystem& system(Engine& e, Vec3 position) {
    GameObject& o = e.createObject("sparks");
    o.transform().setLocalPosition(position);
    return o.addComponent<ParticleSystem>();
}

float distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TEST(ParticleSystem, BurstCarriesTheStartValuesAndDiesAtTheEndOfItsLife) {
    Engine e;
    openScene(e);
    ParticleSystem& ps = system(e, {2, 3, 0});
    ps.burstCount = 5;
    // Leaves the burst as the only source, so the count of five is exact.
    ps.emissionRate = 0;
    ps.startLifetime = 0.5f;
    ps.startSpeed = 2;
    ps.startSize = 0.3f;
    ps.startColor = Color{1, 0, 0, 1};
    ps.looping = false;
    ps.duration = 1;

    e.runFrame(FRAME);
    ASSERT_EQ(ps.particleCount(), 5);
    for (const Particle& p : ps.particles()) {
        EXPECT_EQ(p.position, (Vec3{2, 3, 0}));
        EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.y), 2, 1e-5);
        EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
        EXPECT_FLOAT_EQ(p.size, 0.3f);
    }
    e.runFrame(FRAME);
    ASSERT_EQ(ps.particleCount(), 5);
    // One frame of movement at speed 2: 2 * 0.25 = 0.5 from the start.
    for (const Particle& p : ps.particles()) EXPECT_NEAR(distance(p.position, {2, 3, 0}), 0.5f, 1e-5);
    // The particles now reach age 0.5, equal to their lifetime, and that already ends them.
    e.runFrame(FRAME);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying());  // still inside its one-second cycle
    // The fourth frame completes the cycle of one second, and without looping the system stops.
    e.runFrame(FRAME);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesFinishUnlessCleared) {
    Engine e;
    openScene(e);
    ParticleSystem& ps = system(e, {0, 0, 0});
    ps.emissionRate = 4;
    ps.startLifetime = 1;

    // Four a second is one a frame, so the ages are now 0.75, 0.5, 0.25 and 0.
    for (int i = 0; i < 4; ++i) e.runFrame(FRAME);
    EXPECT_EQ(ps.particleCount(), 4);
    ps.stop();
    EXPECT_FALSE(ps.isEmitting());
    // A system counts as playing while it has live particles, even when it no longer emits.
    EXPECT_TRUE(ps.isPlaying());
    e.runFrame(FRAME);
    EXPECT_EQ(ps.particleCount(), 3);  // the oldest reached its lifetime; none was added
    // The three left die one a frame, and the system ends with the last.
    for (int i = 0; i < 3; ++i) e.runFrame(FRAME);
    EXPECT_FALSE(ps.isPlaying());

    ps.play();
    e.runFrame(FRAME);
    EXPECT_EQ(ps.particleCount(), 1);
    ps.stop(true);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, BadSettingsNeitherCrashNorExceedTheCap) {
    Engine e;
    openScene(e);
    ParticleSystem& ps = system(e, {0, 0, 0});
    ps.maxParticles = 10;
    // With an endless rate and a cycle of no length, a loop that emits until it has caught up
    // would never finish. The cap has to bound the work as well as the count.
    ps.emissionRate = std::numeric_limits<float>::infinity();
    ps.burstCount = 1000;
    ps.duration = 0;
    // NaN compares false with everything, so a plain age >= lifetime test would keep these
    // particles for good.
    ps.startLifetime = std::numeric_limits<float>::quiet_NaN();
    e.runFrame(FRAME);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.startLifetime = 1;
    e.runFrame(FRAME);  // the NaN-lived ones die, new ones fill the cap again
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
    // Outlives the engine of the first run, whose particles are gone when the second starts.
    std::vector<Vec3> first;
    for (int run = 0; run < 2; ++run) {
        Engine e;
        openScene(e);
        ParticleSystem& ps = system(e, {0, 0, 0});
        // No seed is set, so both runs use the one a new system starts with. The velocities must
        // then match exactly and in the same order.
        ps.burstCount = 3;
        e.runFrame(FRAME);
        std::vector<Vec3> velocities;
        for (const Particle& p : ps.particles()) velocities.push_back(p.velocity);
        if (run == 0) first = velocities;
        else EXPECT_EQ(velocities, first);
    }
}
