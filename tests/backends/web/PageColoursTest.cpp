/*
 * Checks that the copies of one colour agree: the background of the menu's camera in a running
 * game, the two colours of the web app manifest and the theme colour in the page's HTML. The
 * camera's colour is the reference; it is turned into the hex text the others are written in, so
 * every comparison is between strings.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <regex>
#include <string>
#include <tuple>

#include "engine/json/JsonReader.h"
#include "engine/render/Camera.h"
#include "engine/storage/Files.h"
#include "game/menu/GFWUIManager.h"
#include "support/GameWorld.h"

using namespace quartet;

namespace {

const std::filesystem::path PAGE = QUARTET_WEB_PAGE_DIR;

// The colours of the web app manifest that the installed page takes before the game draws.
struct ManifestColours {
    std::string theme_color;
    std::string background_color;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("theme_color", &ManifestColours::theme_color),
                          engine::field("background_color", &ManifestColours::background_color)};
    }
};

// A part must lie in 0 to 1 to come out as two digits. It is rounded, not cut: 0.5 gives 127.5 and
// so 80, where cutting would give 7f. Alpha is left out.
std::string hexOf(engine::Color c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

struct PageColours : quartet::testing::GameWorld {};

TEST_F(PageColours, TheManifestAndThePageTakeTheColourTheMenuOpensOn) {
    start().waitForHome();
    const engine::GameObject* cameraObject = GFWUIManager::instance->overCamera.get();
    const auto* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
    ASSERT_NE(camera, nullptr) << "the menu's camera";
    const std::string menu = hexOf(camera->backgroundColor);

    const auto manifest = engine::readJson<ManifestColours>(engine::readTextFile(PAGE / "manifest.webmanifest").value());
    ASSERT_TRUE(manifest.ok()) << manifest.error().message;
    EXPECT_EQ(manifest->theme_color, menu) << "the installed page's bars";
    EXPECT_EQ(manifest->background_color, menu) << "the installed page's splash screen";
    const std::string page = engine::readTextFile(PAGE / "index.html").value();
    std::smatch meta;
    // The pattern wants this exact spacing and attribute order, and the lower-case digits that
    // hexOf writes. The match points into `page`, which must therefore be a named string that
    // outlives it.
    ASSERT_TRUE(std::regex_search(page, meta, std::regex(R"re(<meta name="theme-color" content="(#[0-9a-f]{6})">)re")));
    EXPECT_EQ(meta[1].str(), menu) << "the browser's bars around the page";
}

}  // namespace
