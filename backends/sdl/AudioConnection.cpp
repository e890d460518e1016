/*
 * Holds at most one open device and counts wall time towards the next attempt while there is none.
 * Both connect() and update() go through openDevice(), which stores the device or reports the
 * silence; logging is left to them, so a failed retry adds no line.
 */
#include "backends/sdl/AudioConnection.h"

namespace quartet::sdl {

namespace {

constexpr const char* NOTICE_SOURCE = "audio";

}  // namespace

AudioConnection::AudioConnection(engine::AudioMixer& mixer, engine::Log& log, engine::Notices& notices, Opener open,
                                 double retrySeconds)
    : mixer_(mixer), log_(log), notices_(notices), open_(std::move(open)), retrySeconds_(retrySeconds) {}

void AudioConnection::connect() {
    if (auto opened = openDevice(); !opened) log_.warning(opened.error().message + "; playing without sound");
}

void AudioConnection::update(double wallSeconds) {
    if (device_ && device_->lost()) {
        device_.reset();
        mixer_.setDeviceOpen(false);
        notices_.show(NOTICE_SOURCE, NO_SOUND_NOTICE);
        // The first retry comes a full retrySeconds_ after the loss: with 3 s and frames of 0.016
        // s, at the 188th frame.
        sinceAttempt_ = 0;
        log_.warning("the audio device was lost; playing without sound");
        return;
    }
    if (device_) return;
    sinceAttempt_ += wallSeconds;
    if (sinceAttempt_ < retrySeconds_) return;
    sinceAttempt_ = 0;
    if (openDevice()) log_.write("an audio device plays again");
}

engine::Result<void> AudioConnection::openDevice() {
    auto device = open_();
    if (!device) {
        mixer_.setDeviceOpen(false);
        notices_.show(NOTICE_SOURCE, NO_SOUND_NOTICE);
        return device.error();
    }
    // AudioDevice::open() has already told the mixer that a device pulls it.
    device_ = std::move(device.value());
    notices_.clear(NOTICE_SOURCE);
    return {};
}

}  // namespace quartet::sdl
