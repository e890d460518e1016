#include "game/menu/GFWContentData.h"

namespace quartet {

void GFWContentData::SetData(const GameData& data, std::shared_ptr<const engine::Sprite> iconSprite, int index) {
    if (songNameText) songNameText->text = data.SongName;
    if (songImage) songImage->sprite = std::move(iconSprite);
    gameData = data;
    editorIndex = index;
}

}  // namespace quartet
