#pragma once
// What the theme tests share: an engine with one scene loaded, themes built from one colour
// per name, a manager built before waking as a scene builder does, and a change counter.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Color.h"
#include "game/theme/ThemeManager.h"

namespace quartet::engine {
inline void PrintTo(const Color& c, std::ostream* out) { *out << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')'; }
}  // namespace quartet::engine

namespace quartet::testing {

// An engine with one empty scene loaded, so new objects are active.
struct ThemeScene : engine::Engine {
    ThemeScene() {
        scenes().registerScene("Game", [](engine::Scene&) {});
        scenes().loadScene("Game");
        settle();
    }
};

inline ColorThemeData theme(std::string name, std::vector<ColorData> colors) { return {std::move(name), std::move(colors)}; }

inline ThemeManager& addManager(std::vector<ColorThemeData> themes, int startIndex = 0) {
    engine::Engine::BuildScope build;
    auto& manager = engine::Engine::current().createObject("Theme Manager").addComponent<ThemeManager>();
    manager.themeList = std::move(themes);
    manager.colorThemeIndex = startIndex;
    return manager;
}

// Counts change events.
class ChangeCounter : public engine::Component {
public:
    int calls = 0;
    void count() { ++calls; }
};

inline ChangeCounter& subscribeCounter(ThemeManager& manager) {
    auto& counter = engine::Engine::current().createObject("Counter").addComponent<ChangeCounter>();
    manager.onColorChangedEvent.add(&counter, &ChangeCounter::count);
    return counter;
}

}  // namespace quartet::testing
