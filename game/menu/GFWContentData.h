#pragma once
// The data of one song row: its name and icon widgets, its listing index, its record and, once
// loaded, its audio.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/GameData.h"

namespace quartet {

class GFWContentData : public engine::Component {
public:
    engine::ComponentRef<engine::Text> songNameText;  // set in the row template
    engine::ComponentRef<engine::Image> songImage;    // set in the row template
    int editorIndex = 0;                              // the row's listing index
    engine::AudioClipPtr clip;                        // the song's audio once loaded
    GameData gameData;  // the row's record; its chart text stays with the list's records, by listing index, so rows do not copy it

    /// Shows the record's name and the icon, and keeps the record (without its chart text) and its listing index.
    void SetData(const GameData& data, std::shared_ptr<const engine::Sprite> iconSprite, int index);
};

}  // namespace quartet
