/*
 * Fills the song list's recycled rows and answers their buttons. The layout calls makeRow for a
 * new row and bindRow whenever a row takes a place in the list; the place leads through shown_ to
 * a listing index, and that index to the record, chart header, icon and clip. A press goes the
 * other way, from the row to its place and song, and then plays, previews, marks or unlocks it.
 * Icons and clips that arrive later go straight to the row showing their song, if there is one.
 * The lists, sprites, panels and unlock state belong to ui_.
 */
#include "game/menu/SongRows.h"

#include <algorithm>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/common/SongBests.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/ShopPanelLayout.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/ListingEntry.h"
#include "game/menu/Loading.h"
#include "game/menu/PracticeScreen.h"
#include "game/menu/PreviewGlyph.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::setShown;
using engine::setSprite;
using engine::setText;

// A part that is missing or has no Button is passed over, so a template without it still makes a
// working row.
void onClick(engine::GameObject* o, engine::Component* owner, std::function<void()> handler) {
    if (auto* button = o ? o->getComponent<engine::Button>() : nullptr) button->onClick.add(owner, std::move(handler));
}

}  // namespace

// ---- the rows ----

engine::VerticalLayoutGroup* SongRows::rowList() const {
    return ui_.listingContentTrans ? ui_.listingContentTrans->getComponent<engine::VerticalLayoutGroup>() : nullptr;
}

// Needs both the list's layout and the row template; without either, no rows are set up. The two
// callbacks hold this object's bare pointer, so it has to live as long as the layout calls them.
void SongRows::setUpRows() {
    engine::VerticalLayoutGroup* rows = rowList();
    if (!rows || !ui_.rowTemplate) return;
    rows->recycle([this](engine::Transform& content) -> engine::GameObject& { return makeRow(content); },
                  [this](engine::GameObject& row, int position) { bindRow(row, position); });
}

engine::GameObject& SongRows::makeRow(engine::Transform& content) {
    engine::GameObject& row = engine::engine().instantiate(*ui_.rowTemplate, &content);
    row.transform().setLocalScale({1, 1, 1});
    connectRow(row);
    return row;
}

// A row scrolled into view, or shown again after a build, takes its whole look from the template
// and from its song as the lists have it now.
void SongRows::bindRow(engine::GameObject& row, int position) {
    // This has to come first: the steps below mostly switch parts on and do not undo the last
    // song. Without it, a row that showed three stars would keep all three for a song with one.
    showTemplateLook(row);
    // The listing can be replaced before the next build chooses its rows again: a row of a song
    // no longer there shows nothing of it.
    const int* index = entry(ui_.list_.shown_, position);
    // One listing index serves for everything below. If shown_ holds 4 and 7, position 1 is song 7
    // in the records, the headers, the icons and the clips. A step that finds nothing leaves the
    // row with the template's look.
    const GameData* record = index ? entry(ui_.listingData, *index) : nullptr;
    const SongList::ChartHeaderEntry* chart = index ? entry(ui_.list_.headers_, *index) : nullptr;
    if (!record || !chart || !chart->header) return;
    const int i = *index;
    const GameData& d = *record;
    const SongDataHeader& header = *chart->header;
    const GFWDataManager* data = GFWDataManager::instance;
    // Icon and clip may still be absent here. The row then gets null, and AddSongIcon and
    // AddSongData fill it in when they arrive.
    const auto* icon = data ? entry(data->songIconSprite, i) : nullptr;
    const auto* clip = data ? entry(data->songClip, i) : nullptr;
    if (auto* content = row.getComponent<GFWContentData>()) {
        content->SetData(d, icon ? *icon : nullptr, i);
        content->clip = clip ? *clip : nullptr;
    }
    showChartLook(row, header, d.SongName);
    // Rows of the favourites list are shown as unlocked without asking IsUnlockedSong, and they
    // keep the template's price text.
    if (ui_.list_.favouritesShown_ || ui_.IsUnlockedSong(d.SongName)) UnlockSong(row);
    if (!ui_.list_.favouritesShown_) setText(descendant(&row, MenuRowLayout::COST.path), std::to_string(header.gemsToUnlock));
    setSprite(descendant(&row, MenuRowLayout::FAVOURITE.path), ui_.IsFavSong(d.SongName) ? ui_.favouriteFilled : ui_.favouriteUnfilled);
    // The glyph is told its song at each binding, since the same row object shows different songs
    // as the list scrolls.
    if (engine::GameObject* preview = descendant(&row, MenuRowLayout::PREVIEW.path))
        if (auto* glyph = preview->getComponent<PreviewGlyph>()) glyph->songIndex = i;
    if (ui_.production()) return;
    // Positions are collected, not rows, and one routine serves them all: while it waits for the
    // end of the frame, further bindings only add to the list.
    iconsInView_.push_back(position);
    if (!iconAsks_.running()) iconAsks_ = ui_.startRoutine(AskIconsInView());
}

