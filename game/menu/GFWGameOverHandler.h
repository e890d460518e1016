#pragma once
// The result panel's entrance: star badge and typed song name, the score counting up with a
// high-score check, the breakdown with the run's misses, accuracy, best combo and timing, the gem
// award and balance (completed runs), and after a short wait an interstitial, after which the
// buttons appear. Hiding the panel stops every step.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/AnimationCurve.h"
#include "game/board/RunSummary.h"
#include "game/scenes/LayoutElement.h"

namespace quartet {

class GFWGameOverHandler : public engine::Component {
public:
    static inline GFWGameOverHandler* instance = nullptr;

    float finalScoreWT = 0;      // wait before the gem balance shows
    float buttonControlsWT = 0;  // wait of ButtonControls
    engine::AnimationCurve scaleCurve;
    int score = 0;
    int starCount = 0;
    float scoreAnimationSpeed = 1;
    std::vector<engine::ObjectRef> fillingStarts;
    engine::ComponentRef<engine::AudioSource> sound;
    engine::ComponentRef<engine::AudioSource> starFx;
    engine::ComponentRef<engine::AudioSource> scoreFx;
    std::vector<engine::AudioClipPtr> starAudio;
    engine::AudioClipPtr goClip;
    engine::AudioClipPtr socreTic;
    engine::AudioClipPtr tickEnd;
    engine::AudioClipPtr highScore;
    engine::AudioClipPtr gem;
    bool gameCompleted = false;
    int gemsToEarn = 0;  // the run's gem reward, handed over with the result (the board is gone by now)
    RunSummary run;      // the run's figures beyond its score, handed over the same way
    static constexpr float CALIBRATE_HINT_MS = 25;  // a median offset at least this far from 0 suggests calibrating
    static constexpr int CALIBRATE_HINT_TAPS = 8;   // ... once there are this many taps to take it from

    void awake() override;

    /// Takes back what an earlier result showed (badges, name, score, breakdown, buttons, gem groups)
    /// and stops its steps, so the next result shows only its own run.
    void ResetPanel();
    /// Starts the breakdown, the advertisement wait and the gem balance side by side.
    void HandleSequence(bool completed);
    /// The star badge, then the score.
    engine::Routine FillArea();
    void fillareafun();
    /// Stores and reports a new high score of the song.
    bool isHighScore();
    /// Shows the buttons (the interstitial's callback).
    void ShowButtons();
    void DeactivateAllChild();
    engine::Routine ButtonControls();
    engine::Routine ScaleIncreaseAnimation(int index);
    engine::Routine FillAreaAnimation(int starcount);

private:
    engine::Routine SongNameBg();
    engine::Routine FinalScore();
    engine::Routine ScoreIncreaseAnimation();
    engine::Routine ScoreHeader();
    engine::Routine Gem();
    engine::Routine GemBalance();
    engine::Routine AdCountdown();
    void requestInterstitial();
    void fillRunFigures() const;

    /// Shows or hides one of the panel's elements; nothing happens when the panel lacks it.
    void show(const LayoutElement& element, bool active) const;
    void setText(const LayoutElement& element, const std::string& text) const;
    float curve(float at) const;
    static void play(const engine::ComponentRef<engine::AudioSource>& source, const engine::AudioClipPtr& clip);
};

}  // namespace quartet
