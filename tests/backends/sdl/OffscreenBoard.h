#pragma once
// The real board scene "Game" drawn by the desktop renderer on SDL's offscreen video driver, frame
// by frame through the headless driver. A machine without that driver skips these tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "support/BoardFixture.h"

namespace quartet::testing {

struct OffscreenBoard : BoardFixture {
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<sdl::Renderer> renderer;

    void SetUp() override {
        BoardFixture::SetUp();
        auto opened = sdl::Window::open(engine.screen(), {.vsync = false, .offscreen = true});
        if (!opened) GTEST_SKIP() << "SDL's offscreen video driver is not available here: " << opened.error().message;
        window = std::move(opened.value());
        renderer = std::make_unique<sdl::Renderer>(engine, *window);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    /// The colour drawn at a screen position (board pixels, origin bottom-left).
    static engine::Color pixel(const sdl::Bitmap& picture, engine::Vec2 screen) {
        return picture.at(static_cast<int>(screen.x), picture.height() - 1 - static_cast<int>(screen.y));
    }
    /// Keeps the last drawn frame as name.png in $QUARTET_SCREENSHOT_DIR, when that is set.
    void keepPicture(const std::string& name) {
        const char* folder = std::getenv("QUARTET_SCREENSHOT_DIR");
        if (!folder) return;
        const auto saved = renderer->saveScreenshot(std::filesystem::path(folder) / (name + ".png"));
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error().message);
    }
};

}  // namespace quartet::testing
