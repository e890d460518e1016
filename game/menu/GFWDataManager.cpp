#include "game/menu/GFWDataManager.h"

#include <utility>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PictureSource.h"
#include "game/common/GFW_Variables.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/ListingEntry.h"
#include "game/menu/Loading.h"
#include "game/menu/MessagePanel.h"

namespace quartet {

namespace {

constexpr const char* NO_DATABASE = "No song database is set up";
constexpr const char* NOT_A_CATALOGUE = "The song database sent something that is not a song catalogue";
constexpr const char* LOADING_MUSIC = "Loading music ";
// What could not be reached when a song's music is neither held nor fetched.
constexpr const char* SONG_DATABASE = "the song database";
constexpr const char* BUILT_IN_MUSIC = "the game's site";
constexpr const char* PLAYING_OFFLINE = ": playing offline with the songs kept on this device";  // no answer came
constexpr const char* PLAYING_KEPT = ": playing with the songs kept on this device";             // an answer came, but not a catalogue

// Why an answer gave no catalogue, in the player's words; a 2xx answer gave one that did not read.
std::string whyNoCatalogue(const engine::HttpResult& answer) {
    using engine::HttpFailure;
    const std::string status = std::to_string(answer.status);
    switch (answer.outcome) {
        case engine::HttpOutcome::Success:
        case engine::HttpOutcome::NotModified: return NOT_A_CATALOGUE;
        case engine::HttpOutcome::HttpError:
            if (answer.status == 401 || answer.status == 403) return "The song database refused the request (" + status + ")";
            return "The song database answered with an error (" + status + ")";
        case engine::HttpOutcome::ConnectionError:
        case engine::HttpOutcome::Refused: break;
    }
    switch (answer.failure) {
        case HttpFailure::TimedOut:
        case HttpFailure::Stalled: return "The song database did not answer in time";
        case HttpFailure::Tls: return "The song database's certificate could not be trusted";
        case HttpFailure::TooLarge: return "The song catalogue is larger than the game accepts";
        case HttpFailure::ProtocolNotAllowed: return "The song database's address is not an http or https address";
        case HttpFailure::TooManyRedirects: return "The song database sent the request on too many times";
        case HttpFailure::None:
        case HttpFailure::CouldNotConnect:
        case HttpFailure::Cancelled: break;
    }
    return "No connection to the song database";
}

// A JSON object without any part of a catalogue (an error object, for instance) is no catalogue.
bool holdsNothing(const LEServerData& d) {
    return d.KorGameData.empty() && d.EngGameData.empty() && d.JapGameData.empty() && d.KorEditorData.empty() && d.EngEditorData.empty() &&
           d.JapEditorData.empty() && d.KorVariables == GameVariable{} && d.EngVariables == GameVariable{} &&
           d.JapVariables == GameVariable{};
}

const char* originName(engine::HttpCache::Origin origin) {
    using Origin = engine::HttpCache::Origin;
    switch (origin) {
        case Origin::NotModified: return GFWDataManager::NOT_MODIFIED;
        case Origin::Kept: return GFWDataManager::KEPT;
        case Origin::Network:
        case Origin::None: break;
    }
    return GFWDataManager::FROM_NETWORK;
}

// No body came and none is held, because the song database could not be reached.
bool unreachable(const engine::HttpCache::Answer& answer) {
    return !answer.hasBody() && answer.network.outcome == engine::HttpOutcome::ConnectionError;
}

std::optional<LEServerData> catalogueOf(const engine::HttpCache::Answer& answer) {
    auto parsed = LEServerData::Parse(answer.text());
    if (!parsed) {
        engine::logWarning("the song catalogue cannot be read: " + parsed.error().message);
        return std::nullopt;
    }
    if (holdsNothing(*parsed)) {
        engine::logWarning("the song database's answer holds no part of a song catalogue");
        return std::nullopt;
    }
    return std::move(*parsed);
}

}  // namespace

void GFWDataManager::awake() {
    engine::engine().application().setScreenMaySleep(false);
    if (instance) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(instance);
    gameObject().dontDestroyOnLoad();
    engine::Engine& e = engine::engine();
    catalogueCache_ = std::make_shared<engine::HttpCache>(e.http(), e.log(), keptCatalogue);
    mediaCache_ = std::make_shared<engine::HttpCache>(e.http(), e.log(), mediaCache);
}

void GFWDataManager::start() {
    engine::engine().application().setTargetFrameRate(TARGET_FRAME_RATE);
    clearListing();
    // With no GFW_Variables the game counts as production: the list is made by the UI manager and
    // nothing is downloaded.
    const bool production = GFW_Variables::instance ? GFW_Variables::instance->IS_PRODUCTION : true;
    if (production) {
        if (GFWUIManager::instance) GFWUIManager::instance->CreateFinalList();
        return;
    }
    startRoutine(StartLoadServerData());
}

// The icon routine only appends, so a second download starts from empty lists; an icon routine
// still under way from an earlier download sees it is no longer current and stops.
void GFWDataManager::LoadServerData() {
    // Raised before the new routine starts, so an icon run holding the old number stops after its
    // current wait.
    ++download_;
    clearListing();
    startRoutine(StartLoadServerData());
}

void GFWDataManager::clearListing() {
    songIconSprite.clear();
    songClip.clear();
    songName.clear();
    artistName.clear();
    heldIcons_.reset(0);
    iconDownloads_.reset(0);
    iconsWaiting_ = 0;
    heldShown_.clear();
    iconPictures_.clear();
}

// ---- the catalogue ----

engine::Routine GFWDataManager::StartLoadServerData() {
    OverlayHold overlay;
    failure.clear();
    const GFW_Variables* variables = GFW_Variables::instance;
    if (!variables || variables->databaseUrl().empty()) {
        engine::logWarning("no song database is set up (songDatabase.url in the configuration), so no song is listed");
        failDownload(NO_DATABASE);
        co_return;
    }
    engine::Task<Fetched<LEServerData>> request = fetchCatalogue();
    while (!request.done()) co_await engine::nextFrame();
    // Moved out, so the answer's body (the whole catalogue's text) goes before the list is built.
    if (const auto problem = readCatalogue(co_await request)) {
        failDownload(*problem);
        co_return;
    }
    listSongs(std::move(overlay));
}

// The list is built as soon as the catalogue is read, with the kept icons the first frame's share
// could show and the default icon elsewhere; the other icons follow behind it, row by row.
void GFWDataManager::listSongs(OverlayHold overlay) {
    fillListing();
    startRoutine(ShowHeldIcons(download_));
    if (GFWUIManager::instance) GFWUIManager::instance->WriteJson();
    onDataLoaded.invoke();
    overlay.release();
    for (int i = 0; i < ICON_DOWNLOADS; ++i) LoadTextures(download_);
}

engine::Task<GFWDataManager::Fetched<LEServerData>> GFWDataManager::fetchCatalogue() const {
    const GFW_Variables& variables = *GFW_Variables::instance;
    return fetchDecoded<LEServerData>(catalogueCache_, variables.databaseUrl() + CATALOGUE_PATH + variables.auth(),
                                      withStall(engine::HttpOptions::text()), catalogueOf);
}

// Only a body that reads as a catalogue replaces the one held, fresh or kept; anything else leaves
// it as it was. The kept one, standing in for an answer that could not be used, comes with a
// notice that says why and leaves the list usable.
std::optional<std::string> GFWDataManager::readCatalogue(Fetched<LEServerData> fetched) {
    const engine::HttpCache::Answer& answer = fetched.answer;
    if (!fetched.value) return whyNoCatalogue(answer.network);
    serverData = std::move(*fetched.value);
    fillLanguageTables();
    catalogueOrigin = originName(answer.origin);
    if (answer.origin == engine::HttpCache::Origin::Kept) tellKept(answer.network);
    return std::nullopt;
}

void GFWDataManager::tellKept(const engine::HttpResult& network) const {
    const bool answered = network.outcome != engine::HttpOutcome::ConnectionError;
    const std::string notice = whyNoCatalogue(network) + (answered ? PLAYING_KEPT : PLAYING_OFFLINE);
    engine::logWarning(notice);
    if (Loading::instance) Loading::instance->Notify(notice);
}

// Only a body that decodes is kept. A fresh body that does not decode (a login page, a spoilt
// file) leaves the held entry as it is, and the held one stands in for it; only a held entry that
// itself no longer decodes is dropped, and fetched whole when the server had confirmed it. A fetch
// that gives no value gives no body either: the network's answer says why.
template <class T, class Decode>
engine::Task<GFWDataManager::Fetched<T>> GFWDataManager::fetchDecoded(std::shared_ptr<engine::HttpCache> cache, std::string url,
                                                                      engine::HttpOptions options, Decode decode) {
    using Origin = engine::HttpCache::Origin;
    Fetched<T> fetched;
    const auto take = [&](engine::HttpCache::Answer answer) {
        fetched.answer = std::move(answer);
        fetched.value = fetched.answer.hasBody() ? decode(fetched.answer) : std::nullopt;
    };
    const std::string name = engine::HttpCache::keyOf(url);
    engine::Task<engine::HttpCache::Answer> first = cache->fetch(url, options);
    take(co_await first);
    if (!fetched.value && fetched.answer.origin == Origin::Network) {
        take(cache->heldInstead(url, std::move(fetched.answer)));
        if (fetched.value) engine::logWarning(name + ": the answer does not decode, so the copy kept on this device stands in");
    }
    if (!fetched.value && fetched.answer.hasBody()) {
        const bool confirmed = fetched.answer.origin == Origin::NotModified;
        engine::logWarning(name + ": the copy kept on this device does not decode, so it is dropped");
        cache->forget(url);
        if (confirmed) {
            engine::Task<engine::HttpCache::Answer> again = cache->fetch(url, options);
            take(co_await again);
        }
    }
    if (fetched.value) {
        cache->keep(url, fetched.answer);
    } else {
        fetched.answer.origin = Origin::None;
        fetched.answer.body.clear();
    }
    co_return fetched;
}

void GFWDataManager::fillLanguageTables() {
    const LEServerData& d = *serverData;
    // The order English, Korean, Japanese is what version indexes: 0, 1, 2. Both tables must keep
    // the same order.
    gameVariable = {d.EngVariables, d.KorVariables, d.JapVariables};
    gameVersion = {d.EngGameData, d.KorGameData, d.JapGameData};
}

void GFWDataManager::failDownload(const std::string& reason) {
    failure = reason;
    engine::logWarning("no song is listed: " + reason);
    if (MessagePanel::instance) MessagePanel::instance->Show(reason);
}

// ---- the icons ----

void GFWDataManager::fillListing() {
    clearListing();
    const std::vector<GameData>& records = languageList();
    for (const GameData& record : records) appendListing(record, defaultTxt);
    heldIcons_.reset(records.size());
    iconDownloads_.reset(records.size());
    iconsWaiting_ = records.size();
    iconPictures_.assign(records.size(), {});
}

void GFWDataManager::appendListing(const GameData& record, std::shared_ptr<const engine::Texture> icon) {
    songIconSprite.push_back(engine::spriteOf(std::move(icon), "icon " + record.UID));
    // An empty slot for the audio, which LoadSong fills; it keeps songClip as long as the other
    // lists.
    songClip.emplace_back();
    songName.push_back(record.SongName);
    artistName.push_back(record.ArtistName);
}

void GFWDataManager::LoadIconFirst(int index) {
    heldIcons_.askFirst(index);
    iconDownloads_.askFirst(index);
}

// Kept icons are shown without waiting for the network, a frame's share at a time so that no
// frame decodes them all; an icon whose download has ended already is not looked for.
engine::Routine GFWDataManager::ShowHeldIcons(int download) {
    while (download == download_ && heldIcons_.waiting() > 0) {
        int decoded = 0;
        for (int looked = 0; looked < HELD_ICON_LOOKS_PER_FRAME && decoded < HELD_ICONS_PER_FRAME; ++looked) {
            const std::optional<int> index = heldIcons_.next();
            if (!index) break;
            decoded += showHeldIcon(*index);
        }
        co_await engine::nextFrame();
    }
}

// True when a kept copy was decoded. One that does not decode is left to the download, which drops it.
bool GFWDataManager::showHeldIcon(int index) {
    const std::string& url = languageList()[static_cast<std::size_t>(index)].SongIconURL;
    engine::HttpCache::Answer held = mediaCache_->held(url);
    if (!held.hasBody()) return false;
    auto picture = engine::decodeImage(held.body, engine::HttpCache::keyOf(url));
    if (!picture) return true;
    heldShown_[url] = HeldIcon{held.etag, *picture};
    setIcon(index, *picture);
    return true;
}

// One of the ICON_DOWNLOADS routines that share the downloads: each starts the next as soon as
// its last one has come, unless ICONS_PER_FRAME have come in this frame already; then it waits
// for the next frame. Answers that come quickly would otherwise be taken one after another
// within one frame for as long as they kept coming.
engine::Task<> GFWDataManager::LoadTextures(int download) {
    for (;;) {
        while (iconsThisFrame() >= ICONS_PER_FRAME) co_await engine::nextFrame();
        const std::optional<int> index = iconDownloads_.next();
        if (!index) co_return;
        std::string url = languageList()[static_cast<std::size_t>(*index)].SongIconURL;
        std::shared_ptr<const engine::Texture> icon = co_await GetRemoteTexture(std::move(url));
        if (download != download_) co_return;
        settleIcon(*index, std::move(icon));
    }
}

int GFWDataManager::iconsThisFrame() {
    const std::int64_t frame = engine::time().frameCount();
    if (frame != iconFrame_) {
        iconFrame_ = frame;
        iconsInFrame_ = 0;
    }
    return iconsInFrame_;
}

// An icon that could not be fetched leaves what the row shows: the default, or a kept copy that
// decoded a moment ago.
void GFWDataManager::settleIcon(int index, std::shared_ptr<const engine::Texture> icon) {
    heldIcons_.take(index);
    --iconsWaiting_;
    iconsThisFrame();
    ++iconsInFrame_;
    if (icon) setIcon(index, std::move(icon));
}

void GFWDataManager::setIcon(int index, std::shared_ptr<const engine::Texture> icon) {
    const auto at = static_cast<std::size_t>(index);
    if (iconPictures_[at].lock() == icon) return;  // the picture on show already
    iconPictures_[at] = icon;
    songIconSprite[at] = listedIcon(languageList()[at], std::move(icon));
    onSongIconLoaded.invoke(index);
}

// An icon the media cache keeps waits there to be drawn: the row that shows it decodes it at the
// size it is drawn, so no song's pixels stay in memory while its row is out of view. One the cache
// does not keep stays decoded.
std::shared_ptr<const engine::Sprite> GFWDataManager::listedIcon(const GameData& record,
                                                                 std::shared_ptr<const engine::Texture> picture) const {
    std::string name = "icon " + record.UID;
    const std::string& url = record.SongIconURL;
    if (!mediaCache_ || !mediaCache_->held(url).hasBody()) return engine::spriteOf(std::move(picture), std::move(name));
    auto read = [cache = mediaCache_, url]() -> engine::Result<std::vector<unsigned char>> {
        engine::HttpCache::Answer held = cache->held(url);
        if (!held.hasBody()) return engine::Error{"icon " + engine::HttpCache::keyOf(url) + ": the media cache no longer holds it"};
        return std::move(held.body);
    };
    const engine::PictureSize size{picture->width(), picture->height()};
    return engine::spriteOf(std::make_shared<const engine::PictureSource>(std::move(name), size, std::move(read)));
}

std::shared_ptr<const engine::Texture> GFWDataManager::heldShown(const std::string& url, const std::string& etag) const {
    const auto found = heldShown_.find(url);
    return found != heldShown_.end() && found->second.etag == etag ? found->second.picture : nullptr;
}

// A kept copy that is on show already, confirmed or standing in, is taken as it is rather than decoded again.
engine::Task<GFWDataManager::Fetched<std::shared_ptr<const engine::Texture>>> GFWDataManager::fetchIcon(std::string url) {
    using Picture = std::shared_ptr<const engine::Texture>;
    const std::string name = engine::HttpCache::keyOf(url);
    return fetchDecoded<Picture>(
        mediaCache_, url, withStall(engine::HttpOptions::image()),
        [self = engine::ComponentRef<GFWDataManager>(this), url, name](const engine::HttpCache::Answer& answer) -> std::optional<Picture> {
            if (self && answer.origin != engine::HttpCache::Origin::Network)
                if (Picture shown = self->heldShown(url, answer.etag)) return shown;
            auto picture = engine::decodeImage(answer.body, name);
            if (!picture) engine::logWarning(picture.error().message);
            return picture ? std::optional<Picture>(*picture) : std::nullopt;
        });
}

engine::Task<std::shared_ptr<const engine::Texture>> GFWDataManager::GetRemoteTexture(std::string url) {
    engine::Task<Fetched<std::shared_ptr<const engine::Texture>>> request = fetchIcon(url);
    const Fetched<std::shared_ptr<const engine::Texture>> icon = co_await request;
    heldShown_.erase(url);
    co_return icon.value.value_or(nullptr);
}

// ---- song audio ----

engine::Task<GFWDataManager::Fetched<engine::AudioClipPtr>> GFWDataManager::fetchAudio(std::string url, engine::HttpOptions options) {
    return fetchAudio(mediaCacheInUse(), std::move(url), std::move(options));
}

engine::Task<GFWDataManager::Fetched<engine::AudioClipPtr>> GFWDataManager::fetchAudio(std::shared_ptr<engine::HttpCache> cache, std::string url,
                                                                                     engine::HttpOptions options) {
    const std::string name = engine::HttpCache::keyOf(url);
    return fetchDecoded<engine::AudioClipPtr>(std::move(cache), std::move(url), std::move(options),
                                              [name](const engine::HttpCache::Answer& answer) -> std::optional<engine::AudioClipPtr> {
                                                  auto clip = engine::loadOggVorbis(answer.body, name);
                                                  if (!clip) engine::logWarning(clip.error().message);
                                                  return clip ? std::optional<engine::AudioClipPtr>(*clip) : std::nullopt;
                                              });
}

// Audio may be fetched with no data manager about; then nothing is kept.
std::shared_ptr<engine::HttpCache> GFWDataManager::mediaCacheInUse() {
    if (instance && instance->mediaCache_) return instance->mediaCache_;
    engine::Engine& e = engine::engine();
    return std::make_shared<engine::HttpCache>(e.http(), e.log(), engine::HttpCacheSettings{});
}

engine::Task<engine::AudioClipPtr> GFWDataManager::GetAudioClip(std::string url) {
    // Uses the plain audio options, without this manager's stallSeconds; LoadSong passes options
    // that include it.
    return GetAudioClip(std::move(url), engine::HttpOptions::audio());
}

engine::Task<engine::AudioClipPtr> GFWDataManager::GetAudioClip(std::string url, engine::HttpOptions options) {
    engine::Task<Fetched<engine::AudioClipPtr>> request = fetchAudio(std::move(url), std::move(options));
    const Fetched<engine::AudioClipPtr> audio = co_await request;
    co_return audio.value.value_or(nullptr);
}

engine::Task<engine::AudioClipPtr> GFWDataManager::LoadSong(int index) {
    const GameData* record = entry(languageList(), index);
    if (!record || static_cast<std::size_t>(index) >= songClip.size()) {
        engine::logWarning("cannot load the audio of song " + std::to_string(index) + ": no song has that listing index");
        co_return nullptr;
    }
    engine::Task<engine::AudioClipPtr> load = loadAudio(index, record->SongName, record->SongURL, mediaCacheInUse(), SONG_DATABASE);
    engine::AudioClipPtr clip = co_await load;
    co_return clip;
}

engine::Task<engine::AudioClipPtr> GFWDataManager::LoadBuiltInSong(int index, GameData record) {
    if (builtInMusic.empty() || index < 0 || static_cast<std::size_t>(index) >= songClip.size()) co_return nullptr;
    engine::Engine& e = engine::engine();
    auto keepsNothing = std::make_shared<engine::HttpCache>(e.http(), e.log(), engine::HttpCacheSettings{});
    engine::Task<engine::AudioClipPtr> load =
        loadAudio(index, record.SongName, builtInMusic + record.UID + ".ogg", std::move(keepsNothing), BUILT_IN_MUSIC);
    engine::AudioClipPtr clip = co_await load;
    co_return clip;
}

engine::Task<engine::AudioClipPtr> GFWDataManager::loadAudio(int index, std::string song, std::string url,
                                                             std::shared_ptr<engine::HttpCache> cache, const char* unreachableSource) {
    OverlayHold overlay;
    engine::HttpOptions options = withStall(engine::HttpOptions::audio());
    options.progress = [](std::size_t received, std::size_t expected) {
        if (Loading::instance && expected > 0) Loading::instance->Tell(LOADING_MUSIC + std::to_string(received * 100 / expected) + "%");
    };
    engine::Task<Fetched<engine::AudioClipPtr>> request = fetchAudio(std::move(cache), std::move(url), std::move(options));
    const Fetched<engine::AudioClipPtr> audio = co_await request;
    // Offline, the default clip would play a song without its music: say why it cannot be played instead.
    if (!audio.value && unreachable(audio.answer)) {
        tellNotHeld(song, unreachableSource);
        co_return nullptr;
    }
    engine::AudioClipPtr clip = audio.value.value_or(defaultClip);
    if (static_cast<std::size_t>(index) < songClip.size()) songClip[static_cast<std::size_t>(index)] = clip;
    onSongDataLoaded.invoke(index, clip);
    co_return clip;
}

void GFWDataManager::tellNotHeld(const std::string& song, const char* unreachableSource) const {
    const std::string message = "The music of " + song + " is not on this device, and there is no connection to " + unreachableSource;
    engine::logWarning(message);
    if (Loading::instance) Loading::instance->Notify(message);
}

engine::AudioClipPtr GFWDataManager::GetAudioClip() const {
    const int index = GFWUIManager::instance ? GFWUIManager::instance->editorIndex : -1;
    const engine::AudioClipPtr* clip = entry(songClip, index);
    return clip ? *clip : nullptr;
}

std::string GFWDataManager::JsonData(int index) const {
    const GameData* record = entry(languageList(), index);
    return record ? record->EditData.Json.str() : std::string();
}

engine::HttpOptions GFWDataManager::withStall(engine::HttpOptions options) const {
    // Changes its own copy, so each request starts from fresh options of its kind.
    options.stallSeconds = stallSeconds;
    return options;
}

const std::vector<GameData>& GFWDataManager::languageList() const {
    // The method returns a reference, and callers keep pointers into it, so the empty list must
    // outlive the call.
    static const std::vector<GameData> none;
    return version >= 0 && version < LANGUAGES ? gameVersion[static_cast<std::size_t>(version)] : none;
}

}  // namespace quartet
