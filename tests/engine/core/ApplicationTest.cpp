/*
 * Checks two pieces of state in Application: what the platform is taken to have, which setPlatform
 * resets and a later setter may override, and the back press handed on, which is a flag cleared by
 * taking it.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"

using quartet::engine::Application;
using quartet::engine::Platform;

namespace {

struct PlatformCase {
    Platform platform;
    bool keyboard;
    bool vibrates;
};

// What each platform has until its backend says otherwise: a browser's page tells both.
constexpr PlatformCase PLATFORMS[] = {
    {Platform::Desktop, true, false},
    {Platform::Android, false, true},
    {Platform::Browser, false, false},
    {Platform::Headless, false, false},
};

}  // namespace

TEST(Application, EachPlatformStartsWithWhatSuchPlatformsHaveAndABackendMayTellOtherwise) {
    for (const PlatformCase& c : PLATFORMS) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        Application application;
        // Both are first set to the opposite of what is expected, so the checks below pass only if
        // setPlatform overwrites them. On Desktop that means no keyboard and vibration before the
        // call.
        application.setHasKeyboard(!c.keyboard);
        application.setCanVibrate(!c.vibrates);
        application.setPlatform(c.platform);
        EXPECT_EQ(application.platform(), c.platform);
        EXPECT_EQ(application.hasKeyboard(), c.keyboard) << "what was told for another platform does not stay";
        EXPECT_EQ(application.canVibrate(), c.vibrates);
        application.setHasKeyboard(!c.keyboard);
        application.setCanVibrate(!c.vibrates);
        EXPECT_EQ(application.hasKeyboard(), !c.keyboard);
        EXPECT_EQ(application.canVibrate(), !c.vibrates);
    }
}

TEST(Application, ABackHandedOnIsTakenOnce) {
    Application application;
    EXPECT_FALSE(application.takePassedBack());
    // Passed twice but taken once: a counter would answer true a second time.
    application.passBack();
    application.passBack();
    EXPECT_TRUE(application.takePassedBack());
    EXPECT_FALSE(application.takePassedBack()) << "two backs in one frame are one";
}
