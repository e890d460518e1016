#pragma once
// The player's own settings: the two volumes, the offset between the board and the song, the lane
// keys, strict taps, vibration, the timing feedback on the board, the scroll speed, the question
// before an unlock, and the song list's search and order. Each is kept in the engine's settings
// store under a key of its own, apart from the game's progress keys, and takes effect the moment it
// is set (the board's with the next board). A stored value out of its range is read as the nearest
// allowed one; stored keys that do not parse, and a stored order the list does not know, are
// logged and the usual ones are used.
#include <string>

#include "engine/input/LaneKeys.h"
#include "game/menu/SongQuery.h"

namespace quartet {

class PlayerSettings {
public:
    static constexpr const char* MUSIC_VOLUME_KEY = "Player Music Volume";
    static constexpr const char* EFFECTS_VOLUME_KEY = "Player Effects Volume";
    static constexpr const char* OFFSET_KEY = "Player Offset";
    static constexpr const char* LANE_KEYS_KEY = "Player Lane Keys";
    static constexpr const char* STRICT_TAPS_KEY = "Player Strict Taps";
    static constexpr const char* VIBRATION_KEY = "Player Vibration";
    static constexpr const char* TIMING_WORDS_KEY = "Player Timing Words";
    static constexpr const char* ERROR_BAR_KEY = "Player Error Bar";
    static constexpr const char* SCROLL_SPEED_KEY = "Player Scroll Speed";
    static constexpr const char* SONG_SEARCH_KEY = "Player Song Search";
    static constexpr const char* SONG_ORDER_KEY = "Player Song Order";
    static constexpr const char* CONFIRM_UNLOCKS_KEY = "Player Confirm Unlocks";

    static constexpr int MAX_VOLUME = 100;  // volumes are whole percents
    static constexpr int MIN_OFFSET_MS = -300;
    static constexpr int MAX_OFFSET_MS = 300;
    static constexpr int LANES = 4;
    static constexpr int MIN_SCROLL_SPEED = 50;  // percents of the chart's spacing
    static constexpr int MAX_SCROLL_SPEED = 200;

    /// The songs' volume in percent (100 until set).
    static int musicVolume();
    /// Stores the songs' volume, clamped to 0..100, and applies it to the mixer.
    static void setMusicVolume(int percent);
    /// The effects' volume in percent (100 until set).
    static int effectsVolume();
    /// Stores the effects' volume, clamped to 0..100, and applies it to the mixer.
    static void setEffectsVolume(int percent);

    /// How much later than the song the board runs, in milliseconds (0 until set): positive when the
    /// song is heard late, so the tiles wait for it.
    static int offsetMs();
    /// Stores the offset, clamped to its range, and applies it to the music clock.
    static void setOffsetMs(int milliseconds);

    /// The stored lane keys, or the usual ones.
    static engine::LaneKeys laneKeys();
    /// Stores the lane keys and binds the engine's input to them.
    static void setLaneKeys(const engine::LaneKeys& keys);

    /// Whether a tap on a lane with no tile under it ends the run like a miss (off until set).
    static bool strictTaps();
    /// Stores strict taps.
    static void setStrictTaps(bool on);
    /// Whether the phone vibrates on taps (on until set).
    static bool vibration();
    /// Stores vibration.
    static void setVibration(bool on);
    /// Whether the board says "early" or "late" under a judgement (on until set).
    static bool timingWords();
    /// Stores the timing words.
    static void setTimingWords(bool on);
    /// Whether the board shows the hit-error bar (on until set).
    static bool errorBar();
    /// Stores the hit-error bar.
    static void setErrorBar(bool on);
    /// How far apart the board draws its tiles, in percent of the chart's spacing (100 until set):
    /// more is farther apart, so each tile shows later. The song's timing and the judgement stay.
    static int scrollSpeed();
    /// Stores the scroll speed, clamped to its range; the next board takes it.
    static void setScrollSpeed(int percent);

    /// What the song list's search holds ("" until set).
    static std::string songSearch();
    /// Stores the song list's search.
    static void setSongSearch(const std::string& search);
    /// The song list's order (the catalogue's until set).
    static SongQuery::Order songOrder();
    /// Stores the song list's order.
    static void setSongOrder(SongQuery::Order order);
    /// Whether the menu asks before spending gems on an unlock (on until set).
    static bool confirmUnlocks();
    /// Stores whether the menu asks before an unlock.
    static void setConfirmUnlocks(bool on);

    /// Applies the stored volumes and offset to the engine, as at start-up.
    static void apply();
};

}  // namespace quartet
