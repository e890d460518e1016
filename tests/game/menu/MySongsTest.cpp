#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "engine/audio/OggVorbisEncoder.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/storage/Files.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Home.h"
#include "game/common/SongBests.h"
#include "game/layouts/MySongRowLayout.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/menu/MySongs.h"
#include "game/menu/OwnSongCharting.h"
#include "support/GameWorld.h"
#include "tools/demosongs/PianoSynth.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;

namespace fs = std::filesystem;

namespace {

// Encodes stereo planes (or, with no right plane, mono) with the comments given.
std::vector<unsigned char> encode(const std::vector<float>& left, const std::vector<float>& right, int rate,
                                  std::vector<std::pair<std::string, std::string>> comments) {
    engine::OggVorbisOptions options;
    options.quality = 0;
    options.comments = std::move(comments);
    const int channels = right.empty() ? 1 : 2;
    auto encoder = engine::OggVorbisEncoder::create(rate, channels, options);
    if (!encoder) return {};
    std::vector<float> block;
    for (std::size_t at = 0; at < left.size(); at += 4096) {
        const std::size_t n = std::min<std::size_t>(4096, left.size() - at);
        block.resize(n * static_cast<std::size_t>(channels));
        for (std::size_t f = 0; f < n; ++f) {
            block[f * channels] = left[at + f];
            if (channels == 2) block[f * 2 + 1] = right[at + f];
        }
        if (!(*encoder)->write(block)) return {};
    }
    return (*encoder)->finish();
}

// A short piano tune from the demo songs' synthesiser: a scale up and down, two notes a second.
std::vector<unsigned char> tune(std::vector<std::pair<std::string, std::string>> comments) {
    std::vector<demosongs::TimedNote> notes;
    const int scale[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60};
    for (int i = 0; i < static_cast<int>(std::size(scale)); ++i) notes.push_back({scale[i], 0.5 + 0.5 * i, 0.4, 1});
    const demosongs::SampleBuffer sound = demosongs::PianoSynth::render(notes);
    return encode(sound.left, sound.right, sound.sampleRate, std::move(comments));
}

// Mono silence at a low rate, cheap to make however long.
std::vector<unsigned char> silence(double seconds) {
    constexpr int RATE = 8000;
    return encode(std::vector<float>(static_cast<std::size_t>(seconds * RATE), 0.0f), {}, RATE, {});
}

void writeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    ASSERT_TRUE(engine::replaceTextFile(path, std::string(bytes.begin(), bytes.end())).ok());
}

std::string catalogueOfOne() {
    Jsondata doc;
    doc.JsonVersion = "1.0";
    doc.data = {song("a", "Alpha", testChart("Alpha", 10, 0, "Easy", 6))};
    doc.variable.SongsOrder = "a";
    return doc.Write();
}

struct MySongsFlow : quartet::testing::GameWorld {
    const quartet::testing::ScratchFolder files{"own-songs"};
    const fs::path stored = folder / "My songs";

    MySongsFlow() { catalogue = catalogueOfOne(); }
    GameLaunch& g() { return *launch; }
    MySongs& songs() { return *MySongs::instance; }
    // One slice a frame, so that the frames the charting takes do not hang on the machine's speed.
    GameLaunch& launchHome() {
        start();
        songs().frameBudgetMs = 0;
        g().waitForHome();
        return g();
    }
    std::string text(GameObject* o) { return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text : "<none>"; }
    std::string status() { return songs().statusText->text; }
    // The question's buttons: Delete and Cancel, on its card.
    GameObject* questionButton(bool confirm) { return engine::descendant(songs().deletePanel.get(), {0, confirm ? 2u : 3u}); }
    GameObject* element(const std::string& id, const LayoutElement& e) { return engine::descendant(songs().rowOf(id), e.path); }
    int starsShown(const std::string& id) {
        int n = 0;
        for (const LayoutElement& star : MySongRowLayout::STAR) n += engine::shown(element(id, star));
        return n;
    }
    // Drops a file on the window and lets the game chart it; true once nothing waits.
    bool dropAndWait(const fs::path& file) {
        g().driver.dropFile(file);
        g().driver.run(1);
        return g().runUntil([&] { return !songs().Busy(); }, 30);
    }
    // What the folder of own songs holds, by name.
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(stored, error)) names.push_back(entry.path().filename().string());
        return names;
    }
    void autoplayToTheList() {
        AutoPlayer player(g().driver, std::nullopt);
        ASSERT_TRUE(g().driver.runUntil(
            [&] {
                player.act();
                return !Home::instance;
            },
            60 * 60));
    }
};

