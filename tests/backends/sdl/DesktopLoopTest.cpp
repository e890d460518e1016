#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "backends/sdl/AudioConnection.h"
#include "backends/sdl/AudioDevice.h"
#include "backends/sdl/DesktopInput.h"
#include "backends/sdl/DesktopLoop.h"
#include "engine/audio/AudioSource.h"
#include "support/ScopedEnv.h"

using namespace quartet;
using quartet::testing::DesktopInput;

namespace {
using DesktopLoop = DesktopInput;
}  // namespace

TEST_F(DesktopLoop, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    const auto frames = engine.time().frameCount();
    sdl::DesktopLoop(engine, *window, *renderer, *input).run();
    EXPECT_TRUE(engine.application().quitRequested());
    EXPECT_EQ(engine.time().frameCount(), frames);
}

TEST_F(DesktopLoop, RunsUntilTheGameQuits) {
    struct QuitAfter : engine::Component {
        int frames = 3;
        void update() override {
            if (--frames == 0) engine::engine().application().quit();
        }
    };
    engine.createObject("Quitter").addComponent<QuitAfter>();
    const auto before = engine.time().frameCount();
    sdl::DesktopLoop loop(engine, *window, *renderer, *input);
    EXPECT_EQ(loop.targetFrameRate(), 60) << "the rate when the game sets none";
    loop.run();
    EXPECT_EQ(engine.time().frameCount(), before + 3);
    EXPECT_GT(engine.time().unscaledDeltaTime(), 0) << "frames last the wall-clock time that passed";
}

namespace {

using quartet::testing::ScopedEnv;

constexpr float BOARD_SPEED_UP = 4;     // the board runs this many times faster than the song, to keep the test short
constexpr double LONGEST_RUN = 60;      // wall seconds after which a run that has not ended fails the test
constexpr double LOSE_DEVICE_AT = 1;    // wall seconds into the run when the lost device goes
constexpr double RETRY = 0.5;           // wall seconds between attempts to open a device again
constexpr int SONG_RATE = 8000;
constexpr int SONG_SECONDS = 120;       // longer than any run here

// A device that pulls the mixer through SDL's dummy driver until the test takes it away, as when
// a headset is unplugged: it then pulls nothing and reports itself lost.
class LosableDevice : public sdl::AudioOutput {
public:
    LosableDevice(std::unique_ptr<sdl::AudioDevice> device, LosableDevice*& current) : device_(std::move(device)), current_(current) {
        current_ = this;
    }
    ~LosableDevice() override { current_ = nullptr; }
    bool lost() const override { return !device_; }
    void lose() { device_.reset(); }

private:
    std::unique_ptr<sdl::AudioDevice> device_;
    LosableDevice*& current_;
};

// One frame of a run as the test saw it.
struct FrameSeen {
    double wall;  // wall seconds since the run started
    bool musicLocked;
    double song;  // how far the song has been mixed, heard or not
};

// Starts the standalone board's run, lets tiles pass under immunity (so the board reaches the end of
// its tiles with no player), and ends the loop once the run is complete.
class Referee : public engine::Component {
public:
    std::vector<FrameSeen> seen;
    std::function<void(double wall)> during;  // called every frame of the run

    void update() override {
        Home& home = *Home::instance;
        if (!liftedFinger_) {
            engine::input().fingerUp(START_FINGER, startPoint);
            liftedFinger_ = true;
        }
        engine::Time& time = engine::time();
        if (home.started) {
            if (startedAt_ < 0) startedAt_ = time.unscaledTime();
            time.setTimeScale(BOARD_SPEED_UP);
            const double wall = time.unscaledTime() - startedAt_;
            seen.push_back({wall, time.musicLocked(), home.audioSource->time()});
            if (during) during(wall);
        }
        const engine::ObjectRef& complete = SingleTileGenerator::instance->completePanel;
        if ((complete && complete->activeInHierarchy()) || tooLong()) engine::engine().application().quit();
    }

    static constexpr int START_FINGER = 99;
    engine::Vec2 startPoint;

private:
    // Read on a clock of its own: a frame clock that stands still must not keep the test waiting.
    bool tooLong() const { return std::chrono::steady_clock::now() - begun_ > std::chrono::duration<double>(LONGEST_RUN); }

    bool liftedFinger_ = false;
    double startedAt_ = -1;
    std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
};

struct DesktopRun : DesktopInput {
    Referee* referee = nullptr;

    void SetUp() override {
        DesktopInput::SetUp();
        if (IsSkipped()) return;
        home().audioClip = std::make_shared<const engine::AudioClip>(
            "quiet song", SONG_RATE, 1, std::vector<std::int16_t>(static_cast<std::size_t>(SONG_RATE * SONG_SECONDS), 0));
        Missed::instance->immunityEnabled = true;
        referee = &engine.createObject("Referee").addComponent<Referee>();
        engine::GameObject* start = engine.findWithTag("Start Tile");
        ASSERT_NE(start, nullptr);
        referee->startPoint = onTile(*start, BoardScene::TILE_HEIGHT / 2);
        // The finger goes down on the start tile now; the referee lifts it in the loop's first frame.
        engine.input().fingerDown(Referee::START_FINGER, referee->startPoint);
    }

