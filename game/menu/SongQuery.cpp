/*
 * Turns the player's search and chosen order into a sorted list of listing indices. select cuts
 * the folded search into words once, keeps the candidates that finds accepts, and hands them to
 * sort. It only reads the songs, whose text was folded by Song::of, so both sides compare byte for
 * byte. One table ties each order to its stored name and its label, and its sequence is also the
 * cycle that next walks.
 */
#include "game/menu/SongQuery.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Unicode.h"

namespace quartet {

namespace {

struct OrderNames {
    SongQuery::Order order;
    std::string_view stored;
    std::string_view label;
};

// Every Order needs a row here, because namesOf dereferences what it finds without checking for
// the end. A changed stored name makes named return nothing for a value saved under the old one.
constexpr std::array<OrderNames, 4> ORDERS{{
    {SongQuery::Order::Catalogue, "catalogue", "As listed"},
    {SongQuery::Order::Name, "name", "By name"},
    {SongQuery::Order::Difficulty, "difficulty", "By difficulty"},
    {SongQuery::Order::Stars, "stars", "By stars"},
}};

constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";

// The length of the blank at `at`, 0 when there is none.
std::size_t blankAt(std::string_view text, std::size_t at) {
    // at must lie inside the text. The wide space counts as 3 bytes, so the caller steps over the
    // whole character.
    if (text[at] == ' ' || text[at] == '\t') return 1;
    return text.substr(at).starts_with(IDEOGRAPHIC_SPACE) ? IDEOGRAPHIC_SPACE.size() : 0;
}

// The folded search cut at blanks into its words.
std::vector<std::string> wordsOf(std::string_view search) {
    const std::string text = engine::foldCase(search);
    std::vector<std::string> words;
    std::string word;
    // The loop has no step of its own; each branch moves at on. Copying single bytes keeps longer
    // characters whole, since the wide space's first byte never occurs inside another UTF-8
    // character.
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t blank = blankAt(text, at)) {
            // Leaves word empty again, so a run of blanks adds no empty words: " moon  river"
            // gives "moon" and "river".
            if (!word.empty()) words.push_back(std::exchange(word, {}));
            at += blank;
        } else {
            word.push_back(text[at++]);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

const OrderNames& namesOf(SongQuery::Order order) {
    return *std::find_if(ORDERS.begin(), ORDERS.end(), [order](const OrderNames& n) { return n.order == order; });
}

}  // namespace

SongQuery::Song SongQuery::Song::of(std::string_view name, std::string_view artist, std::string_view difficultyLevel, int stars) {
    return Song{engine::foldCase(name), engine::foldCase(artist), difficultyRank(difficultyLevel), stars};
}

std::vector<int> SongQuery::select(const std::vector<Song>& songs, const std::vector<int>& candidates) const {
    // An empty or blank search gives no words, and all_of over no words is true, so every
    // candidate in range is kept.
    const std::vector<std::string> words = wordsOf(search);
    std::vector<int> found;
    found.reserve(candidates.size());
    for (int index : candidates)
        if (index >= 0 && static_cast<std::size_t>(index) < songs.size() && finds(songs[static_cast<std::size_t>(index)], words))
            found.push_back(index);
    sort(found, songs);
    return found;
}

bool SongQuery::finds(const Song& song, const std::vector<std::string>& words) const {
    // Each word may match in a different field and in the middle of a word: "moon bach" finds the
    // name "Moonlight" by "Bach".
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return song.name.find(word) != std::string::npos || song.artist.find(word) != std::string::npos;
    });
}

void SongQuery::sort(std::vector<int>& found, const std::vector<Song>& songs) const {
    const auto song = [&](int index) -> const Song& { return songs[static_cast<std::size_t>(index)]; };
    // Ties rely on this first sort by index together with the stable sorts below. With 5, 2, 9
    // found and 1, 3, 3 stars, it gives 2, 5, 9, and the stars then give 2, 9, 5.
    std::sort(found.begin(), found.end());
    switch (order) {
        case Order::Catalogue: break;
        case Order::Name: std::stable_sort(found.begin(), found.end(), [&](int a, int b) { return song(a).name < song(b).name; }); break;
        case Order::Difficulty:
            std::stable_sort(found.begin(), found.end(), [&](int a, int b) { return song(a).difficulty < song(b).difficulty; });
            break;
        case Order::Stars: std::stable_sort(found.begin(), found.end(), [&](int a, int b) { return song(a).stars > song(b).stars; }); break;
    }
}

int SongQuery::difficultyRank(std::string_view level) {
    if (level == "Easy") return 0;
    if (level == "Medium") return 1;
    return level.empty() ? 3 : 2;
}

SongQuery::Order SongQuery::next(Order order) {
    // namesOf returns a reference into ORDERS, so the address difference is the row's place. From
    // Stars, place 3, (3 + 1) % 4 goes back to Catalogue.
    const auto at = static_cast<std::size_t>(&namesOf(order) - ORDERS.data());
    return ORDERS[(at + 1) % ORDERS.size()].order;
}

std::string_view SongQuery::nameOf(Order order) { return namesOf(order).stored; }

std::optional<SongQuery::Order> SongQuery::named(std::string_view name) {
    for (const OrderNames& n : ORDERS)
        if (n.stored == name) return n.order;
    return std::nullopt;
}

std::string_view SongQuery::labelOf(Order order) { return namesOf(order).label; }

}  // namespace quartet
