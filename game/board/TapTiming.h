#pragma once
// How early or late a tap was. A tap is judged by where on its tile it lands, and the tile falls
// at the board's speed, so a distance along the tile is a time: a finger on the middle of the
// Perfect band is on time, one nearer the tile's lower edge came before the tile reached it
// (early), one nearer its top came after (late).
namespace quartet {

class TapTiming {
public:
    // The judgement's bands, as distances above a tile's origin (its lower edge).
    static constexpr float GREAT_BAND = 1.0f;     // below this a short tile's hit is great (a long tile's first touch perfect)
    static constexpr float PERFECT_BAND = 1.85f;  // ... and below this a short tile's hit is perfect
    /// The middle of the Perfect band: a tap this far above the origin is on time.
    static constexpr float ON_TIME = (GREAT_BAND + PERFECT_BAND) / 2;
    /// Within this distance of ON_TIME a tap is neither early nor late: half the Perfect band.
    static constexpr float ON_TIME_REACH = (PERFECT_BAND - GREAT_BAND) / 2;

    enum class Side { OnTime, Early, Late };

    /// Seconds from on time to the tap, for a tap that far above the tile's origin while the board
    /// climbs at speed world units per second: negative early, positive late; 0 without a speed.
    static float offsetSeconds(float aboveOrigin, float speed);
    /// Which side of on time the tap lies, outside the reach of on time.
    static Side side(float aboveOrigin);
    /// What the board says under a judgement (judgement as the board's picture index: 0 good,
    /// 1 great, 2 perfect): nothing for Perfect, else the tap's side.
    static Side sideShown(int judgement, float aboveOrigin);
    /// "early", "late", or empty for on time.
    static const char* word(Side side);
};

}  // namespace quartet
