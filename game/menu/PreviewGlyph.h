#pragma once
// The glyph of a song row's preview button: a loudspeaker while the row's song is quiet, a stop
// sign while its preview plays, so the player sees what a press will do.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace quartet {

class PreviewGlyph : public engine::Component {
public:
    int songIndex = -1;                             // listing index of the row's song; -1 previews none
    std::shared_ptr<const engine::Sprite> idle;     // shown while the preview is quiet
    std::shared_ptr<const engine::Sprite> playing;  // shown while it plays

    void awake() override;
    void update() override;

    /// True while the preview of this row's song plays.
    bool isPlaying() const;

private:
    engine::ComponentRef<engine::Image> image_;  // the button's picture, on the same object
};

}  // namespace quartet
