/*
 * Turns files handed to Add() into playable songs and lists them in a tab. Add() queues a file;
 * update() opens one at a time, charts it over many frames, then stores it and reads the list
 * again from the folder. Rows are bound to songs_ by position, so a change to the stored songs
 * ends in reload(), which rebuilds songs_ and shows the rows again. Charting goes on with the tab
 * hidden but waits while the board scene is loaded. Outcomes are told through tell(), which feeds
 * the log, the status line and, with the tab hidden, a notice.
 */
#include "game/menu/MySongs.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/services/SystemFunctions.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/common/SongBests.h"
#include "game/layouts/MySongRowLayout.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Loading.h"
#include "game/menu/OwnSongIcon.h"
#include "game/menu/OwnSongStore.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::setShown;
using engine::setSprite;
using engine::setText;
using engine::shown;

constexpr const char* NO_PICKER = "Drop an Ogg Vorbis file on the window to add it (or start the game with --add-song FILE.ogg)";

// The board runs: the charting waits, so that no frame of a run carries its work.
bool boardRuns() { return engine::engine().scenes().isLoaded(GFWUIManager::BOARD_SCENE); }

}  // namespace

void MySongs::awake() {
    bindInstance(instance);
    // The row callbacks are set before reload(), so the list has them when showRows() gives it a
    // count.
    if (engine::VerticalLayoutGroup* list = rows(); list && rowTemplate)
        list->recycle([this](engine::Transform& content) -> engine::GameObject& { return makeRow(content); },
                      [this](engine::GameObject& row, int position) { bindRow(row, position); });
    reload();
}

void MySongs::update() {
    for (const std::filesystem::path& file : engine::input().droppedFiles()) Add(file);
    chartSome();
}

// ---- the tab ----

// The other tabs' headers and their no-match line go too; those tabs set them again when chosen.
void MySongs::Show() {
    for (const engine::ObjectRef& part : catalogueParts) setShown(part, false);
    if (const GFWUIManager* ui = GFWUIManager::instance) {
        setShown(ui->leftHeader, false);
        setShown(ui->rightHeader, false);
        setShown(ui->noMatch, false);
    }
    setShown(tabMark, true);
    setShown(panel, true);
    showRows();
}

void MySongs::Hide() {
    setShown(panel, false);
    setShown(tabMark, false);
    for (const engine::ObjectRef& part : catalogueParts) setShown(part, true);
}

bool MySongs::Shown() const { return shown(panel); }

void MySongs::OnClickAdd() {
    // Told as no problem, so while files are under way it does not replace a refusal already
    // shown.
    if (!engine::engine().systemFunctions().pickFile(PICK_TYPES)) tell(NO_PICKER, false);
}

void MySongs::Add(const std::filesystem::path& file) {
    // Files added while others are under way count as one group with them, and a refusal told for
    // the group is kept. This is tested before the push, which itself makes Busy() true.
    if (!Busy()) problemTold_ = false;
    waiting_.push_back(file);
    // During a run the file just waits in the queue, and the tab is not switched.
    if (!boardRuns()) Show();
}

// Every listed song with its chart's header and its icon, read again from the folder.
void MySongs::reload() {
    // This ends the life of every Entry, so no pointer or reference into songs_ may be used after
    // a reload.
    songs_.clear();
    if (!folder.empty())
        for (OwnSong& song : OwnSongStore(folder).list())
            if (std::optional<Entry> entry = entryOf(std::move(song))) songs_.push_back(std::move(*entry));
    showRows();
}

// Every row shown is bound again: its stars as stored now.
void MySongs::showRows() {
    setShown(emptyHint, songs_.empty());
    if (engine::VerticalLayoutGroup* list = rows()) list->setDataCount(static_cast<int>(songs_.size()));
}

// The chart is parsed here for its header and icon and then let go; play() reads the file again. A
// read error is wrapped as a parse result, so one branch logs both. A song left out of the list
// keeps its folder.
std::optional<MySongs::Entry> MySongs::entryOf(OwnSong song) const {
    const auto text = engine::readTextFile(OwnSongStore(folder).chartOf(song), maxChartBytes);
    auto chart = text ? SongData::Parse(*text) : engine::Result<SongData>(text.error());
    if (!chart) {
        engine::logWarning("the own song \"" + song.title + "\" is left out: " + chart.error().message);
        return std::nullopt;
    }
    // Painted before the return moves song away, since it needs the title and id.
    auto icon = engine::spriteOf(OwnSongIcon::paint(song.title, *chart), "My song " + song.id);
    return Entry{std::move(song), chart->header, std::move(icon)};
}

// ---- charting ----

// Opening a file, charting its slices and making its chart each take frames of their own.
void MySongs::chartSome() {
    if (boardRuns()) return;
    if (!charting_) startNext();
    else if (charting_->ready()) complete();
    else {
        charting_->advanceFor(frameBudgetMs);
        showProgress();
    }
}

