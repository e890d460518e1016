/*
 * Supplies the board's five colour themes: boardThemes writes them as rows of packed 0xRRGGBB
 * numbers, theme pairs a row's colours with the BoardColor names, and hex unpacks the numbers to
 * floats.
 */
#include "game/scenes/BoardThemes.h"

#include <cstdint>

namespace quartet {

namespace {

// 0x5B8CFF splits into 91, 140 and 255, giving red 0.357, green 0.549 and blue 1. Alpha comes
// separately, as the number carries none.
engine::Color hex(std::uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// One palette: a dark ground in three shades, faint lane lines, two tile colours with a
// see-through track, a dimmed tapped tile and a glowing effect.
struct Palette {
    const char* name;
    // The rows in boardThemes fill these fields by position, so swapping two here recolours the
    // themes without a compile error.
    std::uint32_t background, top, bottom, lane, shortTile, longTile, tapped, effect, glow;
};

// A name added to BoardColor::ALL needs a pair here too, or the themes no longer hold it.
ColorThemeData theme(const Palette& p) {
    return {p.name,
            {{hex(p.background), BoardColor::CAMERA_BACKGROUND},
             {hex(p.top), BoardColor::BACKGROUND_TOP},
             {hex(p.bottom), BoardColor::BACKGROUND_BOTTOM},
             {hex(p.lane, 0.10f), BoardColor::LANE_LINE},
             {hex(p.shortTile), BoardColor::SHORT_TILE},
             {hex(p.longTile), BoardColor::LONG_TILE},
             {hex(p.longTile, 0.35f), BoardColor::LONG_TILE_TRACK},
             {hex(p.tapped, 0.60f), BoardColor::TAPPED_TILE},
             {hex(p.effect), BoardColor::EFFECT},
             {hex(p.glow), BoardColor::EFFECT_GLOW}}};
}

}  // namespace

std::vector<ColorThemeData> boardThemes() {
    return {
        theme({"Night", 0x0B0F1E, 0x1B2148, 0x06070F, 0xC9D4FF, 0x5B8CFF, 0x9B6BFF, 0x2A3050, 0x8FB3FF, 0x4C7DFF}),
        theme({"Sunset", 0x1A0B14, 0x4A1631, 0x120611, 0xFFD6C2, 0xFF7A59, 0xFFB347, 0x3A1A26, 0xFFC38A, 0xFF6A3D}),
        theme({"Ocean", 0x04141C, 0x0B3A4A, 0x020A10, 0xBFF6FF, 0x22D3EE, 0x2DD4BF, 0x0E2A33, 0x7DF9FF, 0x06B6D4}),
        theme({"Forest", 0x07130C, 0x16361F, 0x030905, 0xD6FFD9, 0x7BE495, 0xC6F068, 0x13261A, 0xB4F8C8, 0x34D399}),
        theme({"Aurora", 0x0D0A1F, 0x2B1B4F, 0x06040F, 0xE9D5FF, 0xF472B6, 0xA78BFA, 0x24163A, 0xF9A8D4, 0xC026D3}),
    };
}

}  // namespace quartet