// The icons of the rows that came into view in this frame go ahead of the others still waiting,
// the topmost first, once the frame has bound them all; a row scrolled away again by then asks
// nothing.
engine::Routine SongRows::AskIconsInView() {
    co_await engine::endOfFrame();
    // Largest position first, so the topmost is asked last and goes ahead of those asked just
    // before it: 4, 2, 3 are asked as 4, 3, 2.
    std::sort(iconsInView_.begin(), iconsInView_.end(), std::greater<>());
    GFWDataManager* data = GFWDataManager::instance;
    const engine::VerticalLayoutGroup* rows = rowList();
    for (int position : iconsInView_) {
        if (!rows || !rows->rowShowing(position)) continue;
        if (const int* index = entry(ui_.list_.shown_, position); index && data) data->LoadIconFirst(*index);
    }
    // Cleared even when nothing could be asked, so old positions are not carried into a later
    // frame.
    iconsInView_.clear();
}

// Every part the list shows, hides or changes, as the template has it.
void SongRows::showTemplateLook(engine::GameObject& row) const {
    // The template is the one source of the defaults. A part that binding shows, hides or changes
    // must be listed in ALL, or it keeps what the previous song left there.
    for (const LayoutElement& element : MenuRowLayout::ALL) {
        engine::GameObject* part = descendant(&row, element.path);
        const engine::Transform* found = ui_.rowTemplate->transform().descendant(element.path);
        if (!part || !found) continue;
        const engine::GameObject& original = found->gameObject();
        // Takes the part's own flag, so the copy does not depend on whether the template itself is
        // active.
        part->setActive(original.activeSelf());
        if (const auto* image = original.getComponent<engine::Image>()) setSprite(part, image->sprite);
        if (const auto* text = original.getComponent<engine::Text>()) setText(part, text->text);
    }
}

// A chart without a level leaves the template's difficulty text and badge in place.
void SongRows::showChartLook(engine::GameObject& row, const SongDataHeader& header, const std::string& name) {
    if (!header.difficultyLevel.empty()) DifficultyHandler(row, header.difficultyLevel);
    engine::SettingsStore& settings = engine::engine().settings();
    // The song's name is part of the key, as in "Star CountMoon" for a song called "Moon".
    // Changing the prefix would lose sight of the stars already stored. A missing key counts as no
    // stars.
    const std::string key = "Star Count" + name;
    ActivateStar(row, settings.hasKey(key) ? settings.getInt(key) : 0);
    // Only a run that scored leaves bests worth showing: a song never played, or played to no tile, reads as zeros.
    if (const SongBests bests = SongBests::read(settings, name); bests.score > 0) showBests(row, bests);
}

void SongRows::showBests(engine::GameObject& row, const SongBests& bests) {
    engine::GameObject* shown = descendant(&row, MenuRowLayout::BESTS.path);
    // A score of 1200 at 97.5 with a combo of 88 reads "Best 1200", "97.50%" and "88 combo" on
    // three lines.
    setText(shown, fmt::format("Best {}\n{:.2f}%\n{} combo", bests.score, bests.accuracy(), bests.combo));
    setShown(shown, true);
}

