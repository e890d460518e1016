#pragma once
// The song list's build: the built-in catalogue read and ordered by its "SongsOrder", a
// downloaded one taken from the data manager, and for every song its chart header read once, the
// shared lists and its unlock by the catalogue or a zero price (stored once a build); then the
// player's search and order choose the listing indices shown, and the layout group is told how
// many rows there are. A part of the menu's manager, which owns it and forwards the list's
// operations to it; it fills the manager's listing fields, and the rows (SongRows) read what it
// chose.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "game/common/SongData.h"
#include "game/menu/GameData.h"
#include "game/menu/SongQuery.h"

namespace quartet {

class GFWUIManager;

class SongList {
public:
    /// A part of this manager, made with it.
    explicit SongList(GFWUIManager& ui) : ui_(ui) {}

    /// Production: reads the built-in catalogue, orders its records and builds the list.
    void CreateFinalList();
    /// Online: takes the listed language's records from the data manager and exports them.
    void WriteJson();
    /// Builds the list of all songs.
    void OnEditorDataLoaded();
    /// Builds the list of the unlocked favourites.
    void OnClickFavSong();
    /// The search field changed: the list shows what the search finds, from the top, and the search is kept.
    void OnSearchChanged();
    /// The order button: the list takes the next order, from the top, and the order is kept.
    void OnClickSortOrder();
    /// Where a listing index stands in the list shown now (0 at the top); -1 when it is not in it.
    int listPosition(int index) const;
    /// A built-in song's icon, checked once.
    std::shared_ptr<const engine::Sprite> GetIcon(const GameData& data);
    /// A built-in song's music, read once.
    engine::AudioClipPtr GetClip(const GameData& data);

private:
    friend class SongRows;

    /// The shared lists and the board's song audio for a song; its chart's header, or nullptr when the chart is unreadable.
    const SongDataHeader* prepareSong(const GameData& d, int i);
    const SongDataHeader* chartHeader(int index, const std::string& chart, const std::string& songName);
    SongQuery::Song querySong(const GameData& d, const SongDataHeader& header) const;
    void showSongs(std::vector<int> candidates, bool favourites);
    void applyQuery(bool fromTheTop);
    void scrollToTop() const;
    void storeListEntry(int index, std::shared_ptr<const engine::Sprite> icon, engine::AudioClipPtr clip, const engine::SharedText& chart);

    GFWUIManager& ui_;
    // Built-in media are read once; later builds reuse them.
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> icons_;
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips_;
    // What the list learnt from the chart at one listing index: whether the chart has been read
    // for the records listingData holds now, and then its header, if the chart could be read.
    struct ChartHeaderEntry {
        bool read = false;
        std::optional<SongDataHeader> header;  // none when the chart is unreadable
    };
    // By listing index.
    std::vector<ChartHeaderEntry> headers_;
    // listingData is copied from finalProdData only when CreateFinalList has made a new one.
    int finalGeneration_ = 0;
    int listingGeneration_ = -1;
    // The list on screen: its songs before the search (listing indices, in catalogue order), what
    // the query reads of every listed song, and the listing indices shown, top to bottom.
    std::vector<int> candidates_;
    std::vector<SongQuery::Song> querySongs_;
    std::vector<int> shown_;
    std::vector<int> positions_;    // by listing index: its place in shown_, or -1
    bool favouritesShown_ = false;  // the rows show the favourites list, not all songs
};

}  // namespace quartet
