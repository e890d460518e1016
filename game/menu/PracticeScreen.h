#pragma once
// The practice screen of the menu, opened from a song's row: the song's tile density drawn along
// a scrubber on which the player chooses where to start, the speed in steps of 5 % from 50 to
// 100 %, and Start, which plays the practice run (PracticeRun). The choice lasts while the game
// runs (the start point for the song it was made on) and is never stored. It lives on an object
// that is always there and shows its values where PracticePanelLayout says. By keyboard, while
// the panel is on top: Left and Right move the start point a second, repeating while held as the
// speed's buttons do (Home and End to either end),
// - and + (or =) step the speed, and the focus (on Start at first) goes among the buttons with Up,
// Down and Tab.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/PracticeRun.h"

namespace quartet {

class PracticeScreen : public engine::Component {
public:
    static inline PracticeScreen* instance = nullptr;  // set in awake, cleared when this one is destroyed
    static constexpr int DENSITY_SLICES = 40;
    static constexpr double START_STEP_SECONDS = 0.1;  // the start point is chosen to a tenth of a second
    static constexpr double KEY_STEP_SECONDS = 1;      // Left and Right move the start point this far

    engine::ObjectRef panel;                                        // scene: laid out as PracticePanelLayout says
    engine::ComponentRef<engine::Slider> scrubber;                  // scene: the strip's slider, in seconds of the song
    std::vector<engine::ComponentRef<engine::RectTransform>> bars;  // scene: DENSITY_SLICES bars along the strip, left to right

    void awake() override;
    void update() override;

    /// Shows the panel for the song at a listing index, pressed in the list of a tab (0 all songs,
    /// 1 favourites); nothing opens when the song's chart cannot be read.
    void Open(int index, int tab);
    /// Hides the panel.
    void Close();
    /// The back key: closes the panel; false when it was not open.
    bool Back();
    /// Speed one step down or up.
    void SpeedDown();
    void SpeedUp();
    /// Plays the practice run chosen.
    void Start();

    /// Moves the start point, to a tenth of a second within the song's tiles.
    void setStart(double seconds);
    /// Sets the speed, onto its steps and range.
    void setSpeedPercent(int percent);

    /// What Start plays.
    const PracticeRun& choice() const { return run_; }
    /// The scrubber's right end: the song time of the chart's last tile.
    double endSeconds() const { return end_; }
    /// The tiles in each slice of the strip, as drawn.
    const std::vector<int>& density() const { return density_; }
    /// The tiles the run plays from the start point on.
    int tilesFromStart() const;

private:
    bool hasTheKeys() const;
    void followKeys();
    void repeatHeldArrow(const engine::Input& input);
    void onScrub(float seconds);
    void drawDensity();
    void showChoice();

    PracticeRun run_;
    SongData chart_;
    int index_ = -1;
    int tab_ = 0;
    double end_ = 0;
    std::vector<int> density_;
    int heldWay_ = 0;  // the arrow held: -1 Left, 1 Right, 0 none or both
    float heldSeconds_ = 0;
    float nextRepeat_ = 0;
};

}  // namespace quartet
