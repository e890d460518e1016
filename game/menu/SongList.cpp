/*
 * Turns a song catalogue into the rows on screen. CreateFinalList or WriteJson supplies the
 * records; OnEditorDataLoaded or OnClickFavSong walks them, prepares media and chart headers and
 * hands the listing indices to showSongs; applyQuery then filters and orders these and tells the
 * layout group the row count. The listing index ties the stages together: headers_, querySongs_
 * and positions_ are indexed by it, so replacing listingData must also clear headers_. Search and
 * order changes rerun applyQuery alone, without touching the charts again.
 */
#include "game/menu/SongList.h"

#include <string>
#include <unordered_set>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/IdentifierList.h"
#include "game/menu/Jsondata.h"
#include "game/menu/ListingEntry.h"
#include "game/menu/PlayerSettings.h"

namespace quartet {

namespace {

using engine::setShown;

// Writes at a fixed place, growing the list with default values as needed: storing at index 5 in a
// list of 2 makes it 6 long, with 2 to 4 left default. The index must not be negative, since the
// cast would turn it into a huge size.
template <class T>
void storeAt(std::vector<T>& list, int index, const T& value) {
    const auto at = static_cast<std::size_t>(index);
    if (list.size() <= at) list.resize(at + 1);
    list[at] = value;
}

}  // namespace

void SongList::CreateFinalList() {
    auto document = Jsondata::Parse(ui_.jsonFile);
    if (!document) {
        engine::log("the built-in song catalogue cannot be read: " + document.error().message);
        return;
    }
    ui_.gameData = std::move(document->data);
    ui_.gameVariable = std::move(document->variable);
    ui_.finalProdData.clear();
    GFWDataManager* data = GFWDataManager::instance;
    // SongsOrder decides both order and membership: if it names b and then a, the list is b, a
    // whatever the order of the records, and a record it does not name is left out.
    for (const std::string& identifier : splitIdentifierList(ui_.gameVariable.SongsOrder)) {
        for (const GameData& record : ui_.gameData) {
            if (record.UID != identifier) continue;
            if (data) {
                data->songName.push_back(record.SongName);
                engine::log("name  " + record.SongName);
                data->artistName.push_back(record.ArtistName);
            }
            ui_.finalProdData.push_back(record);
        }
    }
    // The new number makes OnEditorDataLoaded copy the fresh records instead of keeping its
    // present listing.
    ++finalGeneration_;
    OnEditorDataLoaded();
}

void SongList::WriteJson() {
    if (ui_.production()) return;
    const GFWDataManager* data = GFWDataManager::instance;
    if (!data || ui_.idx < 0 || ui_.idx >= GFWDataManager::LANGUAGES) return;
    ui_.gameData = data->gameVersion[static_cast<std::size_t>(ui_.idx)];
    ui_.listingData = ui_.gameData;
    ui_.gameVariable = data->gameVariable[static_cast<std::size_t>(ui_.idx)];
    headers_.clear();
    // finalGeneration_ starts at 0 and counts up, so -1 does not match it and a later production
    // build copies its own records again.
    listingGeneration_ = -1;
    ui_.localCatalogue_.write(ui_.gameData, ui_.gameVariable);
}

void SongList::OnEditorDataLoaded() {
    setShown(ui_.rightHeader, false);
    setShown(ui_.leftHeader, true);
    if (ui_.production() && listingGeneration_ != finalGeneration_) {
        ui_.listingData = ui_.finalProdData;
        headers_.clear();
        listingGeneration_ = finalGeneration_;
    }
    const std::vector<std::string> unlockIdentifiers = splitIdentifierList(ui_.gameVariable.SongsUnlocked);
    const std::unordered_set<std::string> unlockedByCatalogue(unlockIdentifiers.begin(), unlockIdentifiers.end());
    // The songs this build unlocks are stored once, as one commit, when it ends.
    bool unlocked = false;
    std::vector<int> listed;
    // Sized for the whole listing, so that a listing index finds its song here; a song left out
    // keeps an empty entry.
    querySongs_.assign(ui_.listingData.size(), {});
    for (std::size_t n = 0; n < ui_.listingData.size(); ++n) {
        const int i = static_cast<int>(n);
        const GameData& d = ui_.listingData[n];
        // Done before the chart is read, so a song named by the catalogue is unlocked even if its
        // chart is unreadable. The |= calls addUnlocked for each such song, where || would stop
        // calling after the first success.
        if (unlockedByCatalogue.contains(d.UID)) unlocked |= ui_.songLists_.addUnlocked(d.SongName);
        const SongDataHeader* header = prepareSong(d, i);
        if (!header) continue;
        if (header->gemsToUnlock == 0) unlocked |= ui_.songLists_.addUnlocked(d.SongName);
        listed.push_back(i);
        querySongs_[n] = querySong(d, *header);
    }
    if (unlocked) ui_.SaveUnlockedSongData();
    showSongs(std::move(listed), false);
}

const SongDataHeader* SongList::prepareSong(const GameData& d, int i) {
    // A record built before for the same listing has its entries in the shared lists already.
    const bool stored = static_cast<std::size_t>(i) < headers_.size() && headers_[static_cast<std::size_t>(i)].read;
    if (ui_.production()) {
        ui_.gameSongClip = GetClip(d);
        if (!stored) storeListEntry(i, GetIcon(d), ui_.gameSongClip, d.EditData.Json);
    } else {
        const GFWDataManager* data = GFWDataManager::instance;
        ui_.gameSongClip = data ? data->GetAudioClip() : nullptr;
        if (!stored) storeAt(ui_.prodJson, i, d.EditData.Json);
    }
    // This marks the index as read, so it must follow the test for stored; the other way round the
    // shared lists would stay unfilled.
    return chartHeader(i, d.EditData.Json, d.SongName);
}

SongQuery::Song SongList::querySong(const GameData& d, const SongDataHeader& header) const {
    const engine::SettingsStore& settings = engine::engine().settings();
    return SongQuery::Song::of(d.SongName, d.ArtistName, header.difficultyLevel, settings.getInt("Star Count" + d.SongName, 0));
}

// The list shows the songs the query finds among the candidates; a list of the other kind starts
// from its top, a rebuild of the same one stays where the player left it.
void SongList::showSongs(std::vector<int> candidates, bool favourites) {
    const bool otherList = favourites != favouritesShown_;
    favouritesShown_ = favourites;
    candidates_ = std::move(candidates);
    applyQuery(otherList);
}

void SongList::applyQuery(bool fromTheTop) {
    shown_ = ui_.songQuery.select(querySongs_, candidates_);
    // Inverts shown_: if the query returns 5, 0, then positions_[5] is 0, positions_[0] is 1 and
    // the others stay -1.
    positions_.assign(ui_.listingData.size(), -1);
    for (std::size_t position = 0; position < shown_.size(); ++position)
        positions_[static_cast<std::size_t>(shown_[position])] = static_cast<int>(position);
    if (fromTheTop) scrollToTop();
    if (engine::VerticalLayoutGroup* rows = ui_.rows_.rowList()) rows->setDataCount(static_cast<int>(shown_.size()));
    setShown(ui_.searchClear, !ui_.songQuery.search.empty());
    // Needs candidates that the query turned away; a list empty from the start, such as one
    // without favourites, does not show it.
    setShown(ui_.noMatch, shown_.empty() && !candidates_.empty());
}

void SongList::scrollToTop() const {
    const engine::Transform* viewport = ui_.listingContentTrans ? ui_.listingContentTrans->transform().parent() : nullptr;
    if (auto* scroll = viewport ? viewport->gameObject().getComponent<engine::ScrollRect>() : nullptr) scroll->scrollToTop();
}

void SongList::OnSearchChanged() {
    // An unchanged text is ignored, so a repeated event does not throw the player back to the top.
    if (!ui_.searchField || ui_.searchField->text() == ui_.songQuery.search) return;
    ui_.songQuery.search = ui_.searchField->text();
    PlayerSettings::setSongSearch(ui_.songQuery.search);
    applyQuery(true);
}

void SongList::OnClickSortOrder() {
    ui_.songQuery.order = SongQuery::next(ui_.songQuery.order);
    PlayerSettings::setSongOrder(ui_.songQuery.order);
    if (ui_.orderLabel) ui_.orderLabel->text = std::string(SongQuery::labelOf(ui_.songQuery.order));
    applyQuery(true);
    ui_.haptic();
}

int SongList::listPosition(int index) const {
    const int* position = entry(positions_, index);
    // -1 has two sources: no entry for the index, or an entry of -1 for a song that is not shown.
    return position ? *position : -1;
}

// In production the lists are written at the row's own listing index rather than appended, so
// that later builds leave them as the first build made them instead of growing them.
void SongList::storeListEntry(int index, std::shared_ptr<const engine::Sprite> icon, engine::AudioClipPtr clip,
                              const engine::SharedText& chart) {
    if (GFWDataManager* data = GFWDataManager::instance) {
        storeAt(data->songIconSprite, index, icon);
        storeAt(data->songClip, index, clip);
    }
    storeAt(ui_.prodJson, index, chart);
}

const SongDataHeader* SongList::chartHeader(int index, const std::string& chart, const std::string& name) {
    const auto at = static_cast<std::size_t>(index);
    if (headers_.size() <= at) headers_.resize(at + 1);
    ChartHeaderEntry& cached = headers_[at];
    // Failures are cached as well: read is set whatever the result, so an unreadable chart is
    // parsed and warned about once per listing, not on each build.
    if (!cached.read) {
        auto parsed = SongData::Parse(chart);
        cached.read = true;
        if (parsed) cached.header = parsed->header;
        else engine::logWarning("the chart of \"" + name + "\" cannot be played, so its row is left out: " + parsed.error().message);
    }
    // The pointer leads into headers_, and a later call may grow that vector and move its entries,
    // so callers use the header before they prepare the next song.
    return cached.header ? &*cached.header : nullptr;
}

std::shared_ptr<const engine::Sprite> SongList::GetIcon(const GameData& data) {
    const std::string name = "Icon/" + data.UID;
    if (const auto found = icons_.find(name); found != icons_.end()) return found->second;
    // Checked now, decoded only when drawn and at the size drawn: a long list holds no pixels of its own.
    std::shared_ptr<const engine::Sprite> icon;
    if (const auto path = engine::engine().resources().locate(name)) {
        auto source = engine::PictureSource::ofFile(name, *path, static_cast<std::uintmax_t>(ui_.fileLimits.pictureBytes));
        if (source) icon = engine::spriteOf(*source);
        else engine::logWarning(source.error().message);
    }
    // A missing or unreadable picture is stored as null too, so it is not looked for again;
    // GetClip does the same with music.
    icons_.emplace(name, icon);
    return icon;
}

engine::AudioClipPtr SongList::GetClip(const GameData& data) {
    const std::string name = "Clip/" + data.UID;
    if (const auto found = clips_.find(name); found != clips_.end()) return found->second;
    engine::AudioClipPtr clip;
    if (const auto path = engine::engine().resources().locate(name)) {
        auto loaded = engine::loadOggVorbisFile(*path, static_cast<std::uintmax_t>(ui_.fileLimits.audioBytes));
        if (loaded) clip = *loaded;
        else engine::logWarning(loaded.error().message);
    }
    clips_.emplace(name, clip);
    return clip;
}

void SongList::OnClickFavSong() {
    std::vector<int> listed;
    querySongs_.assign(ui_.listingData.size(), {});
    for (std::size_t n = 0; n < ui_.listingData.size(); ++n) {
        const int i = static_cast<int>(n);
        const GameData& d = ui_.listingData[n];
        // Tested before prepareSong, so this list does not read the media and charts of other
        // songs. The index kept is the one in the full listing, not a count of favourites, so both
        // lists share the same cached headers.
        if (!ui_.IsFavSong(d.SongName) || !ui_.IsUnlockedSong(d.SongName)) continue;
        const SongDataHeader* header = prepareSong(d, i);
        if (!header) continue;
        listed.push_back(i);
        querySongs_[n] = querySong(d, *header);
    }
    showSongs(std::move(listed), true);
}

}  // namespace quartet
