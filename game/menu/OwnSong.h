#pragma once
// A song the player added from their own music, as its folder in the data folder describes it
// (song.json beside its music and chart). Its bests and stars are kept under its key name, never
// under its title, so they meet no built-in song's and no other own song's of the same title.
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

struct OwnSong {
    std::string id;        // the name of its folder: a number, never given twice
    std::string title;     // from its TITLE comment, else the file's name
    std::string artist;    // from its ARTIST comment; may be empty
    std::string fileName;  // the file it was added from

    /// What its stars and bests are stored under.
    std::string keyName() const { return "My songs/" + id; }

    // The id is the folder's name, so the record leaves it out.
    static constexpr auto jsonFields() {
        return std::tuple{engine::field("title", &OwnSong::title), engine::field("artist", &OwnSong::artist),
                          engine::field("fileName", &OwnSong::fileName)};
    }
};

}  // namespace quartet
