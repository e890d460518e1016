// The hit line in play: a demo song on the board, its music locking the board's clock, and lane
// keys pressed through the desktop's input mapper as its notes are heard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "backends/sdl/DesktopInput.h"
#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "game/menu/GFWUIManager.h"
#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/Songbook.h"

using namespace quartet;
using quartet::testing::DesktopInput;

namespace {

constexpr double FRAME = 1.0 / 60;

// The fastest demo song: there a tenth of a second early or late lies nearest the Perfect band.
std::size_t fastestSong() {
    const auto songs = demosongs::Songbook::all();
    const auto fastest = std::max_element(songs.begin(), songs.end(), [](const demosongs::Melody& a, const demosongs::Melody& b) {
        return a.beatsPerMinute < b.beatsPerMinute;
    });
    return static_cast<std::size_t>(fastest - songs.begin());
}

// The board as the menu starts it with a demo song: its chart and its music, as the build made them.
struct DemoSongOnTheBoard : DesktopInput {
    std::size_t index = fastestSong();
    demosongs::BuiltChart chart = demosongs::ChartBuilder::build(demosongs::Songbook::all()[index]);

    void registerScenes() override {
        engine.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine::GameObject& menu = engine::Engine::current().createObject("Menu");
            menu.dontDestroyOnLoad();
            auto& ui = menu.addComponent<GFWUIManager>();
            ui.jsonData = engine::writeJson(chart.song);
            const auto clip = engine::loadOggVorbisFile(std::filesystem::path(QUARTET_CONTENT_DIR) / "Clip" /
                                                        (std::to_string(1001 + index) + ".ogg"));
            if (clip) ui.gameSongClip = *clip;
        });
        engine.scenes().loadScene("Menu");
        engine.settle();
    }
    double heard() { return home().audioSource->playbackTime(); }
};

}  // namespace

TEST_F(DemoSongOnTheBoard, ALaneKeyAtANotesHeardOnsetIsPerfectAndATenthOfASecondOffIsNot) {
    ASSERT_TRUE(GFWUIManager::instance && GFWUIManager::instance->gameSongClip) << "the demo song's music is built";
    startRun();
    const SDL_Keycode keys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
    struct Case {
        const char* name;
        double offset;  // seconds after the note's onset
        int SingleTileGenerator::*judged;
        int points;
    };
    const Case cases[] = {
        {"a tenth of a second early", -0.1, &SingleTileGenerator::greatTap, 120},
        {"as the note is heard", 0, &SingleTileGenerator::perfectTap, 140},
        {"a tenth of a second late", 0.1, &SingleTileGenerator::goodTap, 100},
    };
    // Each case plays the next note of the song, in time order, so no tile is missed on the way.
    for (std::size_t note = 0; note < std::size(cases); ++note) {
        const Case& k = cases[note];
        SCOPED_TRACE(k.name);
        const double at = chart.notes[note].onset + k.offset;
        ASSERT_TRUE(driver.runUntil([&] { return heard() >= at - FRAME / 2; }, 600));
        const int before = generator().*k.judged, points = generator().point;
        const SDL_Keycode key = keys[chart.song.tileData[note].column];
        this->key(SDL_KEYDOWN, key);
        frame();
        EXPECT_EQ(generator().*k.judged, before + 1);
        EXPECT_EQ(generator().point - points, k.points);
        this->key(SDL_KEYUP, key);
        frame();
    }
}
