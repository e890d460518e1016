#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include "app/sim/AutoPlayer.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicClock.h"
#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "game/board/Home.h"
#include "game/board/SingleTileGenerator.h"
#include "game/scenes/BoardScene.h"
#include "tests/engine/audio/EncodedTone.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int DEVICE_BLOCK = 512;  // frames per pull of the simulated device, as SDL asks for
constexpr int DEVICE_QUEUE = 2;    // blocks it keeps queued ahead of the speaker
constexpr double STALL = 0.5;
constexpr int STALL_EVERY = 1800;           // frames: a stall every 30 s of the song
constexpr int RECOVERY = 6;                 // frames: 0.1 s
constexpr double ONE_FRAME = FRAME + 1e-4;  // one frame's climb, in seconds of song (float positions round)

// Three minutes of a quiet low tone at 8 kHz: a song's length, cheap to encode.
AudioClipPtr threeMinuteSong() {
    static const AudioClipPtr clip = [] {
        Result<AudioClipPtr> c = loadOggVorbis(quartet::testing::encodedTone(180, 8000, 1, 110, -0.1f), "three minutes");
        return c.ok() ? *c : nullptr;
    }();
    return clip;
}

// Climbs at a fixed speed by the frame time, as the board's camera holder does.
class Climber : public Component {
public:
    static constexpr float SPEED = 1;  // world units per second

    void update() override {
        Vec3 p = transform().position();
        p.y += SPEED * time().deltaTime();
        transform().setPosition(p);
    }
    /// The climb in seconds of travel.
    double climbed() const { return transform().position().y / SPEED; }
};

// Notes the song's position when a wait of scaled time starts and when it ends.
class Waiter : public Component {
public:
    AudioSource* song = nullptr;
    HeadlessDriver* driver = nullptr;
    double startedAt = -1;
    double endedAt = -1;

    Routine waitFor(double seconds) {
        startedAt = heard();
        co_await wait(static_cast<float>(seconds));
        endedAt = heard();
    }
    double heard() const { return std::max(0.0, song->time() - driver->audioQueuedSeconds()); }
};

// The climbing scene with the song on a simulated device whose queue is DEVICE_QUEUE blocks deep.
struct ClimbScene {
    Engine engine;
    HeadlessDriver driver{engine, FRAME};
    Climber* camera = nullptr;
    AudioSource* song = nullptr;

    explicit ClimbScene(bool lock) {
        driver.setAudioDevice(DEVICE_BLOCK, DEVICE_QUEUE);
        engine.scenes().registerScene("Climb", [](Scene&) {});
        driver.loadScene("Climb");
        camera = &engine.createObject("camera").addComponent<Climber>();
        song = &engine.createObject("song").addComponent<AudioSource>();
        song->clip = threeMinuteSong();
        engine.musicClock().setEnabled(lock);
        engine.musicClock().setSource(song);
        song->play();
    }
    /// What the device is playing now, by its own count.
    double heard() const { return std::max(0.0, song->time() - driver.audioQueuedSeconds()); }
    /// How far the camera is ahead of the song (negative: behind), in seconds.
    double gap() const { return camera->climbed() - heard(); }
};

struct ClimbRecord {
    double steadyWorst = 0;          // largest gap away from stalls
    std::vector<double> rightAfter;  // the gap in the frame after each stall
    std::vector<double> recovered;   // the gap 0.1 s after each stall
    double longestFrame = 0;
    double songSeconds = 0;
};

ClimbRecord climbThroughStalls(bool lock) {
    ClimbScene s(lock);
    ClimbRecord r;
    int sinceStall = -1;
    for (long frame = 1; s.song->isPlaying(); ++frame) {
        if (frame % STALL_EVERY == 0) {
            s.driver.stall(STALL);
            sinceStall = 0;
        }
        s.driver.step();
        if (!s.song->isPlaying()) break;
        const double gap = s.gap();
        r.longestFrame = std::max(r.longestFrame, static_cast<double>(s.engine.time().unscaledDeltaTime()));
        r.songSeconds = s.heard();
        if (sinceStall >= 0) {
            ++sinceStall;
            if (sinceStall == 1) r.rightAfter.push_back(gap);
            if (sinceStall == RECOVERY) {
                r.recovered.push_back(gap);
                sinceStall = -1;
            }
            continue;
        }
        r.steadyWorst = std::max(r.steadyWorst, std::abs(gap));
    }
    return r;
}

