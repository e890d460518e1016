#pragma once
// Charts for tests, built in code and written as the chart editor's text. Only the keys a test
// sets are written, in the editor's order, and every value as given, in range or not, so a test
// hands the reader exactly the chart it means: TestChart().speed(6).tile(10, 0).tile(14, 1, 3).json().
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

namespace quartet::testing {

class TestChart {
public:
    TestChart& difficulty(std::string level) { return set(difficulty_, std::move(level)); }
    TestChart& gemsToEarn(long long gems) { return set(gemsToEarn_, gems); }
    TestChart& gemsToUnlock(long long gems) { return set(gemsToUnlock_, gems); }
    TestChart& songName(std::string name) { return set(songName_, std::move(name)); }
    TestChart& speed(double unitsPerSecond) { return set(speed_, unitsPerSecond); }
    /// One chart entry: tileCount 1 is a short tile, 2 or more a long one, 0 or less no tile.
    TestChart& tile(double time, int column, int tileCount = 1) {
        tileData_ += fmt::format(R"({}{{"time":{},"column":{},"tileCount":{}}})", tileData_.empty() ? "" : ",", time, column, tileCount);
        hasTiles_ = true;
        return *this;
    }
    /// Writes "tileData" even while it holds no entry.
    TestChart& noTiles() { return set(hasTiles_, true); }
    /// One theme cue.
    TestChart& cue(double changeTime) {
        colorChange_ += fmt::format(R"({}{{"changeTime":{}}})", colorChange_.empty() ? "" : ",", changeTime);
        hasCues_ = true;
        return *this;
    }
    /// Writes "colorChange" even while it holds no cue.
    TestChart& noCues() { return set(hasCues_, true); }

    /// The chart's text.
    std::string json() const {
        std::vector<std::string> header, top;
        if (difficulty_) header.push_back(fmt::format(R"("difficultyLevel":"{}")", *difficulty_));
        if (gemsToEarn_) header.push_back(fmt::format(R"("gemsToEarn":{})", *gemsToEarn_));
        if (gemsToUnlock_) header.push_back(fmt::format(R"("gemsToUnlock":{})", *gemsToUnlock_));
        if (!header.empty()) top.push_back(fmt::format(R"("header":{{{}}})", fmt::join(header, ",")));
        if (songName_) top.push_back(fmt::format(R"("songName":"{}")", *songName_));
        if (speed_) top.push_back(fmt::format(R"("speed":{})", *speed_));
        if (hasTiles_) top.push_back(R"("tileData":[)" + tileData_ + "]");
        if (hasCues_) top.push_back(R"("colorChange":[)" + colorChange_ + "]");
        return fmt::format("{{{}}}", fmt::join(top, ","));
    }

private:
    template <class T, class V>
    TestChart& set(T& field, V value) {
        field = std::move(value);
        return *this;
    }

    std::optional<std::string> difficulty_, songName_;
    std::optional<long long> gemsToEarn_, gemsToUnlock_;
    std::optional<double> speed_;
    std::string tileData_, colorChange_;
    bool hasTiles_ = false, hasCues_ = false;
};

}  // namespace quartet::testing
