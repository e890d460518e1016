#pragma once
// A small CPU emitter. While playing it emits at its object's world position: a burst at the
// start of each cycle, then a steady rate, for one cycle of `duration` seconds (repeated when
// looping). Particles fly in a random direction at the start speed and live in world space, moved
// with the scaled frame time; they die at the end of their lifetime. The system counts as playing
// while it emits or while any particle lives. Directions come from the engine's random numbers,
// so runs repeat.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace quartet::engine {

/// One live particle, in world space.
struct Particle {
    /// Where it is, in world space.
    Vec3 position;
    /// World units per second.
    Vec3 velocity;
    /// Its colour as it was emitted.
    Color color;
    /// Width and height in world units.
    float size = 1;
    /// Seconds lived so far.
    float age = 0;
    /// Seconds it lives in all.
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    /// The shortest cycle taken, so a zero duration cannot loop without end.
    static constexpr float MINIMUM_DURATION = 0.01f;

    /// Enlists in the particle systems of the engine it is made in.
    ParticleSystem();

    /// Colour of each new particle.
    Color startColor = Color::WHITE;
    /// Size of each new particle, in world units.
    float startSize = 1;
    /// Speed of each new particle, in world units per second.
    float startSpeed = 5;
    /// Seconds each new particle lives.
    float startLifetime = 5;
    /// Particles emitted per second while emitting.
    float emissionRate = 10;
    /// Seconds of one emission cycle.
    float duration = 5;
    /// Starts a new cycle when one ends, instead of stopping emission.
    bool looping = true;
    /// Plays whenever the object becomes active.
    bool playOnAwake = true;
    /// The most particles alive at once; emission beyond it is dropped.
    int maxParticles = 1000;
    /// Particles emitted at once at the start of each cycle.
    int burstCount = 0;
    /// Optional shared colour properties for drawing.
    std::shared_ptr<Material> material;

    /// Starts emitting from the start of a cycle; nothing happens while already emitting.
    void play();
    /// Stops emitting; live particles finish their lives unless clear is set, which removes them.
    void stop(bool clear = false);
    /// True while emitting or while any particle lives.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    /// True while emitting.
    bool isEmitting() const { return emitting_; }
    /// The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    /// The number of live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void simulate(float dt);
    void emitOver(float dt);
    void emitPending();
    void emit(int count);

    Registry<ParticleSystem>::Entry entry_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool burstDue_ = false;
    float elapsed_ = 0;  // seconds into the current cycle
    float pending_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace quartet::engine
