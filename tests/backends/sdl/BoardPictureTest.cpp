/*
 * Checks the board by its pixels: the tests run the scene offscreen, read the picture back and
 * compare it with what the scene's own objects say should be there. The helpers turn sprites and
 * particles into screen boxes, and pixels into shades or measured ink. The boxes serve to choose
 * sample points that nothing else covers. A picture and the boxes it is compared with must come
 * from the same frame, as running another one in between could move the tiles.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "backends/sdl/OffscreenBoard.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/GameButton.h"
#include "game/board/PointUpdate.h"
#include "support/ScratchFolder.h"

using namespace quartet;
using engine::Color;
using engine::Vec2;
using quartet::testing::OffscreenBoard;

namespace {

using BoardPicture = OffscreenBoard;

// The Rec. 709 weights add up to 1, so white gives 1 and a grey gives its own value.
float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// True when the pixel is the tint darkened or lightened evenly, by a shade within the range.
bool shadeOf(Color pixel, Color tint, float lowest, float highest) {
    // The tint needs a channel above zero, because its brightest one is the divisor. A tint of (1,
    // 0.5, 0) and a pixel of (0.8, 0.4, 0) give shade 0.8 and match; a pixel of (0.8, 0.8, 0) has
    // the same shade but its green is 0.4 off, so it fails.
    const float top = std::max({tint.r, tint.g, tint.b});
    const float shade = std::max({pixel.r, pixel.g, pixel.b}) / top;
    if (shade < lowest || shade > highest) return false;
    const float tolerance = 0.07f;
    return std::fabs(pixel.r - tint.r * shade) < tolerance && std::fabs(pixel.g - tint.g * shade) < tolerance &&
           std::fabs(pixel.b - tint.b * shade) < tolerance;
}

// Every live particle, as a generous screen box.
std::vector<engine::Bounds> particlesOnly(const engine::Camera& camera) {
    std::vector<engine::Bounds> boxes;
    for (const engine::ParticleSystem* p : engine::Engine::current().particleSystems().all())
        for (const engine::Particle& particle : p->particles())
            boxes.push_back({camera.worldToScreenPoint(particle.position).xy(), {40, 40}});
    return boxes;
}

// Sprites other than the board's ground and lines, as screen boxes.
std::vector<engine::Bounds> drawnThings(const engine::Camera& camera) {
    std::vector<engine::Bounds> boxes;
    for (const engine::SpriteRenderer* r : engine::Engine::current().spriteRenderers().all()) {
        if (!r->sprite || !r->isActiveAndEnabled() || r->gameObject().isDestroyed()) continue;
        const std::string& name = r->sprite->name;
        // The ground and the lines lie under the points to be sampled; with them in the list,
        // hardly a point would count as clear.
        if (name == "background_gradient" || name == "background_plain" || name == "lane_line") continue;
        const engine::Bounds b = r->bounds();
        // Two opposite corners are projected and joined again as centre and half-size: (100, 200)
        // and (180, 300) give centre (140, 250) and extents (40, 50).
        const Vec2 lo = camera.worldToScreenPoint({b.min().x, b.min().y, 0}).xy();
        const Vec2 hi = camera.worldToScreenPoint({b.max().x, b.max().y, 0}).xy();
        boxes.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f});
    }
    const auto particles = particlesOnly(camera);
    boxes.insert(boxes.end(), particles.begin(), particles.end());
    return boxes;
}

bool clearOf(const std::vector<engine::Bounds>& boxes, Vec2 point, float margin) {
    // The margin widens each box on all four sides, and a point exactly on the widened edge counts
    // as covered. With no boxes, every point is clear.
    return std::none_of(boxes.begin(), boxes.end(), [&](const engine::Bounds& b) {
        return std::fabs(point.x - b.center.x) <= b.extents.x + margin && std::fabs(point.y - b.center.y) <= b.extents.y + margin;
    });
}

// The columns of near-white pixels inside a screen box.
struct Ink {
    // The limits start inverted, so the first pixel found sets both of them.
    float left = 1e9f, right = -1e9f;
    int pixels = 0;
    // Both end columns belong to the ink, hence the 1: left 10 and right 12 are three columns
    // wide.
    float width() const { return pixels ? right - left + 1 : 0; }
    // Without ink this comes out as 0, which is no position; look at pixels first.
    float centre() const { return (left + right) / 2; }
};

Ink whiteInk(const sdl::Bitmap& picture, const engine::Bounds& box) {
    Ink ink;
    for (int y = static_cast<int>(box.min().y); y < static_cast<int>(box.max().y); ++y)
        for (int x = static_cast<int>(box.min().x); x < static_cast<int>(box.max().x); ++x) {
            const Color c = OffscreenBoard::pixel(picture, {static_cast<float>(x), static_cast<float>(y)});
            // The weakest channel decides, so a bright but coloured pixel such as (1, 1, 0.5) is
            // not taken for white.
            if (std::min({c.r, c.g, c.b}) < 0.85f) continue;
            ink.left = std::min(ink.left, static_cast<float>(x));
            ink.right = std::max(ink.right, static_cast<float>(x));
            ++ink.pixels;
        }
    return ink;
}

}  // namespace

TEST_F(BoardPicture, ShowsTheLanesTheTilesAndTheScoreOfTheScene) {
    driver.run(BoardScene::STANDALONE_TILES);
    startRun();
    driver.run(2);
    // The score's box, short of the pause button that shares its corner.
    const engine::Text& scoreText = *PointUpdate::instance->score;
    const engine::Bounds box = scoreText.rectTransform()->screenRect();
    const float pauseLeft = GameButton::instance->pauseBtn->getComponent<engine::RectTransform>()->screenRect().min().x;
    // The box keeps its centre and gives up width on both sides, so the centring checks below
    // still hold. With the centre at 270 and the button starting at 470, the half-width becomes
    // 199.
    const engine::Bounds scoreBox{box.center, {pauseLeft - box.center.x - 1, box.extents.y}};
    ASSERT_EQ(PointUpdate::instance->score->text, "0");
    // Measured while the score is a single digit, this is the yardstick for the width of the
    // longer score later.
    const Ink zero = whiteInk(renderer->readBoard(), scoreBox);

    // Play until the player has scored and the score shows at rest: its pulse and the judgement word are over.
    AutoPlayer player(driver, std::nullopt);
    int frames = 0;
    const bool atRest = driver.runUntil(
        [&] {
            player.act();
            // The count goes up once per check of the condition. It keeps a score that has not yet
            // moved from passing as one that has come to rest.
            return ++frames > 40 && scoreText.color == Color::WHITE && !shown(PointUpdate::instance->hitType);
        },
        240);
    ASSERT_TRUE(atRest);
    const sdl::Bitmap picture = renderer->readBoard();
    const engine::Camera& cam = camera();
    const auto boxes = drawnThings(cam);

    // The three lines between the four lanes, the line's colour laid over the ground beside it.
    int linesSeen = 0;
    for (const engine::SpriteRenderer* r : engine.spriteRenderers().all()) {
        if (!r->sprite || r->sprite->name != "lane_line" || !r->isActiveAndEnabled()) continue;
        const float x = cam.worldToScreenPoint(r->transform().position()).x;
        for (float y = 200; y <= 560; y += 40) {
            const Vec2 at{std::floor(x), y};
            // The margin of 16 also covers the ground sample, which is taken 12 pixels to the
            // right of the line.
            if (!clearOf(boxes, at, 16)) continue;
            const Color line = pixel(picture, at), ground = pixel(picture, {at.x + 12, y});
            const float a = r->color.a;
            // This is ordinary alpha blending: ground 0.1 under a line of 1 with alpha 0.2 gives
            // 0.1 * 0.8 + 1 * 0.2 = 0.28.
            EXPECT_NEAR(line.r, ground.r * (1 - a) + r->color.r * a, 0.025f) << "line at x " << x << ", y " << y;
            EXPECT_NEAR(line.b, ground.b * (1 - a) + r->color.b * a, 0.025f) << "line at x " << x << ", y " << y;
            ++linesSeen;
            // One clear spot settles a line, so it counts once. A line covered at every height
            // tried is not counted, and the total of 3 then fails.
            break;
        }
    }
    EXPECT_EQ(linesSeen, 3);

    // Every tile the scene shows in the middle of the board is drawn there in its own colour.
    int tilesSeen = 0;
    engine.forEachObject([&](const engine::GameObject& o) {
        if (!o.activeInHierarchy() || !o.compareTag("Tile Single")) return;
        const auto* r = o.getComponent<engine::SpriteRenderer>();
        const Vec2 centre = cam.worldToScreenPoint({r->bounds().center.x, r->bounds().center.y, 0}).xy();
        // Tiles near the top or bottom, or with a particle over their centre, are passed over
        // rather than failed; the count below makes sure at least one was really compared.
        if (centre.y < 150 || centre.y > 560 || !clearOf(particlesOnly(cam), centre, 0)) return;
        EXPECT_TRUE(shadeOf(pixel(picture, centre), r->color, 0.6f, 1.0f)) << o.name() << " at " << centre.x << ", " << centre.y;
        ++tilesSeen;
    });
    EXPECT_GE(tilesSeen, 1);

    // Where the scene has nothing, the dark ground shows.
    int emptySeen = 0;
    for (float y = 150; y <= 560; y += 50)
        for (float lane : BoardScene::LANE_X) {
            // LANE_X is a lane's left edge, so half a width is added to reach its middle. Only the
            // x of the projected point is used.
            const Vec2 at = cam.worldToScreenPoint({lane + BoardScene::LANE_WIDTH / 2, 0, 0}).xy();
            const Vec2 point{at.x, y};
            if (!clearOf(boxes, point, 12)) continue;
            EXPECT_LT(luma(pixel(picture, point)), 0.15f) << "empty board at " << point.x << ", " << point.y;
            ++emptySeen;
        }
    EXPECT_GE(emptySeen, 4);

    // The score is written in its box, centred, as wide as its digits.
    const std::string score = PointUpdate::instance->score->text;
    ASSERT_GE(score.size(), 3u) << "the player scored";
    const Ink now = whiteInk(picture, scoreBox);
    ASSERT_GT(zero.pixels, 0) << "the 0 of a fresh run is drawn";
    EXPECT_NEAR(now.centre(), scoreBox.center.x, 4);
    EXPECT_NEAR(zero.centre(), scoreBox.center.x, 4);
    // The slack allows for gaps and for digits of unequal width. With a 0 that is 20 pixels wide,
    // a three-digit score must measure between 44 and 84 pixels.
    EXPECT_GT(now.width(), zero.width() * (static_cast<float>(score.size()) - 0.8f)) << score;
    EXPECT_LT(now.width(), zero.width() * (static_cast<float>(score.size()) + 1.2f)) << score;
    keepPicture("board_mid_run");
}

TEST_F(BoardPicture, PausePanelCoversTheBoardWithItsButtons) {
    driver.run(BoardScene::STANDALONE_TILES);
    startRun();
    AutoPlayer player(driver, std::nullopt);
    for (int frame = 0; frame < 30; ++frame) {
        player.act();
        driver.step();
    }
    // Taken before the pause button is tapped, as the reference for the dimming check at the end.
    const sdl::Bitmap before = renderer->readBoard();
    driver.tap(50, screenOf(*GameButton::instance->pauseBtn));
    driver.run(3);
    ASSERT_TRUE(shown(GameButton::instance->pausePanel));
    const sdl::Bitmap after = renderer->readBoard();
    const engine::Transform& panel = GameButton::instance->pausePanel->transform();
    // The children are found by position: 0 is the title, 1 Resume, 2 the return button, 3 Retry.
    // Reordering the panel in the scene breaks these checks.
    const auto boxOf = [&](std::size_t child) {
        return panel.child(child).gameObject().getComponent<engine::RectTransform>()->screenRect();
    };

    EXPECT_GT(whiteInk(after, boxOf(0)).pixels, 200) << "\"Paused\" is written";
    const auto* resume = panel.child(1).gameObject().getComponent<engine::Image>();
    const engine::Bounds resumeBox = boxOf(1), returnBox = boxOf(2), retryBox = boxOf(3);
    // Low beside the label, where the button's body is plain.
    const auto body = [](const engine::Bounds& b) { return Vec2{b.min().x + 0.25f * b.extents.x, b.center.y - 0.35f * b.extents.y}; };
    EXPECT_TRUE(shadeOf(pixel(after, body(resumeBox)), resume->color, 0.6f, 1.0f)) << "Resume in the button colour";
    // The second sample has the same x but lies 30 pixels outside the button, so it shows the
    // panel alone.
    EXPECT_GT(luma(pixel(after, body(returnBox))), luma(pixel(after, {body(returnBox).x, returnBox.min().y - 30})) + 0.04f)
        << "the return button is a lighter glass over the panel";
    EXPECT_GT(whiteInk(after, resumeBox).pixels, 50) << "Resume's label";
    EXPECT_GT(whiteInk(after, returnBox).pixels, 50) << "Menu's label";
    EXPECT_GT(whiteInk(after, retryBox).pixels, 50) << "Retry's label";

    // What was bright on the board is dimmed nearly to the panel's colour.
    int dimmed = 0;
    for (float y = 100; y < 900; y += 20)
        for (float x : {60.0f, 200.0f, 340.0f, 470.0f}) {
            const Vec2 at{x, y};
            const auto inside = [&](const engine::Bounds& b) { return b.contains(at); };
            // Only points that were bright before can show dimming, and the panel's own title and
            // buttons are left out because they are bright themselves.
            if (luma(pixel(before, at)) < 0.3f || inside(boxOf(0)) || inside(resumeBox) || inside(returnBox) || inside(retryBox)) continue;
            // A point of luma 0.8 must fall below 0.2 * 0.8 + 0.05 = 0.21.
            EXPECT_LT(luma(pixel(after, at)), 0.2f * luma(pixel(before, at)) + 0.05f) << x << ", " << y;
            ++dimmed;
        }
    EXPECT_GE(dimmed, 5);
    keepPicture("pause_panel");
}

TEST_F(BoardPicture, AFrameThatShowsNothingNewPaintsNothing) {
    driver.run(BoardScene::STANDALONE_TILES + 2);
    // The counter is a running total, so the checks below compare it with this value. The lower
    // bound on it shows that painting is counted at all.
    const long painted = renderer->texturesMade();
    EXPECT_GT(painted, 5);
    driver.run(10);
    EXPECT_EQ(renderer->texturesMade(), painted) << "the waiting board's pictures and texts are kept, not painted again";
    // The text is set directly, without playing, so that nothing else on the board has a reason to
    // be painted. The total must then rise by exactly one and stay there.
    PointUpdate::instance->score->text = "12345";
    driver.step();
    EXPECT_EQ(renderer->texturesMade(), painted + 1) << "a changed text is painted once";
    driver.run(5);
    EXPECT_EQ(renderer->texturesMade(), painted + 1);
}

TEST_F(BoardPicture, ScreenshotIsTheDrawnBoardAndABadPathIsAnError) {
    driver.run(3);
    const quartet::testing::ScratchFolder scratch{"shot"};
    const std::filesystem::path& folder = scratch.path();
    const auto file = folder / "board.png";
    ASSERT_TRUE(renderer->saveScreenshot(file).ok());
    // A finished save leaves no partial file beside the picture.
    EXPECT_FALSE(std::filesystem::exists(folder / "board.png.part"));
    SDL_RWops* png = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* loaded = IMG_LoadPNG_RW(png);
    SDL_RWclose(png);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The decoded PNG may have another pixel layout, so it is brought to four bytes per pixel in
    // RGBA order before its bytes are compared with the board's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const sdl::Bitmap drawn = renderer->readBoard();
    ASSERT_EQ(rgba->w, drawn.width());
    ASSERT_EQ(rgba->h, drawn.height());
    for (int y = 0; y < rgba->h; y += 7) {
        // Each picture steps by its own pitch, as rows may end in padding; only the w * 4 bytes of
        // real pixels are compared. Every seventh row is sampled.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        EXPECT_TRUE(std::equal(row, row + rgba->w * 4, drawn.data() + static_cast<std::ptrdiff_t>(y) * drawn.pitch())) << "row " << y;
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // The parent folder does not exist, so the save has to fail. The error must name the path, and
    // no file may appear there.
    const auto missing = folder / "no such folder" / "board.png";
    const auto failed = renderer->saveScreenshot(missing);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find(missing.string()), std::string::npos) << failed.error().message;
    EXPECT_FALSE(std::filesystem::exists(missing));
}
