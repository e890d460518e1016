/*
 * Reads one song folder in four steps, for the song's values, its music, its icon and its chart,
 * and gathers what they find in two shared FindingLists, one of problems and one of warnings. A
 * step that fails records a problem and returns an empty optional, and the next step runs all the
 * same, so one reading reports on several files at once. The music comes before the chart because
 * the chart is checked against the music's length. A Song is put together from the four results
 * only if the problem list is still empty at the end.
 */
#include "tools/songdb/SongFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonReader.h"
#include "engine/storage/Files.h"
#include "tools/songdb/ChartChecker.h"
#include "tools/songdb/JsonTree.h"

namespace quartet::songdb {

namespace {

constexpr std::array<std::string_view, 3> LANGUAGES = {"en", "ko", "ja"};
// findIcon compares only these leading bytes with the file; the image itself is not decoded.
constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
constexpr std::string_view JPEG_SIGNATURE = "\xff\xd8\xff";

// Collects problems, or warnings, under one prefix: the song's folder and the file at hand.
class FindingList {
public:
    explicit FindingList(std::string folderName) : folderName_(std::move(folderName)) {}
    // For the folder "blue", a finding on song.json reads "blue/song.json: order: -1 is below 0".
    void add(std::string_view file, std::string_view finding) { found.push_back(fmt::format("{}/{}: {}", folderName_, file, finding)); }
    std::vector<std::string> found;

private:
    std::string folderName_;
};

// Folds over SongInfo::jsonFields(), so a field added there is known here without a change.
bool isKnownKey(std::string_view key) {
    return std::apply([&](const auto&... fields) { return ((fields.name == key) || ...); }, SongInfo::jsonFields());
}

// The UID names the song's media folder and its media addresses, so it keeps to safe characters.
bool isSafeIdentifier(std::string_view uid) {
    // The emptiness test is needed because all_of is true for an empty string.
    return !uid.empty() && std::all_of(uid.begin(), uid.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Each check runs whatever the others found. A missing language needs no test of its own: the
// empty default is not in LANGUAGES. An order of 0 passes.
void checkInfoValues(const SongInfo& info, FindingList& problems) {
    const auto required = [&](std::string_view key, const std::string& value) {
        if (value.empty()) problems.add(SongFolder::INFO_FILE, fmt::format("{}: missing or empty", key));
    };
    required("SongName", info.SongName);
    required("ArtistName", info.ArtistName);
    if (!isSafeIdentifier(info.UID))
        problems.add(SongFolder::INFO_FILE,
                     fmt::format("UID: \"{}\" must be letters, digits, '-' or '_', at least one", info.UID));
    if (std::find(LANGUAGES.begin(), LANGUAGES.end(), info.language) == LANGUAGES.end())
        problems.add(SongFolder::INFO_FILE, fmt::format("language: \"{}\" is not one of \"en\", \"ko\", \"ja\"", info.language));
    if (info.order < 0) problems.add(SongFolder::INFO_FILE, fmt::format("order: {} is below 0", info.order));
}

std::optional<SongInfo> readInfo(const std::filesystem::path& folder, bool& ordered, FindingList& problems) {
    const engine::Result<std::string> text = engine::readTextFile(folder / SongFolder::INFO_FILE);
    if (!text) {
        problems.add(SongFolder::INFO_FILE, text.error().message);
        return std::nullopt;
    }
    // This pass looks only at key names. Text that does not parse, or is not an object, is left
    // for readJson below to judge, and ordered then keeps the caller's false.
    const engine::Result<JsonTree> tree = JsonTree::parse(*text);
    if (tree && tree->isObject()) {
        const std::vector<std::string> keys = tree->rootKeys();
        for (const std::string& key : keys)
            if (!isKnownKey(key)) problems.add(SongFolder::INFO_FILE, fmt::format("unknown key \"{}\"", key));
        // SongInfo::order is 0 both when the key is absent and when it is written as 0, so only
        // the key list can tell the two apart.
        ordered = std::find(keys.begin(), keys.end(), "order") != keys.end();
    }
    const engine::Result<SongInfo> info = engine::readJson<SongInfo>(*text);
    if (!info) {
        problems.add(SongFolder::INFO_FILE, info.error().message);
        return std::nullopt;
    }
    // Bad values do not empty the result; they count through the problem list, which read() looks
    // at.
    checkInfoValues(*info, problems);
    return *info;
}

std::optional<double> readMusicLength(const std::filesystem::path& folder, FindingList& problems) {
    const engine::Result<engine::AudioClipPtr> clip = engine::loadOggVorbisFile(folder / SongFolder::MUSIC_FILE);
    if (!clip) {
        problems.add(SongFolder::MUSIC_FILE, clip.error().message);
        return std::nullopt;
    }
    return (*clip)->length();
}

std::optional<std::filesystem::path> findIcon(const std::filesystem::path& folder, FindingList& problems) {
    const std::filesystem::path png = folder / SongFolder::PNG_ICON_FILE;
    const std::filesystem::path jpeg = folder / SongFolder::JPEG_ICON_FILE;
    const bool hasPng = std::filesystem::exists(png), hasJpeg = std::filesystem::exists(jpeg);
    // Equal flags mean both icons or neither, and either way there is no single file to choose.
    // With both, the finding is filed under "icon.*"; with neither, under icon.png.
    if (hasPng == hasJpeg) {
        problems.add(hasPng ? "icon.*" : SongFolder::PNG_ICON_FILE,
                     hasPng ? "both icon.png and icon.jpg are there; keep one" : "no icon.png or icon.jpg");
        return std::nullopt;
    }
    const std::filesystem::path icon = hasPng ? png : jpeg;
    const std::string_view signature = hasPng ? PNG_SIGNATURE : JPEG_SIGNATURE;
    const engine::Result<std::string> bytes = engine::readTextFile(icon);
    if (!bytes) {
        problems.add(icon.filename().string(), bytes.error().message);
        return std::nullopt;
    }
    if (!std::string_view(*bytes).starts_with(signature)) {
        problems.add(icon.filename().string(), hasPng ? "not a PNG image" : "not a JPEG image");
        return std::nullopt;
    }
    return icon;
}

std::optional<std::string> readChart(const std::filesystem::path& folder, std::optional<double> musicSeconds, FindingList& problems,
                                     FindingList& warnings) {
    const engine::Result<std::string> text = engine::readTextFile(folder / SongFolder::CHART_FILE);
    if (!text) {
        problems.add(SongFolder::CHART_FILE, text.error().message);
        return std::nullopt;
    }
    // An empty musicSeconds, left by music that could not be read, still lets the rest of the
    // chart be checked. The text is returned even when the report holds problems, since these
    // already keep the song out.
    const ChartReport report = ChartChecker::check(*text, musicSeconds);
    for (const std::string& problem : report.problems) problems.add(SongFolder::CHART_FILE, problem);
    for (const std::string& warning : report.warnings) warnings.add(SongFolder::CHART_FILE, warning);
    return *text;
}

}  // namespace

SongReading SongFolder::read(const std::filesystem::path& folder) {
    const std::string folderName = folder.filename().string();
    FindingList problems(folderName), warnings(folderName);
    bool ordered = false;
    const std::optional<SongInfo> info = readInfo(folder, ordered, problems);
    const std::optional<double> musicSeconds = readMusicLength(folder, problems);
    const std::optional<std::filesystem::path> icon = findIcon(folder, problems);
    const std::optional<std::string> chart = readChart(folder, musicSeconds, problems, warnings);
    // The dereferences below rely on this test: each step that returns an empty optional has added
    // a problem first. A new step must keep to that.
    if (!problems.found.empty()) return {std::nullopt, std::move(problems.found), std::move(warnings.found)};
    return {Song{*info, ordered, folderName, *chart, folder / MUSIC_FILE, *icon}, {}, std::move(warnings.found)};
}

}  // namespace quartet::songdb
