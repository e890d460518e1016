#pragma once
// The result panel of the menu: the card, score, breakdown, buttons and gem groups at the
// positions ResultPanelLayout names, with the result screen's handler attached.
#include "engine/core/GameObject.h"

namespace quartet {

class GFWGameOverHandler;

class ResultPanel {
public:
    /// Builds the panel under a canvas, hidden, and returns its handler.
    static GFWGameOverHandler& build(engine::Transform& canvas);
};

}  // namespace quartet
