/*
 * Fills a row's widgets and copies its record field by field, since assigning the whole record
 * would bring the chart text along.
 */
#include "game/menu/GFWContentData.h"

namespace quartet {

void GFWContentData::SetData(const GameData& data, std::shared_ptr<const engine::Sprite> iconSprite, int index) {
    if (songNameText) songNameText->text = data.SongName;
    if (songImage) songImage->sprite = std::move(iconSprite);
    gameData.SongIconURL = data.SongIconURL;
    gameData.SongName = data.SongName;
    gameData.SongURL = data.SongURL;
    gameData.ArtistName = data.ArtistName;
    // The row's own Json is left untouched; GFWDataManager::JsonData finds the text by index.
    gameData.EditData.Author = data.EditData.Author;
    gameData.UID = data.UID;
    editorIndex = index;
}

}  // namespace quartet
