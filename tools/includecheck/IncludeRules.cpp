/*
 * Checks a list of includes in two independent passes and returns each breach as text; an empty
 * result means none was found. The layer pass compares path prefixes against a fixed table. The
 * cycle pass reduces the includes to a graph of game folders, works out what each folder can
 * reach, and groups folders that reach one another. For each group it then searches breadth first
 * for one short cycle to print. Nothing is kept between calls except the constant table.
 */
#include "tools/includecheck/IncludeRules.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace quartet::includecheck {

namespace {

// Folder prefixes end in a slash, so "game/" cannot match a path such as "gamepad/x.h".
struct Layer {
    const char* folder;
    std::vector<const char*> mayInclude;
    const char* rule;
};

const std::vector<Layer>& layers() {
    static const std::vector<Layer> all{
        {"engine/", {"engine/"}, "engine/ may include only engine/"},
        {"game/", {"engine/", "game/"}, "game/ may include only engine/ and game/"},
        {"backends/headless/", {"engine/", "backends/headless/"}, "backends/headless/ may include only engine/ and its own folder"},
        {"backends/sdl/", {"engine/", "backends/sdl/"}, "backends/sdl/ may include only engine/ and its own folder"},
        {"backends/web/", {"engine/", "backends/sdl/", "backends/web/"}, "backends/web/ may include only engine/, backends/sdl/ and its own folder"},
    };
    return all;
}

// Searching backwards from position 0 tests only the start of the text, not the rest of it.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string describe(const Include& include) { return include.file + ":" + std::to_string(include.line) + " includes \"" + include.target + "\""; }

// Between game folders: for each folder, the folders it includes and the first include that does.
using FolderGraph = std::map<std::string, std::map<std::string, Include>>;

FolderGraph folderGraph(const std::vector<Include>& includes) {
    FolderGraph graph;
    for (const Include& include : includes) {
        const std::string from = IncludeRules::gameFolderOf(include.file);
        const std::string to = IncludeRules::gameFolderOf(include.target);
        // Includes within one folder add no edge, so a cycle has at least two folders. emplace
        // keeps the include already stored, so the first one in input order is the one reported.
        if (!from.empty() && !to.empty() && from != to) graph[from].emplace(to, include);
    }
    return graph;
}

std::set<std::string> reachableFrom(const FolderGraph& graph, const std::string& start) {
    // The start is not marked as seen, so it turns up in the result only when some path leads back
    // to it. folderCycles relies on this to detect a cycle.
    std::set<std::string> seen;
    std::deque<std::string> waiting{start};
    while (!waiting.empty()) {
        const std::string folder = waiting.front();
        waiting.pop_front();
        const auto out = graph.find(folder);
        if (out == graph.end()) continue;
        for (const auto& [to, include] : out->second)
            if (seen.insert(to).second) waiting.push_back(to);
    }
    return seen;
}

// The shortest way from start back to itself through the given folders, as the includes taken.
std::vector<Include> shortestCycle(const FolderGraph& graph, const std::string& start, const std::set<std::string>& within) {
    std::map<std::string, Include> cameBy;
    std::deque<std::string> waiting{start};
    while (!waiting.empty()) {
        const std::string folder = waiting.front();
        waiting.pop_front();
        // at() throws for a folder without outgoing edges, so every folder in the given set must
        // be a key of the graph.
        for (const auto& [to, include] : graph.at(folder)) {
            if (!within.contains(to) || (to != start && cameBy.contains(to))) continue;
            if (to != start) {
                cameBy.emplace(to, include);
                waiting.push_back(to);
                continue;
            }
            std::vector<Include> steps{include};
            // Walks back from the closing include. For a -> b -> c -> a it collects c -> a, b ->
            // c, a -> b, which the reversal puts in travel order.
            for (std::string at = folder; at != start; at = IncludeRules::gameFolderOf(cameBy.at(at).file)) steps.push_back(cameBy.at(at));
            std::reverse(steps.begin(), steps.end());
            return steps;
        }
    }
    return {};
}

std::string cycleMessage(const std::vector<Include>& steps) {
    // Needs at least one step, since front() on an empty vector is undefined.
    std::string round = IncludeRules::gameFolderOf(steps.front().file);
    for (const Include& step : steps) round += " -> " + IncludeRules::gameFolderOf(step.target);
    std::string message = "include cycle between game/ folders: " + round;
    for (const Include& step : steps) message += "\n  " + describe(step);
    return message;
}

}  // namespace

std::string IncludeRules::gameFolderOf(const std::string& path) {
    if (!startsWith(path, "game/")) return {};
    // The search starts just after "game/". "game/board/x/Y.h" gives "game/board", while
    // "game/Main.h" has no further slash and counts as folder "game".
    const std::size_t slash = path.find('/', 5);
    return slash == std::string::npos ? "game" : path.substr(0, slash);
}

std::vector<std::string> IncludeRules::layerBreaches(const std::vector<Include>& includes) {
    std::vector<std::string> messages;
    for (const Include& include : includes) {
        for (const Layer& layer : layers()) {
            // A file under none of the listed folders matches no layer and is not checked.
            if (!startsWith(include.file, layer.folder)) continue;
            const bool allowed = std::any_of(layer.mayInclude.begin(), layer.mayInclude.end(),
                                             [&](const char* folder) { return startsWith(include.target, folder); });
            if (!allowed) messages.push_back(describe(include) + ": " + layer.rule);
        }
    }
    return messages;
}

std::vector<std::string> IncludeRules::folderCycles(const std::vector<Include>& includes) {
    const FolderGraph graph = folderGraph(includes);
    std::map<std::string, std::set<std::string>> reaches;
    for (const auto& [folder, out] : graph) reaches[folder] = reachableFrom(graph, folder);
    std::vector<std::string> messages;
    std::set<std::string> reported;
    for (const auto& [folder, reached] : reaches) {
        // With a <-> b and b <-> c, all three form one knot and only a -> b -> a is printed; b and
        // c are then skipped as reported.
        if (reported.contains(folder) || !reached.contains(folder)) continue;
        // The folders that reach this one and are reached by it: one knot of includes, told once.
        std::set<std::string> knot;
        for (const std::string& other : reached)
            if (const auto back = reaches.find(other); back != reaches.end() && back->second.contains(folder)) knot.insert(other);
        reported.insert(knot.begin(), knot.end());
        messages.push_back(cycleMessage(shortestCycle(graph, folder, knot)));
    }
    return messages;
}

std::vector<std::string> IncludeRules::breaches(const std::vector<Include>& includes) {
    std::vector<std::string> messages = layerBreaches(includes);
    for (std::string& cycle : folderCycles(includes)) messages.push_back(std::move(cycle));
    return messages;
}

}  // namespace quartet::includecheck
