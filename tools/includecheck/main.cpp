// quartet-include-check: checks the includes of a source tree against the layer order and for
// cycles between the game's folders; each breach is printed with the include that makes it, and
// the status is 1 when there is one (2 when the tree cannot be read).
#include <filesystem>
#include <iostream>

#include "tools/includecheck/IncludeRules.h"
#include "tools/includecheck/IncludeScan.h"

int main(int argc, char** argv) {
    using namespace quartet::includecheck;
    if (argc != 2) {
        std::cerr << "usage: quartet-include-check SOURCE_ROOT\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root / "engine")) {
        std::cerr << "quartet-include-check: " << root.string() << " holds no engine/ folder: not the project's source tree\n";
        return 2;
    }
    const std::vector<Include> includes = IncludeScan::of(root);
    const std::vector<std::string> breaches = IncludeRules::breaches(includes);
    for (const std::string& breach : breaches) std::cerr << breach << "\n";
    if (!breaches.empty()) return 1;
    std::cout << includes.size() << " includes keep the layer order, with no cycle between game/ folders\n";
    return 0;
}
