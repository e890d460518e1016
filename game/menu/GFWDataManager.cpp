/*
 * Downloads the song catalogue, takes one language's records and builds the song listing from them
 * icon by icon; song audio is fetched later, on demand. StartLoadServerData checks the
 * configuration, readCatalogue validates the answer and fills the language tables, and
 * LoadTextures appends the entries and announces the finished list. The listing is four parallel
 * lists (sprite, clip, name, artist) whose index matches the record's place in languageList(), so
 * they must grow and be cleared together. The download_ counter tells an older icon run that a
 * newer download has begun.
 */
#include "game/menu/GFWDataManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/board/GFW_Variables.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/MessagePanel.h"

namespace quartet {

namespace {

constexpr const char* NO_DATABASE = "No song database is set up";
constexpr const char* NOT_A_CATALOGUE = "The song database sent something that is not a song catalogue";
constexpr const char* LOADING_SONGS = "Loading songs ";

// Bounds-checked access: null for an index outside the list. The pointer goes into the list
// itself, so it must not be kept across a wait during which the list may be refilled.
template <class T>
const T* at(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// Why an answer carries no catalogue, in the player's words; none for an answer with a body.
std::optional<std::string> whyNoAnswer(const engine::HttpResult& answer) {
    using engine::HttpFailure;
    const std::string status = std::to_string(answer.status);
    switch (answer.outcome) {
        case engine::HttpOutcome::Success: return std::nullopt;
        // A not-modified answer has no body to read, so it counts as no catalogue.
        case engine::HttpOutcome::NotModified: return std::string(NOT_A_CATALOGUE);
        case engine::HttpOutcome::HttpError:
            // 401 and 403 get their own words, since they point to the access settings rather than
            // to a failing server.
            if (answer.status == 401 || answer.status == 403) return "The song database refused the request (" + status + ")";
            return "The song database answered with an error (" + status + ")";
        case engine::HttpOutcome::ConnectionError:
        case engine::HttpOutcome::Refused: break;
    }
    // Reached only for a connection error or a refused request, where the reason is in failure
    // rather than in the status.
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

}  // namespace

void GFWDataManager::awake() {
    // Comes before the duplicate check, so it is set again even by a manager that then destroys
    // itself.
    engine::engine().application().setScreenMaySleep(false);
    if (instance) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(instance);
    gameObject().dontDestroyOnLoad();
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
}

// ---- the catalogue ----

engine::Routine GFWDataManager::StartLoadServerData() {
    // Held from before the request; the early exits below drop it with this scope.
    OverlayHold overlay;
    // Cleared first, so an earlier download's reason does not outlast a new attempt.
    failure.clear();
    const GFW_Variables* variables = GFW_Variables::instance;
    // Also protects fetchCatalogue, which dereferences the instance without a check.
    if (!variables || variables->databaseUrl().empty()) {
        engine::logWarning("no song database is set up (songDatabase.url in the configuration), so no song is listed");
        failDownload(NO_DATABASE);
        co_return;
    }
    engine::Task<engine::HttpResult> request = fetchCatalogue();
    while (!request.done()) co_await engine::nextFrame();
    if (const auto problem = readCatalogue(request.result())) {
        failDownload(*problem);
        co_return;
    }
    // The hold moves on with the work, so one overlay spans both the catalogue and the icons.
    LoadTextures(std::move(overlay));
}

engine::Task<engine::HttpResult> GFWDataManager::fetchCatalogue() const {
    const GFW_Variables& variables = *GFW_Variables::instance;
    return engine::engine().http().get(variables.databaseUrl() + CATALOGUE_PATH + variables.auth(), withStall(engine::HttpOptions::text()));
}

// Only a 2xx body that reads as a catalogue replaces the one held; anything else leaves it as it was.
std::optional<std::string> GFWDataManager::readCatalogue(const engine::HttpResult& answer) {
    if (auto why = whyNoAnswer(answer)) return why;
    auto parsed = LEServerData::Parse(answer.text());
    if (!parsed) {
        engine::logWarning("the song catalogue cannot be read: " + parsed.error().message);
        return std::string(NOT_A_CATALOGUE);
    }
    // Such an answer parses without an error and would otherwise replace a good catalogue with an
    // empty one.
    if (holdsNothing(*parsed)) {
        engine::logWarning("the song database's answer holds no part of a song catalogue");
        return std::string(NOT_A_CATALOGUE);
    }
    // Must precede fillLanguageTables, which reads serverData.
    serverData = std::move(*parsed);
    fillLanguageTables();
    catalogueOrigin = FROM_NETWORK;
    return std::nullopt;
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

engine::Task<> GFWDataManager::LoadTextures(OverlayHold overlay) {
    // Remembered for the whole run. If this is 1 and LoadServerData raises the counter to 2, the
    // check after the next icon ends this run before it appends to the new listing.
    const int download = download_;
    // A copy: the tables may be refilled by a later download while this one waits.
    const std::vector<GameData> records = languageList();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Counts the icons already handled: with 12 songs it runs from 0 / 12 to 11 / 12.
        if (Loading::instance) Loading::instance->Tell(LOADING_SONGS + std::to_string(i) + " / " + std::to_string(records.size()));
        std::shared_ptr<const engine::Texture> icon = co_await GetRemoteTexture(records[i].SongIconURL);
        if (download != download_) co_return;
        // A song whose icon fails is still listed, with the default picture; skipping it would
        // shift every later index away from its record.
        appendListing(records[i], icon ? std::move(icon) : defaultTxt);
    }
    // Reached only by a run that was not overtaken, so listeners are not told of a partial list.
    if (GFWUIManager::instance) GFWUIManager::instance->WriteJson();
    onDataLoaded.invoke();
    overlay.release();
}

engine::Task<engine::Result<std::shared_ptr<const engine::Texture>>> GFWDataManager::fetchIcon(std::string url) const {
    return engine::engine().http().getImage(std::move(url), withStall(engine::HttpOptions::image()));
}

engine::Task<std::shared_ptr<const engine::Texture>> GFWDataManager::GetRemoteTexture(std::string url) {
    engine::Task<engine::Result<std::shared_ptr<const engine::Texture>>> request = fetchIcon(std::move(url));
    while (!request.done()) co_await engine::waitRealtime(POLL_SECONDS);
    const auto& picture = request.result();
    // The error is reduced to null here; LoadTextures puts the default picture in its place.
    co_return picture ? *picture : nullptr;
}

void GFWDataManager::appendListing(const GameData& record, std::shared_ptr<const engine::Texture> icon) {
    songIconSprite.push_back(engine::spriteOf(std::move(icon), "icon " + record.UID));
    // An empty slot for the audio, which LoadSong fills; it keeps songClip as long as the other
    // lists.
    songClip.emplace_back();
    songName.push_back(record.SongName);
    artistName.push_back(record.ArtistName);
}

// ---- song audio ----

engine::Task<engine::Result<engine::AudioClipPtr>> GFWDataManager::fetchAudio(std::string url, engine::HttpOptions options) {
    return engine::engine().http().getAudio(std::move(url), std::move(options));
}

engine::Task<engine::AudioClipPtr> GFWDataManager::GetAudioClip(std::string url) {
    // Uses the plain audio options, without this manager's stallSeconds; LoadSong passes options
    // that include it.
    return GetAudioClip(std::move(url), engine::HttpOptions::audio());
}

engine::Task<engine::AudioClipPtr> GFWDataManager::GetAudioClip(std::string url, engine::HttpOptions options) {
    engine::Task<engine::Result<engine::AudioClipPtr>> request = fetchAudio(std::move(url), std::move(options));
    while (!request.done()) co_await engine::waitRealtime(POLL_SECONDS);
    const auto& clip = request.result();
    co_return clip ? *clip : nullptr;
}

engine::Task<engine::AudioClipPtr> GFWDataManager::LoadSong(int index) {
    const GameData* record = at(languageList(), index);
    // While icons are still arriving a record can exist without its listing entry; such a song is
    // refused as well.
    if (!record || static_cast<std::size_t>(index) >= songClip.size()) {
        engine::logWarning("cannot load the audio of song " + std::to_string(index) + ": no song has that listing index");
        co_return nullptr;
    }
    OverlayHold overlay;
    // The record is not used after this wait, because a new download may have replaced the table
    // it points into.
    engine::AudioClipPtr clip = co_await GetAudioClip(record->SongURL, withStall(engine::HttpOptions::audio()));
    // The fallback is stored and announced like real audio, so listeners and GetAudioClip() get
    // the same clip.
    if (!clip) clip = defaultClip;
    // Checked again because the lists may have been cleared during the wait.
    if (static_cast<std::size_t>(index) < songClip.size()) songClip[static_cast<std::size_t>(index)] = clip;
    onSongDataLoaded.invoke(index, clip);
    co_return clip;
}

engine::AudioClipPtr GFWDataManager::GetAudioClip() const {
    // With no UI manager the index is -1, which at() turns into null.
    const int index = GFWUIManager::instance ? GFWUIManager::instance->editorIndex : -1;
    const engine::AudioClipPtr* clip = at(songClip, index);
    return clip ? *clip : nullptr;
}

std::string GFWDataManager::JsonData(int index) const {
    const GameData* record = at(languageList(), index);
    // An unknown index gives an empty text rather than an error.
    return record ? record->EditData.Json : std::string();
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