    void play(sdl::AudioConnection& audio) {
        audio.connect();
        sdl::DesktopLoop(engine, *window, *renderer, *input, &audio).run();
    }
    bool completed() { return shown(generator().completePanel); }
    // How far the song's position strayed from the wall time of the run, at the end of the run.
    double songBehindAtTheEnd() const {
        const FrameSeen& last = referee->seen.back();
        return last.wall - last.song;
    }
};

engine::Result<std::unique_ptr<sdl::AudioOutput>> soundCard(engine::Engine& engine, const sdl::AudioDeviceOptions& options) {
    auto device = sdl::AudioDevice::open(engine.audio(), options);
    if (!device) return device.error();
    return std::unique_ptr<sdl::AudioOutput>(std::move(device.value()));
}

}  // namespace

TEST_F(DesktopRun, WithADeviceThatFailsToOpenTheRunGoesOnInSilenceByTheWallClockToItsEnd) {
    ScopedEnv noSuchDriver("SDL_AUDIODRIVER", "quartet-no-such-driver");
    sdl::AudioConnection audio(engine.audio(), engine.log(), engine.notices(), [&] { return soundCard(engine, {}); }, RETRY);
    play(audio);

    EXPECT_TRUE(completed()) << "the board reached the end of its tiles";
    ASSERT_FALSE(referee->seen.empty());
    EXPECT_TRUE(std::none_of(referee->seen.begin(), referee->seen.end(), [](const FrameSeen& f) { return f.musicLocked; }))
        << "with no device the wall clock measures every frame";
    EXPECT_GT(referee->seen.back().wall, 1.0);
    EXPECT_NEAR(songBehindAtTheEnd(), 0, 0.05) << "the song moved on in silence with the run";
    EXPECT_TRUE(engine.log().contains("run {\"completed\":true,\"failed\":false,")) << "the window's run logs its outcome too";
    const auto lines = engine.log().capturedLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Warning && l.text.find("cannot start SDL audio") != std::string::npos &&
               l.text.find("playing without sound") != std::string::npos;
    }));
}

TEST_F(DesktopRun, ADeviceLostMidSongLeavesTheRunToTheWallClockAtOnceAndTheSongLocksAgainWhenOneOpens) {
    LosableDevice* current = nullptr;
    sdl::AudioConnection audio(
        engine.audio(), engine.log(), engine.notices(),
        [&]() -> engine::Result<std::unique_ptr<sdl::AudioOutput>> {
            auto device = sdl::AudioDevice::open(engine.audio(), {.dummy = true});
            if (!device) return device.error();
            return std::unique_ptr<sdl::AudioOutput>(std::make_unique<LosableDevice>(std::move(device.value()), current));
        },
        RETRY);
    double lostAt = -1;
    referee->during = [&](double wall) {
        if (lostAt >= 0 || wall < LOSE_DEVICE_AT || !current) return;
        current->lose();
        lostAt = wall;
    };
    play(audio);
    if (lostAt < 0 && engine.log().contains("cannot start SDL audio")) GTEST_SKIP() << "SDL's dummy audio driver is not available here";

    EXPECT_TRUE(completed()) << "the board reached the end of its tiles";
    ASSERT_GE(lostAt, 0) << "the run lasted until the device was lost";
    const auto& seen = referee->seen;
    const auto firstAfterLoss = std::find_if(seen.begin(), seen.end(), [&](const FrameSeen& f) { return f.wall > lostAt; });
    ASSERT_NE(firstAfterLoss, seen.end());
    EXPECT_TRUE(std::any_of(seen.begin(), firstAfterLoss, [](const FrameSeen& f) { return f.musicLocked; }))
        << "the song measured the frames while the device played it";
    EXPECT_FALSE(firstAfterLoss->musicLocked) << "the frame after the loss is measured by the wall clock";
    const auto relocked = std::find_if(firstAfterLoss, seen.end(), [](const FrameSeen& f) { return f.musicLocked; });
    ASSERT_NE(relocked, seen.end()) << "the song measures frames again once a device opens";
    EXPECT_GE(relocked->wall - lostAt, RETRY - 0.1);
    EXPECT_NEAR(songBehindAtTheEnd(), 0, 0.05) << "the song went on in silence, and the new device took it up where the run was";
    EXPECT_TRUE(engine.log().contains("the audio device was lost; playing without sound"));
    EXPECT_TRUE(engine.log().contains("an audio device plays again"));
}
