/*
 * Checks how text becomes bitmaps, by measuring and rendering strings and comparing width, height
 * and covered pixels. One rasterizer per test opens font faces as texts need them, and its
 * counters tell how many are open now and how many were opened in total. Its complaints go to a
 * captured log, which tests read to see that a text was set quietly or that a lacking character
 * was named. Closing an unused fallback face is driven by endFrame(), so those tests count frames
 * by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/FontFaces.h"
#include "backends/sdl/TextRasterizer.h"
#include "engine/core/Log.h"

using namespace quartet;
using sdl::Bitmap;

namespace {

constexpr int PIXELS = 40;

// Pixels covered more than half.
int inked(const Bitmap& b) {
    // The comparison adds 1 or 0. Faint edge pixels are left out, so the count follows the body of
    // the strokes.
    int count = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) count += b.at(x, y).a > 0.5f;
    return count;
}

// Sizes are compared first, so the loops never read outside either bitmap. Only alpha is compared:
// the shape of the text, not its colour.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y).a != b.at(x, y).a) return false;
    return true;
}

// Sets text with the fonts the game ships with; needs no window.
struct TextRasterizerTest : ::testing::Test {
    // Declared before the rasterizer, which is built with a reference to it.
    engine::Log log;
    sdl::TextRasterizer text{log};

    TextRasterizerTest() {
        log.setSink({});
        log.startCapture();
    }
};

}  // namespace

// Every character a font lacks would be the same box; real glyphs of other scripts differ from each other.
TEST_F(TextRasterizerTest, KoreanJapaneseAndChineseCharactersAreDrawnAsTheirOwnGlyphs) {
    const std::vector<std::string> characters = {"가", "나", "한", "あ", "カ", "漢", "字"};
    std::vector<Bitmap> drawn;
    for (const std::string& c : characters) {
        const auto bitmap = text.render(c, PIXELS, false);
        ASSERT_TRUE(bitmap) << c;
        // At least 40 covered pixels and, below, an advance of at least 20: an empty or collapsed
        // glyph fails one or the other.
        EXPECT_GE(inked(*bitmap), PIXELS) << c << " has ink";
        EXPECT_GE(text.measure(c, PIXELS, false), PIXELS / 2) << c;
        drawn.push_back(*bitmap);
    }
    // Takes each pair once, 21 for the seven characters. A shared box for lacking characters would
    // make two bitmaps equal.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(samePixels(drawn[i], drawn[j])) << characters[i] << " and " << characters[j] << " look alike";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.captured().empty()) << log.captured().front();
}

TEST_F(TextRasterizerTest, AMixedLineIsSetRunByRunOnOneBaseline) {
    // The space at the end belongs to this piece; without it the sum would fall short of the mixed
    // line by the width of a space.
    const int latin = text.measure("Song by ", PIXELS, true);
    const int korean = text.measure("아이유", PIXELS, true);
    const int mixed = text.measure("Song by 아이유", PIXELS, true);
    EXPECT_EQ(mixed, latin + korean);
    const auto line = text.render("Song by 아이유", PIXELS, true);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->width(), mixed);
    const auto alone = text.render("Song by", PIXELS, true);
    ASSERT_TRUE(alone);
    // Not compared for equality, because the Korean run comes from another face that may be
    // taller. Two stacked lines would go past this limit.
    EXPECT_LE(line->height(), 2 * alone->height()) << "one line, not two";
    EXPECT_GT(inked(*line), inked(*alone));
}

TEST_F(TextRasterizerTest, AWrappedKoreanTitleKeepsWithinItsWidth) {
    const std::string title = "반짝반짝 작은 별 아름답게 비치네";
    // Half of the single line's width, so the title cannot fit on fewer than two lines.
    const int width = text.measure(title, PIXELS, false) / 2;
    const auto wrapped = text.render(title, PIXELS, false, width, sdl::LineAlign::Center);
    const auto single = text.render(title, PIXELS, false);
    ASSERT_TRUE(wrapped && single);
    EXPECT_LE(wrapped->width(), width);
    EXPECT_GE(wrapped->height(), 2 * single->height() * 9 / 10) << "at least two lines";
    // Strokes may fall differently on the pixels once wrapped, hence the tenth of slack; a lost
    // word would cost more than that.
    EXPECT_GE(inked(*wrapped), inked(*single) * 9 / 10) << "no character lost in the wrap";
}

TEST_F(TextRasterizerTest, ACharacterNoFontHasIsLeftOutAndNamedOnce) {
    // U+0378 is not assigned to a character. The escape takes exactly four digits, so the B after
    // it is a letter of the text.
    const auto with = text.render("A\u0378B", PIXELS, false);
    ASSERT_TRUE(with);
    EXPECT_EQ(text.measure("A\u0378B", PIXELS, false), text.measure("AB", PIXELS, false)) << "no box takes room";
    text.render("C\u0378", PIXELS, false);
    int named = 0;
    // Matches the whole line, so rewording the log message means changing this text too. The
    // second string holds the same character and must not add another line.
    for (const std::string& line : log.captured()) named += line == "no font has the characters U+0378; they are left out of the text";
    EXPECT_EQ(named, 1);
}

TEST_F(TextRasterizerTest, OneFaceSetsEverySizeAndOutline) {
    for (const int size : {12, 24, 40, 64, 96}) {
        ASSERT_TRUE(text.render("Score 1234", size, false)) << size;
        ASSERT_TRUE(text.render("Score 1234", size, false, 0, sdl::LineAlign::Center, 3)) << size;
        EXPECT_GT(text.measure("Score", size, false), 0) << size;
    }
    // Five sizes, each plain and outlined, share one opening; a face per size would count five.
    EXPECT_EQ(text.facesOpened(), 1);
    ASSERT_TRUE(text.render("Play", 30, true));
    EXPECT_EQ(text.facesOpened(), 2) << "the bold weight is a face of its own";
}

// A face moved from size to size must set a text as a face opened at that size would.
TEST_F(TextRasterizerTest, ATextIsDrawnTheSameWhateverWasDrawnBefore) {
    const std::vector<std::string> texts = {"Score 1234", "Song by 아이유", "반짝반짝 작은 별"};
    std::vector<Bitmap> first;
    for (const std::string& t : texts) first.push_back(*text.render(t, PIXELS, false, 0, sdl::LineAlign::Center, 2));
    for (const int size : {13, 77, PIXELS + 1})
        for (const std::string& t : texts) text.render(t, size, true);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto again = text.render(texts[i], PIXELS, false, 0, sdl::LineAlign::Center, 2);
        ASSERT_TRUE(again);
        EXPECT_TRUE(samePixels(*again, first[i])) << texts[i];
        // A new rasterizer has no earlier sizes or outlines behind it, so its picture is the
        // reference for the one that has been used.
        sdl::TextRasterizer fresh{log};
        EXPECT_TRUE(samePixels(*fresh.render(texts[i], PIXELS, false, 0, sdl::LineAlign::Center, 2), first[i])) << texts[i];
    }
}

TEST_F(TextRasterizerTest, TheFallbackIsOpenedForTextsThatNeedItAndClosedWhenUnused) {
    text.render("Score", PIXELS, false);
    text.measure("Play", PIXELS, false);
    EXPECT_EQ(text.facesOpen(), 1) << "Latin text needs no fallback";
    const auto korean = text.render("한국어", PIXELS, false);
    ASSERT_TRUE(korean);
    EXPECT_EQ(text.facesOpen(), 2);
    // Ends one frame short of the limit. The Korean measure halfway is the use that restarts the
    // count, so only about half the wait has passed by the end.
    for (int frame = 1; frame < sdl::FontFaces::FALLBACK_IDLE_FRAMES; ++frame) {
        text.endFrame();
        if (frame == sdl::FontFaces::FALLBACK_IDLE_FRAMES / 2) text.measure("한", PIXELS, false);
    }
    EXPECT_EQ(text.facesOpen(), 2) << "a use restarts the wait";
    // A full wait in which the main font is used each frame and the fallback is not.
    for (int frame = 0; frame < sdl::FontFaces::FALLBACK_IDLE_FRAMES; ++frame) {
        text.render("Score", PIXELS, false);
        text.endFrame();
    }
    EXPECT_EQ(text.facesOpen(), 1) << "the main font stays, the fallback goes";
    const auto again = text.render("한국어", PIXELS, false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(samePixels(*again, *korean)) << "reopened, the fallback sets the same glyphs";
    // The main font once and the fallback twice. Unlike facesOpen(), this count does not go down
    // when a face is closed.
    EXPECT_EQ(text.facesOpened(), 3);
    EXPECT_TRUE(log.captured().empty()) << log.captured().front();
}
