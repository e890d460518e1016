#pragma once
// The My songs tab of the menu: its content in the home panel where the song list shows (the add
// button, the progress bar, the tab's words and its list of rows), the question before a song is
// deleted over everything, and the component that runs them on an object of its own.
#include <cstdint>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace quartet {

class MySongs;

class MySongsPanel {
public:
    /// What the tab is built with.
    struct Settings {
        std::filesystem::path folder;  // where the songs are stored; empty: none can be added
        std::uintmax_t maxFileBytes = 64 << 20;
        std::uintmax_t maxChartBytes = 8 << 20;
    };

    /// Builds the tab's content under the home panel, hidden; returns the component that runs it.
    static MySongs& build(engine::Scene& scene, engine::Transform& home, const Settings& settings);
    /// Builds the question before a song is deleted under the canvas, hidden, for the component.
    static void addDeleteQuestion(MySongs& songs, engine::Transform& canvas);
};

}  // namespace quartet
