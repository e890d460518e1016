#include "engine/json/JsonWriter.h"
#include "game/common/SongData.h"
#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

// The catalogue carries each chart as text the game wrote, and the menu parses it again: a chart
// accepted once must read back whole after it is written.
void fuzzChart(Input input) {
    const engine::Result<SongData> chart = SongData::Parse(asText(input));
    if (!chart) return;
    const std::string written = engine::writeJson(*chart);
    const engine::Result<SongData> again = SongData::Parse(written);
    if (!again) broken("chart", "a chart it accepted, once written, is refused: " + again.error().message);
    if (!(*again == *chart)) broken("chart", "a chart it accepted reads back different after it is written: " + written);
}

}  // namespace quartet::fuzz
