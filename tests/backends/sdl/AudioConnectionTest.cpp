/*
 * Drives sdl::AudioConnection with scripted fake devices, so no sound hardware is needed. Each
 * test fills a script, takes a connection from the same Devices and passes time by hand through
 * update(seconds); each opening attempt uses up one script entry. The outcome is read from the
 * mixer's device state, the captured log, the notices and the attempt count.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/AudioConnection.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

using namespace quartet;

namespace {

constexpr double RETRY = 2;

// A device that plays until the test says it is gone; it opens the mixer as a real one does.
class FakeDevice : public sdl::AudioOutput {
public:
    // The pointer comes in by reference so that the constructor can aim it at its own flag. It is
    // valid only while this device lives; the next device that opens aims it anew.
    explicit FakeDevice(engine::AudioMixer& mixer, bool*& gone) : mixer_(mixer) {
        mixer_.setDeviceOpen(true);
        gone = &gone_;
    }
    ~FakeDevice() override { mixer_.setDeviceOpen(false); }
    bool lost() const override { return gone_; }

private:
    engine::AudioMixer& mixer_;
    bool gone_ = false;
};

// Opens devices as the script says, in order: true opens one, false fails.
struct Devices {
    engine::AudioMixer mixer;
    engine::Log log;
    engine::Notices notices;
    // An attempt past the end of the script fails too, but still counts in attempts.
    std::deque<bool> script;
    int attempts = 0;
    bool* gone = nullptr;  // the open device's switch

    // Capture starts before a connection exists, so the lines of its first attempt are counted as
    // well.
    Devices() {
        log.setSink({});
        log.startCapture();
    }
    // The opener captures this, so the Devices must outlive the connection and stay where it is.
    // Declaring it first in each test ensures that, as locals are destroyed in reverse order.
    sdl::AudioConnection connection() {
        return sdl::AudioConnection(mixer, log, notices, [this]() -> engine::Result<std::unique_ptr<sdl::AudioOutput>> {
            ++attempts;
            const bool opens = !script.empty() && script.front();
            if (!script.empty()) script.pop_front();
            if (!opens) return engine::Error{"cannot open the audio device: none is there"};
            return std::unique_ptr<sdl::AudioOutput>(std::make_unique<FakeDevice>(mixer, gone));
        }, RETRY);
    }
    int logged(engine::LogLevel level) const {
        int n = 0;
        for (const auto& line : log.capturedLines()) n += line.level == level;
        return n;
    }
};

}  // namespace

TEST(AudioConnection, AFailedDeviceIsSaidOnceAndTriedAgainEveryFewSecondsUntilOneOpens) {
    Devices d;
    d.script = {false, false, true};
    sdl::AudioConnection audio = d.connection();
    audio.connect();
    EXPECT_FALSE(audio.connected());
    EXPECT_FALSE(d.mixer.deviceHeard()) << "the mixer hears at once that no device pulls it";
    EXPECT_TRUE(d.log.contains("cannot open the audio device: none is there; playing without sound"));
    EXPECT_EQ(d.notices.texts(), std::vector<std::string>{sdl::AudioConnection::NO_SOUND_NOTICE}) << "the window says so";
    // Two halves of the 2 s wait: the first leaves 1 s to go, the second makes the attempt due.
    audio.update(RETRY / 2);
    EXPECT_EQ(d.attempts, 1) << "not before the retry is due";
    audio.update(RETRY / 2);
    EXPECT_EQ(d.attempts, 2);
    EXPECT_EQ(d.logged(engine::LogLevel::Warning), 1) << "a failure is said once, not at every attempt";
    audio.update(RETRY);
    EXPECT_EQ(d.attempts, 3);
    EXPECT_TRUE(audio.connected());
    EXPECT_TRUE(d.mixer.deviceHeard());
    EXPECT_TRUE(d.log.contains("an audio device plays again"));
    EXPECT_TRUE(d.notices.texts().empty()) << "the notice goes with the silence";
    audio.update(RETRY * 10);
    EXPECT_EQ(d.attempts, 3) << "an open device is kept";
}

TEST(AudioConnection, ALostDeviceIsLetGoAtTheNextFrameAndAnotherOpenedWhenTheRetryIsDue) {
    Devices d;
    d.script = {true, true};
    sdl::AudioConnection audio = d.connection();
    audio.connect();
    ASSERT_TRUE(audio.connected());
    EXPECT_EQ(d.log.capturedLines().size(), 0u) << "a device that opens is not worth a line";
    *d.gone = true;
    // The flag is only looked at inside update. Letting the device go destroys the flag, so gone
    // must not be written after this call until another device opens.
    audio.update(1.0 / 60);
    EXPECT_FALSE(audio.connected());
    EXPECT_FALSE(d.mixer.deviceHeard());
    ASSERT_EQ(d.log.capturedLines().size(), 1u);
    EXPECT_EQ(d.log.capturedLines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(d.log.capturedLines()[0].text, "the audio device was lost; playing without sound");
    EXPECT_EQ(d.notices.texts(), std::vector<std::string>{sdl::AudioConnection::NO_SOUND_NOTICE});
    // 1.9 s after the loss is still short of the 2 s wait; the 0.1 s below completes it.
    audio.update(RETRY - 0.1);
    EXPECT_EQ(d.attempts, 1) << "the retry counts from the loss";
    audio.update(0.1);
    EXPECT_TRUE(audio.connected());
    EXPECT_TRUE(d.mixer.deviceHeard());
}
