/*
 * Connects the settings panel's buttons to PlayerSettings and draws the stored values back onto
 * the panel. The step and toggle methods read a setting, store the changed one and call refresh,
 * which reads the values again, so the panel keeps no copy that could drift. Rebinding a lane
 * spans several updates: BindLane sets bindingLane_, update waits for a typed key, and bindKey
 * stores or refuses it. waitForKey is the one place that changes bindingLane_, since the panel's
 * focus navigation must switch together with it.
 */
#include "game/menu/SettingsScreen.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/layouts/Palette.h"
#include "game/layouts/SettingsPanelLayout.h"
#include "game/menu/PlayerSettings.h"

namespace quartet {

namespace {

using Layout = SettingsPanelLayout;

constexpr int KEY_CHARACTER_SIZE = 50;  // as the panel builds its key buttons
constexpr int KEY_WORD_SIZE = 28;
using engine::descendant;
using engine::setShown;
using engine::setText;
using engine::shown;

// A key's name on its small button: a single character (or an arrow) large, a word ("Space") small enough for one line.
void showKeyName(engine::GameObject* o, const std::string& name) {
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    if (!t) return;
    t->text = name;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx): an arrow such
    // as "←" takes three bytes but counts as 1 and gets size 50, while "Space" counts as 5 and
    // gets 28.
    const auto characters = std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    t->fontSize = characters > 1 ? KEY_WORD_SIZE : KEY_CHARACTER_SIZE;
}

// A toggle is a pill: lit and "On", or plain and "Off".
void showToggle(engine::GameObject* panel, const LayoutElement& toggle, const LayoutElement& label, bool on) {
    if (engine::GameObject* o = descendant(panel, toggle.path))
        if (auto* image = o->getComponent<engine::Image>()) image->color = on ? scenes::palette::ACCENT : scenes::palette::PLATE;
    setText(descendant(panel, label.path), on ? "On" : "Off");
}

// Only a positive offset needs its sign added: 15 gives "+15 ms", 0 gives "0 ms" and -5 gives "-5
// ms".
std::string signedMs(int ms) { return ms > 0 ? fmt::format("+{} ms", ms) : fmt::format("{} ms", ms); }

}  // namespace

void SettingsScreen::awake() {
    bindInstance(instance);
    PlayerSettings::apply();
}

void SettingsScreen::update() {
    if (bindingLane_ < 0 || !shown(panel)) return;
    // If several keys go down in one update, the first is taken and the rest are dropped.
    const std::string typed = engine::input().laneKeysDown();
    if (!typed.empty()) bindKey(typed.front());
}

void SettingsScreen::Open() {
    waitForKey(-1);
    message_.clear();
    setShown(panel, true);
    refresh();
}

void SettingsScreen::Close() {
    waitForKey(-1);
    setShown(calibrationPanel, false);
    setShown(panel, false);
}

bool SettingsScreen::Back() {
    // The innermost layer goes first and one press undoes just one: with a rebind waiting, the
    // first press ends the wait and a second closes the panel.
    if (bindingLane_ >= 0) {
        waitForKey(-1);
        // The empty message also redraws the keys, so the lane's "?" turns back into its key name.
        showMessage("");
    } else if (shown(calibrationPanel)) {
        setShown(calibrationPanel, false);
        refresh();
    } else if (shown(panel)) {
        Close();
    } else {
        return false;
    }
    return true;
}

void SettingsScreen::MusicDown() {
    // No limit is applied here; refresh reads the value back, so the panel shows what the setter
    // kept, not the result asked for.
    PlayerSettings::setMusicVolume(PlayerSettings::musicVolume() - VOLUME_STEP);
    refresh();
}

void SettingsScreen::MusicUp() {
    PlayerSettings::setMusicVolume(PlayerSettings::musicVolume() + VOLUME_STEP);
    refresh();
}

void SettingsScreen::EffectsDown() {
    PlayerSettings::setEffectsVolume(PlayerSettings::effectsVolume() - VOLUME_STEP);
    refresh();
}

void SettingsScreen::EffectsUp() {
    PlayerSettings::setEffectsVolume(PlayerSettings::effectsVolume() + VOLUME_STEP);
    refresh();
}

void SettingsScreen::OffsetDown() {
    PlayerSettings::setOffsetMs(PlayerSettings::offsetMs() - OFFSET_STEP_MS);
    refresh();
}

void SettingsScreen::OffsetUp() {
    PlayerSettings::setOffsetMs(PlayerSettings::offsetMs() + OFFSET_STEP_MS);
    refresh();
}

void SettingsScreen::Calibrate() {
    waitForKey(-1);
    setShown(calibrationPanel, true);
}

void SettingsScreen::BindLane(int lane) {
    if (lane < 0 || lane >= PlayerSettings::LANES) return;
    // The wait is set before the message, because showMessage refreshes and refresh draws "?" for
    // bindingLane_. Lanes count from 0 inside and from 1 in the text: lane 0 is announced as lane
    // 1.
    waitForKey(lane);
    showMessage(fmt::format("Press a key for lane {} (Escape cancels)", lane + 1));
}

// While a lane waits for its key, the arrows and Return are that key's, not the panel's focus.
void SettingsScreen::waitForKey(int lane) {
    bindingLane_ = lane;
    if (auto* scope = panel ? panel->getComponent<engine::FocusScope>() : nullptr) scope->navigates = lane < 0;
}

