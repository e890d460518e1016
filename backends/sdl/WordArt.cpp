#include "backends/sdl/WordArt.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/ArtShapes.h"
#include "backends/sdl/ControlArt.h"

namespace quartet::sdl::art {

namespace {

struct WordStyle {
    const char* word;
    Color top, bottom, outline;
};

// The bold glyph size for a word: the wanted size, made smaller when the word would be wider than maxWidth.
int fittedSize(TextRasterizer& text, const char* word, float wanted, float maxWidth) {
    const int size = std::max(1, static_cast<int>(wanted));
    const int measured = text.measure(word, size, true);
    if (measured <= maxWidth) return size;
    return std::max(1, static_cast<int>(static_cast<float>(size) * maxWidth / static_cast<float>(measured)));
}

// A bold word with a dark outline, a fill shaded from top to bottom and a soft shadow.
void word(Bitmap& b, const WordStyle& style, TextRasterizer& text) {
    const int w = b.width(), h = b.height();
    const int size = fittedSize(text, style.word, 0.6f * static_cast<float>(h), 0.86f * static_cast<float>(w));
    const int outline = std::max(1, size / 14);
    const auto fill = text.render(style.word, size, true);
    const auto ring = text.render(style.word, size, true, 0, LineAlign::Center, outline);
    if (!fill || !ring) return;
    const int rx = (w - ring->width()) / 2, ry = (h - ring->height()) / 2;
    const int fx = rx + outline, fy = ry + outline;
    const int pad = std::max(2, size / 10);
    Bitmap padded(ring->width() + 2 * pad, ring->height() + 2 * pad);
    padded.draw(*ring, pad, pad);
    b.draw(padded.silhouette({0, 0, 0, 0.55f}, std::max(1, size / 24)), rx - pad, ry - pad + std::max(1, size / 16));
    b.draw(*ring, rx, ry, style.outline);
    for (int y = 0; y < fill->height(); ++y) {
        const Color shade = Color::lerp(style.top, style.bottom, static_cast<float>(y) / static_cast<float>(fill->height()));
        for (int x = 0; x < fill->width(); ++x) b.blend(fx + x, fy + y, {shade.r, shade.g, shade.b, 1}, fill->at(x, y).a);
    }
}

// The judgement words, from the plainest hit to the best.
constexpr WordStyle JUDGEMENT_WORDS[] = {
    {"Good", rgb(0xE6FFD9), rgb(0x4ADE80), rgb(0x053B1A)},
    {"Great", rgb(0xDDF7FF), rgb(0x38BDF8), rgb(0x082F49)},
    {"Perfect", rgb(0xFFF6C2), rgb(0xFFB020), rgb(0x5A2A00)},
};

}  // namespace

template <int KIND>
void judgementWord(Bitmap& b, TextRasterizer& text) {
    word(b, JUDGEMENT_WORDS[KIND], text);
}

// The word on the "new" badge, written dark into the badge's body with a light line under it.
void newLettering(Bitmap& b, TextRasterizer& text) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box body = buttonBody(w, h);
    const float bodyH = body.y1 - body.y0;
    const int size = fittedSize(text, "NEW", 0.62f * bodyH, 0.7f * (body.x1 - body.x0));
    const auto letters = text.render("NEW", size, true);
    if (!letters) return;
    const int x = static_cast<int>(std::lround((w - static_cast<float>(letters->width())) / 2));
    const int y = static_cast<int>(std::lround((body.y0 + body.y1 - static_cast<float>(letters->height())) / 2));
    b.draw(*letters, x, y + std::max(1, size / 20), {1, 1, 1, 0.4f});
    b.draw(*letters, x, y, grey(0.22f, 0.95f));
}

// The kinds the art's table names.
template void judgementWord<0>(Bitmap&, TextRasterizer&);
template void judgementWord<1>(Bitmap&, TextRasterizer&);
template void judgementWord<2>(Bitmap&, TextRasterizer&);

}  // namespace quartet::sdl::art
