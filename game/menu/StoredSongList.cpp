/*
 * Maps a list of names to numbered settings keys and back, both ways building the same keys from
 * the stored prefix.
 */
#include "game/menu/StoredSongList.h"

namespace quartet {

std::vector<std::string> StoredSongList::read(const engine::SettingsStore& store) const {
    // A store without the count key gives 0, so the result is an empty list.
    const int count = store.getInt(countKey_, 0);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(store.getString(entryPrefix_ + std::to_string(i)));
    return names;
}

void StoredSongList::write(engine::SettingsStore& store, const std::vector<std::string>& names) const {
    const engine::SettingsStore::Batch list(store);
    store.setInt(countKey_, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) store.setString(entryPrefix_ + std::to_string(i), names[i]);
}

}  // namespace quartet
