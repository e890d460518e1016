/*
 * Loads, answers and changes two song lists, each held twice: as an ordered vector and as a set of
 * names. Loading fills both from the settings store, lookups ask only the set, and a change
 * updates both before the whole vector is written back.
 */
#include "game/menu/PlayerSongLists.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/menu/StoredSongList.h"

namespace quartet {

void PlayerSongLists::LoadFavSongData() {
    for (std::string& name : StoredSongList::favourites().read(engine::engine().settings())) {
        // The set takes its copy first, because the next line moves the string away. Nothing is
        // cleared beforehand, so a second load would list the names twice.
        favSongs_.insert(name);
        favSongList.push_back(std::move(name));
    }
}

void PlayerSongLists::LoadUnlockedSongData() {
    for (std::string& name : StoredSongList::unlocked().read(engine::engine().settings())) {
        unlockedSongs_.insert(name);
        unlockedSongList.push_back(std::move(name));
    }
}

void PlayerSongLists::SaveFavSongData() { StoredSongList::favourites().write(engine::engine().settings(), favSongList); }

void PlayerSongLists::SaveUnlockedSongData() { StoredSongList::unlocked().write(engine::engine().settings(), unlockedSongList); }

bool PlayerSongLists::IsFavSong(const std::string& name) const { return favSongs_.contains(name); }

bool PlayerSongLists::IsUnlockedSong(const std::string& name) const { return unlockedSongs_.contains(name); }

// Loading keeps a name stored twice, so the name stays a favourite while another copy is left.
void PlayerSongLists::OnClickFavourite(const std::string& name) {
    const auto found = std::find(favSongList.begin(), favSongList.end(), name);
    if (found == favSongList.end()) {
        favSongList.push_back(name);
        favSongs_.insert(name);
    } else {
        // Only the first copy goes: A, B, A becomes B, A and A is still a favourite; the next
        // press leaves B.
        favSongList.erase(found);
        if (std::find(favSongList.begin(), favSongList.end(), name) == favSongList.end()) favSongs_.erase(name);
    }
    SaveFavSongData();
}

void PlayerSongLists::OnSongUnlock(const std::string& name) {
    if (addUnlocked(name)) SaveUnlockedSongData();
}

// True when the name was not unlocked before.
bool PlayerSongLists::addUnlocked(const std::string& name) {
    // A name already in the set stops here, so the list gains no duplicate and OnSongUnlock skips
    // the write.
    if (!unlockedSongs_.insert(name).second) return false;
    unlockedSongList.push_back(name);
    return true;
}

}  // namespace quartet
