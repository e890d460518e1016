/*
 * Tests the share and rate buttons on a small scene of their own, with no real share sheet or
 * browser. System calls go to a recording object, whose lists show what was sent and opened.
 * Sharing is put off to the end of the frame, so a test has to step the driver before it looks.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/menu/Loading.h"
#include "game/menu/share.h"

using namespace quartet;

namespace {

// Shares by copying, as the desktop does.
class ClipboardSystem : public engine::RecordingSystemFunctions {
public:
    // Still records the call through the base class; only the outcome differs, and that outcome is
    // what brings up the toast.
    engine::ShareOutcome shareText(const std::string& title, const std::string& subject, const std::string& text) override {
        RecordingSystemFunctions::shareText(title, subject, text);
        return engine::ShareOutcome::CopiedToClipboard;
    }
};

struct ShareTest : ::testing::Test {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    share* sharing = nullptr;
    Loading* loading = nullptr;

    void SetUp() override {
        // The pointers are filled in when the scene is built, so they are null until loadScene
        // below has run.
        e.scenes().registerScene("Menu", [this](engine::Scene&) {
            sharing = &e.createObject("Share").addComponent<share>();
            sharing->apiData = std::make_shared<APIData>();
            sharing->apiData->shareURL = "Play quartet: https://example.org/quartet";
            sharing->storeAddress = "https://store.example";
            loading = &e.createObject("Loading").addComponent<Loading>();
            engine::GameObject& toast = e.createObject("Toast");
            e.createObject("Toast Text", &toast.transform()).addComponent<engine::Text>();
            // Starts hidden, so an active toast later can only come from the share.
            toast.setActive(false);
            loading->popup = engine::ObjectRef(toast);
        });
        driver.loadScene("Menu");
        e.application().setIdentifier("org.quartet.game");
    }
};

}  // namespace

TEST_F(ShareTest, TheSharedTextGoesOutAtTheEndOfTheFrameAndACopyIsToasted) {
    auto& recorder = dynamic_cast<engine::RecordingSystemFunctions&>(e.systemFunctions());
    sharing->OnAndroidTextSharingClick();
    EXPECT_TRUE(recorder.shared().empty()) << "not before the end of the frame";
    driver.step();
    ASSERT_EQ(recorder.shared().size(), 1u);
    EXPECT_EQ(recorder.shared()[0], "Play quartet: https://example.org/quartet");
    EXPECT_FALSE(loading->popup->activeSelf()) << "no sheet and no clipboard: nothing to tell";

    // This replaces the object that recorder refers to, so recorder must not be used from here on.
    e.setSystemFunctions(std::make_unique<ClipboardSystem>());
    sharing->OnAndroidTextSharingClick();
    driver.step();
    EXPECT_TRUE(loading->popup->activeSelf());
}

TEST_F(ShareTest, RateOpensTheStorePageOfThisPackage) {
    sharing->RateUs();
    auto& recorder = dynamic_cast<engine::RecordingSystemFunctions&>(e.systemFunctions());
    ASSERT_EQ(recorder.opened().size(), 1u);
    // The address is the store's base, a fixed path and the application's identifier, which SetUp
    // sets after loading the scene.
    EXPECT_EQ(recorder.opened()[0], "https://store.example/store/apps/details?id=org.quartet.game");
}
