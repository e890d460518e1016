#include "backends/sdl/FontFaces.h"

#include <algorithm>
#include <string>

namespace quartet::sdl {

namespace {

// The collection's Japanese face: its faces share their characters, differing only in the
// regional forms of some Han characters.
constexpr long FALLBACK_FACE = 0;

struct FontFile {
    const char* regular;
    const char* bold;
    const char* lacking;     // what is left out while the file cannot be opened
    engine::LogLevel level;  // how badly that is missed
};
#ifdef __EMSCRIPTEN__
// The browser's data package leaves the fallback out: there is nothing a player could install.
constexpr const char* FALLBACK_LACKING =
    "characters that DejaVu Sans lacks (Korean, Japanese, Chinese) are left out: the browser version carries no Noto Sans CJK";
#else
constexpr const char* FALLBACK_LACKING = "characters that DejaVu Sans lacks are left out (install fonts-noto-cjk)";
#endif
constexpr std::array<FontFile, FontFaces::FONT_COUNT> FONT_FILES{{
    {QUARTET_FONT, QUARTET_FONT_BOLD, "texts are not drawn", engine::LogLevel::Error},
    {QUARTET_FALLBACK_FONT, QUARTET_FALLBACK_FONT_BOLD, FALLBACK_LACKING, engine::LogLevel::Warning},
}};

}  // namespace

FontFaces::~FontFaces() {
    for (Face& f : faces_) close(f);
}

TTF_Font* FontFaces::at(Font font, bool bold, int pixelSize, int outline) {
    Face& f = face(font, bold);
    f.idleFrames = 0;
    if (!f.font) {
        f.font = openFace(font, bold, pixelSize);
        if (!f.font) return nullptr;
        f.pixelSize = pixelSize;
        f.outline = 0;
    }
    // Each change drops the face's glyph cache, so it is made only when the size or outline differ.
    if (f.pixelSize != pixelSize && TTF_SetFontSize(f.font, pixelSize) == 0) f.pixelSize = pixelSize;
    if (f.pixelSize != pixelSize) return nullptr;
    if (f.outline != outline) {
        TTF_SetFontOutline(f.font, outline);
        f.outline = outline;
    }
    return f.font;
}

TTF_Font* FontFaces::openFace(Font font, bool bold, int pixelSize) {
    bool& reported = reported_[static_cast<std::size_t>(font)];
    if (!ready_ || reported) return nullptr;
    const FontFile& file = FONT_FILES[static_cast<std::size_t>(font)];
    const char* path = bold ? file.bold : file.regular;
    TTF_Font* opened = TTF_OpenFontIndex(path, pixelSize, font == FALLBACK ? FALLBACK_FACE : 0);
    if (!opened && font == FALLBACK && fetch_) {
        if (fetching_.insert(path).second) fetch_(path);
        return nullptr;
    }
    if (!opened) {
        // Said once: a missing font would otherwise fill the log every frame.
        log_.write(file.level, std::string("cannot open the font ") + path + ": " + TTF_GetError() + "; " + file.lacking);
        reported = true;
        return nullptr;
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    ++opened_;
    return opened;
}

void FontFaces::endFrame() {
    for (const bool bold : {false, true}) {
        Face& f = face(FALLBACK, bold);
        if (f.font && ++f.idleFrames >= FALLBACK_IDLE_FRAMES) close(f);
    }
}

int FontFaces::open() const {
    return static_cast<int>(std::count_if(faces_.begin(), faces_.end(), [](const Face& f) { return f.font != nullptr; }));
}

void FontFaces::close(Face& face) {
    if (face.font) TTF_CloseFont(face.font);
    face = {};
}

}  // namespace quartet::sdl
