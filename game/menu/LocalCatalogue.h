#pragma once
// The local song catalogue file of the downloaded mode: the listed language's records and list
// variables exported over it, its "JsonVersion" one tenth up and its "Date" today's. The file is
// only ever rewritten, never created, and left as it is when its old content cannot be read.
#include <string>
#include <vector>

#include "game/integration/FileLimits.h"
#include "game/menu/GameData.h"
#include "game/menu/GameVariable.h"

namespace quartet {

class LocalCatalogue {
public:
    /// The file and its size cap, as the menu's manager holds them (the scene sets them after this is made).
    LocalCatalogue(const std::string& file, const FileLimits& limits) : filepath(file), fileLimits(limits) {}

    /// Writes the records and list variables over the file; a failure is logged and the file is left whole.
    void write(const std::vector<GameData>& gameData, const GameVariable& gameVariable) const;

private:
    // The manager's own fields, by their names there.
    const std::string& filepath;
    const FileLimits& fileLimits;
};

}  // namespace quartet
