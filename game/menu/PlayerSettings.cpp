/*
 * Reads and writes the player's settings through the engine's settings store, with no copy held
 * here, so a getter goes back to the store each time. Numbers with a range are clamped both when
 * written and when read, which also covers a value that reached the store some other way. The
 * setters for volumes, offset and lane keys also pass the new value to the running engine; the
 * others just store it. apply does the same for stored volumes and offset at start-up.
 */
#include "game/menu/PlayerSettings.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicClock.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"

namespace quartet {

namespace {

engine::SettingsStore& store() { return engine::engine().settings(); }

int storedVolume(const char* key) { return std::clamp(store().getInt(key, PlayerSettings::MAX_VOLUME), 0, PlayerSettings::MAX_VOLUME); }

// The cast comes before the division, which would otherwise be between integers and give 0 for
// anything below 100. 50 percent gives 0.5.
float gain(int percent) { return static_cast<float>(percent) / PlayerSettings::MAX_VOLUME; }

}  // namespace

int PlayerSettings::musicVolume() { return storedVolume(MUSIC_VOLUME_KEY); }

void PlayerSettings::setMusicVolume(int percent) {
    store().setInt(MUSIC_VOLUME_KEY, std::clamp(percent, 0, MAX_VOLUME));
    // Reads the value back through the getter, so the mixer gets the clamped volume: 130 is stored
    // as 100 and gives a gain of 1.
    engine::engine().audio().setBusVolume(engine::AudioBus::Music, gain(musicVolume()));
}

int PlayerSettings::effectsVolume() { return storedVolume(EFFECTS_VOLUME_KEY); }

void PlayerSettings::setEffectsVolume(int percent) {
    store().setInt(EFFECTS_VOLUME_KEY, std::clamp(percent, 0, MAX_VOLUME));
    engine::engine().audio().setBusVolume(engine::AudioBus::Effects, gain(effectsVolume()));
}

int PlayerSettings::offsetMs() { return std::clamp(store().getInt(OFFSET_KEY, 0), MIN_OFFSET_MS, MAX_OFFSET_MS); }

void PlayerSettings::setOffsetMs(int milliseconds) {
    store().setInt(OFFSET_KEY, std::clamp(milliseconds, MIN_OFFSET_MS, MAX_OFFSET_MS));
    // Milliseconds become seconds, so the lowest offset of -300 is passed on as -0.3.
    engine::engine().musicClock().setOffset(offsetMs() / 1000.0);
}

engine::LaneKeys PlayerSettings::laneKeys() {
    // Tells keys never set, which is normal and not logged, from stored text that does not parse
    // for four lanes, which is logged below.
    if (!store().hasKey(LANE_KEYS_KEY)) return engine::LaneKeys::usual();
    auto keys = engine::LaneKeys::parse(store().getString(LANE_KEYS_KEY), LANES);
    if (keys) return *keys;
    engine::logWarning("stored " + std::string(LANE_KEYS_KEY) + ": " + keys.error().message + "; using " + engine::LaneKeys::DEFAULT);
    return engine::LaneKeys::usual();
}

// The text stored here is what laneKeys parses later, while the input takes the new keys at once.
void PlayerSettings::setLaneKeys(const engine::LaneKeys& keys) {
    store().setString(LANE_KEYS_KEY, keys.keys());
    engine::input().setLaneKeys(keys);
}

// Switches are stored as 1 or 0, and any other number reads as on. The second argument of getInt
// is the state until set: off here, on for the other switches.
bool PlayerSettings::strictTaps() { return store().getInt(STRICT_TAPS_KEY, 0) != 0; }

void PlayerSettings::setStrictTaps(bool on) { store().setInt(STRICT_TAPS_KEY, on ? 1 : 0); }

bool PlayerSettings::vibration() { return store().getInt(VIBRATION_KEY, 1) != 0; }

void PlayerSettings::setVibration(bool on) { store().setInt(VIBRATION_KEY, on ? 1 : 0); }

bool PlayerSettings::timingWords() { return store().getInt(TIMING_WORDS_KEY, 1) != 0; }

void PlayerSettings::setTimingWords(bool on) { store().setInt(TIMING_WORDS_KEY, on ? 1 : 0); }

bool PlayerSettings::errorBar() { return store().getInt(ERROR_BAR_KEY, 1) != 0; }

void PlayerSettings::setErrorBar(bool on) { store().setInt(ERROR_BAR_KEY, on ? 1 : 0); }

bool PlayerSettings::confirmUnlocks() { return store().getInt(CONFIRM_UNLOCKS_KEY, 1) != 0; }

void PlayerSettings::setConfirmUnlocks(bool on) { store().setInt(CONFIRM_UNLOCKS_KEY, on ? 1 : 0); }

int PlayerSettings::scrollSpeed() { return std::clamp(store().getInt(SCROLL_SPEED_KEY, 100), MIN_SCROLL_SPEED, MAX_SCROLL_SPEED); }

void PlayerSettings::setScrollSpeed(int percent) {
    store().setInt(SCROLL_SPEED_KEY, std::clamp(percent, MIN_SCROLL_SPEED, MAX_SCROLL_SPEED));
}

std::string PlayerSettings::songSearch() { return store().getString(SONG_SEARCH_KEY); }

void PlayerSettings::setSongSearch(const std::string& search) { store().setString(SONG_SEARCH_KEY, search); }

SongQuery::Order PlayerSettings::songOrder() {
    if (!store().hasKey(SONG_ORDER_KEY)) return SongQuery::Order::Catalogue;
    const std::string stored = store().getString(SONG_ORDER_KEY);
    // Orders are stored by name, so named must recognise what nameOf writes. An unknown name falls
    // back to the catalogue's order and stays in the store until an order is next set.
    if (const auto order = SongQuery::named(stored)) return *order;
    engine::logWarning("stored " + std::string(SONG_ORDER_KEY) + ": \"" + stored + "\" is no order of the song list; using " +
                       std::string(SongQuery::nameOf(SongQuery::Order::Catalogue)));
    return SongQuery::Order::Catalogue;
}

void PlayerSettings::setSongOrder(SongQuery::Order order) { store().setString(SONG_ORDER_KEY, std::string(SongQuery::nameOf(order))); }

// Needed because the setters reach the engine only when a value changes. Lane keys are not applied
// here: setLaneKeys is what binds them.
void PlayerSettings::apply() {
    engine::AudioMixer& mixer = engine::engine().audio();
    mixer.setBusVolume(engine::AudioBus::Music, gain(musicVolume()));
    mixer.setBusVolume(engine::AudioBus::Effects, gain(effectsVolume()));
    engine::engine().musicClock().setOffset(offsetMs() / 1000.0);
}

}  // namespace quartet
