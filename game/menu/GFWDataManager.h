#pragma once
// Brings the songs in and keeps, by listing index, each song's icon, audio, name and artist. In
// production mode the songs are built into the game and the screen flow's list code fills the
// lists; online, the catalogue comes from the song database in one GET, then every icon of the
// language one after the other, and a song's audio when it is previewed or played. Each kind of
// download goes through one fetch function, where a cache stands in front of it: the last
// catalogue read is kept in the data folder, icons and audio in a cache folder, each asked for
// again conditionally. What was kept serves whenever no usable answer comes (no network, an HTTP
// error status, a body that does not decode), and no answer ever destroys it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/net/HttpCache.h"
#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResult.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/menu/GameData.h"
#include "game/menu/GameVariable.h"
#include "game/menu/LEServerData.h"
#include "game/menu/OverlayHold.h"

namespace quartet {

class GFWDataManager : public engine::Component {
public:
    static inline GFWDataManager* instance = nullptr;
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int LANGUAGES = 3;
    static constexpr double POLL_SECONDS = 0.033;  // how often an icon or audio download is looked at
    static constexpr const char* CATALOGUE_PATH = "/.json?auth=";
    static constexpr const char* FROM_NETWORK = "network";       // catalogueOrigin of a downloaded catalogue
    static constexpr const char* NOT_MODIFIED = "notModified";   // catalogueOrigin of the kept one, confirmed current
    static constexpr const char* KEPT = "kept";                  // catalogueOrigin of the kept one, standing in for an unusable answer

    std::optional<LEServerData> serverData;                             // the last catalogue downloaded
    std::vector<std::shared_ptr<const engine::Sprite>> songIconSprite;  // icon by listing index
    std::vector<engine::AudioClipPtr> songClip;                         // audio by listing index, empty until loaded
    std::vector<std::string> songName;                                  // name by listing index
    std::vector<std::string> artistName;                                // artist by listing index
    std::shared_ptr<const engine::Texture> defaultTxt;                  // scene: the icon when a download fails
    engine::AudioClipPtr defaultClip;                                   // scene: the audio when a download fails
    std::array<std::vector<GameData>, LANGUAGES> gameVersion;           // playable songs by language index
    std::array<GameVariable, LANGUAGES> gameVariable;                   // list variables by language index
    int version = 0;                                                    // scene: the language index in use
    engine::Event<> onDataLoaded;                                       // the catalogue and its icons are in
    engine::Event<int, engine::AudioClipPtr> onSongDataLoaded;          // a song's audio is in
    long stallSeconds = engine::HttpOptions{}.stallSeconds;             // scene: a download that stalls this long fails
    std::string catalogueOrigin;                                        // where the catalogue in use came from; empty before one
    std::string failure;                                                // why the last catalogue download failed; empty when it did not
    engine::HttpCacheSettings keptCatalogue;                            // scene: where the last catalogue read is kept
    engine::HttpCacheSettings mediaCache;                               // scene: where downloaded icons and audio are kept

    void awake() override;
    void start() override;

    /// Empties the listing lists and downloads the catalogue again (the message panel's Retry).
    void LoadServerData();
    /// An icon download polled every 33 ms; none when it fails.
    engine::Task<std::shared_ptr<const engine::Texture>> GetRemoteTexture(std::string url);
    /// An audio download polled every 33 ms, with the options for audio; none when it fails.
    static engine::Task<engine::AudioClipPtr> GetAudioClip(std::string url);
    /// An audio download polled every 33 ms; none when it fails.
    static engine::Task<engine::AudioClipPtr> GetAudioClip(std::string url, engine::HttpOptions options);
    /// The audio of the song being played (the screen flow's editorIndex); none when not held.
    engine::AudioClipPtr GetAudioClip() const;
    /// Downloads a song's audio behind the overlay, stores it at its index (defaultClip when the download fails) and announces it.
    engine::Task<engine::AudioClipPtr> LoadSong(int index);
    /// The chart text of the language's song at a listing index; empty outside the list.
    std::string JsonData(int index) const;

private:
    engine::Routine StartLoadServerData();
    engine::Task<> LoadTextures(OverlayHold overlay);

    // A download's answer and what its body decoded to; no value when there was no body or it did not decode.
    template <class T>
    struct Fetched {
        engine::HttpCache::Answer answer;
        std::optional<T> value;
    };

    // The one request of each kind.
    engine::Task<Fetched<LEServerData>> fetchCatalogue() const;
    engine::Task<Fetched<std::shared_ptr<const engine::Texture>>> fetchIcon(std::string url) const;
    static engine::Task<Fetched<engine::AudioClipPtr>> fetchAudio(std::string url, engine::HttpOptions options);
    template <class T, class Decode>
    static engine::Task<Fetched<T>> fetchDecoded(std::shared_ptr<engine::HttpCache> cache, std::string url, engine::HttpOptions options,
                                                 Decode decode);
    static std::shared_ptr<engine::HttpCache> mediaCacheInUse();
    static engine::Task<Fetched<engine::AudioClipPtr>> pollAudio(std::string url, engine::HttpOptions options);

    std::optional<std::string> readCatalogue(Fetched<LEServerData> fetched);
    void tellKept(const engine::HttpResult& network) const;
    void tellNotHeld(const std::string& song) const;
    void fillLanguageTables();
    void appendListing(const GameData& record, std::shared_ptr<const engine::Texture> icon);
    void clearListing();
    void failDownload(const std::string& reason);
    engine::HttpOptions withStall(engine::HttpOptions options) const;
    const std::vector<GameData>& languageList() const;

    int download_ = 0;  // counts the downloads started, so a stale icon routine knows to stop
    std::shared_ptr<engine::HttpCache> catalogueCache_;  // shared with the fetches under way
    std::shared_ptr<engine::HttpCache> mediaCache_;
};

}  // namespace quartet