std::string millis(const std::vector<double>& gaps) {
    std::ostringstream out;
    for (double g : gaps) out << (out.tellp() > 0 ? " " : "") << std::lround(g * 1000);
    return out.str();
}

}  // namespace

TEST(MusicClock, TheClimbKeepsToTheSongThroughStallsAndFallsBehindWithoutTheLock) {
    ASSERT_TRUE(threeMinuteSong());
    const ClimbRecord locked = climbThroughStalls(true);
    const ClimbRecord unlocked = climbThroughStalls(false);
    std::cout << "locked:   worst steady gap " << std::lround(locked.steadyWorst * 1000) << " ms; after each 0.5 s stall "
              << millis(locked.rightAfter) << " ms, 0.1 s later " << millis(locked.recovered) << " ms\n"
              << "unlocked: 0.1 s after each stall " << millis(unlocked.recovered) << " ms\n";
    ::testing::Test::RecordProperty("locked_worst_steady_gap_ms", std::to_string(locked.steadyWorst * 1000));
    ::testing::Test::RecordProperty("locked_gaps_after_stalls_ms", millis(locked.recovered));
    ::testing::Test::RecordProperty("unlocked_gaps_after_stalls_ms", millis(unlocked.recovered));

    EXPECT_GT(locked.songSeconds, 179.9) << "the whole song played";
    EXPECT_LE(locked.steadyWorst, ONE_FRAME) << "within one frame's climb of the song in steady play";
    ASSERT_EQ(locked.recovered.size(), 5u);
    for (std::size_t i = 0; i < locked.recovered.size(); ++i) {
        EXPECT_LT(std::abs(locked.rightAfter[i]), 0.1) << "stall " << i;
        EXPECT_LE(std::abs(locked.recovered[i]), ONE_FRAME) << "stall " << i;
    }
    EXPECT_GT(locked.longestFrame, Time::MAXIMUM_DELTA_TIME) << "a stalled frame is not cut by the clamp";

    ASSERT_EQ(unlocked.recovered.size(), 5u);
    const double lostPerStall = STALL + FRAME - Time::MAXIMUM_DELTA_TIME;
    for (std::size_t i = 0; i < unlocked.recovered.size(); ++i)
        EXPECT_NEAR(unlocked.recovered[i], -lostPerStall * static_cast<double>(i + 1), 0.02) << "the gap grows by each stall";
}

TEST(MusicClock, AStalledDeviceHoldsTheClimbAndItNeverRunsBackwards) {
    ClimbScene s(true);
    s.driver.run(120);
    s.driver.stallAudio(0.3);
    double ahead = 0;
    double lowest = 0;
    for (int i = 0; i < 60; ++i) {
        const double before = s.camera->climbed();
        s.driver.step();
        lowest = std::min(lowest, s.camera->climbed() - before);
        if (i < 18) ahead = std::max(ahead, s.gap());
    }
    EXPECT_GE(lowest, 0) << "never backwards";
    EXPECT_LE(ahead, MusicClock::MAX_GAP_SECONDS + ONE_FRAME) << "while the device is silent the camera runs on only briefly";
    EXPECT_LE(std::abs(s.gap()), ONE_FRAME) << "and keeps to the song once it plays again";
}

