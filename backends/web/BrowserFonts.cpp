#include "backends/web/BrowserFonts.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace quartet::web {

namespace {

sdl::Renderer* servedRenderer = nullptr;
std::vector<std::string> asked;  // by the number the page answers with

EM_JS(void, pageFetchFont, (int number, const char* path), { Module.quartetPage.fetchFont(number, UTF8ToString(path)); });

}  // namespace

void BrowserFonts::serve(sdl::Renderer& renderer) {
    servedRenderer = &renderer;
    renderer.fetchMissingFonts([](const std::string& path) {
        asked.push_back(path);
        pageFetchFont(static_cast<int>(asked.size()) - 1, path.c_str());
    });
}

}  // namespace quartet::web

// The page's answer to a font asked for: it is at its path now, or it could not be had.
extern "C" EMSCRIPTEN_KEEPALIVE void quartet_font_arrived(int number, int arrived) {
    using quartet::web::asked;
    if (!quartet::web::servedRenderer || number < 0 || static_cast<std::size_t>(number) >= asked.size()) return;
    quartet::web::servedRenderer->fontArrived(asked[static_cast<std::size_t>(number)], arrived != 0);
}