// The next waiting file that opens; each one that does not is told about and dropped.
void MySongs::startNext() {
    // With A refused, B good and C behind them, one call tells about A, leaves B charting and
    // keeps C queued.
    while (!waiting_.empty() && !charting_) {
        const std::filesystem::path file = waiting_.front();
        // Popped before it is opened, so a refused file is not tried again and the count of
        // waiting files leaves out the one being charted.
        waiting_.pop_front();
        auto opened = OwnSongCharting::open(file, maxFileBytes);
        if (!opened) {
            tell(opened.error().message, true);
            continue;
        }
        charting_ = std::move(*opened);
        engine::log("charting " + file.string());
        showProgress();
    }
}

void MySongs::complete() {
    auto chart = charting_->finish();
    if (chart) store(*chart);
    else tell(chart.error().message, true);
    // Reset last: store() reads the song and music from it, and while it is set Busy() holds, so
    // the success told for the last file still leaves an earlier refusal on the status line.
    charting_.reset();
    setShown(progress, false);
}

// The highest id ever given is kept in the settings as well as in the folder names, so the id of
// a song deleted last is not given again (its bests went with it, but a reader of the log should
// never meet one id for two songs).
void MySongs::store(const std::string& chart) {
    const OwnSong& song = charting_->song();
    if (folder.empty()) {
        tell(OwnSongCharting::quoted(song.fileName) + " was not added: this game keeps no data folder", true);
        return;
    }
    engine::SettingsStore& settings = engine::engine().settings();
    const OwnSongStore songs(folder);
    // With 7 in the settings and 5 as the highest folder the new id is 8; with nothing in the
    // settings it is 6.
    const int id = std::max(settings.getInt(ADDED_KEY, 0), songs.highestId()) + 1;
    const auto added = songs.add(song, id, charting_->music(), chart);
    if (!added) {
        tell(OwnSongCharting::quoted(song.fileName) + " was not added: it could not be stored: " + added.error().message, true);
        return;
    }
    // Written after the song is stored, so a failed add uses up no id.
    settings.setInt(ADDED_KEY, id);
    reload();
    tell("Added \"" + added->title + "\" from " + OwnSongCharting::quoted(song.fileName), false);
}

void MySongs::showProgress() {
    if (!charting_) return;
    setShown(progress, true);
    // A fraction: 0.42 fills the bar to 0.42 and reads as 42 %, followed by (2 more waiting) when
    // two files are queued.
    const double done = charting_->progress();
    if (progressBar) progressBar->setFillAmount(static_cast<float>(done));
    const std::string more = waiting_.empty() ? "" : fmt::format(" ({} more waiting)", waiting_.size());
    if (progressText) progressText->text = fmt::format("Charting \"{}\": {:.0f} %{}", charting_->song().title, done * 100, more);
}

void MySongs::tell(const std::string& message, bool problem) {
    if (problem) engine::logWarning(message);
    else engine::log(message);
    // A file refused stays said while the files dropped with it are added.
    if (!problem && problemTold_ && Busy()) return;
    problemTold_ = problem;
    if (statusText) statusText->text = message;
    // With the tab hidden the status line is out of sight, so the overlay's toast carries the
    // message.
    if (Loading::instance && !Shown()) Loading::instance->Notify(message);
}

// ---- the rows ----

engine::VerticalLayoutGroup* MySongs::rows() const {
    // Gives nullptr without a container or its layout group; the callers test for it.
    return listContent ? listContent->getComponent<engine::VerticalLayoutGroup>() : nullptr;
}

engine::GameObject& MySongs::makeRow(engine::Transform& content) {
    engine::GameObject& row = engine::engine().instantiate(*rowTemplate, &content);
    row.transform().setLocalScale({1, 1, 1});
    engine::ObjectRef rowRef(&row);
    // Rows are recycled, so the handler looks up the entry at the moment of the press. Binding the
    // entry the row was first filled with would play or delete the wrong song after scrolling.
    const auto pressed = [this, rowRef](void (MySongs::*press)(const Entry&)) {
        return [this, rowRef, press] {
            if (const Entry* entry = rowRef ? entryShownBy(*rowRef) : nullptr) (this->*press)(*entry);
        };
    };
    if (auto* play = descendant(&row, MySongRowLayout::PLAY.path))
        play->getComponent<engine::Button>()->onClick.add(this, pressed(&MySongs::play));
    if (auto* remove = descendant(&row, MySongRowLayout::DELETE.path))
        remove->getComponent<engine::Button>()->onClick.add(this, pressed(&MySongs::askDelete));
    return row;
}