// The whole road of one own song through the real screens: dropped on the window, charted over
// many frames behind the progress bar while the other tabs stay usable, listed in My songs under
// its comments' title and artist with an icon of its own, played to the end by the autoplay
// player, starred under a name of its own, kept across a restart, and deleted after a question.
TEST_F(MySongsFlow, ADroppedSongIsChartedListedPlayedStarredKeptAndDeleted) {
    const fs::path file = files / "tune.ogg";
    writeFile(file, tune({{"TITLE", "Little Tune"}, {"ARTIST", "The Scales"}}));
    launchHome();
    g().driver.dropFile(file);
    g().driver.run(2);
    ASSERT_TRUE(songs().Charting());
    EXPECT_TRUE(songs().Shown()) << "a drop shows the My songs tab";
    EXPECT_TRUE(engine::shown(songs().progress));
    EXPECT_NE(songs().progressText->text.find("Charting \"Little Tune\""), std::string::npos) << songs().progressText->text;

    // The other tabs work while the charting goes on.
    g().tap(&g().ui().leftHeader->transform().parent()->gameObject());
    EXPECT_FALSE(songs().Shown());
    EXPECT_EQ(g().rows().size(), 1u) << "the all-songs list shows while the song is charted";
    int frames = 0;
    float lastFill = 0;
    bool filled = true;
    ASSERT_TRUE(g().runUntil(
        [&] {
            if (!songs().Charting()) return true;
            ++frames;
            filled &= songs().progressBar->fillAmount() >= lastFill;
            lastFill = songs().progressBar->fillAmount();
            return false;
        },
        30));
    EXPECT_GT(frames, 5) << "the charting is spread over frames";
    EXPECT_TRUE(filled) << "the bar only fills";
    EXPECT_GT(lastFill, 0.5f);

    ASSERT_EQ(songs().songs().size(), 1u);
    g().tap(&songs().tabMark->transform().parent()->gameObject());
    ASSERT_TRUE(songs().Shown());
    EXPECT_FALSE(engine::shown(songs().progress));
    EXPECT_EQ(status(), "Added \"Little Tune\" from \"tune.ogg\"");
    const std::string id = songs().songs().front().song.id;
    EXPECT_EQ(text(element(id, MySongRowLayout::NAME)), "Little Tune");
    EXPECT_EQ(text(element(id, MySongRowLayout::ARTIST)), "The Scales");
    EXPECT_EQ(text(element(id, MySongRowLayout::DIFFICULTY_TEXT)), "Medium");
    const auto* icon = element(id, MySongRowLayout::ICON)->getComponent<engine::Image>();
    ASSERT_TRUE(icon->sprite && icon->sprite->texture) << "the song has an icon drawn for it";
    EXPECT_EQ(starsShown(id), 0);
    EXPECT_TRUE(fs::exists(stored / id / "music.ogg") && fs::exists(stored / id / "chart.json"));

    g().tap(element(id, MySongRowLayout::PLAY));
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "the board loads";
    g().startRun();
    autoplayToTheList();
    EXPECT_EQ(g().ui().songName, "Little Tune") << "the result names the song";
    EXPECT_EQ(g().engine.settings().getInt("Star CountMy songs/" + id, 0), 3);
    EXPECT_GT(SongBests::read(g().engine.settings(), "My songs/" + id).score, 0);
    EXPECT_FALSE(g().engine.settings().hasKey("Star CountLittle Tune")) << "an own song's stars never go under its title";
    g().ui().CloseResult();
    ASSERT_TRUE(songs().Shown()) << "the run ends on the tab it was started from";
    EXPECT_EQ(starsShown(id), 3);

    // A crash in the middle of an add leaves a folder of a temporary name: never listed, cleared at the start.
    fs::create_directories(stored / ".adding-9");
    writeFile(stored / ".adding-9" / "music.ogg", {1, 2, 3});
    launchHome();
    songs().Show();
    g().driver.run(1);
    ASSERT_EQ(songs().songs().size(), 1u) << "the song survives a restart";
    EXPECT_EQ(starsShown(id), 3);
    EXPECT_EQ(storedNames(), std::vector<std::string>{id});

    g().tap(element(id, MySongRowLayout::DELETE));
    ASSERT_TRUE(engine::shown(songs().deletePanel));
    EXPECT_NE(songs().deleteMessage->text.find("\"Little Tune\""), std::string::npos);
    g().tap(questionButton(false));
    EXPECT_FALSE(engine::shown(songs().deletePanel));
    EXPECT_EQ(songs().songs().size(), 1u) << "Cancel deletes nothing";
    g().tap(element(id, MySongRowLayout::DELETE));
    g().tap(questionButton(true));
    EXPECT_TRUE(songs().songs().empty());
    EXPECT_TRUE(engine::shown(songs().emptyHint));
    EXPECT_TRUE(storedNames().empty());
    EXPECT_FALSE(g().engine.settings().hasKey("Star CountMy songs/" + id));
    launchHome();
    EXPECT_TRUE(songs().songs().empty()) << "a deleted song stays deleted";
}

