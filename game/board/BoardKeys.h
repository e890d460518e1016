#pragma once
// The desktop's keys on the board: Escape or Space presses the pause button while it shows, and
// the pause panel's resume button while that shows; Escape also declines the revive offer once
// its decline button shows. R retries the run while it could be paused or is paused, unless R
// plays a lane. Phones keep their back key to themselves while the board is loaded.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace quartet {

class BoardKeys : public engine::Component {
public:
    engine::ComponentRef<engine::Button> pauseButton;   // scene: the board's pause button
    engine::ComponentRef<engine::Button> resumeButton;  // scene: the pause panel's resume button
    engine::ComponentRef<engine::Button> retryButton;   // scene: the pause panel's retry button

    void update() override;

private:
    static engine::Button* shownDecline();
    static bool retryPressed();
    bool pressShown(const engine::ComponentRef<engine::Button>& button);
    void retry();
};

}  // namespace quartet