TEST(MusicClock, PausesTimeScaleAndTimedRoutinesKeepTheirMeaning) {
    ClimbScene s(true);
    Waiter& waiter = s.engine.createObject("waiter").addComponent<Waiter>();
    waiter.song = s.song;
    waiter.driver = &s.driver;
    s.driver.run(120);
    EXPECT_TRUE(s.engine.time().musicLocked());

    // A wait of 3 s of game time is 3 s of the song, a stall inside it notwithstanding.
    waiter.startRoutine(waiter.waitFor(3));
    s.driver.run(30);
    s.driver.stall(STALL);
    s.driver.runUntil([&] { return waiter.endedAt >= 0; }, 400);
    EXPECT_NEAR(waiter.endedAt - waiter.startedAt, 3.0, ONE_FRAME);

    // Paused as the board pauses: the song and the time scale stop; the wall clock takes over and nothing climbs.
    s.song->pause();
    s.engine.time().setTimeScale(0);
    const double climbedAtPause = s.camera->climbed();
    const double gapAtPause = s.gap();
    s.driver.run(60);
    EXPECT_FALSE(s.engine.time().musicLocked());
    EXPECT_EQ(s.camera->climbed(), climbedAtPause);

    s.engine.time().setTimeScale(1);
    s.song->unPause();
    s.driver.run(RECOVERY);
    EXPECT_TRUE(s.engine.time().musicLocked());
    EXPECT_NEAR(s.gap(), gapAtPause, ONE_FRAME) << "the climb picks up with the song";

    // At half the time scale the camera climbs half as far as the song plays.
    s.engine.time().setTimeScale(0.5f);
    const double climbedBefore = s.camera->climbed();
    const double heardBefore = s.heard();
    s.driver.run(240);
    EXPECT_NEAR(s.camera->climbed() - climbedBefore, 0.5 * (s.heard() - heardBefore), ONE_FRAME);
}

// A song played slower is followed in its own seconds: the frames keep the wall clock's pace, and
// a time scale of the song's speed makes the camera keep to the song.
TEST(MusicClock, ASongPlayedSlowerKeepsTheFramesAtTheWallsPaceAndTheBoardAtTheSongs) {
    ClimbScene s(true);
    s.song->setSpeed(0.5f);
    s.engine.time().setTimeScale(0.5f);
    s.driver.run(RECOVERY);
    ASSERT_TRUE(s.engine.time().musicLocked());
    const double heardBefore = s.heard();
    const double climbedBefore = s.camera->climbed();
    const double gapBefore = s.gap();
    double longest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        s.driver.step();
        longest = std::max(longest, static_cast<double>(s.engine.time().unscaledDeltaTime()));
    }
    EXPECT_TRUE(s.engine.time().musicLocked());
    EXPECT_NEAR(s.heard() - heardBefore, 5.0, ONE_FRAME) << "ten seconds of the wall clock play five of the song";
    EXPECT_NEAR(s.camera->climbed() - climbedBefore, s.heard() - heardBefore, ONE_FRAME);
    EXPECT_NEAR(s.gap(), gapBefore, ONE_FRAME) << "the camera keeps to the song";
    EXPECT_LT(longest, 2 * FRAME) << "no frame lasts twice the wall's";
}

TEST(MusicClock, TheBoardsSongDrivesTheClockAndNoOtherSound) {
    using namespace quartet;
    Engine engine;
    engine.log().setEnabled(false);
    BoardScene::registerIn(engine.scenes());
    HeadlessDriver driver(engine, FRAME);
    driver.setAudioDevice(DEVICE_BLOCK, DEVICE_QUEUE);
    driver.loadScene(BoardScene::NAME);
    Home::instance->audioClip = threeMinuteSong();
    AudioSource& preview = engine.createObject("preview").addComponent<AudioSource>();
    preview.clip = threeMinuteSong();
    preview.play();
    driver.run(30);
    EXPECT_FALSE(engine.time().musicLocked()) << "a sound that is not the run's song leaves the wall clock in charge";
    preview.stop();

    AutoPlayer player(driver, std::nullopt);
    ASSERT_TRUE(player.releaseStartTile());
    double least = 1e9;
    double most = -1e9;
    for (int i = 0; i < 300; ++i) {
        player.act();
        driver.step();
        const double heard = std::max(0.0, Home::instance->audioSource->time() - driver.audioQueuedSeconds());
        if (i < 3) continue;  // the song is starting up
        least = std::min(least, SingleTileGenerator::instance->gameTime - heard);
        most = std::max(most, SingleTileGenerator::instance->gameTime - heard);
    }
    EXPECT_EQ(engine.musicClock().source(), Home::instance->audioSource);
    EXPECT_TRUE(engine.time().musicLocked());
    // The board counts the frame its run starts in, so it runs up to a frame ahead, and stays there.
    EXPECT_LE(most - least, ONE_FRAME) << "the board's clock keeps to its song";
    EXPECT_LE(std::max(std::abs(least), std::abs(most)), 2 * ONE_FRAME);

    driver.setFocus(false);  // the application goes to the background: the board pauses its song
    driver.run(2);
    EXPECT_FALSE(engine.time().musicLocked());
}

