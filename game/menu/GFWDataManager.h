#pragma once
// Brings the songs in and keeps, by listing index, each song's icon, audio, name and artist. In
// production mode the songs are built into the game and the screen flow's list code fills the
// lists; the catalogue's per-language tables serve the downloaded mode.
#include <array>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "game/menu/GameData.h"
#include "game/menu/GameVariable.h"
#include "game/menu/LEServerData.h"

namespace quartet {

class GFWDataManager : public engine::Component {
public:
    static inline GFWDataManager* instance = nullptr;
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int LANGUAGES = 3;

    std::optional<LEServerData> serverData;                        // the last catalogue downloaded
    std::vector<std::shared_ptr<const engine::Sprite>> songIconSprite;  // icon by listing index
    std::vector<engine::AudioClipPtr> songClip;                    // audio by listing index, empty until loaded
    std::vector<std::string> songName;                             // name by listing index
    std::vector<std::string> artistName;                           // artist by listing index
    std::shared_ptr<const engine::Sprite> defaultTxt;              // scene: the icon when a download fails
    engine::AudioClipPtr defaultClip;                              // scene: the audio when a download fails
    std::array<std::vector<GameData>, LANGUAGES> gameVersion;      // playable songs by language index
    std::array<GameVariable, LANGUAGES> gameVariable;              // list variables by language index
    int version = 0;                                               // scene: the language index in use
    engine::Event<> onDataLoaded;                                  // the catalogue and its icons are in
    engine::Event<int, engine::AudioClipPtr> onSongDataLoaded;     // a song's audio is in

    void awake() override;
    void start() override;

    /// The audio of the song being played (the screen flow's editorIndex); none when not held.
    engine::AudioClipPtr GetAudioClip() const;
    /// The chart text of the language's song at a listing index; empty outside the list.
    std::string JsonData(int index) const;

private:
    const std::vector<GameData>& languageList() const;
};

}  // namespace quartet