// Files dropped together wait their turn, and one refused among them stays said; a file without
// comments is named after itself, and a song added after a deleted one never takes its id.
TEST_F(MySongsFlow, DroppedFilesWaitTheirTurnAndAreNamedAfterThemselvesWithoutComments) {
    writeFile(files / "First Light.ogg", tune({}));
    writeFile(files / "second.ogg", tune({{"title", "Second Song"}}));
    launchHome();
    writeFile(files / "broken.ogg", {'n', 'o', 't', ' ', 'O', 'g', 'g'});
    g().driver.dropFile(files / "First Light.ogg");
    g().driver.dropFile(files / "broken.ogg");
    g().driver.dropFile(files / "second.ogg");
    g().driver.run(2);
    EXPECT_NE(songs().progressText->text.find("(2 more waiting)"), std::string::npos) << songs().progressText->text;
    ASSERT_TRUE(g().runUntil([&] { return !songs().Busy(); }, 30));
    ASSERT_EQ(songs().songs().size(), 2u);
    EXPECT_EQ(status().rfind("\"broken.ogg\" was not added", 0), 0u) << "the refusal stays said while the others are added: " << status();
    EXPECT_EQ(songs().songs()[0].song.title, "First Light");
    EXPECT_EQ(songs().songs()[0].song.artist, "");
    EXPECT_EQ(songs().songs()[1].song.title, "Second Song");
    const std::string last = songs().songs()[1].song.id;
    g().tap(element(last, MySongRowLayout::DELETE));
    g().tap(questionButton(true));
    ASSERT_TRUE(dropAndWait(files / "second.ogg"));
    ASSERT_EQ(songs().songs().size(), 2u);
    EXPECT_NE(songs().songs()[1].song.id, last);
}

// A file that cannot be a song gets a message naming it and what is wrong, and nothing is stored.
TEST_F(MySongsFlow, AFileThatCannotBeASongIsToldAboutAndNothingIsStored) {
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"notes.mp3",
         {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0},
         "\"notes.mp3\" was not added: it is not an Ogg Vorbis file that plays (it is not Ogg data: it does not begin with an Ogg page)"},
        {"quiet.ogg", silence(3), "\"quiet.ogg\" was not added: the music 'quiet' is silent"},
        {"long.ogg", silence(601), "\"long.ogg\" was not added: it lasts 10:01; songs of up to 10:00 can be added"},
        {"gone.ogg", {}, "\"gone.ogg\" was not added: "},
    };
    launchHome();
    for (const Case& c : cases) {
        const fs::path file = files / c.name;
        if (!c.bytes.empty()) writeFile(file, c.bytes);
        ASSERT_TRUE(dropAndWait(file)) << c.name;
        EXPECT_EQ(status().rfind(c.message, 0), 0u) << c.name << ": " << status();
        EXPECT_TRUE(g().logged(c.message)) << c.name;
        EXPECT_TRUE(songs().songs().empty()) << c.name;
        EXPECT_TRUE(storedNames().empty()) << c.name;
    }
}

// A data folder that refuses the song (here its folder of own songs is a file) leaves nothing listed.
TEST_F(MySongsFlow, ASongThatCannotBeStoredIsToldAboutAndNotListed) {
    writeFile(files / "tune.ogg", tune({{"TITLE", "Little Tune"}}));
    writeFile(stored, {'x'});
    launchHome();
    ASSERT_TRUE(dropAndWait(files / "tune.ogg"));
    EXPECT_EQ(status().rfind("\"tune.ogg\" was not added: it could not be stored: ", 0), 0u) << status();
    EXPECT_TRUE(songs().songs().empty());
    EXPECT_FALSE(g().engine.settings().hasKey(MySongs::ADDED_KEY));
}

