#pragma once
// The My songs tab: the songs the player added from their own music, kept in the data folder
// apart from the catalogue and its listing indices. A file dropped on the window (or chosen in the
// browser's file picker, which the tab's button opens) is checked at once, then charted a few
// milliseconds each frame behind a progress bar while the lists stay usable, and stored whole or not at
// all; a file that cannot become a song gets a message that names it and says why, and nothing is
// stored. The songs play, score and earn stars as the built-in ones do, and a row's delete button
// removes its song, with its stars and bests, after a question.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/SongData.h"
#include "game/menu/OwnSong.h"
#include "game/menu/OwnSongCharting.h"

namespace quartet {

namespace engine {
class VerticalLayoutGroup;
}

class MySongs : public engine::Component {
public:
    static inline MySongs* instance = nullptr;
    /// The charting work a frame takes, in milliseconds: slices are charted until it is spent (at
    /// least one a frame), and the chart is made in a frame of its own once they are done.
    static constexpr double FRAME_BUDGET_MS = 4;
    /// The highest id ever given to an own song, so that a deleted song's id is never given again.
    static constexpr const char* ADDED_KEY = "MySongsAdded";
    static constexpr const char* PICK_TYPES = ".ogg,.oga,audio/ogg";

    /// One listed song: its record, its chart's header and its icon.
    struct Entry {
        OwnSong song;
        SongDataHeader header;
        std::shared_ptr<const engine::Sprite> icon;
    };

    double frameBudgetMs = FRAME_BUDGET_MS;            // the charting work a frame takes; 0: one slice a frame
    std::filesystem::path folder;                      // scene: where the songs are stored; empty: none can be added
    std::uintmax_t maxFileBytes = 64 << 20;            // scene: the largest file taken
    std::uintmax_t maxChartBytes = 8 << 20;            // scene: the largest chart read back
    engine::ObjectRef panel;                           // scene: the tab's content, shown while the tab is chosen
    std::vector<engine::ObjectRef> catalogueParts;     // scene: what the other tabs show, hidden while this one shows
    engine::ObjectRef tabMark;                         // scene: lights the tab while it is chosen
    engine::ObjectRef progress;                        // scene: the progress bar and its words, shown while a song is charted
    engine::ComponentRef<engine::Text> progressText;   // scene: names the song being charted and how far it is
    engine::ComponentRef<engine::Image> progressBar;   // scene: fills as the charting goes
    engine::ComponentRef<engine::Text> statusText;     // scene: the last thing the tab had to say
    engine::ComponentRef<engine::Text> emptyHint;      // scene: shown while no song is listed
    engine::ObjectRef listContent;                     // scene: the rows' container
    const engine::GameObject* rowTemplate = nullptr;   // scene: the prototype of a row
    engine::ObjectRef deletePanel;                     // scene: the question before a song is deleted
    engine::ComponentRef<engine::Text> deleteMessage;  // scene: names the song the question is about
    std::shared_ptr<const engine::Sprite> diffEasy, diffMedium, diffHard;  // scene: the difficulty badges

    void awake() override;
    void update() override;

    /// The tab is chosen: the other tabs' list goes, this one's comes, its stars as stored now.
    void Show();
    /// Another tab is chosen.
    void Hide();
    /// True while the tab shows.
    bool Shown() const;
    /// The tab's button: the system's file picker where there is one, else how to add a song here.
    void OnClickAdd();
    /// Takes a file to add after those waiting, and shows the tab.
    void Add(const std::filesystem::path& file);
    /// Deletes the song the question is about.
    void ConfirmDelete();
    /// Closes the question; nothing is deleted.
    void CancelDelete();
    /// The back key: closes the question when it shows; false when there was none.
    bool Back();

    /// The songs listed, in the order they were added.
    const std::vector<Entry>& songs() const { return songs_; }
    /// True while a file is being charted.
    bool Charting() const { return charting_ != nullptr; }
    /// True while a file is being charted or waits to be.
    bool Busy() const { return charting_ || !waiting_.empty(); }
    /// The row showing a listed song now; nullptr when it is not in view.
    engine::GameObject* rowOf(const std::string& id) const;

private:
    void reload();
    void showRows();
    std::optional<Entry> entryOf(OwnSong song) const;
    void chartSome();
    void startNext();
    void complete();
    void store(const std::string& chart);
    void showProgress();
    void tell(const std::string& message, bool problem);

    engine::VerticalLayoutGroup* rows() const;
    engine::GameObject& makeRow(engine::Transform& content);
    void bindRow(engine::GameObject& row, int position);
    const Entry* entryShownBy(const engine::GameObject& row) const;
    void play(const Entry& entry);
    void askDelete(const Entry& entry);
    void forget(const OwnSong& song);

    std::vector<Entry> songs_;
    std::deque<std::filesystem::path> waiting_;
    std::unique_ptr<OwnSongCharting> charting_;
    std::string deleting_;      // the id the question is about
    bool problemTold_ = false;  // the status says why a file of the files dropped together was refused
};

}  // namespace quartet
