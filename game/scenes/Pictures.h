#pragma once
// The names of the pictures drawn by code that the scene builders show. A sprite carries only its
// name; the backend paints the picture of that name, so the names live here, in one place.
#include <array>

namespace quartet::scenes {

struct Pictures {
    // ---- the board ----
    static constexpr const char* BACKGROUND_GRADIENT = "background_gradient";  // the ground, its tint fading upwards
    static constexpr const char* BACKGROUND_PLAIN = "background_plain";        // the ground in its tint alone
    static constexpr const char* LANE_LINE = "lane_line";
    static constexpr const char* HIT_LINE = "hit_line";  // where the lane keys touch: a thin glowing line
    static constexpr const char* TILE_SHORT = "tile_short";
    static constexpr const char* TILE_START = "tile_start";
    static constexpr const char* TILE_LONG_HEAD = "tile_long_head";
    static constexpr const char* TILE_LONG_TRACK = "tile_long_track";
    static constexpr const char* TILE_LONG_END = "tile_long_end";
    static constexpr const char* TILE_LONG_GLOW = "tile_long_glow";
    static constexpr const char* TILE_LONG_FILL = "tile_long_fill";
    static constexpr const char* TILE_LONG_CAP = "tile_long_cap";
    static constexpr const char* HOLD_MARKER = "hold_marker";
    static constexpr const char* JUDGEMENT_GOOD = "judgement_good";
    static constexpr const char* JUDGEMENT_GREAT = "judgement_great";
    static constexpr const char* JUDGEMENT_PERFECT = "judgement_perfect";
    static constexpr const char* BAR_FRAME = "bar_frame";
    static constexpr const char* BAR_FILL = "bar_fill";
    static constexpr const char* SLIDER_TRACK = "slider_track";

    // ---- shared by the board and the interface ----
    static constexpr const char* GEM = "gem";
    static constexpr const char* STAR = "star";
    static constexpr const char* PANEL = "panel";
    static constexpr const char* BUTTON = "button";

    // ---- the menu and the result panel ----
    static constexpr const char* SCRIM = "scrim";
    static constexpr const char* ROW = "row";
    static constexpr const char* PILL = "pill";
    static constexpr const char* PLATE = "plate";
    static constexpr const char* LINE = "line";
    static constexpr const char* ICON_FRAME = "icon_frame";
    static constexpr const char* PREVIEW = "preview";
    static constexpr const char* PREVIEW_STOP = "preview_stop";  // the preview button while its song plays
    static constexpr const char* PLAY = "play";
    static constexpr const char* AD = "ad";
    static constexpr const char* LOCK = "lock";
    static constexpr const char* INFO = "info";
    static constexpr const char* GEAR = "gear";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* CHECK = "check";
    static constexpr const char* SPINNER = "spinner";
    static constexpr const char* RAYS = "rays";
    static constexpr const char* LOGO = "logo";
    static constexpr const char* HEART_OUTLINE = "heart_outline";
    static constexpr const char* HEART_FILLED = "heart_filled";
    static constexpr const char* BADGE_EASY = "badge_easy";
    static constexpr const char* BADGE_MEDIUM = "badge_medium";
    static constexpr const char* BADGE_HARD = "badge_hard";
    static constexpr const char* BADGE_NEW = "badge_new";
    /// The result's star badges, by the stars earned: one, two, three.
    static constexpr std::array<const char*, 3> STAR_BADGES{"stars_1", "stars_2", "stars_3"};
};

}  // namespace quartet::scenes
