#pragma once
// A song's bests beyond its stars: the best score, accuracy and combo of the runs that reached
// their result, each kept under a key of its own followed by the song's name (no separator) and
// never lowered. The result's high score ("HighScore") is stored only when its count-up ends;
// these are stored with the song's best stars as the run ends, in the same commit.
#include <string>

namespace quartet::engine {
class SettingsStore;
}

namespace quartet {

struct SongBests {
    static constexpr const char* SCORE_KEY = "Best Score";
    static constexpr const char* ACCURACY_KEY = "Best Accuracy";  // hundredths of a percent
    static constexpr const char* COMBO_KEY = "Best Combo";

    int score = 0;
    int accuracyHundredths = 0;  // 0 to 10000
    int combo = 0;

    /// The song's bests as stored: zeros for a song no run has finished yet.
    static SongBests read(const engine::SettingsStore& settings, const std::string& songName);
    /// Stores each of the run's values that is better than the song's stored one, and nothing else.
    static void storeBetter(engine::SettingsStore& settings, const std::string& songName, const SongBests& run);
    /// The accuracy in percent.
    float accuracy() const { return static_cast<float>(accuracyHundredths) / 100; }

    bool operator==(const SongBests&) const = default;
};

}  // namespace quartet
