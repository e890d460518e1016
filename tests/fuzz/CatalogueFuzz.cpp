#include "game/common/SongData.h"
#include "game/menu/Jsondata.h"
#include "game/menu/LEServerData.h"
#include "tests/fuzz/FuzzTargets.h"

namespace quartet::fuzz {

// The local catalogue is written by the game and read at the next start, so what Jsondata
// accepts must survive being written; the menu then parses every song's chart text.
void fuzzCatalogue(Input input) {
    const std::string_view text = asText(input);
    if (const engine::Result<Jsondata> document = Jsondata::Parse(text)) {
        const std::string written = document->Write();
        const engine::Result<Jsondata> again = Jsondata::Parse(written);
        if (!again) broken("catalogue", "a catalogue it accepted, once written, is refused: " + again.error().message);
        if (again->Write() != written) broken("catalogue", "a catalogue it accepted reads back different: " + written);
        for (const GameData& song : document->data) (void)SongData::Parse(song.EditData.Json);
    }
    (void)LEServerData::Parse(text);
}

}  // namespace quartet::fuzz
