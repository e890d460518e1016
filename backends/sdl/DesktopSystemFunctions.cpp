/*
 * Passes a share's text to SDL's clipboard, leaving title and subject unused, and an address to
 * SDL's opener; SDL's 0 for success becomes the engine's answer.
 */
#include "backends/sdl/DesktopSystemFunctions.h"

#include <SDL.h>

namespace quartet::sdl {

engine::ShareOutcome DesktopSystemFunctions::shareText(const std::string&, const std::string&, const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0 ? engine::ShareOutcome::CopiedToClipboard : engine::ShareOutcome::Unavailable;
}

bool DesktopSystemFunctions::openUrl(const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; }

}  // namespace quartet::sdl
