/*
 * Reads the answer's text twice: once for the field values, once for its keys, because a record
 * read without errors doesn't show whether any known key was there. The key check and the error's
 * key list both walk ServerData::jsonFields(), so a field added there is covered here too.
 */
#include "game/integration/ServerData.h"

#include <algorithm>
#include <vector>

#include "engine/json/JsonReader.h"

namespace quartet {

namespace {

// A key of the document with a value: a null counts as absent, as the reader treats it.
bool holdsAKeyOf(const std::vector<std::string>& keys) {
    // The fold stops at the first match and is false for an empty key list, so "{}" is refused.
    return std::apply([&](const auto&... fields) { return ((std::find(keys.begin(), keys.end(), fields.name) != keys.end()) || ...); },
                      ServerData::jsonFields());
}

std::string keyList() {
    std::string list;
    std::apply([&](const auto&... fields) { ((list += (list.empty() ? "" : ", ") + std::string(fields.name)), ...); },
               ServerData::jsonFields());
    return list;
}

}  // namespace

engine::Result<ServerData> ServerData::Parse(std::string_view text) {
    engine::Result<ServerData> document = engine::readJson<ServerData>(text);
    if (!document) return document;
    const engine::Result<std::vector<std::string>> keys = engine::readKeys(text);
    if (!keys) return keys.error();
    if (!holdsAKeyOf(*keys)) return engine::Error{"the root: holds none of the settings' keys (" + keyList() + ")"};
    return document;
}

}  // namespace quartet
