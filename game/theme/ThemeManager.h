#pragma once
// The scene's colour themes: which one is current, the pick of the next one (at random, never
// twice within one cycle) and the change event that theme-following components subscribe to.
// Changes come from outside: the chart's colour cues and the restart of a run.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "game/theme/ColorThemeData.h"

namespace quartet {

class ThemeManager : public engine::Component {
public:
    /// The parameterless change callbacks, called in the order added.
    using OnColorChangedEvent = engine::Event<>;

    static inline ThemeManager* instance = nullptr;  // the one manager; set when it is created

    std::vector<ColorThemeData> themeList;  // every theme, set in the scene; must hold at least one
    OnColorChangedEvent onColorChangedEvent;
    int colorThemeIndex = 0;     // the current theme; the scene may set another start value
    int randomizer = 0;          // the last random pick of ChangeColor
    std::vector<int> usedIndex;  // themes shown in the current cycle; may hold duplicates

    /// Seconds of scaled time since the last theme change.
    float ThemeTimer() const { return themeTimer; }

    void awake() override;
    void start() override;
    void update() override;

    /// Switches to a theme not yet shown in this cycle and raises the change event.
    void ChangeColor();
    /// Returns to the first theme, counts it as shown again and raises the change event.
    void RestartColorChange();
    /// The colour of that name in the current theme; opaque black when it has none.
    engine::Color GetColor(const std::string& key) const;
    /// The colour of that name in the theme before the current one in list order (the last
    /// theme when the first is current); opaque black when it has none.
    engine::Color GetPreviousColor(const std::string& key) const;

private:
    engine::Color colorIn(int themeIndex, const std::string& key) const;
    int themeCount() const { return static_cast<int>(themeList.size()); }
    bool isTheme(int themeIndex) const { return themeIndex >= 0 && themeIndex < themeCount(); }

    float themeTimer = 0;
};

}  // namespace quartet
