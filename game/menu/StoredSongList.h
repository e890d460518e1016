#pragma once
// An ordered list of song names kept in the settings store as a count key plus one string key
// per position ("FavSong0", "FavSong1", ...). Writing leaves keys beyond the new count as they
// are; they are never read.
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace quartet {

class StoredSongList {
public:
    /// The favourite songs: "TotalFavCount" and "FavSong" + position.
    static StoredSongList favourites() { return {"TotalFavCount", "FavSong"}; }
    /// The unlocked songs: "TotalUnlockCount" and "UnlockedSong" + position.
    static StoredSongList unlocked() { return {"TotalUnlockCount", "UnlockedSong"}; }

    /// The stored names, in order; an absent entry reads as an empty name.
    std::vector<std::string> read(const engine::SettingsStore& store) const;
    /// Stores the count and every name at its position, as one commit: a crash leaves the old list or the new one.
    void write(engine::SettingsStore& store, const std::vector<std::string>& names) const;

private:
    StoredSongList(std::string countKey, std::string entryPrefix)
        : countKey_(std::move(countKey)), entryPrefix_(std::move(entryPrefix)) {}

    std::string countKey_;
    std::string entryPrefix_;
};

}  // namespace quartet
