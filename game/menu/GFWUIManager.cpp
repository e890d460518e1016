#include "game/menu/GFWUIManager.h"

#include <string>
#include <unordered_set>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/common/GFW_Variables.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/IdentifierList.h"
#include "game/menu/Jsondata.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/VibrationManager.h"

namespace quartet {

namespace {

using engine::setShown;

template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

template <class T>
void storeAt(std::vector<T>& list, int index, const T& value) {
    const auto at = static_cast<std::size_t>(index);
    if (list.size() <= at) list.resize(at + 1);
    list[at] = value;
}

}  // namespace

// ---- start-up ----

void GFWUIManager::awake() {
    bindInstance(instance);
    LoadFavSongData();
    LoadUnlockedSongData();
    songQuery.search = PlayerSettings::songSearch();
    songQuery.order = PlayerSettings::songOrder();
    if (searchField) searchField->setText(songQuery.search);
    if (orderLabel) orderLabel->text = std::string(SongQuery::labelOf(songQuery.order));
    setShown(searchClear, !songQuery.search.empty());
    rows_.setUpRows();
}

void GFWUIManager::start() {
    startRoutine(DisableSplash());
    if (GFWDataManager* data = GFWDataManager::instance) {
        // What runs next is the list build, OnEditorDataLoaded: a downloaded catalogue raises
        // onDataLoaded once it is read; the built-in one calls it through CreateFinalList.
        data->onDataLoaded.add(this, &GFWUIManager::OnEditorDataLoaded);
        data->onSongDataLoaded.add(this, &GFWUIManager::AddSongData);
        data->onSongIconLoaded.add(this, &GFWUIManager::AddSongIcon);
        idx = data->version;
    }
}

engine::Routine GFWUIManager::DisableSplash() {
    co_await engine::wait(SPLASH_SECONDS);
    setShown(SplashPanel, false);
    setShown(HomePanel, true);
}

void GFWUIManager::update() {
    rows_.askIconsInView();
    result_.turnShownRays();
}

bool GFWUIManager::production() const { return GFW_Variables::instance ? GFW_Variables::instance->IS_PRODUCTION : true; }

void GFWUIManager::haptic() const {
    if (VibrationManager::instance) VibrationManager::instance->HapticVibration(engine::HapticType::LightImpact);
}

void GFWUIManager::playSound(const engine::AudioClipPtr& clip) const {
    if (!sound) return;
    sound->clip = clip;
    sound->play();
}

// ---- previews and runs ----

engine::Task<> GFWUIManager::PlaySong(int index) { return flow_.PlaySong(index); }

engine::Task<> GFWUIManager::Play(int index) { return flow_.Play(index); }

void GFWUIManager::PlayOwnSong(OwnSongPlay song) { flow_.PlayOwnSong(std::move(song)); }

void GFWUIManager::GameToHome() { flow_.GameToHome(); }

void GFWUIManager::RetryRun() { flow_.RetryRun(); }

void GFWUIManager::PlayPractice(int index, int tab, const PracticeRun& run) { flow_.PlayPractice(index, tab, run); }

std::string GFWUIManager::GetCurrentsongName() const { return flow_.GetCurrentsongName(); }

void GFWUIManager::setMenuCanvasOverlay(bool overlay) {
    auto* canvas = canvasObject ? canvasObject->getComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->renderMode = overlay ? engine::Canvas::RenderMode::ScreenSpaceOverlay : engine::Canvas::RenderMode::ScreenSpaceCamera;
}

void GFWUIManager::OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems) {
    result_.OnGameOver(gameCompleted, score, starCount, perfectScore, greatscore, goodscore, gems);
}

void GFWUIManager::CloseResult() { result_.CloseResult(); }

void GFWUIManager::Replay() { result_.Replay(); }

void GFWUIManager::OpenURL(const std::string& link) { engine::engine().systemFunctions().openUrl(link); }

// ---- the revive offer ----

void GFWUIManager::OnFailedToTap() { revive_.OnFailedToTap(); }

void GFWUIManager::CheckReview() { revive_.CheckReview(); }

void GFWUIManager::ShowReviewAd() { revive_.ShowReviewAd(); }

void GFWUIManager::NoReview() { revive_.NoReview(); }

void GFWUIManager::OnReviewClick() { revive_.OnReviewClick(); }

void GFWUIManager::ReviewBypass() { revive_.ReviewBypass(); }

// ---- the song list ----

void GFWUIManager::CreateFinalList() {
    auto document = Jsondata::Parse(jsonFile);
    if (!document) {
        engine::log("the built-in song catalogue cannot be read: " + document.error().message);
        return;
    }
    gameData = std::move(document->data);
    gameVariable = std::move(document->variable);
    finalProdData.clear();
    GFWDataManager* data = GFWDataManager::instance;
    for (const std::string& identifier : splitIdentifierList(gameVariable.SongsOrder)) {
        for (const GameData& record : gameData) {
            if (record.UID != identifier) continue;
            if (data) {
                data->songName.push_back(record.SongName);
                engine::log("name  " + record.SongName);
                data->artistName.push_back(record.ArtistName);
            }
            finalProdData.push_back(record);
        }
    }
    ++finalGeneration_;
    OnEditorDataLoaded();
}

