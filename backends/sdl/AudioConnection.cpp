/*
 * Owns the current sound device and replaces it after a loss, with a timer fed by the frame loop
 * spacing the attempts.
 */
#include "backends/sdl/AudioConnection.h"

namespace quartet::sdl {

AudioConnection::AudioConnection(engine::AudioMixer& mixer, engine::Log& log, Opener open, double retrySeconds)
    : mixer_(mixer), log_(log), open_(std::move(open)), retrySeconds_(retrySeconds) {}

void AudioConnection::connect() {
    if (auto opened = openDevice(); !opened) log_.warning(opened.error().message + "; playing without sound");
}

void AudioConnection::update(double wallSeconds) {
    if (device_ && device_->lost()) {
        device_.reset();
        mixer_.setDeviceOpen(false);
        // The first retry comes a full interval after the loss.
        sinceAttempt_ = 0;
        log_.warning("the audio device was lost; playing without sound");
        return;
    }
    if (device_) return;
    sinceAttempt_ += wallSeconds;
    if (sinceAttempt_ < retrySeconds_) return;
    sinceAttempt_ = 0;
    // A failed retry is dropped silently, so the log isn't filled while no device exists.
    if (openDevice()) log_.write("an audio device plays again");
}

engine::Result<void> AudioConnection::openDevice() {
    auto device = open_();
    if (!device) {
        mixer_.setDeviceOpen(false);
        return device.error();
    }
    device_ = std::move(device.value());
    return {};
}

}  // namespace quartet::sdl
