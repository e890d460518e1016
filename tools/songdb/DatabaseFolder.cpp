/*
 * Hands back the catalogue's raw text only after a trial parse of it succeeds; the parsed
 * catalogue is dropped, so a caller that needs the structure parses the text again.
 */
#include "tools/songdb/DatabaseFolder.h"

#include "engine/storage/Files.h"
#include "game/menu/LEServerData.h"

namespace quartet::songdb {

engine::Result<std::string> DatabaseFolder::readDocument(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / DOCUMENT_FILE;
    engine::Result<std::string> text = engine::readTextFile(file);
    if (!text) return text;
    if (const auto catalogue = LEServerData::Parse(*text); !catalogue)
        return engine::Error{file.string() + ": " + catalogue.error().message};
    return text;
}

}  // namespace quartet::songdb
