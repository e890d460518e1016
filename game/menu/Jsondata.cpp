/*
 * Hands both directions to the engine's JSON reader and writer, with Jsondata as the shape of the
 * text.
 */
#include "game/menu/Jsondata.h"

#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

namespace quartet {

engine::Result<Jsondata> Jsondata::Parse(std::string_view text) { return engine::readJson<Jsondata>(text); }

std::string Jsondata::Write() const { return engine::writeJson(*this); }

}  // namespace quartet