void SettingsScreen::bindKey(char key) {
    const engine::LaneKeys current = engine::input().laneKeys();
    const int bound = current.laneOf(key);
    // The lane's own current key passes this test and is simply stored again. Another lane's key
    // is refused with the wait still on, so the next key typed gets its turn.
    if (bound >= 0 && bound != bindingLane_) {
        showMessage(fmt::format("{} is already the key of lane {}; press another", engine::LaneKeys::name(key), bound + 1));
        return;
    }
    std::string keys = current.keys();
    // Needs bindingLane_ at 0 or above, which update checks before calling. With keys "DFJK", lane
    // 1 and key S, the result is "DSJK".
    keys[static_cast<std::size_t>(bindingLane_)] = key;
    // The key types a printable character and is not bound elsewhere, so the keys parse.
    const auto parsed = engine::LaneKeys::parse(keys, PlayerSettings::LANES);
    if (parsed) PlayerSettings::setLaneKeys(*parsed);
    // Copied because waitForKey(-1) clears bindingLane_ and the message below still needs the
    // lane.
    const int lane = bindingLane_;
    waitForKey(-1);
    showMessage(parsed ? fmt::format("Lane {} plays with {}", lane + 1, engine::LaneKeys::name(key)) : parsed.error().message);
}

void SettingsScreen::ToggleStrictTaps() {
    PlayerSettings::setStrictTaps(!PlayerSettings::strictTaps());
    refresh();
}

void SettingsScreen::ScrollSpeedDown() {
    PlayerSettings::setScrollSpeed(PlayerSettings::scrollSpeed() - SCROLL_SPEED_STEP);
    refresh();
}

void SettingsScreen::ScrollSpeedUp() {
    PlayerSettings::setScrollSpeed(PlayerSettings::scrollSpeed() + SCROLL_SPEED_STEP);
    refresh();
}

void SettingsScreen::ToggleTimingWords() {
    PlayerSettings::setTimingWords(!PlayerSettings::timingWords());
    refresh();
}

void SettingsScreen::ToggleErrorBar() {
    PlayerSettings::setErrorBar(!PlayerSettings::errorBar());
    refresh();
}

void SettingsScreen::ToggleConfirmUnlocks() {
    PlayerSettings::setConfirmUnlocks(!PlayerSettings::confirmUnlocks());
    refresh();
}

void SettingsScreen::ToggleVibration() {
    PlayerSettings::setVibration(!PlayerSettings::vibration());
    refresh();
}

void SettingsScreen::showMessage(const std::string& message) {
    message_ = message;
    refresh();
}

void SettingsScreen::refresh() {
    engine::GameObject* p = panel.get();
    if (!p) return;
    setText(descendant(p, Layout::MUSIC_VALUE.path), fmt::format("{}%", PlayerSettings::musicVolume()));
    setText(descendant(p, Layout::EFFECTS_VALUE.path), fmt::format("{}%", PlayerSettings::effectsVolume()));
    setText(descendant(p, Layout::OFFSET_VALUE.path), signedMs(PlayerSettings::offsetMs()));
    const std::string& keys = engine::input().laneKeys().keys();
    for (std::size_t lane = 0; lane < Layout::LANE_KEY.size(); ++lane) {
        const bool waiting = static_cast<int>(lane) == bindingLane_;
        // keys.at throws when there are fewer keys than key buttons in the layout, so both must
        // cover the same lanes.
        showKeyName(descendant(descendant(p, Layout::LANE_KEY[lane].path), {0}), waiting ? "?" : engine::LaneKeys::name(keys.at(lane)));
    }
    setText(descendant(p, Layout::KEYS_MESSAGE.path), message_);
    showToggle(p, Layout::STRICT_TAPS, Layout::STRICT_TAPS_TEXT, PlayerSettings::strictTaps());
    setText(descendant(p, Layout::SCROLL_VALUE.path), fmt::format("{}%", PlayerSettings::scrollSpeed()));
    showToggle(p, Layout::TIMING_WORDS, Layout::TIMING_WORDS_TEXT, PlayerSettings::timingWords());
    showToggle(p, Layout::ERROR_BAR, Layout::ERROR_BAR_TEXT, PlayerSettings::errorBar());
    showToggle(p, Layout::CONFIRM_UNLOCKS, Layout::CONFIRM_UNLOCKS_TEXT, PlayerSettings::confirmUnlocks());
    showToggle(p, Layout::VIBRATION, Layout::VIBRATION_TEXT, PlayerSettings::vibration());
    // Only where the device vibrates (a phone); elsewhere the card ends above where that row would be.
    const bool vibrates = engine::engine().application().canVibrate();
    setShown(descendant(p, Layout::VIBRATION_ROW.path), vibrates);
    fitCard(vibrates);
}

void SettingsScreen::fitCard(bool withVibration) {
    engine::GameObject* cardObject = descendant(panel.get(), Layout::CARD.path);
    auto* card = cardObject ? cardObject->getComponent<engine::RectTransform>() : nullptr;
    if (!card) return;
    // Taken once, before the height is first changed, so that each refresh subtracts from the full
    // height and not from an already shortened one. With 1000 as built and a row of 120, a card
    // without the row is 880 after the first refresh and still 880 after the tenth.
    if (fullCardHeight_ < 0) fullCardHeight_ = card->sizeDelta.y;
    card->sizeDelta.y = fullCardHeight_ - (withVibration ? 0 : vibrationRowHeight);
}

}  // namespace quartet
