#pragma once
// A stand-in for a backend's audio thread in the tests that the mixer is safe across threads.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace quartet::testing {

// A backend's audio thread: pulls blocks of 512 frames until told to stop, and keeps for each
// block its loudest sample and whether every sample of the block was the same.
class DeviceThread {
public:
    explicit DeviceThread(engine::AudioMixer& mixer) : thread_([this, &mixer] { pull(mixer); }) {}
    ~DeviceThread() { stop(); }
    /// Blocks mixed so far.
    int blocks() const { return blocks_.load(); }
    /// Returns once the thread has mixed `more` blocks beyond those mixed so far.
    void waitForBlocks(int more) const {
        const int target = blocks() + more;
        while (blocks() < target) std::this_thread::yield();
    }
    /// Stops the thread; its records may be read afterwards.
    void stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    struct Block {
        float loudest;
        bool even;  // every sample alike: the block was mixed in one state
    };
    const std::vector<Block>& mixed() const { return mixed_; }

private:
    void pull(engine::AudioMixer& mixer) {
        std::vector<float> block(512 * 2);
        while (!done_) {
            std::fill(block.begin(), block.end(), 0.0f);
            mixer.mix(block.data(), 512);
            const auto [low, high] = std::minmax_element(block.begin(), block.end());
            mixed_.push_back({std::max(std::abs(*low), std::abs(*high)), *low == *high});
            blocks_ += 1;
        }
    }

    std::atomic<bool> done_{false};
    std::atomic<int> blocks_{0};
    std::vector<Block> mixed_;  // the device thread's own until it stops
    std::thread thread_;
};

}  // namespace quartet::testing
