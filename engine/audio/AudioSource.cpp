/*
 * Forwards playback calls to the mixer voice that this source creates in its constructor and
 * removes in its destructor. The clip, loop, volume and bus fields are only read by play(), so a
 * change to them takes effect at the next play().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace quartet::engine {

namespace {
AudioMixer& mixer() { return Engine::current().audio(); }
}  // namespace

AudioSource::AudioSource() : voice_(mixer().createVoice()) {}
AudioSource::~AudioSource() { mixer().removeVoice(voice_); }

void AudioSource::play() {
    mixer().setBus(voice_, bus);
    mixer().play(voice_, clip, loop, volume);
}
void AudioSource::pause() { mixer().pause(voice_); }
void AudioSource::unPause() { mixer().unpause(voice_); }
void AudioSource::stop() { mixer().stop(voice_); }
bool AudioSource::isPlaying() const { return mixer().isPlaying(voice_); }
double AudioSource::time() const { return mixer().time(voice_); }
double AudioSource::playbackTime() const { return mixer().playbackTime(voice_); }
void AudioSource::setTime(double seconds) { mixer().setTime(voice_, seconds); }
void AudioSource::setSpeed(float speed) {
    // Kept already clamped, so speed() reports what the mixer was given: asking for 8 stores 4.
    speed_ = std::clamp(speed, AudioMixer::MIN_SPEED, AudioMixer::MAX_SPEED);
    mixer().setSpeed(voice_, speed_);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace quartet::engine
