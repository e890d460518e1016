#pragma once
// The fonts the page's download leaves out (Noto Sans CJK, 20 MB), fetched from the site the first
// time a text needs one: the page brings the file into the program's files where the text setter
// looks for it, and every text is set again once it is there. The service worker keeps it for
// playing offline once it has been fetched.
#include "backends/sdl/Renderer.h"

namespace quartet::web {

class BrowserFonts {
public:
    /// Lets the renderer's texts fetch their missing fonts; the renderer must outlive the page's answers.
    static void serve(sdl::Renderer& renderer);
};

}  // namespace quartet::web
