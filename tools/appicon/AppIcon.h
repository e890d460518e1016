#pragma once
// The game's own icon, drawn by code: the board's night colours on a rounded square, four lanes
// and three falling tiles, one of them long. Every shape is laid out on a unit square, so the
// icon is the same picture at every size the desktop asks for.
#include <array>

#include "backends/sdl/Bitmap.h"

namespace quartet::appicon {

class AppIcon {
public:
    /// The sizes of the hicolor icon theme's fixed-size folders that menus and software centres look in.
    static constexpr std::array<int, 8> SIZES = {16, 22, 24, 32, 48, 64, 128, 256};
    /// The sizes a web app manifest names: the home screen's icon and the installed page's splash screen.
    static constexpr std::array<int, 2> WEB_SIZES = {192, 512};

    /// The icon, size × size pixels, transparent around its rounded square.
    static sdl::Bitmap paint(int size);
};

}  // namespace quartet::appicon
