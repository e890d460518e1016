#pragma once
// Brings the songs in and keeps, by listing index, each song's icon, audio, name and artist. In
// production mode the songs are built into the game and the screen flow's list code fills the
// lists; online, the catalogue comes from the song database in one GET, and once it is read the
// lists hold every song of the language (the default icon in place) and the list is built. The
// icons follow behind the list: kept copies are shown at once, a few each frame, and the icons
// are downloaded ICON_DOWNLOADS at a time, in listing order except for those asked for first;
// each is announced as it arrives. A song's audio comes when it is previewed or played; so does a
// built-in song's where the content folder leaves its music out (the browser's page fetches it
// from builtInMusic, so the first visit downloads only what draws the list). Each kind
// of download goes through one fetch function, where a cache stands in front of it: the last
// catalogue read is kept in the data folder, icons and audio in a cache folder, each asked for
// again conditionally. What was kept serves whenever no usable answer comes (no network, an HTTP
// error status, a body that does not decode), and no answer ever destroys it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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
#include "game/menu/IconQueue.h"
#include "game/menu/LEServerData.h"
#include "game/menu/OverlayHold.h"

namespace quartet {

class GFWDataManager : public engine::Component {
public:
    static inline GFWDataManager* instance = nullptr;
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int LANGUAGES = 3;
    static constexpr int ICON_DOWNLOADS = 6;              // icon downloads under way at once
    static constexpr int ICONS_PER_FRAME = 6;             // downloaded icons taken in one frame, beyond those under way
    static constexpr int HELD_ICONS_PER_FRAME = 6;        // kept icons decoded in one frame
    static constexpr int HELD_ICON_LOOKS_PER_FRAME = 64;  // songs looked up in the cache in one frame
    static constexpr const char* CATALOGUE_PATH = "/.json?auth=";
    static constexpr const char* FROM_NETWORK = "network";      // catalogueOrigin of a downloaded catalogue
    static constexpr const char* NOT_MODIFIED = "notModified";  // catalogueOrigin of the kept one, confirmed current
    static constexpr const char* KEPT = "kept";                 // catalogueOrigin of the kept one, standing in for an unusable answer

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
    engine::Event<> onDataLoaded;                                       // the catalogue is in and the listing lists hold every song
    engine::Event<int, engine::AudioClipPtr> onSongDataLoaded;          // a song's audio is in
    engine::Event<int> onSongIconLoaded;                                // a song's icon has replaced the one at its listing index
    long stallSeconds = engine::HttpOptions{}.stallSeconds;             // scene: a download that stalls this long fails
    std::string catalogueOrigin;                                        // where the catalogue in use came from; empty before one
    std::string failure;                                                // why the last catalogue download failed; empty when it did not
    engine::HttpCacheSettings keptCatalogue;                            // scene: where the last catalogue read is kept
    engine::HttpCacheSettings mediaCache;                               // scene: where downloaded icons and audio are kept
    std::string builtInMusic;  // scene: the address the built-in songs' music is fetched from (<identifier>.ogg); empty: the content holds it

    void awake() override;
    void start() override;

    /// Empties the listing lists and downloads the catalogue again (the message panel's Retry).
    void LoadServerData();
    /// An icon download, resumed in the frame after its answer; none when it fails. A kept copy shown already is not decoded again.
    engine::Task<std::shared_ptr<const engine::Texture>> GetRemoteTexture(std::string url);
    /// An audio download with the options for audio, resumed in the frame after its answer; none when it fails.
    static engine::Task<engine::AudioClipPtr> GetAudioClip(std::string url);
    /// An audio download, resumed in the frame after its answer; none when it fails.
    static engine::Task<engine::AudioClipPtr> GetAudioClip(std::string url, engine::HttpOptions options);
    /// The audio of the song being played (the screen flow's editorIndex); none when not held.
    engine::AudioClipPtr GetAudioClip() const;
    /// Downloads a song's audio behind the overlay, stores it at its index (defaultClip when the download fails) and announces it.
    engine::Task<engine::AudioClipPtr> LoadSong(int index);
    /// Fetches the music of the built-in song at a listing index from builtInMusic the same way; none
    /// without that address. The browser keeps what it fetched, so nothing goes into the media cache.
    engine::Task<engine::AudioClipPtr> LoadBuiltInSong(int index, GameData record);
    /// The chart text of the language's song at a listing index; empty outside the list.
    std::string JsonData(int index) const;
    /// Brings a listing index's icon in before the others still waiting (a row come into view); ignored outside the list.
    void LoadIconFirst(int index);
    /// Icons of the listing whose download has not ended yet.
    std::size_t IconsWaiting() const { return iconsWaiting_; }

private:
    engine::Routine StartLoadServerData();
    void listSongs(OverlayHold overlay);
    engine::Routine ShowHeldIcons(int download);
    engine::Task<> LoadTextures(int download);

