/*
 * Ages, moves and emits particles once per frame. update runs simulate before emitOver, so a
 * particle born this frame keeps its starting position and zero age until the next frame. Bursts
 * and the steady rate both end in emit, which alone enforces maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"

namespace quartet::engine {

ParticleSystem::ParticleSystem() : entry_(Engine::current().particleSystems(), *this) {}

void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    burstDue_ = true;
    elapsed_ = 0;
    pending_ = 0;
}

void ParticleSystem::stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

// An object switched off shows nothing, and a pooled copy must come back fresh.
void ParticleSystem::onDisable() { stop(true); }

void ParticleSystem::update() {
    const float dt = Engine::current().time().deltaTime();
    // With no time passed nothing ages or emits, so a burst that is due waits; the negated test
    // also turns away NaN.
    if (!(dt > 0)) return;
    simulate(dt);
    if (emitting_) emitOver(dt);
}

void ParticleSystem::simulate(float dt) {
    for (Particle& p : particles_) p.age += dt;
    // Written as "not younger" so that a NaN lifetime dies too.
    std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.lifetime); });
    for (Particle& p : particles_) p.position = p.position + p.velocity * dt;
}

void ParticleSystem::emitOver(float dt) {
    const float cycle = duration > MINIMUM_DURATION ? duration : MINIMUM_DURATION;
    const float rate = emissionRate > 0 ? emissionRate : 0;
    while (emitting_ && dt > 0) {
        if (burstDue_) {
            burstDue_ = false;
            emit(burstCount);
        }
        // A frame may cross the end of a cycle: at 4.9 s of a 5 s cycle with dt 0.3, the first
        // step takes 0.1 s, and when looping the other 0.2 s open the next cycle, after its burst.
        const float left = cycle - elapsed_;
        const float step = std::min(dt, left);
        pending_ += rate * step;
        emitPending();
        dt -= step;
        if (step < left) {
            elapsed_ += step;
        } else if (looping) {
            elapsed_ = 0;
            burstDue_ = true;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::emitPending() {
    // Capped so that a huge rate cannot overflow the count (written so that NaN takes the cap too).
    const float cap = static_cast<float>(std::max(maxParticles, 0)) + 1;
    pending_ = pending_ < cap ? pending_ : cap;
    const int whole = static_cast<int>(pending_);
    // The fraction carries over: 10 per second at 0.016 s adds 0.16 a frame, so the seventh frame
    // reaches 1.12, emits one and keeps 0.12.
    pending_ -= static_cast<float>(whole);
    emit(whole);
}

void ParticleSystem::emit(int count) {
    const int room = std::max(maxParticles, 0) - particleCount();
    // Room turns negative when maxParticles is lowered below the live count; the loop then runs
    // zero times.
    count = std::min(count, room);
    const Vec3 origin = transform().position();
    Random& random = Engine::current().random();
    for (int i = 0; i < count; ++i) {
        const float angle = random.range(0.0f, 2 * std::numbers::pi_v<float>);
        const Vec3 direction{std::cos(angle), std::sin(angle), 0};
        particles_.push_back(Particle{origin, direction * startSpeed, startColor, startSize, 0, startLifetime});
    }
}

}  // namespace quartet::engine
