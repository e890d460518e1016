#include "game/menu/OwnSongIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace quartet {

namespace {

constexpr float MARGIN = 14;     // pixels left free on each side of the bars
constexpr float GAP = 3;         // pixels between two bars
constexpr float LOWEST = 0.12f;  // the height of a bar over a quiet part, as a share of the room
constexpr float SATURATION = 0.55f;
constexpr float VALUE = 0.85f;

// A hue of the title: FNV-1a over its bytes, so the same title always gets the same colour.
float hueOf(const std::string& title) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : title) hash = (hash ^ c) * 16777619u;
    return static_cast<float>(hash % 360u) / 360.0f;
}

engine::Color fromHsv(float hue, float saturation, float value) {
    const float h = hue * 6;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0: return {value, t, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, t, 1};
        case 3: return {p, q, value, 1};
        case 4: return {t, p, value, 1};
        default: return {value, p, q, 1};
    }
}

// How busy each twelfth of the chart is, 0 (its quietest) to 1 (its busiest).
std::array<float, OwnSongIcon::BARS> busyness(const SongData& chart) {
    std::array<float, OwnSongIcon::BARS> bars{};
    float last = 0;
    for (const TileData& tile : chart.tileData) last = std::max(last, tile.time);
    if (last <= 0) return bars;
    for (const TileData& tile : chart.tileData) {
        const auto bar = std::min(static_cast<int>(tile.time / last * OwnSongIcon::BARS), OwnSongIcon::BARS - 1);
        bars[static_cast<std::size_t>(std::max(bar, 0))] += 1;
    }
    // From the quietest part to the busiest, so that a song busy all through still shows its shape.
    const auto [least, most] = std::minmax_element(bars.begin(), bars.end());
    const float low = *least, range = *most - *least;
    for (float& b : bars) b = range > 0 ? (b - low) / range : 1;
    return bars;
}

}  // namespace

std::shared_ptr<const engine::Texture> OwnSongIcon::paint(const std::string& title, const SongData& chart) {
    const engine::Color ground = fromHsv(hueOf(title), SATURATION, VALUE);
    const std::array<float, BARS> bars = busyness(chart);
    const float width = (SIDE - 2 * MARGIN) / BARS;
    const float middle = SIDE / 2.0f, room = SIDE / 2.0f - MARGIN;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(SIDE * SIDE * 4));
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const float shade = 1 - 0.4f * static_cast<float>(y) / SIDE;
            engine::Color c{ground.r * shade, ground.g * shade, ground.b * shade, 1};
            const float along = (static_cast<float>(x) + 0.5f - MARGIN) / width;
            const int bar = static_cast<int>(std::floor(along));
            if (bar >= 0 && bar < BARS && along - static_cast<float>(bar) < 1 - GAP / width) {
                const float reach = room * (LOWEST + (1 - LOWEST) * bars[static_cast<std::size_t>(bar)]);
                if (std::fabs(static_cast<float>(y) + 0.5f - middle) <= reach) c = {1, 1, 1, 1};
            }
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * SIDE + x) * 4)];
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return std::make_shared<const engine::Texture>(SIDE, SIDE, std::move(rgba));
}

}  // namespace quartet
