#pragma once
// Starts each run when the player lifts a finger over the start tile, owns the run's started flag
// and the audio source that plays the song.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace quartet {

class Home : public engine::Component {
public:
    static inline Home* instance = nullptr;

    engine::ComponentRef<engine::AudioSource> audioSource;  // plays the song of the run
    engine::AudioClipPtr audioClip;                          // the song of the standalone board
    int count = 0;
    bool started = false;
    engine::ComponentRef<engine::Text> startText;
    engine::ObjectRef startTile;
    engine::ObjectRef emptyProgress;
    engine::ComponentRef<engine::Text> practiceLabel;  // scene: says "Practice" and the speed on a practice run, hidden otherwise
    engine::ComponentRef<engine::ParticleSystem> hearts;
    engine::ComponentRef<engine::ParticleSystem> flowers;
    engine::Camera* camMain = nullptr;
    engine::Event<> onRunStarted;  // scene bindings for the start of a run (the gem layout)

    void awake() override;
    void start() override;
    void update() override;

    /// Starts the song of the run from the beginning, or a practice run's from where its run begins, at its speed.
    void playAudio();
    /// Returns to the waiting state, start tile shown.
    void ResetFunction();
    /// Stops the run's two effects.
    void stopEffects();

private:
    void startRun(engine::GameObject& tile);
    void showPracticeLabel();
};

}  // namespace quartet
