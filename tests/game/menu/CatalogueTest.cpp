/*
 * Parses small JSON catalogues with LEServerData::Parse and checks the records, the error text,
 * and what the menu's other data classes do with the same values. The catalogue text comes from
 * SONG, wrapped by catalogue(), so a change to SONG reaches the parser, writer and row tests
 * together. The song list test instead works on an in-memory settings store and reads the raw keys
 * behind each list. Its steps build on one another: each write leaves keys that later checks rely
 * on.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/IdentifierList.h"
#include "game/menu/Jsondata.h"
#include "game/menu/LEServerData.h"
#include "game/menu/StoredSongList.h"

using namespace quartet;

namespace {

// EditData.Json is a JSON document held as an escaped string, not as a nested object. Parsing
// removes one level of escapes, so the record ends up holding the text {"speed":6}.
const char* const SONG = R"({"SongIconURL":"https://media.example/1.png","SongName":"Ode","SongURL":"https://media.example/1.ogg",)"
                         R"("ArtistName":"Beethoven","EditData":{"Author":"ed","Json":"{\"speed\":6}"},"UID":"1001"})";

// Wraps SONG in a whole document. The extra text lands just before the closing brace, so it must
// be empty or begin with a comma.
std::string catalogue(const std::string& extra) {
    return std::string(R"({"EngGameData":[)") + SONG + R"(],"EngVariables":{"FinalList":"1001","ShowList":"1001","SongsOrder":"1001",)"
           R"("SongsUnlocked":"1001"},"KorGameData":[],"JapGameData":[])" + extra + "}";
}

}  // namespace

TEST(Catalogue, ExtraKeysReadTheSameAndChartsStayText) {
    auto plain = LEServerData::Parse(catalogue(""));
    // One unknown key at the top, one inside a known object, and values of other shapes: none of
    // them may turn the parse into an error.
    auto extra = LEServerData::Parse(catalogue(R"(,"Editors":{"x":1},"KorVariables":{"SongsOrder":"","Unknown":[1,2]})"));
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    ASSERT_TRUE(extra.ok()) << extra.error().message;
    ASSERT_EQ(plain->EngGameData.size(), 1u);
    EXPECT_EQ(plain->EngGameData, extra->EngGameData);
    EXPECT_EQ(plain->EngGameData[0].EditData.Json, R"({"speed":6})");
    EXPECT_EQ(plain->EngVariables.SongsUnlocked, "1001");
    EXPECT_TRUE(plain->KorEditorData.empty()) << "a catalogue without the editor's records works the same";
}

TEST(Catalogue, AValueOfTheWrongShapeNamesItsPlace) {
    // A number stands where text is expected, and the expected path gives both the record's index
    // and the field.
    auto bad = LEServerData::Parse(R"({"EngGameData":[{"SongName":7}]})");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().message.find("EngGameData[0].SongName"), std::string::npos) << bad.error().message;
}

TEST(Catalogue, IdentifierListsSplitAtEveryCommaWithoutTrimming) {
    struct Case {
        const char* list;
        std::vector<std::string> entries;
    };
    // A list with n commas gives n + 1 entries: the empty string gives one empty entry, ",," gives
    // three, and the space in "a, b" stays in front of b.
    const Case cases[] = {
        {"a,b", {"a", "b"}}, {"a, b", {"a", " b"}}, {"", {""}}, {",,", {"", "", ""}}, {"1001", {"1001"}}, {"x,", {"x", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitIdentifierList(c.list), c.entries) << '"' << c.list << '"';
}

TEST(Catalogue, JsondataIsWrittenCompactInDeclarationOrderAndReadsBack) {
    Jsondata doc;
    doc.JsonVersion = "1.0";
    doc.Date = "2026-12-23";
    doc.data.push_back(LEServerData::Parse(catalogue("")).value().EngGameData[0]);
    doc.variable.SongsOrder = "1001";
    const std::string text = doc.Write();
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // text opens with this prefix.
    EXPECT_EQ(text.rfind(R"({"JsonVersion":"1.0","Date":"2026-12-23","data":[{"SongIconURL":)", 0), 0u) << text;
    // The two closing braces together show that variable is the last member written.
    EXPECT_NE(text.find(R"("variable":{"FinalList":"","ShowList":"","SongsOrder":"1001","SongsUnlocked":""}})"), std::string::npos);
    auto again = Jsondata::Parse(text);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->data, doc.data);
}

TEST(Catalogue, StoredSongListsKeepACountAndOneKeyPerPosition) {
    engine::Log log;
    engine::SettingsStore store = engine::SettingsStore::inMemory(log);
    const StoredSongList favourites = StoredSongList::favourites();
    EXPECT_TRUE(favourites.read(store).empty()) << "no count key: an empty list";
    favourites.write(store, {"A", "B", "C", "D", "E"});
    EXPECT_EQ(store.getInt("TotalFavCount"), 5);
    EXPECT_EQ(store.getString("FavSong4"), "E");
    // The count drops from 5 to 3 and positions 0 to 2 now hold A, C and E. Position 3 is not
    // erased, so the raw key still says D.
    favourites.write(store, {"A", "C", "E"});
    EXPECT_EQ(favourites.read(store), (std::vector<std::string>{"A", "C", "E"}));
    EXPECT_EQ(store.getString("FavSong3"), "D") << "keys beyond the count stay, unread";
    StoredSongList::unlocked().write(store, {"Ode"});
    EXPECT_EQ(store.getInt("TotalUnlockCount"), 1);
    EXPECT_EQ(store.getString("UnlockedSong0"), "Ode");
    // Raises the count without writing UnlockedSong1. The reader goes by the count, so the list
    // keeps two entries instead of stopping at the gap.
    store.setInt("TotalUnlockCount", 2);
    EXPECT_EQ(StoredSongList::unlocked().read(store), (std::vector<std::string>{"Ode", ""})) << "an absent entry reads empty";
}

TEST(Catalogue, ARowShowsItsRecordAndKeepsItsListingIndex) {
    engine::Engine e;
    e.scenes().registerScene("Menu", [](engine::Scene&) {});
    e.scenes().loadScene("Menu");
    e.settle();
    engine::GameObject& row = e.createObject("Row");
    auto& content = row.addComponent<GFWContentData>();
    content.songNameText = e.createObject("Name", &row.transform()).addComponent<engine::Text>();
    content.songImage = e.createObject("Icon", &row.transform()).addComponent<engine::Image>();
    const GameData song = LEServerData::Parse(catalogue("")).value().EngGameData[0];
    auto icon = std::make_shared<const engine::Sprite>(engine::Sprite{"Icon/1001", {1, 1}});
    content.SetData(song, icon, 7);
    EXPECT_EQ(content.songNameText->text, "Ode");
    EXPECT_EQ(content.songImage->sprite, icon);
    EXPECT_EQ(content.editorIndex, 7);
    EXPECT_EQ(content.gameData.UID, song.UID);
    EXPECT_EQ(content.gameData.ArtistName, song.ArtistName);
    // The row's copy of the record leaves out the chart text, although the record passed to
    // SetData has it.
    EXPECT_TRUE(content.gameData.EditData.Json.empty()) << "the chart stays with the list's records";
}