void GFWUIManager::WriteJson() {
    if (production()) return;
    const GFWDataManager* data = GFWDataManager::instance;
    if (!data || idx < 0 || idx >= GFWDataManager::LANGUAGES) return;
    gameData = data->gameVersion[static_cast<std::size_t>(idx)];
    listingData = gameData;
    gameVariable = data->gameVariable[static_cast<std::size_t>(idx)];
    headers_.clear();
    listingGeneration_ = -1;
    localCatalogue_.write(gameData, gameVariable);
}

// ---- the rows ----

void GFWUIManager::AddSongData(int index, engine::AudioClipPtr clip) { rows_.AddSongData(index, std::move(clip)); }

void GFWUIManager::AddSongIcon(int index) { rows_.AddSongIcon(index); }

void GFWUIManager::DifficultyHandler(engine::GameObject& row, const std::string& level) { rows_.DifficultyHandler(row, level); }

void GFWUIManager::ActivateStar(engine::GameObject& row, int count) { rows_.ActivateStar(row, count); }

void GFWUIManager::UnlockSong(engine::GameObject& row) { rows_.UnlockSong(row); }

void GFWUIManager::UnlockSongAd(engine::ObjectRef row, int index, const GameData& data) { rows_.UnlockSongAd(std::move(row), index, data); }

engine::GameObject* GFWUIManager::rowOf(int index) const { return rows_.rowOf(index); }

void GFWUIManager::OnEditorDataLoaded() {
    setShown(rightHeader, false);
    setShown(leftHeader, true);
    if (production() && listingGeneration_ != finalGeneration_) {
        listingData = finalProdData;
        headers_.clear();
        listingGeneration_ = finalGeneration_;
    }
    const std::vector<std::string> unlockIdentifiers = splitIdentifierList(gameVariable.SongsUnlocked);
    const std::unordered_set<std::string> unlockedByCatalogue(unlockIdentifiers.begin(), unlockIdentifiers.end());
    // The songs this build unlocks are stored once, as one commit, when it ends.
    bool unlocked = false;
    std::vector<int> listed;
    querySongs_.assign(listingData.size(), {});
    for (std::size_t n = 0; n < listingData.size(); ++n) {
        const int i = static_cast<int>(n);
        const GameData& d = listingData[n];
        if (unlockedByCatalogue.contains(d.UID)) unlocked |= songLists_.addUnlocked(d.SongName);
        const SongDataHeader* header = prepareSong(d, i);
        if (!header) continue;
        if (header->gemsToUnlock == 0) unlocked |= songLists_.addUnlocked(d.SongName);
        listed.push_back(i);
        querySongs_[n] = querySong(d, *header);
    }
    if (unlocked) SaveUnlockedSongData();
    showSongs(std::move(listed), false);
}

const SongDataHeader* GFWUIManager::prepareSong(const GameData& d, int i) {
    // A record built before for the same listing has its entries in the shared lists already.
    const bool stored = static_cast<std::size_t>(i) < headers_.size() && headers_[static_cast<std::size_t>(i)].read;
    if (production()) {
        gameSongClip = GetClip(d);
        if (!stored) storeListEntry(i, GetIcon(d), gameSongClip, d.EditData.Json);
    } else {
        const GFWDataManager* data = GFWDataManager::instance;
        gameSongClip = data ? data->GetAudioClip() : nullptr;
        if (!stored) storeAt(prodJson, i, d.EditData.Json);
    }
    return chartHeader(i, d.EditData.Json, d.SongName);
}

SongQuery::Song GFWUIManager::querySong(const GameData& d, const SongDataHeader& header) const {
    const engine::SettingsStore& settings = engine::engine().settings();
    return SongQuery::Song::of(d.SongName, d.ArtistName, header.difficultyLevel, settings.getInt("Star Count" + d.SongName, 0));
}

// The list shows the songs the query finds among the candidates; a list of the other kind starts
// from its top, a rebuild of the same one stays where the player left it.
void GFWUIManager::showSongs(std::vector<int> candidates, bool favourites) {
    const bool otherList = favourites != favouritesShown_;
    favouritesShown_ = favourites;
    candidates_ = std::move(candidates);
    applyQuery(otherList);
}

void GFWUIManager::applyQuery(bool fromTheTop) {
    shown_ = songQuery.select(querySongs_, candidates_);
    positions_.assign(listingData.size(), -1);
    for (std::size_t position = 0; position < shown_.size(); ++position)
        positions_[static_cast<std::size_t>(shown_[position])] = static_cast<int>(position);
    if (fromTheTop) scrollToTop();
    if (engine::VerticalLayoutGroup* rows = rows_.rowList()) rows->setDataCount(static_cast<int>(shown_.size()));
    setShown(searchClear, !songQuery.search.empty());
    setShown(noMatch, shown_.empty() && !candidates_.empty());
}

