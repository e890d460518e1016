#pragma once
// Short messages the engine has for the player (progress that cannot be saved), one per part of
// the engine that raised it; a backend shows them over the game for as long as they stand.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quartet::engine {

class Notices {
public:
    /// Shows a text for a source, in place of what that source showed before.
    void show(std::string_view source, std::string text) {
        for (auto& [from, shown] : notices_)
            if (from == source) {
                shown = std::move(text);
                return;
            }
        notices_.emplace_back(std::string(source), std::move(text));
    }
    /// Takes a source's text away; a source that shows nothing is no error.
    void clear(std::string_view source) { std::erase_if(notices_, [&](const auto& notice) { return notice.first == source; }); }
    /// The texts that stand, in the order their sources first showed them.
    std::vector<std::string> texts() const {
        std::vector<std::string> texts;
        for (const auto& notice : notices_) texts.push_back(notice.second);
        return texts;
    }

private:
    std::vector<std::pair<std::string, std::string>> notices_;  // source, text
};

}  // namespace quartet::engine
