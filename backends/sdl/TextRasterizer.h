#pragma once
// Sets text in DejaVu Sans with SDL_ttf into white-on-transparent bitmaps. A text with characters
// DejaVu Sans lacks (Korean, Japanese, Chinese) is set glyph run by glyph run, each run in the
// first font that has its characters, the fallback being Noto Sans CJK; a character no font has
// is left out and named once in the log, never drawn as a box. Fonts are opened as FontFaces
// says: once per face whatever the size, the fallback only while texts need it; a font that
// cannot be opened is reported once to the log and what it would set is left out. Where the
// fallback's file can be fetched (the browser's download leaves it out), a text that needs it asks
// for it once and is set without it meanwhile; once the file has arrived, texts set after that use it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/Bitmap.h"
#include "engine/core/Log.h"

namespace quartet::sdl {

/// How the lines of a wrapped text line up with each other.
enum class LineAlign { Left, Center, Right };

class TextRasterizer {
public:
    /// The largest glyph size set, in pixels; bigger requests are set at this size.
    static constexpr int MAX_PIXEL_SIZE = 512;

    /// Starts SDL_ttf; problems with fonts are written to the log.
    explicit TextRasterizer(engine::Log& log);
    /// Closes the fonts and SDL_ttf.
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// The text in white, lines broken at wrapWidth pixels (0: only at line breaks); outline
    /// thickens every glyph by that many pixels. Empty when there is nothing to draw or no font.
    std::optional<Bitmap> render(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0,
                                 LineAlign align = LineAlign::Center, int outline = 0);
    /// The width in pixels the text takes on one line; 0 without a font.
    int measure(std::string_view text, int pixelSize, bool bold);
    /// Ends a frame of drawing: a fallback font unused for a while is closed.
    void endFrame();
    /// Font faces open now.
    int facesOpen() const;
    /// Font faces opened so far, reopened ones counted again.
    long facesOpened() const;

    /// Starts bringing a font file that cannot be opened to its path; fontArrived() follows.
    using FontFetch = std::function<void(const std::string& path)>;
    /// Lets the fallback's file be fetched when a text first needs it.
    void fetchMissingFonts(FontFetch fetch);
    /// The file fetched for path is there, or could not be had (a later text asks again).
    void fontArrived(const std::string& path, bool arrived);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace quartet::sdl
