#include "game/menu/LocalCatalogue.h"

#include <charconv>
#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/storage/Files.h"
#include "game/menu/Jsondata.h"

namespace quartet {

namespace {

// The version after a catalogue's "JsonVersion": one tenth more, in 32-bit arithmetic, written in
// the float's general format: seven significant digits, trailing zeros dropped, one decimal kept for
// a whole number ("1.3", "2.0"), so the text never shows the binary drift of the sum. Text that is
// no number counts as 0.
std::string nextJsonVersion(const std::string& version) {
    float value = 0;
    std::from_chars(version.data(), version.data() + version.size(), value);
    const float next = value + 0.1f;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, next, std::chars_format::general, 7).ptr;
    std::string text(buffer, end);
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

}  // namespace

// The local catalogue file is only ever rewritten, never created, and left as it is when its
// old content cannot be read: nothing it held is lost to a failed export.
void LocalCatalogue::write(const std::vector<GameData>& gameData, const GameVariable& gameVariable) const {
    std::error_code error;
    if (filepath.empty() || !std::filesystem::exists(filepath, error)) {
        engine::logError("File not found: " + filepath);
        return;
    }
    const auto old = engine::readTextFile(filepath, static_cast<std::uintmax_t>(fileLimits.catalogueBytes));
    if (!old) {
        engine::logError(old.error().message);
        return;
    }
    Jsondata document;
    document.JsonVersion = "1.0";
    if (!old->empty()) {
        const auto parsed = Jsondata::Parse(*old);
        if (!parsed) {
            engine::logWarning("the local song catalogue " + filepath +
                               " cannot be read, so it is left as it is: " + parsed.error().message);
            return;
        }
        document.JsonVersion = nextJsonVersion(parsed->JsonVersion);
    }
    document.Date = localDate();
    document.data = gameData;
    document.variable = gameVariable;
    const std::string text = document.Write();
    engine::log("jsondata" + text);
    if (const auto written = engine::replaceTextFile(filepath, text); !written) engine::logError(written.error().message);
}

}  // namespace quartet
