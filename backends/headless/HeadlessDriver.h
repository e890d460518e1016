#pragma once
// Runs an engine without a window: fixed frame times, scripted touches, keys, focus changes and
// quit, and a virtual audio device that pulls the mixer as a real one would, so clips advance.
// Tests and tools drive real scenes through it frame by frame.
#include <functional>
#include <map>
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
    /// Runs up to n frames, stopping early if the game quits; returns the frames run.
    int run(int frames);
    /// Runs whole frames covering the seconds.
    int runFor(double seconds);
    /// Runs until the condition holds, at most maxFrames; true if it held.
    bool runUntil(const std::function<bool()>& condition, int maxFrames);
    /// Queues an action to run just before the frame with that number (counted by framesRun).
    void at(long frame, std::function<void()> action);

    // Scripted input; each takes effect at the next frame's input step.
    void touchDown(int fingerId, engine::Vec2 screenPosition);
    void touchMove(int fingerId, engine::Vec2 screenPosition);
    void touchUp(int fingerId, engine::Vec2 screenPosition);
    /// Down now and up one frame later.
    void tap(int fingerId, engine::Vec2 screenPosition);
    /// Presses the back key and releases it a frame later.
    void pressBack();
    /// The application gains or loses focus (components hear it as an application pause).
    void setFocus(bool focused);
    /// Asks the game to quit, as closing the window would.
    void requestQuit();

private:
    void pullAudio();

    engine::Engine& engine_;
    double frameSeconds_;
    long framesRun_ = 0;
    double audioFramesOwed_ = 0;
    std::multimap<long, std::function<void()>> script_;
    std::vector<float> audioScratch_;
};

}  // namespace quartet::headless
