#pragma once
// The rules the project's includes keep (docs/ARCHITECTURE.md, "What may include what"): the
// layer order (the engine includes only itself; the game only the engine and itself; a backend
// only the engine and its own folder, the browser's also the desktop's) and no cycle between the
// game's folders (game/board may include game/menu, or the other way round, never both, nor
// round through others). Each breach is a message naming the include that makes it.
#include <string>
#include <vector>

#include "tools/includecheck/IncludeScan.h"

namespace quartet::includecheck {

class IncludeRules {
public:
    /// One message per include against the layer order: "FILE:LINE includes "PATH": RULE".
    static std::vector<std::string> layerBreaches(const std::vector<Include>& includes);
    /// One message per cycle between game/ folders: the folders round the cycle, then the
    /// include that makes each of its steps.
    static std::vector<std::string> folderCycles(const std::vector<Include>& includes);
    /// Both of the above.
    static std::vector<std::string> breaches(const std::vector<Include>& includes);
    /// The game folder a path lies in ("game/board" for "game/board/Home.h"), or empty outside game/.
    static std::string gameFolderOf(const std::string& path);
};

}  // namespace quartet::includecheck
