#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace quartet::engine {

void AudioMixer::setOutputFormat(int frequency, int channels) {
    std::lock_guard lock(mutex_);
    frequency_ = frequency > 0 ? frequency : 48000;
    channels_ = channels == 1 ? 1 : 2;
}

int AudioMixer::outputFrequency() const {
    std::lock_guard lock(mutex_);
    return frequency_;
}

int AudioMixer::outputChannels() const {
    std::lock_guard lock(mutex_);
    return channels_;
}

int AudioMixer::createVoice() {
    std::lock_guard lock(mutex_);
    const int id = nextVoice_++;
    voices_[id];
    return id;
}

void AudioMixer::removeVoice(int voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void AudioMixer::play(int voice, AudioClipPtr clip, bool loop, float volume) {
    std::lock_guard lock(mutex_);
    auto& v = voices_[voice];
    v.clip = std::move(clip);
    v.position = 0;
    v.playing = v.clip != nullptr;
    v.paused = false;
    v.loop = loop;
    v.volume = volume;
}

void AudioMixer::pause(int voice) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.playing) it->second.paused = true;
}

void AudioMixer::unpause(int voice) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void AudioMixer::stop(int voice) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.playing = false;
        it->second.paused = false;
        it->second.position = 0;
    }
}

void AudioMixer::setLoop(int voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void AudioMixer::setVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::isPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && !it->second.paused;
}

double AudioMixer::time(int voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return 0;
    return it->second.position / it->second.clip->frequency();
}

void AudioMixer::setTime(int voice, double seconds) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return;
    const double frames = static_cast<double>(it->second.clip->frames());
    it->second.position = std::clamp(seconds * it->second.clip->frequency(), 0.0, frames);
}

void AudioMixer::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.paused || !v.clip || v.clip->frames() == 0) continue;
        const AudioClip& clip = *v.clip;
        const double step = static_cast<double>(clip.frequency()) / frequency_;
        const auto length = static_cast<double>(clip.frames());
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.playing = false;
                    v.position = length;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring frames resamples to the device rate.
            const auto i = static_cast<std::size_t>(v.position);
            const std::size_t j = i + 1 < clip.frames() ? i + 1 : (v.loop ? 0 : i);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            for (int ch = 0; ch < channels_; ++ch) {
                const float s = clip.sample(i, ch) + (clip.sample(j, ch) - clip.sample(i, ch)) * t;
                out[f * channels_ + ch] += s * v.volume;
            }
            v.position += step;
        }
    }
}

}  // namespace quartet::engine