// The level is written as it stands, while the badge has three pictures: "Expert", or "easy" in
// small letters, gets the hard one.
void SongRows::DifficultyHandler(engine::GameObject& row, const std::string& level) {
    setText(descendant(&row, MenuRowLayout::DIFFICULTY_TEXT.path), level);
    setSprite(descendant(&row, MenuRowLayout::DIFFICULTY.path), level == "Easy"     ? ui_.diffEasy
                                                                : level == "Medium" ? ui_.diffMedium
                                                                                    : ui_.diffHard);
}

void SongRows::ActivateStar(engine::GameObject& row, int count) {
    // Only switches stars on, and relies on showTemplateLook to have reset the others. A count
    // above the number of star parts stops at the last; zero or less shows none.
    for (int star = 0; star < count && star < static_cast<int>(MenuRowLayout::STAR.size()); ++star)
        setShown(descendant(&row, MenuRowLayout::STAR[static_cast<std::size_t>(star)].path), true);
}

// Changes the look only; the unlock itself is recorded by OnSongUnlock. The ad button stays, with
// its label hidden and the play picture on it, because pressAdUnlock plays the song once it is
// unlocked.
void SongRows::UnlockSong(engine::GameObject& row) {
    setSprite(descendant(&row, MenuRowLayout::AD_UNLOCK.path), ui_.unlockedPlayImage);
    setShown(descendant(&row, MenuRowLayout::AD_UNLOCK_LABEL.path), false);
    setShown(descendant(&row, MenuRowLayout::LOCK.path), false);
    setShown(descendant(&row, MenuRowLayout::GEM_UNLOCK.path), false);
    setShown(descendant(&row, MenuRowLayout::FAVOURITE.path), true);
    setShown(descendant(&row, MenuRowLayout::PRACTICE.path), true);
}

// When no row shows the song, nothing is done here: bindRow takes the clip from the data manager
// when the song comes into view.
void SongRows::AddSongData(int index, engine::AudioClipPtr clip) {
    if (engine::GameObject* row = rowOf(index))
        if (auto* content = row->getComponent<GFWContentData>()) content->clip = std::move(clip);
}

void SongRows::AddSongIcon(int index) {
    const GFWDataManager* data = GFWDataManager::instance;
    const auto* icon = data ? entry(data->songIconSprite, index) : nullptr;
    // The row is looked up only once there is an icon to show. A song out of view gets its icon
    // from bindRow later.
    engine::GameObject* row = icon ? rowOf(index) : nullptr;
    auto* content = row ? row->getComponent<GFWContentData>() : nullptr;
    if (content && content->songImage) content->songImage->sprite = *icon;
}

engine::GameObject* SongRows::rowOf(int index) const {
    const engine::VerticalLayoutGroup* rows = rowList();
    return rows ? rows->rowShowing(ui_.listPosition(index)) : nullptr;
}

// ---- row buttons ----

// Connected once, when the row is made: each handler asks the row which song it shows at the
// moment of the press.
void SongRows::connectRow(engine::GameObject& row) {
    // The handlers keep a reference that can be tested, not the row itself, so a press after the
    // row is gone does nothing.
    engine::ObjectRef rowRef(&row);
    // Wraps a press method as a click handler that first finds the row's song; a row bound to no
    // song ignores the press.
    const auto pressed = [this, rowRef](void (SongRows::*press)(engine::GameObject&, const RowSong&)) {
        return [this, rowRef, press] {
            if (!rowRef) return;
            if (const std::optional<RowSong> song = songOf(*rowRef)) (this->*press)(*rowRef, *song);
        };
    };
    onClick(descendant(&row, MenuRowLayout::GEM_UNLOCK.path), &ui_, pressed(&SongRows::askToUnlockWithGems));
    onClick(descendant(&row, MenuRowLayout::AD_UNLOCK.path), &ui_, pressed(&SongRows::pressAdUnlock));
    onClick(descendant(&row, MenuRowLayout::PLAY_AREA.path), &ui_, pressed(&SongRows::pressPlayArea));
    onClick(descendant(&row, MenuRowLayout::PREVIEW.path), &ui_, pressed(&SongRows::pressPreview));
    onClick(descendant(&row, MenuRowLayout::FAVOURITE.path), &ui_, pressed(&SongRows::pressFavourite));
    onClick(descendant(&row, MenuRowLayout::PRACTICE.path), &ui_, pressed(&SongRows::pressPractice));
}

