#pragma once
// Where the practice panel's elements sit below the panel. PracticePanel.cpp builds them at these
// positions, named as here; the practice screen, the game sim and the tests find them here, and a
// test checks each name at its path. The strip is the scrubber: the song from its start (left) to
// its last tile (right), a bar of tile density per slice, the part before the start point dimmed
// and a marker at the point.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct PracticePanelLayout {
    static constexpr LayoutElement CARD{"Card", {0}};
    static constexpr LayoutElement SONG{"Practice Song", {0, 1}};
    static constexpr LayoutElement STRIP{"Practice Strip", {0, 2}};
    static constexpr LayoutElement BARS{"Density Bars", {0, 2, 0}};
    static constexpr LayoutElement SKIPPED{"Skipped Part", {0, 2, 1}};
    static constexpr LayoutElement MARKER{"Start Marker", {0, 2, 2}};
    static constexpr LayoutElement START_TEXT{"Start Text", {0, 3}};
    static constexpr LayoutElement SPEED_DOWN{"Speed Down", {0, 5, 1}};
    static constexpr LayoutElement SPEED_VALUE{"Speed Value", {0, 5, 2}};
    static constexpr LayoutElement SPEED_UP{"Speed Up", {0, 5, 3}};
    static constexpr LayoutElement START{"Start Practice", {0, 6}};
    static constexpr LayoutElement CLOSE{"Close", {0, 7}};

    /// Every element above.
    static constexpr std::array ALL{CARD, SONG, STRIP, BARS, SKIPPED, MARKER, START_TEXT, SPEED_DOWN, SPEED_VALUE, SPEED_UP, START, CLOSE};
};

}  // namespace quartet