void MySongs::bindRow(engine::GameObject& row, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= songs_.size()) return;
    const Entry& entry = songs_[static_cast<std::size_t>(position)];
    setSprite(descendant(&row, MySongRowLayout::ICON.path), entry.icon);
    setText(descendant(&row, MySongRowLayout::NAME.path), entry.song.title);
    setText(descendant(&row, MySongRowLayout::ARTIST.path), entry.song.artist);
    // Read from the settings at each binding, so showRows() is enough to bring new stars in. With
    // 2 stored, stars 0 and 1 show and the rest are hidden, which also clears what a recycled row
    // showed before.
    const int stars = engine::engine().settings().getInt("Star Count" + entry.song.keyName(), 0);
    for (std::size_t star = 0; star < MySongRowLayout::STAR.size(); ++star)
        setShown(descendant(&row, MySongRowLayout::STAR[star].path), static_cast<int>(star) < stars);
    const std::string& level = entry.header.difficultyLevel;
    setText(descendant(&row, MySongRowLayout::DIFFICULTY_TEXT.path), level);
    // A level other than Easy or Medium gets the hard badge, while the text shows the level as the
    // chart has it.
    setSprite(descendant(&row, MySongRowLayout::DIFFICULTY.path), level == "Easy" ? diffEasy : level == "Medium" ? diffMedium : diffHard);
}

const MySongs::Entry* MySongs::entryShownBy(const engine::GameObject& row) const {
    const engine::VerticalLayoutGroup* list = rows();
    const std::optional<int> position = list ? list->indexShownBy(row) : std::nullopt;
    // The position is checked against songs_ as it is now; the pointer returned holds until the
    // next reload().
    if (!position || *position < 0 || static_cast<std::size_t>(*position) >= songs_.size()) return nullptr;
    return &songs_[static_cast<std::size_t>(*position)];
}

engine::GameObject* MySongs::rowOf(const std::string& id) const {
    const auto found = std::find_if(songs_.begin(), songs_.end(), [&](const Entry& e) { return e.song.id == id; });
    const engine::VerticalLayoutGroup* list = rows();
    // The offset in songs_ is the list position, because rows are bound in that order.
    return found == songs_.end() || !list ? nullptr : list->rowShowing(static_cast<int>(found - songs_.begin()));
}

// ---- playing and deleting ----

void MySongs::play(const Entry& entry) {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui) return;
    const OwnSongStore songs(folder);
    const auto chart = engine::readTextFile(songs.chartOf(entry.song), maxChartBytes);
    auto clip =
        chart ? engine::loadOggVorbisFile(songs.musicOf(entry.song), maxFileBytes) : engine::Result<engine::AudioClipPtr>(chart.error());
    if (!clip) {
        tell("\"" + entry.song.title + "\" cannot be played: " + clip.error().message, true);
        return;
    }
    ui->PlayOwnSong({entry.song.keyName(), entry.song.title, entry.song.artist, entry.icon, *chart, *clip});
}

void MySongs::askDelete(const Entry& entry) {
    // Keeps the id and not the Entry: a song stored while the question is open reloads songs_, and
    // a pointer would then dangle.
    deleting_ = entry.song.id;
    if (deleteMessage) deleteMessage->text = "Delete \"" + entry.song.title + "\"? Its chart, its music and its bests leave this device.";
    setShown(deletePanel, true);
}

void MySongs::ConfirmDelete() {
    setShown(deletePanel, false);
    const auto found = std::find_if(songs_.begin(), songs_.end(), [&](const Entry& e) { return e.song.id == deleting_; });
    // Cleared after the search, whose test reads it.
    deleting_.clear();
    if (found == songs_.end()) return;
    // A copy, because reload() replaces songs_ and the last message still needs the title.
    const OwnSong song = found->song;
    // The folder goes first; if that fails, the song stays listed with its stars and bests.
    if (const auto removed = OwnSongStore(folder).remove(song); !removed) {
        tell("\"" + song.title + "\" could not be deleted: " + removed.error().message, true);
        return;
    }
    forget(song);
    reload();
    tell("Deleted \"" + song.title + "\"", false);
}

// Its stars and bests go in one commit.
void MySongs::forget(const OwnSong& song) {
    engine::SettingsStore& settings = engine::engine().settings();
    // Kept to the end of the function so that it spans all the deletions.
    const engine::SettingsStore::Batch batch(settings);
    const std::string name = song.keyName();
    // The name goes after some keys and before another: id 3 gives "Star CountMy songs/3", which
    // bindRow() reads, and "My songs/3HighScore".
    for (const std::string& key : {"Star Count" + name, name + "HighScore", SongBests::SCORE_KEY + name, SongBests::ACCURACY_KEY + name,
                                   SongBests::COMBO_KEY + name})
        settings.deleteKey(key);
}

void MySongs::CancelDelete() {
    setShown(deletePanel, false);
    deleting_.clear();
}

bool MySongs::Back() {
    if (!shown(deletePanel)) return false;
    CancelDelete();
    // True tells the caller that this press was spent on closing the question.
    return true;
}

}  // namespace quartet