// The tab by keyboard: Tab goes round the three tabs, Up and Down move among its rows and up to
// its Add button, Return plays, and Delete asks first with the question's focus on Cancel.
TEST_F(MySongsFlow, TheTabByKeyboardTabsRoundMovesAmongItsRowsAndItsAddButtonPlaysAndAsksBeforeDeleting) {
    writeFile(files / "first.ogg", tune({{"TITLE", "First"}}));
    writeFile(files / "second.ogg", tune({{"TITLE", "Second"}}));
    launchHome();
    ASSERT_TRUE(dropAndWait(files / "first.ogg"));
    ASSERT_TRUE(dropAndWait(files / "second.ogg"));
    ASSERT_EQ(songs().songs().size(), 2u);
    engine::KeyboardFocus& keyboard = engine::EventSystem::current()->keyboard();
    const auto key = [&](engine::Key k) {
        g().driver.pressKey(k);
        g().driver.run(2);
    };
    const auto focused = [&]() -> std::string {
        const engine::Button* b = keyboard.focused();
        return b ? b->gameObject().name() : "none";
    };
    const auto focusedOn = [&](int position, const LayoutElement& e) {
        return keyboard.focused() ==
               element(songs().songs()[static_cast<std::size_t>(position)].song.id, e)->getComponent<engine::Button>();
    };
    g().tap(&g().ui().leftHeader->transform().parent()->gameObject());
    ASSERT_FALSE(songs().Shown());
    key(engine::Key::Tab);
    EXPECT_TRUE(engine::shown(g().ui().rightHeader)) << "all songs, then the favourites";
    key(engine::Key::Tab);
    ASSERT_TRUE(songs().Shown()) << "then My songs";
    EXPECT_TRUE(focusedOn(0, MySongRowLayout::PLAY)) << "on its first row: " << focused();
    EXPECT_EQ(keyboard.ring(), songs().rowOf(songs().songs()[0].song.id)->getComponent<engine::RectTransform>())
        << "the ring goes round the whole row";
    key(engine::Key::Tab);
    EXPECT_FALSE(songs().Shown()) << "and round to all songs";
    EXPECT_TRUE(engine::shown(g().ui().leftHeader));
    key(engine::Key::ShiftTab);
    ASSERT_TRUE(songs().Shown()) << "Shift+Tab goes back";

    key(engine::Key::Down);
    EXPECT_TRUE(focusedOn(1, MySongRowLayout::PLAY));
    key(engine::Key::Up);
    key(engine::Key::Up);
    EXPECT_EQ(focused(), "Add Song") << "the button above the rows";
    key(engine::Key::Enter);
    EXPECT_EQ(static_cast<const engine::RecordingSystemFunctions&>(g().engine.systemFunctions()).picked().size(), 1u)
        << "Return presses it";
    key(engine::Key::Down);
    EXPECT_TRUE(focusedOn(0, MySongRowLayout::PLAY)) << "Down comes back to the first row";

    key(engine::Key::Delete);
    ASSERT_TRUE(engine::shown(songs().deletePanel)) << "Delete asks";
    EXPECT_NE(songs().deleteMessage->text.find("\"First\""), std::string::npos);
    EXPECT_EQ(focused(), "Cancel") << "a second key must not delete";
    key(engine::Key::Enter);
    EXPECT_FALSE(engine::shown(songs().deletePanel));
    EXPECT_EQ(songs().songs().size(), 2u) << "Cancel deletes nothing";
    key(engine::Key::Down);
    key(engine::Key::Backspace);
    ASSERT_TRUE(engine::shown(songs().deletePanel)) << "Backspace asks too";
    EXPECT_NE(songs().deleteMessage->text.find("\"Second\""), std::string::npos);
    key(engine::Key::Left);
    EXPECT_EQ(focused(), "Delete");
    key(engine::Key::Enter);
    ASSERT_EQ(songs().songs().size(), 1u);
    EXPECT_EQ(songs().songs()[0].song.title, "First");

    key(engine::Key::Down);
    EXPECT_TRUE(focusedOn(0, MySongRowLayout::PLAY)) << "the focus stays in the shorter list";
    key(engine::Key::Enter);
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "Return plays the focused song";
    ASSERT_TRUE(g().ui().ownSong.has_value());
    EXPECT_EQ(g().ui().ownSong->title, "First");
}

// An empty My songs tab still reaches its button by keyboard.
TEST_F(MySongsFlow, InAnEmptyTabEitherArrowGoesToTheAddButton) {
    for (const engine::Key arrow : {engine::Key::Down, engine::Key::Up}) {
        launchHome();
        g().tap(&songs().tabMark->transform().parent()->gameObject());
        ASSERT_TRUE(songs().Shown());
        g().driver.pressKey(arrow);
        g().driver.run(2);
        const engine::Button* focused = engine::EventSystem::current()->keyboard().focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->gameObject().name(), "Add Song");
        g().driver.pressKey(engine::Key::Down);
        g().driver.run(2);
        focused = engine::EventSystem::current()->keyboard().focused();
        EXPECT_EQ(focused ? focused->gameObject().name() : "none", "Add Song") << "with no row below, the focus stays";
    }
}

// Where the system has no file picker (the desktop), the button says how to add a song instead.
TEST_F(MySongsFlow, TheAddButtonAsksForAnOggFileOrSaysHowToDropOne) {
    launchHome();
    g().tap(&songs().tabMark->transform().parent()->gameObject());
    g().tap(engine::descendant(songs().panel.get(), {0}));
    const auto& system = static_cast<const engine::RecordingSystemFunctions&>(g().engine.systemFunctions());
    ASSERT_EQ(system.picked().size(), 1u);
    EXPECT_NE(system.picked().front().find(".ogg"), std::string::npos);
    EXPECT_EQ(status().rfind("Drop an Ogg Vorbis file on the window", 0), 0u) << status();
}

}  // namespace
