#pragma once
// The song list's rows: made from the template as the layout group asks, bound to the song at
// their place in the list when scrolled into view (the template's whole look, then the song's
// chart look, stars, bests, cost and favourite), their icons asked for first, and their buttons:
// play, preview, favourite, practice, and unlocking with gems (after a question) or a video. A
// part of the menu's manager, which owns it and forwards the rows' public operations to it; it
// reads what the list build chose (SongList: the listing indices shown, the chart headers) and
// every handler asks its row which song it shows at the moment of the press.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/common/SongData.h"
#include "game/menu/GameData.h"

namespace quartet {

namespace engine {
class VerticalLayoutGroup;
}

class GFWUIManager;
struct SongBests;

class SongRows {
public:
    /// A part of this manager, made with it.
    explicit SongRows(GFWUIManager& ui) : ui_(ui) {}

    /// The layout group that holds the rows; nullptr before the scene sets it.
    engine::VerticalLayoutGroup* rowList() const;
    /// Hands the layout group the functions that make a row and bind one.
    void setUpRows();
    /// At the end of the frame, asks the data manager first for the icons of the rows bound in it.
    engine::Routine AskIconsInView();
    /// The row showing a listing index now; nullptr when the song is not in the list or not in view.
    engine::GameObject* rowOf(int index) const;
    void AddSongData(int index, engine::AudioClipPtr clip);
    void AddSongIcon(int index);
    void DifficultyHandler(engine::GameObject& row, const std::string& level);
    void ActivateStar(engine::GameObject& row, int count);
    void UnlockSong(engine::GameObject& row);
    void UnlockSongAd(engine::ObjectRef row, int index, const GameData& data);

private:
    // What a row's handlers need of its song, read once per build.
    struct RowSong {
        int index = 0;
        std::string name;
        int price = 0;
    };

    engine::GameObject& makeRow(engine::Transform& content);
    void bindRow(engine::GameObject& row, int position);
    void showTemplateLook(engine::GameObject& row) const;
    void showChartLook(engine::GameObject& row, const SongDataHeader& header, const std::string& name);
    void showBests(engine::GameObject& row, const SongBests& bests);
    void connectRow(engine::GameObject& row);
    std::optional<RowSong> songOf(const engine::GameObject& row) const;
    void pressAdUnlock(engine::GameObject& row, const RowSong& song);
    void pressPlayArea(engine::GameObject& row, const RowSong& song);
    void pressPreview(engine::GameObject& row, const RowSong& song);
    void pressFavourite(engine::GameObject& row, const RowSong& song);
    void pressPractice(engine::GameObject& row, const RowSong& song);
    void askToUnlockWithGems(engine::GameObject& row, const RowSong& song);
    void unlockWithGems(engine::GameObject& row, const RowSong& song);
    bool buyUnlock(const RowSong& song);
    engine::Routine InsufDelay();
    void unlockWithAd(const RowSong& song);
    engine::Routine PlayAfterAdDelay(int index);

    GFWUIManager& ui_;
    std::vector<int> iconsInView_;    // online: places of the rows bound in this frame, whose icons go first
    engine::RoutineHandle iconAsks_;  // asks for them at the end of the frame
};

}  // namespace quartet
