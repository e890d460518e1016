// Decoded pictures and masked interface elements as the desktop renderer draws them, on SDL's
// offscreen video driver; a machine without that driver skips these tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tools/demosongs/PngWriter.h"

using namespace quartet;
using engine::Color;
using engine::Vec2;

namespace {

constexpr Color BACKDROP{0.1f, 0.2f, 0.6f, 1};
// Channels are at 0 or 1, so a tint's effect is plain to work out and no two of these colours pass
// for each other in near().
constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1};

// Takes channels in 0..1 and gives the red, green, blue, alpha order the texture is built from.
// Rounding, not cutting off, makes 0.5 into 128.
std::vector<std::uint8_t> bytesOf(Color c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// A picture split into blocks of one colour each: `colours` rows of columns, top row first.
std::shared_ptr<const engine::Texture> blocks(int blockSize, const std::vector<std::vector<Color>>& colours) {
    // The column count comes from the first row, so there must be at least one row and the others
    // must be no shorter. Blocks of 32 with one row of two colours give a picture of 64 × 32.
    const int rows = static_cast<int>(colours.size()), columns = static_cast<int>(colours[0].size());
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < rows * blockSize; ++y)
        for (int x = 0; x < columns * blockSize; ++x) {
            // Whole-number division finds the block: with blocks of 32, pixel x = 40 falls in
            // column 1.
            const auto pixel = bytesOf(colours[y / blockSize][x / blockSize]);
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    return std::make_shared<const engine::Texture>(columns * blockSize, rows * blockSize, std::move(rgba));
}

std::shared_ptr<const engine::Texture> quadrants() { return blocks(32, {{RED, GREEN}, {BLUE, WHITE}}); }

// Allows just under 8 steps of 255 in each colour channel, for rounding and blending. Alpha is not
// compared.
bool near(Color a, Color b) { return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f; }

// The backdrop, green, red and blue each have a channel well below 0.85, so over them only
// near-white pixels count as ink. The fainter edges of letters are left out.
bool whiteInk(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

std::string text(Color c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

struct PictureDrawing : ::testing::Test {
    // Declared before the driver, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    engine::Engine engine;
    headless::HeadlessDriver driver{engine};
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<sdl::Renderer> renderer;
    // Owned by the engine's object, not by the fixture. Stays null when SetUp skips.
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        engine.log().setSink({});
        // The scene must be registered before it can be loaded by name. Its builder is empty, so
        // each test puts in just the objects it needs.
        engine.scenes().registerScene("Pictures", [](engine::Scene&) {});
        driver.loadScene("Pictures");
        auto opened = sdl::Window::open(engine.screen(), {.vsync = false, .offscreen = true});
        if (!opened) GTEST_SKIP() << "SDL's offscreen video driver is not available here: " << opened.error().message;
        window = std::move(opened.value());
        renderer = std::make_unique<sdl::Renderer>(engine, *window);
        canvas = &engine.createObject("Canvas").addComponent<engine::Canvas>();
    }
    void TearDown() override {
        // The renderer was built on the window, so it goes first. After a skipped SetUp both are
        // null and this does nothing.
        renderer.reset();
        window.reset();
    }

    // An element whose centre is given from its parent's lower-left corner, in screen pixels.
    engine::GameObject& element(const char* name, engine::Transform& parent, Vec2 centre, Vec2 size) {
        engine::GameObject& o = engine.createObject(name, &parent);
        auto& rect = o.addComponent<engine::RectTransform>();
        // With both anchors on one point the element does not stretch with its parent, so
        // sizeDelta is its full size and anchoredPosition is measured from the parent's lower-left
        // corner.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return o;
    }
    // Without a sprite the picture is a flat box of `color`; with one, `color` is its tint.
    engine::Image& image(const char* name, engine::Transform& parent, Vec2 centre, Vec2 size, Color color,
                         std::shared_ptr<const engine::Sprite> sprite = nullptr) {
        auto& picture = element(name, parent, centre, size).addComponent<engine::Image>();
        picture.color = color;
        picture.sprite = std::move(sprite);
        return picture;
    }
    // Called before the other pictures are made, so that they are drawn over it. Half the screen's
    // size is its centre, as element() wants.
    void backdrop() {
        const auto screen = Vec2{static_cast<float>(engine.screen().width()), static_cast<float>(engine.screen().height())};
        image("Backdrop", canvas->transform(), screen * 0.5f, screen, BACKDROP);
    }
    // The colour drawn at a screen position (origin bottom-left).
    Color at(Vec2 screen) const {
        // Reads back the whole board on each call, which suits a few probes; a scan over many
        // pixels should read once and keep the bitmap.
        const sdl::Bitmap board = renderer->readBoard();
        // Bitmap rows count from the top, so the height is turned over: on a board 960 high, y =
        // 750 is row 209. Without the -1, y = 0 would fall one row past the end.
        return board.at(static_cast<int>(screen.x), board.height() - 1 - static_cast<int>(screen.y));
    }
    // Keeps the last drawn frame as name.png in $QUARTET_SCREENSHOT_DIR, when that is set.
    void keepPicture(const std::string& name) {
        const char* folder = std::getenv("QUARTET_SCREENSHOT_DIR");
        // Without the variable nothing is saved and the test goes on. With it, a failed save fails
        // the test.
        if (!folder) return;
        const auto saved = renderer->saveScreenshot(std::filesystem::path(folder) / (name + ".png"));
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error().message);
    }
    void expectColour(Vec2 screen, Color expected, const std::string& what) const {
        const Color drawn = at(screen);
        EXPECT_TRUE(near(drawn, expected)) << what << " at " << screen.x << ", " << screen.y << ": drawn " << text(drawn) << ", expected "
                                           << text(expected);
    }
};

TEST_F(PictureDrawing, AnImageShowsItsTexturesPixelsTintedInItsShapeAndFill) {
    backdrop();
    // The tint halves green alone. The red and blue quarters have no green and look unchanged,
    // while green becomes 0, 0.5, 0 and white 1, 0.5, 1. The box covers 40..240 × 600..800, and
    // the probes 50 from its centre hit the middles of the quarters.
    image("Tinted", canvas->transform(), {140, 700}, {200, 200}, {1, 0.5f, 1, 1}, engine::spriteOf(quadrants(), "quadrants"));
    auto& wide = image("Wide", canvas->transform(), {400, 700}, {200, 200}, WHITE, engine::spriteOf(blocks(32, {{RED, GREEN}}), "wide"));
    // The 64 × 32 picture is fitted into the 200 × 200 box and covers y 650..750. The probes at
    // 775 and 625 are inside the box but outside the picture.
    wide.preserveAspect = true;
    auto& half = image("Half", canvas->transform(), {140, 300}, {200, 200}, WHITE, engine::spriteOf(quadrants(), "quadrants"));
    // Half of a box from 40 to 240 ends at x = 140, so the probes at 90 are filled and the one at
    // 190 is not. The picture is cut off, not squeezed: the left column keeps its place and width.
    half.type = engine::Image::Type::Filled;
    half.setFillAmount(0.5f);
    // Runs the frame the probes read, so changes to the elements must come before it.
    driver.step();

    // Each quarter's colour times the tint.
    expectColour({90, 750}, RED, "top left");
    expectColour({190, 750}, {0, 0.5f, 0, 1}, "top right");
    expectColour({90, 650}, BLUE, "bottom left");
    expectColour({190, 650}, {1, 0.5f, 1, 1}, "bottom right");
    // Twice as wide as tall: 200 × 100 in the middle of its square box.
    expectColour({350, 700}, RED, "the wide picture's left");
    expectColour({450, 700}, GREEN, "the wide picture's right");
    expectColour({400, 775}, BACKDROP, "above the wide picture");
    expectColour({400, 625}, BACKDROP, "below the wide picture");
    // Filled across to one half: the left column of quarters only.
    expectColour({90, 350}, RED, "the half image's top left");
    expectColour({90, 250}, BLUE, "the half image's bottom left");
    expectColour({190, 350}, BACKDROP, "where the half image is not filled");
    keepPicture("textured_images");
}

TEST_F(PictureDrawing, AnImageTurnsWithItsTransformAboutItsCentre) {
    backdrop();
    // A bar 300 wide and 40 high; a quarter turn counter-clockwise stands it up.
    auto& bar = image("Bar", canvas->transform(), {270, 500}, {300, 40}, WHITE, engine::spriteOf(blocks(8, {{RED, GREEN}}), "bar"));
    // The right end, 150 right of the centre, moves to 150 above it. The bar now covers 250..290 ×
    // 350..650, so the probes 120 above and below the centre lie on it.
    bar.transform().setLocalRotation(90);
    driver.step();
    expectColour({270, 620}, GREEN, "the bar's right end, turned to the top");
    expectColour({270, 380}, RED, "the bar's left end, turned to the bottom");
    // Inside the bar's unturned box of 120..420 × 480..520, so the backdrop here shows that no
    // unturned copy was drawn.
    expectColour({380, 500}, BACKDROP, "where the bar lay before it turned");
}

TEST_F(PictureDrawing, ASpriteRendererShowsItsTexture) {
    engine::GameObject& eye = engine.createObject("Main Camera");
    // Camera::main() below is dereferenced without a check and relies on this tag to find the
    // camera.
    eye.setTag("MainCamera");
    // Stands in for backdrop() here: no canvas picture lies behind the sprite, so the camera's own
    // background is what shows around it.
    eye.addComponent<engine::Camera>().backgroundColor = BACKDROP;
    engine::GameObject& thing = engine.createObject("Thing");
    thing.transform().setLocalScale({3, 3, 1});
    thing.addComponent<engine::SpriteRenderer>().sprite = engine::spriteOf(quadrants(), "quadrants");
    driver.step();

    const engine::Camera& camera = *engine::Camera::main();
    // Probe points are given in world units and turned into screen pixels by the camera itself, so
    // the test does not depend on its zoom or the window's size.
    const auto screen = [&](float x, float y) { return camera.worldToScreenPoint({x, y, 0}).xy(); };
    const float q = 0.16f * 3;  // a quarter's centre: a quarter of the 0.64-unit sprite, scaled by 3
    expectColour(screen(-q, q), RED, "top left");
    expectColour(screen(q, q), GREEN, "top right");
    expectColour(screen(-q, -q), BLUE, "bottom left");
    expectColour(screen(q, -q), WHITE, "bottom right");
    // 4q is 1.92 units up, while the scaled sprite ends 0.96 above its centre.
    expectColour(screen(0, 4 * q), BACKDROP, "above the sprite");
}

TEST_F(PictureDrawing, AMaskClipsItsDescendantsToTheBoxesOfEveryMaskAboveThem) {
    backdrop();
    // Mask A covers 100..300 × 500..700; mask B inside it 200..400 × 600..800.
    engine::GameObject& a = element("A", canvas->transform(), {200, 600}, {200, 200});
    a.addComponent<engine::RectMask2D>();
    // Centred on A but 400 wide and high, it would cover 0..400 × 400..800 without the mask. The
    // probes left of, below and right of A lie in that area, so the clip alone keeps them clear.
    image("Green", a.transform(), {100, 100}, {400, 400}, GREEN);
    // The box covers -50..450 × 560..640, wider than A on both sides, and the text is long enough
    // to run past A's edges.
    auto& words = element("Words", a.transform(), {100, 100}, {500, 80}).addComponent<engine::Text>();
    words.text = "WWWWWWWWW";
    words.fontSize = 40;
    words.alignment = engine::TextAlignment::MiddleCenter;
    // Its centre is counted from A's lower-left corner at 100, 500, which puts it at 300, 700. A
    // and B share 200..300 × 600..700, the one part where B's child may show.
    engine::GameObject& b = element("B", a.transform(), {200, 200}, {200, 200});
    b.addComponent<engine::RectMask2D>();
    // Unclipped it would cover 100..500 × 500..900, so the probes at 350, 750 and 450, 850 lie
    // within it and show the backdrop only because of the masks.
    image("Red", b.transform(), {100, 100}, {400, 400}, RED);
    // Drawn after the masks: no clip.
    image("After", canvas->transform(), {420, 250}, {100, 100}, BLUE);
    // A switched-off mask clips nothing.
    engine::GameObject& off = element("Off", canvas->transform(), {100, 150}, {100, 100});
    off.addComponent<engine::RectMask2D>().setEnabled(false);
    // Covers 0..200 × 50..250, while its parent's box is 50..150 × 100..200. The probe at 190, 240
    // is near the far corner, well outside the parent.
    image("Spill", off.transform(), {50, 50}, {200, 200}, WHITE);
    driver.step();

    expectColour({150, 530}, GREEN, "inside A");
    expectColour({50, 600}, BACKDROP, "left of A");
    expectColour({200, 450}, BACKDROP, "below A");
    expectColour({350, 550}, BACKDROP, "right of A");
    expectColour({250, 680}, RED, "inside both A and B");
    expectColour({350, 750}, BACKDROP, "inside B but outside A");
    expectColour({450, 850}, BACKDROP, "outside both");
    expectColour({375, 250}, BLUE, "after the masks");
    expectColour({465, 295}, BLUE, "after the masks, at its far corner");
    expectColour({190, 240}, WHITE, "beyond a switched-off mask");

    // Read once for the scan: calling at() for each of its 40,000 pixels would read the board back
    // that many times.
    const sdl::Bitmap board = renderer->readBoard();
    int inside = 0, outside = 0;
    // These rows are the text's box. The columns reach past its right edge at 450, so letters
    // spilling out on either side of A would be counted.
    for (int y = 560; y < 640; ++y)
        for (int x = 0; x < 500; ++x) {
            // Red is drawn later and hides the text in 200..300 × 600..640. The ink counted inside
            // A is what remains around that patch.
            if (!whiteInk(board.at(x, board.height() - 1 - y))) continue;
            (x >= 100 && x < 300 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 100) << "the text is written inside A";
    EXPECT_EQ(outside, 0) << "and nowhere beside it";
    keepPicture("masked_elements");
}

TEST_F(PictureDrawing, APictureFreedAndAnotherMadeShowsTheNewOne) {
    backdrop();
    auto& shown = image("Shown", canvas->transform(), {270, 480}, {100, 100}, WHITE, engine::spriteOf(blocks(8, {{RED}}), "red"));
    driver.step();
    expectColour({270, 480}, RED, "the first picture");
    // Compared as a difference from here on, so textures made for other things before this point
    // do not matter.
    const long made = renderer->texturesMade();
    driver.run(3);
    EXPECT_EQ(renderer->texturesMade(), made) << "a picture is sent to the surface once";

    // Freed first, so the new picture may take its memory.
    shown.sprite.reset();
    shown.sprite = engine::spriteOf(blocks(8, {{GREEN}}), "green");
    driver.step();
    expectColour({270, 480}, GREEN, "the second picture");
    EXPECT_EQ(renderer->texturesMade(), made + 1);
}

}  // namespace

namespace {

// A picture from its encoded bytes, as a song icon arrives, drawn at a size of its own.
TEST_F(PictureDrawing, APictureFromASourceIsDecodedAtTheSizeItIsDrawn) {
    backdrop();
    // Blocks of 128 make a 256 × 256 picture, larger than it will be drawn, so decoding at full
    // size and at a reduced size give different byte counts.
    const auto encoded = demosongs::PngWriter::encode(demosongs::RgbaImage{256, 256, blocks(128, {{RED, GREEN}, {BLUE, WHITE}})->rgba()});
    ASSERT_TRUE(encoded.ok());
    const auto source = engine::PictureSource::ofBytes("icon", std::vector<unsigned char>(encoded->begin(), encoded->end()));
    ASSERT_TRUE(source.ok()) << source.error().message;
    // The box covers 69..211 × 629..771, and the probes 40 from its centre lie inside the
    // quarters, away from the seams that scaling may blur.
    auto& icon = image("Icon", canvas->transform(), {140, 700}, {142, 142}, WHITE, engine::spriteOf(*source));
    icon.preserveAspect = true;
    driver.step();
    expectColour({100, 740}, RED, "top left");
    expectColour({180, 740}, GREEN, "top right");
    expectColour({100, 660}, BLUE, "bottom left");
    ASSERT_EQ(engine.pictures().size(), 1u);
    // 160 × 160 pixels of 4 bytes are 102,400 bytes; the full 256 × 256 would hold 262,144.
    EXPECT_EQ(engine.pictures().heldBytes(), 160u * 160 * 4) << "142 pixels drawn: decoded at 160, not at its full 256";
    driver.run(3);
    EXPECT_EQ(engine.pictures().decodes(), 1) << "decoded once while it stays in view";
}

}  // namespace

TEST_F(PictureDrawing, TheKeyboardsFocusIsARingRoundItsBoxFromAKeyUntilATouch) {
    constexpr Color RING{1, 0.84f, 0.3f, 1};
    engine.createObject("Event System").addComponent<engine::EventSystem>();
    backdrop();
    engine::GameObject& panel = element("Panel", canvas->transform(), {270, 480}, {540, 960});
    auto& scope = panel.addComponent<engine::FocusScope>();
    engine::Image& button = image("Button", panel.transform(), {270, 480}, {200, 100}, GREEN);
    // Nothing is focused at first, so the first key press has this button to go to. The panel
    // itself has no picture and leaves the backdrop visible around the button.
    scope.defaultButton = &button.gameObject().addComponent<engine::Button>();
    driver.step();
    // The button covers 170..370 × 430..530, so this point is 3 pixels above its top edge:
    // backdrop without a ring, ring colour with one.
    expectColour({270, 533}, BACKDROP, "no ring before a key");
    driver.pressKey(engine::Key::Down);
    // The key takes effect, and the ring is drawn, in the frame that follows the press.
    driver.step();
    expectColour({270, 533}, RING, "the ring just above the focused box");
    expectColour({270, 427}, RING, "and just below it");
    expectColour({168, 480}, RING, "and beside it");
    expectColour({270, 480}, GREEN, "the button itself as it was");
    // 15 pixels above the button, which bounds the ring's thickness from outside.
    expectColour({270, 545}, BACKDROP, "a thin ring");
    keepPicture("keyboard_focus_ring");
    // The tap lands far from the button, so the ring goes because of the touch itself and not
    // because the button was pressed.
    driver.tap(0, {20, 20});
    driver.step();
    expectColour({270, 533}, BACKDROP, "a touch takes the ring away");
}
