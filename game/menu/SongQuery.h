#pragma once
// Which songs a list shows, and in which order. The search is cut into words at blanks (the
// ideographic space of Japanese input included); a song is shown when every word is found in its
// name or in its artist, both case folded, so letter case never matters in a script that has it
// and Han, kana and Hangul match as they are written. The orders: the catalogue's (the listing
// index); by name (the folded names, character by character); by difficulty ("Easy", "Medium",
// every other level, then songs whose chart names none); by best stars, most first. Ties keep
// the catalogue's order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quartet {

class SongQuery {
public:
    enum class Order { Catalogue, Name, Difficulty, Stars };

    /// What the query reads of one song, by listing index; made once for each list build.
    struct Song {
        std::string name;    // folded
        std::string artist;  // folded
        int difficulty = 0;  // difficultyRank of its chart's level
        int stars = 0;       // best stars so far

        /// A song's entry from its record, its chart's difficulty level (empty when none) and its best stars.
        static Song of(std::string_view name, std::string_view artist, std::string_view difficultyLevel, int stars);
    };

    /// What the player typed.
    std::string search;
    /// The order chosen.
    Order order = Order::Catalogue;

    /// The candidates (listing indices into songs; others are passed over) that the search finds, in the order.
    std::vector<int> select(const std::vector<Song>& songs, const std::vector<int>& candidates) const;

    /// Where a difficulty level sorts: "Easy" 0, "Medium" 1, any other level 2, none 3 (exact, as the badge reads it).
    static int difficultyRank(std::string_view level);
    /// The order after this one, round to the first.
    static Order next(Order order);
    /// The order's name as it is stored.
    static std::string_view nameOf(Order order);
    /// The order of a stored name; none for a name of no order.
    static std::optional<Order> named(std::string_view name);
    /// What the order button says for the order.
    static std::string_view labelOf(Order order);

private:
    bool finds(const Song& song, const std::vector<std::string>& words) const;
    void sort(std::vector<int>& found, const std::vector<Song>& songs) const;
};

}  // namespace quartet