// The song a row is bound to now; none for a row the list does not show.
std::optional<SongRows::RowSong> SongRows::songOf(const engine::GameObject& row) const {
    // Follows the same path as bindRow and stops at the same missing pieces, so a row that was
    // left blank has no song to press either.
    const engine::VerticalLayoutGroup* rows = rowList();
    const std::optional<int> position = rows ? rows->indexShownBy(row) : std::nullopt;
    const int* index = position ? entry(ui_.list_.shown_, *position) : nullptr;
    const GameData* record = index ? entry(ui_.listingData, *index) : nullptr;
    const SongList::ChartHeaderEntry* chart = index ? entry(ui_.list_.headers_, *index) : nullptr;
    if (!record || !chart || !chart->header) return std::nullopt;
    return RowSong{*index, record->SongName, chart->header->gemsToUnlock};
}

void SongRows::pressAdUnlock(engine::GameObject& /*row*/, const RowSong& song) {
    // The same button plays or unlocks, depending on the song's state at the press. The second
    // argument is 1 from the favourites list and 0 from the full one.
    if (ui_.list_.favouritesShown_) ui_.flow_.playFromRow(song.index, 1, true);
    else if (ui_.IsUnlockedSong(song.name)) ui_.flow_.playFromRow(song.index, 0, true);
    else unlockWithAd(song);
}

void SongRows::pressPlayArea(engine::GameObject& /*row*/, const RowSong& song) {
    if (ui_.list_.favouritesShown_) ui_.flow_.playFromRow(song.index, 1, false);
    else if (ui_.IsUnlockedSong(song.name)) ui_.flow_.playFromRow(song.index, 0, true);
    else engine::log("\"" + song.name + "\" is locked: unlock it to play");
}

void SongRows::pressPreview(engine::GameObject& /*row*/, const RowSong& song) { ui_.PlaySong(song.index); }

void SongRows::pressFavourite(engine::GameObject& row, const RowSong& song) {
    ui_.OnClickFavourite(song.name);
    // The picture is read back from IsFavSong after the change, so it shows the state that was
    // really kept. The row is not bound again.
    setSprite(descendant(&row, MenuRowLayout::FAVOURITE.path), ui_.IsFavSong(song.name) ? ui_.favouriteFilled : ui_.favouriteUnfilled);
    ui_.haptic();
}

// Shown on unlocked rows only, as the play button is.
void SongRows::pressPractice(engine::GameObject& /*row*/, const RowSong& song) {
    if (!ui_.list_.favouritesShown_ && !ui_.IsUnlockedSong(song.name)) return;
    if (PracticeScreen::instance) PracticeScreen::instance->Open(song.index, ui_.list_.favouritesShown_ ? 1 : 0);
    ui_.haptic();
}

// A price the wallet cannot cover needs no question: the gem panel says so at once.
void SongRows::askToUnlockWithGems(engine::GameObject& row, const RowSong& song) {
    // With 80 gems a price of 80 is covered and gets the question; with 79 it goes straight to
    // unlockWithGems, which fails and opens the shop panel. No currency manager counts as not
    // covered. Without a confirmation dialog, a covered price is paid at once.
    const bool covered = CurrencyManager::instance && CurrencyManager::instance->initialGems >= song.price;
    if (!covered || !ui_.unlockConfirmation) {
        unlockWithGems(row, song);
        return;
    }
    // The answer comes after this call has returned, so the handler keeps its own copy of the song
    // and tests that the menu and the row still exist.
    ui_.unlockConfirmation->ask(song.name, song.price,
                                [this, owner = engine::ComponentRef<GFWUIManager>(&ui_), rowRef = engine::ObjectRef(&row), song] {
                                    if (owner && rowRef) unlockWithGems(*rowRef, song);
                                });
}

