#pragma once
// Runs an engine without a window: fixed frame times, scripted touches, keys, focus changes and
// quit, and a virtual audio device that pulls the mixer as a real one would, so clips advance.
// The device plays on through the wall time of each frame before the frame runs, stalls included,
// as a real device's own thread does. Tests and tools drive real scenes through it frame by frame.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace quartet::headless {

class HeadlessDriver {
public:
    /// Drives the engine at a fixed frame time (1/60 s unless told otherwise).
    explicit HeadlessDriver(engine::Engine& engine, double frameSeconds = 1.0 / 60.0);

    engine::Engine& engine() { return engine_; }
    double frameSeconds() const { return frameSeconds_; }
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    /// Frames run so far by this driver.
    long framesRun() const { return framesRun_; }

    /// Loads a registered scene and builds it now, before any frame.
    void loadScene(const std::string& name);
    /// Runs one frame; false once the game has asked to quit.
    bool step();
    /// Runs one frame, still of the fixed frame time, then waits out the rest of that time on the
    /// wall clock, as a display's loop does, so the game's clock keeps pace with the network's; false once the game has asked to quit.
    bool stepInWallTime();
    /// Runs up to n frames, stopping early if the game quits; returns the frames run.
    int run(int frames);
    /// Runs whole frames covering the seconds.
    int runFor(double seconds);
    /// Runs until the condition holds, at most maxFrames; true if it held.
    bool runUntil(const std::function<bool()>& condition, int maxFrames);
    /// Runs frames until the condition holds or the wall-clock patience runs out, pausing a
    /// millisecond between frames so other threads (the network's) get the processor; true if it held.
    bool runUntilInRealTime(const std::function<bool()>& condition, std::chrono::duration<double> patience);
    /// Queues an action to run just before the frame with that number (counted by framesRun).
    void at(long frame, std::function<void()> action);

    // Scripted input; each takes effect at the next frame's input step.
    void touchDown(int fingerId, engine::Vec2 screenPosition);
    void touchMove(int fingerId, engine::Vec2 screenPosition);
    void touchUp(int fingerId, engine::Vec2 screenPosition);
    /// Down now and up one frame later.
    void tap(int fingerId, engine::Vec2 screenPosition);
    /// Moves the mouse pointer to the position and turns the wheel by the notches (positive away from the user).
    void scroll(engine::Vec2 screenPosition, float notches);
    /// Presses the back key and releases it a frame later.
    void pressBack();
    /// Presses a key and releases it a frame later.
    void pressKey(engine::Key key);
    /// Types text (UTF-8) on the keyboard; a text field takes it while it has the keyboard.
    void typeText(const std::string& utf8);
    /// Drops a file on the window, as a player dragging it from a file manager would.
    void dropFile(const std::filesystem::path& path);
    /// The application gains or loses focus (components hear it as an application pause).
    void setFocus(bool focused);
    /// The next frame comes that many seconds late, as after a long frame; the audio device plays on meanwhile.
    void stall(double seconds);
    /// The audio device plays nothing for the next seconds of wall time, as a starved device thread would.
    void stallAudio(double seconds);

    /// Makes the virtual device time its pulls as a real one: it pulls the mixer in blocks of
    /// blockFrames and keeps queuedBlocks of them queued ahead of what it plays, and tells the mixer
    /// that latency. With 0 blocks (the default) it pulls each frame's worth at once and queues nothing.
    void setAudioDevice(int blockFrames, int queuedBlocks);
    /// Seconds of mixed audio the device has queued but not played yet.
    double audioQueuedSeconds() const;
    /// Keeps (or stops keeping) every block the device pulls, in order, for tests that listen.
    void recordAudio(bool record) { recordAudio_ = record; }
    /// The interleaved samples the device has pulled while recording.
    const std::vector<float>& recordedAudio() const { return recording_; }

private:
    void pullAudio(double wallSeconds);
    void pullBlock(int frames);

    engine::Engine& engine_;
    double frameSeconds_;
    long framesRun_ = 0;
    double stallSeconds_ = 0;
    double audioStallSeconds_ = 0;
    std::multimap<long, std::function<void()>> script_;
    int blockFrames_ = 0;
    int queuedBlocks_ = 0;
    double audioFramesOwed_ = 0;    // without blocks: output frames due but not pulled yet
    double audioFramesPlayed_ = 0;  // with blocks: output frames the device has played
    std::int64_t audioFramesPulled_ = 0;
    std::vector<float> audioScratch_;
    bool recordAudio_ = false;
    std::vector<float> recording_;
};

}  // namespace quartet::headless
