#include "game/menu/GFWDataManager.h"

#include "engine/core/Engine.h"
#include "game/board/GFW_Variables.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {

template <class T>
const T* at(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

void GFWDataManager::awake() {
    engine::engine().application().setScreenMaySleep(false);
    if (instance) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(instance);
    gameObject().dontDestroyOnLoad();
}

void GFWDataManager::start() {
    engine::engine().application().setTargetFrameRate(TARGET_FRAME_RATE);
    songIconSprite.clear();
    songClip.clear();
    songName.clear();
    artistName.clear();
    const bool production = GFW_Variables::instance ? GFW_Variables::instance->IS_PRODUCTION : true;
    if (production) {
        if (GFWUIManager::instance) GFWUIManager::instance->CreateFinalList();
        return;
    }
    engine::log("the song catalogue cannot be downloaded yet; no song is listed");
}

engine::AudioClipPtr GFWDataManager::GetAudioClip() const {
    const int index = GFWUIManager::instance ? GFWUIManager::instance->editorIndex : -1;
    const engine::AudioClipPtr* clip = at(songClip, index);
    return clip ? *clip : nullptr;
}

std::string GFWDataManager::JsonData(int index) const {
    const GameData* record = at(languageList(), index);
    return record ? record->EditData.Json : std::string();
}

const std::vector<GameData>& GFWDataManager::languageList() const {
    static const std::vector<GameData> none;
    return version >= 0 && version < LANGUAGES ? gameVersion[static_cast<std::size_t>(version)] : none;
}

}  // namespace quartet
