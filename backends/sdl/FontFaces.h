#pragma once
// The fonts a text is set in: DejaVu Sans and its fallback Noto Sans CJK, each in two weights.
// Each face (a font file in one weight) is opened once, on first use, and set to the pixel size
// and outline a text asks for, so a face costs its memory once whatever the sizes drawn. The
// fallback is opened only for a text that needs it and closed once it has gone unused for
// FALLBACK_IDLE_FRAMES frames (a Noto Sans CJK face is the largest thing a font holds). A font
// that cannot be opened is reported once to the log and not tried again, unless its file can be
// fetched (the browser's download leaves the fallback out): then it is asked for once, and tried
// again once it has arrived or its fetch has failed.
#include <SDL2/SDL_ttf.h>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace quartet::sdl {

class FontFaces {
public:
    enum Font { MAIN = 0, FALLBACK = 1 };
    static constexpr int FONT_COUNT = 2;
    /// Frames without a text set in the fallback after which its faces are closed: long enough
    /// that a list scrolling through Korean titles keeps them, short enough to give them back soon.
    static constexpr int FALLBACK_IDLE_FRAMES = 60;

    /// Opens nothing yet; ready says whether SDL_ttf started (if not, no font opens).
    FontFaces(engine::Log& log, bool ready) : log_(log), ready_(ready) {}
    /// Closes every open face.
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    /// The face of the font in that weight, set to the size and outline; null when it cannot be opened.
    TTF_Font* at(Font font, bool bold, int pixelSize, int outline);
    /// Ends a frame: fallback faces unused for FALLBACK_IDLE_FRAMES frames are closed.
    void endFrame();

    /// Starts bringing the fallback's file to its path when it cannot be opened.
    using Fetch = std::function<void(const std::string& path)>;
    void fetchMissing(Fetch fetch) { fetch_ = std::move(fetch); }
    /// The fetch for path has ended, the file there or not: the next text that needs it tries again.
    void arrived(const std::string& path) { fetching_.erase(path); }
    /// Whether a font file is on its way.
    bool fetching() const { return !fetching_.empty(); }

    /// Whether SDL_ttf started.
    bool ready() const { return ready_; }
    /// Faces open now.
    int open() const;
    /// Faces opened so far, reopened ones counted again.
    long opened() const { return opened_; }

private:
    struct Face {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        int outline = 0;
        int idleFrames = 0;
    };

    Face& face(Font font, bool bold) { return faces_[static_cast<std::size_t>(font * 2 + (bold ? 1 : 0))]; }
    TTF_Font* openFace(Font font, bool bold, int pixelSize);
    static void close(Face& face);

    engine::Log& log_;
    bool ready_;
    std::array<Face, FONT_COUNT * 2> faces_{};
    std::array<bool, FONT_COUNT> reported_{};
    long opened_ = 0;
    Fetch fetch_;
    std::set<std::string> fetching_;  // paths asked for and not come yet
};

}  // namespace quartet::sdl
