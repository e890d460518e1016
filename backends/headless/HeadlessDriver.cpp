/*
 * Advances an engine one frame at a time on a clock of its own making, with step() as the one
 * place where time passes. A step runs the scripted actions that are due, lets the virtual audio
 * device play through the elapsed time, then runs the engine's frame. The other run methods loop
 * over step() and differ in when they stop or wait. Input goes straight to the engine, while
 * releases and stalls are stored until a later step uses them.
 */
#include "backends/headless/HeadlessDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/audio/AudioMixer.h"

namespace quartet::headless {

using engine::Vec2;

// The engine is kept by reference and must outlive the driver.
HeadlessDriver::HeadlessDriver(engine::Engine& engine, double frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {
    engine_.application().setPlatform(engine::Platform::Headless);
    engine_.audio().setDeviceOpen(true);  // the virtual device pulls before every frame
}

void HeadlessDriver::loadScene(const std::string& name) {
    engine_.scenes().loadScene(name);
    engine_.settle();
}

bool HeadlessDriver::step() {
    if (engine_.application().quitRequested()) return false;
    // The number of the frame about to run, so the first step serves actions queued for frame 1 or
    // earlier.
    const long frame = framesRun_ + 1;
    // Each action is moved out and erased before it is called, so it may itself queue more through
    // at() or tap(). One queued from inside for a number already reached runs in this step or the
    // next, depending on what else is waiting.
    for (auto it = script_.begin(); it != script_.end() && it->first <= frame;) {
        auto action = std::move(it->second);
        it = script_.erase(it);
        action();
    }
    // A stall is spent by a single frame: stall(0.5) at 1/60 s makes one frame of about 0.517 s,
    // and the next is normal again.
    const double elapsed = frameSeconds_ + std::exchange(stallSeconds_, 0.0);
    pullAudio(elapsed);
    engine_.runFrame(elapsed);
    framesRun_ = frame;
    return !engine_.application().quitRequested();
}

bool HeadlessDriver::stepInWallTime() {
    const auto began = std::chrono::steady_clock::now();
    const bool running = step();
    // The wait is measured from before the step, so the frame's own work counts towards it. A
    // frame that overran does not sleep, and a later one does not make up for it.
    std::this_thread::sleep_until(
        began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameSeconds_)));
    return running;
}

int HeadlessDriver::run(int frames) {
    int ran = 0;
    // The result of step() can be ignored because quitting is tested here; the frame in which the
    // game quits still counts.
    while (ran < frames && !engine_.application().quitRequested()) {
        step();
        ++ran;
    }
    return ran;
}

// The small subtraction keeps rounding noise from adding a frame: 1 s at 1/60 s gives 60 even if
// the division lands just above it, while 0.11 s gives 6.6 and so 7.
int HeadlessDriver::runFor(double seconds) { return run(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9))); }

bool HeadlessDriver::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        // A quit ends the run, but the last frame may have met the condition, so it is asked once
        // more.
        if (!step()) return condition();
    }
    return condition();
}

bool HeadlessDriver::runUntilInRealTime(const std::function<bool()>& condition, std::chrono::duration<double> patience) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(patience);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline || !step()) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A number already passed runs at the next step, and actions for the same number run in the order
// they were queued.
void HeadlessDriver::at(long frame, std::function<void()> action) { script_.emplace(frame, std::move(action)); }

void HeadlessDriver::touchDown(int fingerId, Vec2 p) { engine_.input().fingerDown(fingerId, p); }
void HeadlessDriver::touchMove(int fingerId, Vec2 p) { engine_.input().fingerMove(fingerId, p); }
void HeadlessDriver::touchUp(int fingerId, Vec2 p) { engine_.input().fingerUp(fingerId, p); }

void HeadlessDriver::tap(int fingerId, Vec2 p) {
    touchDown(fingerId, p);
    // After 10 frames, frame 11 sees the finger down and the release comes just before frame 12.
    // The release needs further steps to happen, and it holds this driver's address, so the driver
    // must stay in place until then.
    at(framesRun_ + 2, [this, fingerId, p] { touchUp(fingerId, p); });
}

