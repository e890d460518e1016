#pragma once
// The back key of the menu: ends a key rebind or closes the calibration or the settings, closes an
// open side panel or the result panel, or asks whether to leave the game; in a browser, which has
// no quit, it hands that last back to the browser's history instead. Phones have the key; on the
// desktop it is Escape, in a browser the page's back.
#include "engine/core/Component.h"

namespace quartet {

class ExitHandler : public engine::Component {
public:
    engine::ObjectRef exitPanel;  // the exit prompt, with a yes and a no button

    void update() override;

    /// Leaves the game.
    void ExitYes();
    /// Closes the exit prompt.
    void ExitNo();

private:
    void handleBack();
};

}  // namespace quartet
