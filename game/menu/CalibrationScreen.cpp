/*
 * Runs one tap measurement at a time. Again() clears the last one and starts the track, update()
 * hands taps to the Calibration with the track's playback position, and finish() turns them into a
 * result. The measuring_ flag gates update(), so a tap between runs counts for nothing. Only
 * finish() fills result_, and Apply() works from it. The widgets are looked up by their layout
 * paths below this component's own object.
 */
#include "game/menu/CalibrationScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/ToneGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/layouts/CalibrationPanelLayout.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/SettingsScreen.h"

namespace quartet {

namespace {

using Layout = CalibrationPanelLayout;
using engine::descendant;
using engine::setShown;
using engine::setText;

constexpr double PULSE_FADE_SECONDS = 0.12;  // the beat's flash fades over this
constexpr float PULSE_REST_ALPHA = 0.15f;

// A press on a button (or on anything of it) is that button's, not a tap on the beat.
bool onButton(engine::Vec2 screenPoint) {
    const engine::EventSystem* events = engine::EventSystem::current();
    // The ray may hit a label inside a button, so the walk climbs the parents until one has a
    // Button. With no event system no press belongs to a button, and each counts as a tap.
    for (engine::GameObject* o = events ? events->raycast(screenPoint) : nullptr; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (o->getComponent<engine::Button>()) return true;
    return false;
}

std::string describe(const Calibration::Result& r) {
    // Checked first, so that the message about uneven taps is left for a wide spread. Seven
    // counted taps read "Taps on 7 of the 12 beats counted", as 4 of the 16 beats are ignored.
    if (r.taps < Calibration::FEWEST_TAPS)
        return fmt::format("Taps on {} of the {} beats counted: try again", r.taps, Calibration::BEATS - Calibration::IGNORED_BEATS);
    const std::string measured = fmt::format("Offset {:+.0f} ms, spread {:.0f} ms", r.offsetMs, r.spreadMs);
    return r.steady ? measured : measured + "\nThe taps were too uneven: try again";
}

}  // namespace

void CalibrationScreen::onEnable() { Again(); }

void CalibrationScreen::onDisable() {
    // A run cut short skips finish(), so it leaves no result to apply.
    measuring_ = false;
    if (track) track->stop();
}

void CalibrationScreen::Again() {
    calibration_ = Calibration();
    result_.reset();
    measuring_ = true;
    engine::GameObject& panel = gameObject();
    setText(descendant(&panel, Layout::RESULT.path), "");
    setShown(descendant(&panel, Layout::APPLY.path), false);
    setShown(descendant(&panel, Layout::AGAIN.path), false);
    if (!track) return;
    track->clip = engine::ToneGenerator::clickTrack(Calibration::BEATS_PER_MINUTE, Calibration::BEATS);
    track->loop = false;
    track->bus = engine::AudioBus::Music;
    track->play();
}

void CalibrationScreen::update() {
    if (!measuring_ || !track) return;
    // One reading serves the tap, the display and the end check, so they agree within a frame. The
    // tap goes in before finished() is asked, so one in the closing frame still counts.
    const double now = track->playbackTime();
    if (tappedThisFrame()) calibration_.tap(now);
    showBeat(now);
    if (calibration_.finished(now) || !track->isPlaying()) finish();
}

bool CalibrationScreen::tappedThisFrame() const {
    const engine::Input& input = engine::input();
    // Keys and touches give one answer per frame: two presses in the same frame are a single tap.
    for (char c : input.laneKeysDown())
        if (input.laneKeys().laneOf(c) >= 0) return true;
    for (const engine::Touch& t : input.touches())
        if (t.phase == engine::TouchPhase::Began && !onButton(t.position)) return true;
    return false;
}

// The beat count and a flash that fades after each beat, so the eye can follow the ear.
void CalibrationScreen::showBeat(double trackSeconds) {
    engine::GameObject& panel = gameObject();
    const int beat = Calibration::nearestBeat(trackSeconds);
    // nearestBeat() clamps the lead-in to beat 0, which would show "Beat 1" too early; the count
    // therefore waits until half a period before the first beat.
    const bool started = trackSeconds >= Calibration::beatTime(0) - Calibration::period() / 2;
    setText(descendant(&panel, Layout::BEAT.path), started ? fmt::format("Beat {} of {}", beat + 1, Calibration::BEATS) : "Listen...");
    engine::GameObject* pulse = descendant(&panel, Layout::PULSE.path);
    auto* image = pulse ? pulse->getComponent<engine::Image>() : nullptr;
    if (!image) return;
    const double since = trackSeconds - Calibration::beatTime(beat);
    // The nearest beat may still lie ahead, where the exponential would exceed 1, so the flash
    // stays 0 until it sounds. At 0.12 s after a beat it is exp(-1), about 0.37, and alpha is 0.15
    // + 0.85 * 0.37, about 0.46.
    const double flash = since >= 0 ? std::exp(-since / PULSE_FADE_SECONDS) : 0;
    image->color.a = PULSE_REST_ALPHA + (1 - PULSE_REST_ALPHA) * static_cast<float>(flash);
}

void CalibrationScreen::finish() {
    measuring_ = false;
    if (track) track->stop();
    result_ = calibration_.result();
    engine::GameObject& panel = gameObject();
    setText(descendant(&panel, Layout::RESULT.path), describe(*result_));
    setShown(descendant(&panel, Layout::APPLY.path), result_->steady);
    setShown(descendant(&panel, Layout::AGAIN.path), true);
}

void CalibrationScreen::Apply() {
    if (!result_ || !result_->steady) return;
    // Rounded to the nearest whole millisecond, halves away from zero: -12.5 is stored as -13.
    PlayerSettings::setOffsetMs(static_cast<int>(std::lround(result_->offsetMs)));
    gameObject().setActive(false);
    if (SettingsScreen::instance) SettingsScreen::instance->refresh();
}

}  // namespace quartet