void SongRows::unlockWithGems(engine::GameObject& row, const RowSong& song) {
    if (ui_.list_.favouritesShown_) return;  // the favourites list leaves its gem buttons unconnected
    // The row changes its look only after the purchase has gone through; a failed one leaves it
    // locked.
    if (buyUnlock(song)) {
        UnlockSong(row);
        ui_.playSound(ui_.unlockGem);
    } else {
        // The notice is switched on before the panel that holds it appears. InsufDelay later hides
        // the notice alone and leaves the panel as it is.
        setShown(descendant(ui_.ShopPanel.get(), ShopPanelLayout::NOT_ENOUGH_GEMS.path), true);
        ui_.playSound(ui_.outOfGem);
        setShown(ui_.ShopPanel, true);
        ui_.startRoutine(InsufDelay());
    }
    ui_.haptic();
}

// The price and the unlock are one commit, so a crash never leaves the gems paid and the song locked.
bool SongRows::buyUnlock(const RowSong& song) {
    // The batch needs a name so that it lives until the return: an unnamed one would end with this
    // statement, before the price and the unlock below it.
    const engine::SettingsStore::Batch purchase(engine::engine().settings());
    if (!CurrencyManager::instance || !CurrencyManager::instance->CheckGemsToUnlock(song.price)) return false;
    ui_.OnSongUnlock(song.name);
    return true;
}

engine::Routine SongRows::InsufDelay() {
    co_await engine::wait(GFWUIManager::SHOP_NOTICE_SECONDS);
    setShown(descendant(ui_.ShopPanel.get(), ShopPanelLayout::NOT_ENOUGH_GEMS.path), false);
}

// A press by itself unlocks nothing; that happens in the callback given to ShowRewardedAd. Without
// an ad controller, the press is still logged and felt, but the song stays locked.
void SongRows::unlockWithAd(const RowSong& song) {
    engine::engine().services().analytics().logEvent("Song_Unlock_Initiated_With_Reward");
    if (GoogleAdMobController* ads = GoogleAdMobController::AdmobManager) {
        const int index = song.index;
        // The row that shows the song when the video closes: the one pressed may show another by then.
        ads->ShowRewardedAd([this, owner = engine::ComponentRef<GFWUIManager>(&ui_), index] {
            const GameData* record = entry(ui_.listingData, index);
            if (owner && record) UnlockSongAd(engine::ObjectRef(rowOf(index)), index, *record);
        });
    }
    // Set on every such press, whether or not an ad could be asked for.
    ui_.currIndex = song.index;
    ui_.haptic();
}

// The row may be empty, when the song has been scrolled out of view during the video. The unlock
// is recorded all the same, and bindRow shows it when the song comes back.
void SongRows::UnlockSongAd(engine::ObjectRef row, int index, const GameData& data) {
    ui_.playSound(ui_.unlockAd);
    ui_.OnSongUnlock(data.SongName);
    if (row) UnlockSong(*row);
    ui_.startRoutine(PlayAfterAdDelay(index));
    engine::log("unlock action");
}

engine::Routine SongRows::PlayAfterAdDelay(int index) {
    // The Load(1) here is paired with the Load(-1) after the wait; a new way out between them
    // would have to keep the pair.
    if (Loading::instance) Loading::instance->Load(1);
    co_await engine::wait(GFWUIManager::PLAY_AFTER_AD_SECONDS);
    if (Loading::instance) Loading::instance->Load(-1);
    // Emptied before Play, so that the song does not start with a practice setting left from
    // earlier.
    ui_.practice.reset();
    ui_.Play(index);
    ui_.currentTab = 0;
}

}  // namespace quartet