void GFWUIManager::scrollToTop() const {
    const engine::Transform* viewport = listingContentTrans ? listingContentTrans->transform().parent() : nullptr;
    if (auto* scroll = viewport ? viewport->gameObject().getComponent<engine::ScrollRect>() : nullptr) scroll->scrollToTop();
}

void GFWUIManager::OnSearchChanged() {
    if (!searchField || searchField->text() == songQuery.search) return;
    songQuery.search = searchField->text();
    PlayerSettings::setSongSearch(songQuery.search);
    applyQuery(true);
}

void GFWUIManager::OnClickSortOrder() {
    songQuery.order = SongQuery::next(songQuery.order);
    PlayerSettings::setSongOrder(songQuery.order);
    if (orderLabel) orderLabel->text = std::string(SongQuery::labelOf(songQuery.order));
    applyQuery(true);
    haptic();
}

int GFWUIManager::listPosition(int index) const {
    const int* position = entry(positions_, index);
    return position ? *position : -1;
}

// In production the lists are written at the row's own listing index rather than appended, so
// that later builds leave them as the first build made them instead of growing them.
void GFWUIManager::storeListEntry(int index, std::shared_ptr<const engine::Sprite> icon, engine::AudioClipPtr clip,
                                  const std::string& chart) {
    if (GFWDataManager* data = GFWDataManager::instance) {
        storeAt(data->songIconSprite, index, icon);
        storeAt(data->songClip, index, clip);
    }
    storeAt(prodJson, index, chart);
}

const SongDataHeader* GFWUIManager::chartHeader(int index, const std::string& chart, const std::string& name) {
    const auto at = static_cast<std::size_t>(index);
    if (headers_.size() <= at) headers_.resize(at + 1);
    ChartHeaderEntry& cached = headers_[at];
    if (!cached.read) {
        auto parsed = SongData::Parse(chart);
        cached.read = true;
        if (parsed) cached.header = parsed->header;
        else engine::logWarning("the chart of \"" + name + "\" cannot be played, so its row is left out: " + parsed.error().message);
    }
    return cached.header ? &*cached.header : nullptr;
}

std::shared_ptr<const engine::Sprite> GFWUIManager::GetIcon(const GameData& data) {
    const std::string name = "Icon/" + data.UID;
    if (const auto found = icons_.find(name); found != icons_.end()) return found->second;
    // Checked now, decoded only when drawn and at the size drawn: a long list holds no pixels of its own.
    std::shared_ptr<const engine::Sprite> icon;
    if (const auto path = engine::engine().resources().locate(name)) {
        auto source = engine::PictureSource::ofFile(name, *path, static_cast<std::uintmax_t>(fileLimits.pictureBytes));
        if (source) icon = engine::spriteOf(*source);
        else engine::logWarning(source.error().message);
    }
    icons_.emplace(name, icon);
    return icon;
}

engine::AudioClipPtr GFWUIManager::GetClip(const GameData& data) {
    const std::string name = "Clip/" + data.UID;
    if (const auto found = clips_.find(name); found != clips_.end()) return found->second;
    engine::AudioClipPtr clip;
    if (const auto path = engine::engine().resources().locate(name)) {
        auto loaded = engine::loadOggVorbisFile(*path, static_cast<std::uintmax_t>(fileLimits.audioBytes));
        if (loaded) clip = *loaded;
        else engine::logWarning(loaded.error().message);
    }
    clips_.emplace(name, clip);
    return clip;
}

// ---- favourites and unlocks ----

void GFWUIManager::LoadFavSongData() { songLists_.LoadFavSongData(); }

void GFWUIManager::LoadUnlockedSongData() { songLists_.LoadUnlockedSongData(); }

void GFWUIManager::SaveFavSongData() { songLists_.SaveFavSongData(); }

void GFWUIManager::SaveUnlockedSongData() { songLists_.SaveUnlockedSongData(); }

bool GFWUIManager::IsFavSong(const std::string& name) const { return songLists_.IsFavSong(name); }

bool GFWUIManager::IsUnlockedSong(const std::string& name) const { return songLists_.IsUnlockedSong(name); }

void GFWUIManager::OnClickFavourite(const std::string& name) { songLists_.OnClickFavourite(name); }

void GFWUIManager::OnSongUnlock(const std::string& name) { songLists_.OnSongUnlock(name); }

void GFWUIManager::OnClickFavSong() {
    std::vector<int> listed;
    querySongs_.assign(listingData.size(), {});
    for (std::size_t n = 0; n < listingData.size(); ++n) {
        const int i = static_cast<int>(n);
        const GameData& d = listingData[n];
        if (!IsFavSong(d.SongName) || !IsUnlockedSong(d.SongName)) continue;
        const SongDataHeader* header = prepareSong(d, i);
        if (!header) continue;
        listed.push_back(i);
        querySongs_[n] = querySong(d, *header);
    }
    showSongs(std::move(listed), true);
}

}  // namespace quartet
