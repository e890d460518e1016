#pragma once
// The player's favourite and unlocked songs: the two ordered lists the settings store keeps
// (StoredSongList), and a set of each list's names so a row asks in constant time. The lists are
// the menu manager's fields, kept in their order and stored whole after every change.
#include <string>
#include <unordered_set>
#include <vector>

namespace quartet {

class PlayerSongLists {
public:
    /// Works on the manager's two lists, which it reads from the store at loading.
    PlayerSongLists(std::vector<std::string>& favourites, std::vector<std::string>& unlocked)
        : favSongList(favourites), unlockedSongList(unlocked) {}

    /// Appends the stored favourites to the list.
    void LoadFavSongData();
    /// Appends the stored unlocked songs to the list.
    void LoadUnlockedSongData();
    /// Stores the favourites as they stand, as one commit.
    void SaveFavSongData();
    /// Stores the unlocked songs as they stand, as one commit.
    void SaveUnlockedSongData();
    bool IsFavSong(const std::string& name) const;
    bool IsUnlockedSong(const std::string& name) const;
    /// Makes a song a favourite, or no longer one, and stores the favourites.
    void OnClickFavourite(const std::string& name);
    /// Unlocks a song and stores the unlocked songs, unless it was unlocked before.
    void OnSongUnlock(const std::string& name);
    /// Unlocks a song without storing; true when the name was not unlocked before.
    bool addUnlocked(const std::string& name);

private:
    // The manager's lists, by their names there.
    std::vector<std::string>& favSongList;
    std::vector<std::string>& unlockedSongList;
    // The names of favSongList and unlockedSongList, so a row asks in constant time; the lists
    // keep the order and are what is stored.
    std::unordered_set<std::string> favSongs_;
    std::unordered_set<std::string> unlockedSongs_;
};

}  // namespace quartet