void HeadlessDriver::scroll(Vec2 p, float notches) {
    // The pointer moves first so that the wheel turns what lies under p.
    engine_.input().mouseMove(p);
    engine_.input().mouseWheel({0, notches});
}

void HeadlessDriver::pressBack() { pressKey(engine::Key::Back); }

void HeadlessDriver::pressKey(engine::Key key) {
    engine_.input().keyDown(key);
    at(framesRun_ + 2, [this, key] { engine_.input().keyUp(key); });
}

void HeadlessDriver::typeText(const std::string& utf8) { engine_.input().textTyped(utf8); }

void HeadlessDriver::dropFile(const std::filesystem::path& path) { engine_.input().fileDropped(path); }

void HeadlessDriver::setFocus(bool focused) { engine_.reportFocus(focused); }

// Stalls add up until the next step; negative ones count as zero.
void HeadlessDriver::stall(double seconds) { stallSeconds_ += std::max(0.0, seconds); }

void HeadlessDriver::stallAudio(double seconds) { audioStallSeconds_ += std::max(0.0, seconds); }

void HeadlessDriver::setAudioDevice(int blockFrames, int queuedBlocks) {
    blockFrames_ = std::max(0, blockFrames);
    // Block mode needs at least one queued block; a block size of 0 or less turns it off. Clearing
    // the counters below makes the next pull fill the whole queue.
    queuedBlocks_ = blockFrames_ > 0 ? std::max(1, queuedBlocks) : 0;
    audioFramesOwed_ = 0;
    audioFramesPlayed_ = 0;
    audioFramesPulled_ = 0;
    engine::AudioMixer& mixer = engine_.audio();
    // On average a pulled frame waits for half a block less than the whole queue before it is heard.
    const double queued = blockFrames_ > 0 ? (queuedBlocks_ - 0.5) * blockFrames_ : 0.0;
    // For example, 512 frames with 2 blocks queued give 1.5 * 512 = 768 frames, 16 ms at 48 kHz.
    mixer.setOutputLatency(queued / mixer.outputFrequency());
}

double HeadlessDriver::audioQueuedSeconds() const {
    if (blockFrames_ == 0) return 0;
    return (static_cast<double>(audioFramesPulled_) - audioFramesPlayed_) / engine_.audio().outputFrequency();
}

// The device plays the seconds that passed (less a stall of its own); a real device's thread pulls
// meanwhile, here it pulls now.
void HeadlessDriver::pullAudio(double wallSeconds) {
    // A stall longer than this frame carries its rest over to the following ones.
    const double silent = std::min(wallSeconds, audioStallSeconds_);
    audioStallSeconds_ -= silent;
    const double seconds = wallSeconds - silent;
    const int rate = engine_.audio().outputFrequency();
    if (blockFrames_ == 0) {
        audioFramesOwed_ += seconds * rate;
        const int frames = static_cast<int>(audioFramesOwed_);
        if (frames <= 0) return;
        // The fraction stays owed so that no time is lost: at 44100 Hz and 1/120 s, 367.5 frames
        // are due, so 367 are pulled, then 368.
        audioFramesOwed_ -= frames;
        pullBlock(frames);
        return;
    }
    // The queue is refilled a block at a time as played blocks leave it.
    audioFramesPlayed_ += seconds * rate;
    const auto played = static_cast<std::int64_t>(audioFramesPlayed_);
    // With blocks of 512 and 2 queued, 600 frames played means one block has left, so 1536 are
    // wanted; if 1024 were pulled, one more block follows. After a long frame the loop pulls as
    // many as it takes.
    const std::int64_t wanted = (played / blockFrames_ + queuedBlocks_) * blockFrames_;
    while (audioFramesPulled_ < wanted) {
        pullBlock(blockFrames_);
        audioFramesPulled_ += blockFrames_;
    }
}

void HeadlessDriver::pullBlock(int frames) {
    engine::AudioMixer& mixer = engine_.audio();
    // Sized to exactly this block, one sample per channel and frame, since the recording takes the
    // whole buffer.
    audioScratch_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(mixer.outputChannels()));
    mixer.mix(audioScratch_.data(), frames);
    if (recordAudio_) recording_.insert(recording_.end(), audioScratch_.begin(), audioScratch_.end());
}

}  // namespace quartet::headless
