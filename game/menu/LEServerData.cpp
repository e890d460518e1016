/*
 * Turns a text into the catalogue through the engine's JSON reader; a failure comes back in the
 * Result.
 */
#include "game/menu/LEServerData.h"

#include "engine/json/JsonReader.h"

namespace quartet {

engine::Result<LEServerData> LEServerData::Parse(std::string_view text) { return engine::readJson<LEServerData>(text); }

}  // namespace quartet
