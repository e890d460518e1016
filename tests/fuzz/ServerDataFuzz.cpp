#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "game/integration/ServerData.h"
#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

// The document arrives from the network in online mode; what the reader accepts must be a
// document the writer gives back unchanged.
void fuzzServerData(Input input) {
    const engine::Result<ServerData> settings = ServerData::Parse(asText(input));
    if (!settings) return;
    const std::string written = engine::writeJson(*settings);
    const engine::Result<ServerData> again = ServerData::Parse(written);
    if (!again) broken("server-data", "a document it accepted, once written, is refused: " + again.error().message);
    if (!(*again == *settings)) broken("server-data", "a document it accepted reads back different: " + written);
}

}  // namespace quartet::fuzz
