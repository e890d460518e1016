#pragma once
// What the screen flow needs to play one of the player's own songs and show its result: its
// chart and music, its title, artist and icon, and the name its stars and bests are kept under.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

namespace quartet {

struct OwnSongPlay {
    std::string keyName;
    std::string title;
    std::string artist;
    std::shared_ptr<const engine::Sprite> icon;
    std::string chart;
    engine::AudioClipPtr clip;
};

}  // namespace quartet
