#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu/SongQuery.h"

using quartet::SongQuery;
using Order = SongQuery::Order;

namespace {

// Songs in several scripts, by listing index.
const std::vector<SongQuery::Song> SONGS = {
    SongQuery::Song::of("Clair de Lune", "Claude Debussy", "Easy", 3),   // 0
    SongQuery::Song::of("Straße der Sterne", "Die Ärzte", "Hard", 0),    // 1
    SongQuery::Song::of("Σείριος", "Ελένη", "Medium", 1),                // 2
    SongQuery::Song::of("Калинка", "Ансамбль Александрова", "Easy", 2),  // 3
    SongQuery::Song::of("夜に駆ける", "YOASOBI", "Hard", 3),             // 4
    SongQuery::Song::of("봄날", "방탄소년단", "", 0),                    // 5
    SongQuery::Song::of("ÉTUDE", "Chopin", "Expert", 1),                 // 6
};
const std::vector<int> ALL = {0, 1, 2, 3, 4, 5, 6};

}  // namespace

TEST(SongQuery, SearchAndOrderChooseTheRows) {
    struct Case {
        const char* search;
        Order order;
        std::vector<int> candidates;
        std::vector<int> shown;
    };
    const std::vector<Case> cases{
        {"", Order::Catalogue, ALL, ALL},
        {"   ", Order::Catalogue, ALL, ALL},
        {"CLAIR", Order::Catalogue, ALL, {0}},
        {"strasse", Order::Catalogue, ALL, {1}},  // ß folds to ss
        {"STRASSE", Order::Catalogue, ALL, {1}},
        {"ÄRZTE", Order::Catalogue, ALL, {1}},    // an artist, upper case with its umlaut
        {"ΣΕΊΡΙΟΣ", Order::Catalogue, ALL, {2}},  // Greek capitals find the small letters, final sigma too
        {"σείριος", Order::Catalogue, ALL, {2}},
        {"калинка", Order::Catalogue, ALL, {3}},
        {"АЛЕКСАНДРОВА", Order::Catalogue, ALL, {3}},
        {"駆け", Order::Catalogue, ALL, {4}},  // no case: the characters as written
        {"yoasobi", Order::Catalogue, ALL, {4}},
        {"봄", Order::Catalogue, ALL, {5}},
        {"étude", Order::Catalogue, ALL, {6}},
        {"de", Order::Catalogue, ALL, {0, 1, 6}},       // "de", "der", "die", "debussy", "étude"
        {"clair debussy", Order::Catalogue, ALL, {0}},  // every word, each in the name or the artist
        {"clair chopin", Order::Catalogue, ALL, {}},
        {"夜に\xE3\x80\x80YOASOBI", Order::Catalogue, ALL, {4}},  // an ideographic space parts words too
        {"nothing like it", Order::Catalogue, ALL, {}},
        {"", Order::Name, ALL, {0, 1, 6, 2, 3, 4, 5}},        // the folded names, character by character
        {"", Order::Difficulty, ALL, {0, 3, 2, 1, 4, 6, 5}},  // Easy, Medium, any other level, no level
        {"", Order::Stars, ALL, {0, 4, 3, 2, 6, 1, 5}},       // most first; ties as listed
        {"de", Order::Stars, ALL, {0, 6, 1}},
        {"", Order::Catalogue, {4, 0, 2}, {0, 2, 4}},  // a list of some songs (the favourites)
        {"yoasobi", Order::Name, {4, 0, 2}, {4}},
        {"", Order::Stars, {1, 5, 42, -1}, {1, 5}},  // an index outside the songs is passed over
    };
    for (const Case& c : cases) {
        SongQuery query;
        query.search = c.search;
        query.order = c.order;
        EXPECT_EQ(query.select(SONGS, c.candidates), c.shown) << "\"" << c.search << "\" " << SongQuery::nameOf(c.order);
    }
}

TEST(SongQuery, OrdersGoRoundAndReadBackFromTheirStoredNames) {
    Order order = Order::Catalogue;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.emplace_back(SongQuery::nameOf(order));
        EXPECT_EQ(SongQuery::named(SongQuery::nameOf(order)), order);
        EXPECT_FALSE(SongQuery::labelOf(order).empty());
        order = SongQuery::next(order);
    }
    EXPECT_EQ(order, Order::Catalogue) << "the fourth press comes back to the first order";
    EXPECT_EQ(names, (std::vector<std::string>{"catalogue", "name", "difficulty", "stars"}));
    EXPECT_EQ(SongQuery::named("Name"), std::nullopt);
    EXPECT_EQ(SongQuery::named(""), std::nullopt);
}
