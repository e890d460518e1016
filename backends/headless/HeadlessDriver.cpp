#include "backends/headless/HeadlessDriver.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace quartet::headless {

using engine::Vec2;

HeadlessDriver::HeadlessDriver(engine::Engine& engine, double frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {
    engine_.application().setPlatform(engine::Platform::Headless);
}

void HeadlessDriver::loadScene(const std::string& name) {
    engine_.scenes().loadScene(name);
    engine_.settle();
}

bool HeadlessDriver::step() {
    if (engine_.application().quitRequested()) return false;
    const long frame = framesRun_ + 1;
    for (auto it = script_.begin(); it != script_.end() && it->first <= frame;) {
        auto action = std::move(it->second);
        it = script_.erase(it);
        action();
    }
    engine_.runFrame(frameSeconds_);
    pullAudio();
    framesRun_ = frame;
    return !engine_.application().quitRequested();
}

int HeadlessDriver::run(int frames) {
    int ran = 0;
    while (ran < frames && !engine_.application().quitRequested()) {
        step();
        ++ran;
    }
    return ran;
}

int HeadlessDriver::runFor(double seconds) { return run(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9))); }

bool HeadlessDriver::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (!step()) return condition();
    }
    return condition();
}

void HeadlessDriver::at(long frame, std::function<void()> action) { script_.emplace(frame, std::move(action)); }

void HeadlessDriver::touchDown(int fingerId, Vec2 p) { engine_.input().fingerDown(fingerId, p); }
void HeadlessDriver::touchMove(int fingerId, Vec2 p) { engine_.input().fingerMove(fingerId, p); }
void HeadlessDriver::touchUp(int fingerId, Vec2 p) { engine_.input().fingerUp(fingerId, p); }

void HeadlessDriver::tap(int fingerId, Vec2 p) {
    touchDown(fingerId, p);
    at(framesRun_ + 2, [this, fingerId, p] { touchUp(fingerId, p); });
}

void HeadlessDriver::pressBack() {
    engine_.input().keyDown(engine::Key::Back);
    at(framesRun_ + 2, [this] { engine_.input().keyUp(engine::Key::Back); });
}

void HeadlessDriver::setFocus(bool focused) { engine_.reportFocus(focused); }

void HeadlessDriver::requestQuit() { engine_.application().quit(); }

// A real device pulls blocks on its own thread; here the frame's worth is pulled after each frame.
void HeadlessDriver::pullAudio() {
    engine::AudioMixer& mixer = engine_.audio();
    audioFramesOwed_ += frameSeconds_ * mixer.outputFrequency();
    const int frames = static_cast<int>(audioFramesOwed_);
    if (frames <= 0) return;
    audioFramesOwed_ -= frames;
    audioScratch_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(mixer.outputChannels()));
    mixer.mix(audioScratch_.data(), frames);
}

}  // namespace quartet::headless
