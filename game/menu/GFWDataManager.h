#pragma once
// The song data as the board sees it: the downloaded audio of the current song.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace quartet {

class GFWDataManager : public engine::Component {
public:
    static inline GFWDataManager* instance = nullptr;

    engine::AudioClipPtr currentSongClip;  // the downloaded audio of the song being played

    void awake() override;
    /// The downloaded audio of the current song (none until it has arrived).
    engine::AudioClipPtr GetAudioClip() const { return currentSongClip; }
};

}  // namespace quartet
