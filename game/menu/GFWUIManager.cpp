#include "game/menu/GFWUIManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Texture.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/common/GFW_Variables.h"
#include "game/common/SongBests.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/ShopPanelLayout.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/IdentifierList.h"
#include "game/menu/Jsondata.h"
#include "game/menu/Loading.h"
#include "game/menu/MySongs.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/PracticeScreen.h"
#include "game/menu/PreviewGlyph.h"
#include "game/menu/VibrationManager.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::setShown;
using engine::shown;

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->text = text;
}

void setSprite(engine::GameObject* o, std::shared_ptr<const engine::Sprite> sprite) {
    if (auto* image = o ? o->getComponent<engine::Image>() : nullptr) image->sprite = std::move(sprite);
}

void onClick(engine::GameObject* o, engine::Component* owner, std::function<void()> handler) {
    if (auto* button = o ? o->getComponent<engine::Button>() : nullptr) button->onClick.add(owner, std::move(handler));
}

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
    setUpRows();
}

void GFWUIManager::start() {
    startRoutine(DisableSplash());
    if (GFWDataManager* data = GFWDataManager::instance) {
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
    askIconsInView();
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

engine::VerticalLayoutGroup* GFWUIManager::rowList() const {
    return listingContentTrans ? listingContentTrans->getComponent<engine::VerticalLayoutGroup>() : nullptr;
}

void GFWUIManager::setUpRows() {
    engine::VerticalLayoutGroup* rows = rowList();
    if (!rows || !rowTemplate) return;
    rows->recycle([this](engine::Transform& content) -> engine::GameObject& { return makeRow(content); },
                  [this](engine::GameObject& row, int position) { bindRow(row, position); });
}

engine::GameObject& GFWUIManager::makeRow(engine::Transform& content) {
    engine::GameObject& row = engine::engine().instantiate(*rowTemplate, &content);
    row.transform().setLocalScale({1, 1, 1});
    connectRow(row);
    return row;
}

// A row scrolled into view, or shown again after a build, takes its whole look from the template
// and from its song as the lists have it now.
void GFWUIManager::bindRow(engine::GameObject& row, int position) {
    showTemplateLook(row);
    // The listing can be replaced before the next build chooses its rows again: a row of a song
    // no longer there shows nothing of it.
    const int* index = entry(shown_, position);
    const GameData* record = index ? entry(listingData, *index) : nullptr;
    const ChartHeaderEntry* chart = index ? entry(headers_, *index) : nullptr;
    if (!record || !chart || !chart->header) return;
    const int i = *index;
    const GameData& d = *record;
    const SongDataHeader& header = *chart->header;
    const GFWDataManager* data = GFWDataManager::instance;
    const auto* icon = data ? entry(data->songIconSprite, i) : nullptr;
    const auto* clip = data ? entry(data->songClip, i) : nullptr;
    if (auto* content = row.getComponent<GFWContentData>()) {
        content->SetData(d, icon ? *icon : nullptr, i);
        content->clip = clip ? *clip : nullptr;
    }
    showChartLook(row, header, d.SongName);
    if (favouritesShown_ || IsUnlockedSong(d.SongName)) UnlockSong(row);
    if (!favouritesShown_) setText(descendant(&row, MenuRowLayout::COST.path), std::to_string(header.gemsToUnlock));
    setSprite(descendant(&row, MenuRowLayout::FAVOURITE.path), IsFavSong(d.SongName) ? favouriteFilled : favouriteUnfilled);
    if (engine::GameObject* preview = descendant(&row, MenuRowLayout::PREVIEW.path))
        if (auto* glyph = preview->getComponent<PreviewGlyph>()) glyph->songIndex = i;
    if (!production()) iconsInView_.push_back(position);
}

// The icons of the rows that came into view since the last frame go ahead of the others still
// waiting, the topmost first; a row scrolled away again before this frame asks nothing.
void GFWUIManager::askIconsInView() {
    if (iconsInView_.empty()) return;
    std::sort(iconsInView_.begin(), iconsInView_.end(), std::greater<>());
    GFWDataManager* data = GFWDataManager::instance;
    const engine::VerticalLayoutGroup* rows = rowList();
    for (int position : iconsInView_) {
        if (!rows || !rows->rowShowing(position)) continue;
        if (const int* index = entry(shown_, position); index && data) data->LoadIconFirst(*index);
    }
    iconsInView_.clear();
}

// Every part the list shows, hides or changes, as the template has it.
void GFWUIManager::showTemplateLook(engine::GameObject& row) const {
    for (const LayoutElement& element : MenuRowLayout::ALL) {
        engine::GameObject* part = descendant(&row, element.path);
        const engine::Transform* found = rowTemplate->transform().descendant(element.path);
        if (!part || !found) continue;
        const engine::GameObject& original = found->gameObject();
        part->setActive(original.activeSelf());
        if (const auto* image = original.getComponent<engine::Image>()) setSprite(part, image->sprite);
        if (const auto* text = original.getComponent<engine::Text>()) setText(part, text->text);
    }
}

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
    if (engine::VerticalLayoutGroup* rows = rowList()) rows->setDataCount(static_cast<int>(shown_.size()));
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

engine::GameObject* GFWUIManager::rowOf(int index) const {
    const engine::VerticalLayoutGroup* rows = rowList();
    return rows ? rows->rowShowing(listPosition(index)) : nullptr;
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

void GFWUIManager::showChartLook(engine::GameObject& row, const SongDataHeader& header, const std::string& name) {
    if (!header.difficultyLevel.empty()) DifficultyHandler(row, header.difficultyLevel);
    engine::SettingsStore& settings = engine::engine().settings();
    const std::string key = "Star Count" + name;
    ActivateStar(row, settings.hasKey(key) ? settings.getInt(key) : 0);
    // Only a run that scored leaves bests worth showing: a song never played, or played to no tile, reads as zeros.
    if (const SongBests bests = SongBests::read(settings, name); bests.score > 0) showBests(row, bests);
}

void GFWUIManager::showBests(engine::GameObject& row, const SongBests& bests) {
    engine::GameObject* shown = descendant(&row, MenuRowLayout::BESTS.path);
    setText(shown, fmt::format("Best {}\n{:.2f}%\n{} combo", bests.score, bests.accuracy(), bests.combo));
    setShown(shown, true);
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

void GFWUIManager::DifficultyHandler(engine::GameObject& row, const std::string& level) {
    setText(descendant(&row, MenuRowLayout::DIFFICULTY_TEXT.path), level);
    setSprite(descendant(&row, MenuRowLayout::DIFFICULTY.path), level == "Easy" ? diffEasy : level == "Medium" ? diffMedium : diffHard);
}

void GFWUIManager::ActivateStar(engine::GameObject& row, int count) {
    for (int star = 0; star < count && star < static_cast<int>(MenuRowLayout::STAR.size()); ++star)
        setShown(descendant(&row, MenuRowLayout::STAR[static_cast<std::size_t>(star)].path), true);
}

void GFWUIManager::UnlockSong(engine::GameObject& row) {
    setSprite(descendant(&row, MenuRowLayout::AD_UNLOCK.path), unlockedPlayImage);
    setShown(descendant(&row, MenuRowLayout::AD_UNLOCK_LABEL.path), false);
    setShown(descendant(&row, MenuRowLayout::LOCK.path), false);
    setShown(descendant(&row, MenuRowLayout::GEM_UNLOCK.path), false);
    setShown(descendant(&row, MenuRowLayout::FAVOURITE.path), true);
    setShown(descendant(&row, MenuRowLayout::PRACTICE.path), true);
}

void GFWUIManager::AddSongData(int index, engine::AudioClipPtr clip) {
    if (engine::GameObject* row = rowOf(index))
        if (auto* content = row->getComponent<GFWContentData>()) content->clip = std::move(clip);
}

void GFWUIManager::AddSongIcon(int index) {
    const GFWDataManager* data = GFWDataManager::instance;
    const auto* icon = data ? entry(data->songIconSprite, index) : nullptr;
    engine::GameObject* row = icon ? rowOf(index) : nullptr;
    auto* content = row ? row->getComponent<GFWContentData>() : nullptr;
    if (content && content->songImage) content->songImage->sprite = *icon;
}

// ---- row buttons ----

// Connected once, when the row is made: each handler asks the row which song it shows at the
// moment of the press.
void GFWUIManager::connectRow(engine::GameObject& row) {
    engine::ObjectRef rowRef(&row);
    const auto pressed = [this, rowRef](void (GFWUIManager::*press)(engine::GameObject&, const RowSong&)) {
        return [this, rowRef, press] {
            if (!rowRef) return;
            if (const std::optional<RowSong> song = songOf(*rowRef)) (this->*press)(*rowRef, *song);
        };
    };
    onClick(descendant(&row, MenuRowLayout::GEM_UNLOCK.path), this, pressed(&GFWUIManager::askToUnlockWithGems));
    onClick(descendant(&row, MenuRowLayout::AD_UNLOCK.path), this, pressed(&GFWUIManager::pressAdUnlock));
    onClick(descendant(&row, MenuRowLayout::PLAY_AREA.path), this, pressed(&GFWUIManager::pressPlayArea));
    onClick(descendant(&row, MenuRowLayout::PREVIEW.path), this, pressed(&GFWUIManager::pressPreview));
    onClick(descendant(&row, MenuRowLayout::FAVOURITE.path), this, pressed(&GFWUIManager::pressFavourite));
    onClick(descendant(&row, MenuRowLayout::PRACTICE.path), this, pressed(&GFWUIManager::pressPractice));
}

// The song a row is bound to now; none for a row the list does not show.
std::optional<GFWUIManager::RowSong> GFWUIManager::songOf(const engine::GameObject& row) const {
    const engine::VerticalLayoutGroup* rows = rowList();
    const std::optional<int> position = rows ? rows->indexShownBy(row) : std::nullopt;
    const int* index = position ? entry(shown_, *position) : nullptr;
    const GameData* record = index ? entry(listingData, *index) : nullptr;
    const ChartHeaderEntry* chart = index ? entry(headers_, *index) : nullptr;
    if (!record || !chart || !chart->header) return std::nullopt;
    return RowSong{*index, record->SongName, chart->header->gemsToUnlock};
}

void GFWUIManager::pressAdUnlock(engine::GameObject& /*row*/, const RowSong& song) {
    if (favouritesShown_) flow_.playFromRow(song.index, 1, true);
    else if (IsUnlockedSong(song.name)) flow_.playFromRow(song.index, 0, true);
    else unlockWithAd(song);
}

void GFWUIManager::pressPlayArea(engine::GameObject& /*row*/, const RowSong& song) {
    if (favouritesShown_) flow_.playFromRow(song.index, 1, false);
    else if (IsUnlockedSong(song.name)) flow_.playFromRow(song.index, 0, true);
    else engine::log("\"" + song.name + "\" is locked: unlock it to play");
}

void GFWUIManager::pressPreview(engine::GameObject& /*row*/, const RowSong& song) { PlaySong(song.index); }

void GFWUIManager::pressFavourite(engine::GameObject& row, const RowSong& song) {
    OnClickFavourite(song.name);
    setSprite(descendant(&row, MenuRowLayout::FAVOURITE.path), IsFavSong(song.name) ? favouriteFilled : favouriteUnfilled);
    haptic();
}

// Shown on unlocked rows only, as the play button is.
void GFWUIManager::pressPractice(engine::GameObject& /*row*/, const RowSong& song) {
    if (!favouritesShown_ && !IsUnlockedSong(song.name)) return;
    if (PracticeScreen::instance) PracticeScreen::instance->Open(song.index, favouritesShown_ ? 1 : 0);
    haptic();
}

// A price the wallet cannot cover needs no question: the gem panel says so at once.
void GFWUIManager::askToUnlockWithGems(engine::GameObject& row, const RowSong& song) {
    const bool covered = CurrencyManager::instance && CurrencyManager::instance->initialGems >= song.price;
    if (!covered || !unlockConfirmation) {
        unlockWithGems(row, song);
        return;
    }
    unlockConfirmation->ask(song.name, song.price, [owner = engine::ComponentRef<GFWUIManager>(this), rowRef = engine::ObjectRef(&row), song] {
        if (owner && rowRef) owner->unlockWithGems(*rowRef, song);
    });
}

void GFWUIManager::unlockWithGems(engine::GameObject& row, const RowSong& song) {
    if (favouritesShown_) return;  // the favourites list leaves its gem buttons unconnected
    if (buyUnlock(song)) {
        UnlockSong(row);
        playSound(unlockGem);
    } else {
        setShown(descendant(ShopPanel.get(), ShopPanelLayout::NOT_ENOUGH_GEMS.path), true);
        playSound(outOfGem);
        setShown(ShopPanel, true);
        startRoutine(InsufDelay());
    }
    haptic();
}

// The price and the unlock are one commit, so a crash never leaves the gems paid and the song locked.
bool GFWUIManager::buyUnlock(const RowSong& song) {
    const engine::SettingsStore::Batch purchase(engine::engine().settings());
    if (!CurrencyManager::instance || !CurrencyManager::instance->CheckGemsToUnlock(song.price)) return false;
    OnSongUnlock(song.name);
    return true;
}

engine::Routine GFWUIManager::InsufDelay() {
    co_await engine::wait(SHOP_NOTICE_SECONDS);
    setShown(descendant(ShopPanel.get(), ShopPanelLayout::NOT_ENOUGH_GEMS.path), false);
}

void GFWUIManager::unlockWithAd(const RowSong& song) {
    engine::engine().services().analytics().logEvent("Song_Unlock_Initiated_With_Reward");
    if (GoogleAdMobController* ads = GoogleAdMobController::AdmobManager) {
        const int index = song.index;
        // The row that shows the song when the video closes: the one pressed may show another by then.
        ads->ShowRewardedAd([this, owner = engine::ComponentRef<GFWUIManager>(this), index] {
            const GameData* record = entry(listingData, index);
            if (owner && record) UnlockSongAd(engine::ObjectRef(rowOf(index)), index, *record);
        });
    }
    currIndex = song.index;
    haptic();
}

void GFWUIManager::UnlockSongAd(engine::ObjectRef row, int index, const GameData& data) {
    playSound(unlockAd);
    OnSongUnlock(data.SongName);
    if (row) UnlockSong(*row);
    startRoutine(PlayAfterAdDelay(index));
    engine::log("unlock action");
}

engine::Routine GFWUIManager::PlayAfterAdDelay(int index) {
    if (Loading::instance) Loading::instance->Load(1);
    co_await engine::wait(PLAY_AFTER_AD_SECONDS);
    if (Loading::instance) Loading::instance->Load(-1);
    practice.reset();
    Play(index);
    currentTab = 0;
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
