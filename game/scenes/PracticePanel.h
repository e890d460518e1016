#pragma once
// The practice panel of the menu: the card with the song, the scrubber over its tile density,
// the start point, the speed stepper and Start, at the positions PracticePanelLayout names, with
// the practice screen on an object of its own that is always there.
#include "engine/core/GameObject.h"

namespace quartet {

class PracticeScreen;

class PracticePanel {
public:
    /// Builds the panel under a canvas, hidden, and returns the practice screen that runs it.
    static PracticeScreen& build(engine::Transform& canvas);
};

}  // namespace quartet