    // A download's answer and what its body decoded to; no value when there was no body or it did not decode.
    template <class T>
    struct Fetched {
        engine::HttpCache::Answer answer;
        std::optional<T> value;
    };

    // The one request of each kind.
    engine::Task<Fetched<LEServerData>> fetchCatalogue() const;
    engine::Task<Fetched<std::shared_ptr<const engine::Texture>>> fetchIcon(std::string url);
    static engine::Task<Fetched<engine::AudioClipPtr>> fetchAudio(std::string url, engine::HttpOptions options);
    static engine::Task<Fetched<engine::AudioClipPtr>> fetchAudio(std::shared_ptr<engine::HttpCache> cache, std::string url,
                                                                  engine::HttpOptions options);
    engine::Task<engine::AudioClipPtr> loadAudio(int index, std::string song, std::string url, std::shared_ptr<engine::HttpCache> cache,
                                                 const char* unreachableSource);
    template <class T, class Decode>
    static engine::Task<Fetched<T>> fetchDecoded(std::shared_ptr<engine::HttpCache> cache, std::string url, engine::HttpOptions options,
                                                 Decode decode);
    static std::shared_ptr<engine::HttpCache> mediaCacheInUse();

    std::optional<std::string> readCatalogue(Fetched<LEServerData> fetched);
    void tellKept(const engine::HttpResult& network) const;
    void tellNotHeld(const std::string& song, const char* unreachableSource) const;
    void fillLanguageTables();
    void fillListing();
    void appendListing(const GameData& record, std::shared_ptr<const engine::Texture> icon);
    void clearListing();
    bool showHeldIcon(int index);
    std::shared_ptr<const engine::Texture> heldShown(const std::string& url, const std::string& etag) const;
    int iconsThisFrame();
    void settleIcon(int index, std::shared_ptr<const engine::Texture> icon);
    void setIcon(int index, std::shared_ptr<const engine::Texture> icon);
    std::shared_ptr<const engine::Sprite> listedIcon(const GameData& record, std::shared_ptr<const engine::Texture> picture) const;
    void failDownload(const std::string& reason);
    engine::HttpOptions withStall(engine::HttpOptions options) const;
    const std::vector<GameData>& languageList() const;

    // A kept icon on show before the song database has confirmed it: its tag and its picture.
    struct HeldIcon {
        std::string etag;
        std::shared_ptr<const engine::Texture> picture;
    };

    int download_ = 0;                                   // counts the downloads started, so a stale icon routine knows to stop
    std::shared_ptr<engine::HttpCache> catalogueCache_;  // shared with the fetches under way
    std::shared_ptr<engine::HttpCache> mediaCache_;
    IconQueue heldIcons_;      // the listing indices whose kept icon has not been looked for yet
    IconQueue iconDownloads_;  // the listing indices whose icon download has not started yet
    std::size_t iconsWaiting_ = 0;
    std::int64_t iconFrame_ = -1;  // the frame iconsInFrame_ counts the downloaded icons of
    int iconsInFrame_ = 0;
    std::unordered_map<std::string, HeldIcon> heldShown_;  // by icon address, until its download ends
    // By listing index: the picture each shown icon was made from, while anything still holds it.
    std::vector<std::weak_ptr<const engine::Texture>> iconPictures_;
};

}  // namespace quartet