TEST(MusicClock, WithNoDeviceTheWallClockMeasuresEveryFrameAndTheSongMovesOnWithIt) {
    Engine engine;  // no backend has opened a device
    engine.scenes().registerScene("Climb", [](Scene&) {});
    engine.scenes().loadScene("Climb");
    engine.settle();
    Climber& camera = engine.createObject("camera").addComponent<Climber>();
    AudioSource& song = engine.createObject("song").addComponent<AudioSource>();
    song.clip = threeMinuteSong();
    engine.musicClock().setSource(song);
    song.play();
    for (int i = 0; i < 120; ++i) {
        engine.runFrame(FRAME);
        ASSERT_FALSE(engine.time().musicLocked()) << "frame " << i;
    }
    EXPECT_NEAR(camera.climbed(), 2.0, 1e-3) << "the board climbs from the first frame";
    EXPECT_NEAR(song.time(), 2.0, 1e-3) << "the song moved on in silence as far as the board";
    engine.runFrame(2.0);  // a long frame is clamped, and the song keeps with the board through it
    EXPECT_NEAR(song.time() - camera.climbed(), 0, 1e-3);
}

TEST(MusicClock, ADeviceStalledForLongHandsTheFramesToTheWallClockAndTheSongMovesOnUntilItPlaysAgain) {
    constexpr double LONG_STALL = 2;
    ClimbScene s(true);
    s.driver.run(120);
    ASSERT_TRUE(s.engine.time().musicLocked());
    const double climbedBefore = s.camera->climbed();
    s.driver.stallAudio(LONG_STALL);
    const int held = static_cast<int>(std::floor(AudioMixer::STALL_SECONDS / FRAME));
    s.driver.run(held);
    EXPECT_LE(s.camera->climbed() - climbedBefore, MusicClock::MAX_GAP_SECONDS + ONE_FRAME) << "a short stall holds the board";
    s.driver.run(3);
    EXPECT_FALSE(s.engine.time().musicLocked()) << "a long one gives the frames to the wall clock";
    const double climbedInStall = s.camera->climbed();
    const double gapInStall = s.gap();
    const int wallFrames = static_cast<int>(std::ceil(LONG_STALL / FRAME)) - held - 3;
    s.driver.run(wallFrames);
    EXPECT_NEAR(s.camera->climbed() - climbedInStall, wallFrames * FRAME, 1e-3) << "the board climbs by the wall clock";
    EXPECT_NEAR(s.gap(), gapInStall, 1e-3) << "and the song moved on in silence alongside";
    s.driver.run(1);
    EXPECT_TRUE(s.engine.time().musicLocked()) << "the song measures the frames again once the device plays";
    s.driver.runFor(MusicClock::CORRECTION_SECONDS * 2);
    EXPECT_LE(std::abs(s.gap()), ONE_FRAME) << "and the little the board ran ahead in the stall is taken back";
}

// The board's climb is where the tiles meet the line: an offset moves every judgement by its amount.
TEST(MusicClock, AnOffsetHoldsTheClimbThatFarBehindTheSongAndAResumedSongKeepsIt) {
    for (const double offset : {-0.1, 0.0, 0.03, 0.3}) {
        SCOPED_TRACE(offset);
        ClimbScene s(true);
        s.engine.musicClock().setOffset(offset);
        s.driver.runFor(2);
        EXPECT_NEAR(s.gap(), -offset, ONE_FRAME) << "behind the song by the offset (ahead when negative)";
        s.song->pause();  // and the board with it, as a paused run does
        s.engine.time().setTimeScale(0);
        s.driver.runFor(1);
        s.engine.time().setTimeScale(1);
        s.song->unPause();
        s.driver.runFor(2);
        EXPECT_NEAR(s.gap(), -offset, ONE_FRAME) << "a resumed song keeps the lag, not twice";
    }
}
