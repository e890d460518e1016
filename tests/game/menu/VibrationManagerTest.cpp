/*
 * Checks that the vibration component passes its calls on to whatever haptics the engine holds at
 * the time. Each test registers a scene with that single component, loads it and reaches it
 * through its static instance. CountingHaptics then tells how many pulses of each type and how
 * many plain vibrations arrived.
 */
#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "game/menu/VibrationManager.h"

using namespace quartet;
using engine::HapticType;

TEST(VibrationManager, PulsesAndVibrationsReachTheHaptics) {
    engine::Engine e;
    headless::HeadlessDriver driver(e);
    e.scenes().registerScene("Menu", [](engine::Scene&) { engine::Engine::current().createObject("Vibration").addComponent<VibrationManager>(); });
    driver.loadScene("Menu");
    VibrationManager* vibration = VibrationManager::instance;
    ASSERT_NE(vibration, nullptr);
    // The engine's own haptics are expected to be the counting kind; the cast gives null for
    // anything else, and the assertion stops the test before the counts are read.
    auto* haptics = dynamic_cast<engine::CountingHaptics*>(&e.haptics());
    ASSERT_NE(haptics, nullptr);

    vibration->HapticVibration(HapticType::LightImpact);
    vibration->HapticVibration(HapticType::LightImpact);
    vibration->HapticVibration(HapticType::HeavyImpact);
    vibration->Vibrate();
    EXPECT_EQ(haptics->pulses(HapticType::LightImpact), 2);
    EXPECT_EQ(haptics->pulses(HapticType::HeavyImpact), 1);
    EXPECT_EQ(haptics->pulses(HapticType::Selection), 0);
    EXPECT_EQ(haptics->vibrations(), 1);

    // After the object is destroyed and the driver has run, the static instance must be null, so
    // that later users do not reach a dead component.
    e.destroy(vibration->gameObject());
    driver.run(1);
    EXPECT_EQ(VibrationManager::instance, nullptr);
}

// A backend puts the phone's own haptics in (the browser's, through Engine::setHaptics); the game's
// pulses reach them, not the counting front they replace.
TEST(VibrationManager, ABackendsHapticsTakeThePulses) {
    engine::Engine e;
    headless::HeadlessDriver driver(e);
    auto own = std::make_unique<engine::CountingHaptics>();
    // The reference is taken before the move, because own is empty afterwards. The counters stay
    // readable as long as the engine keeps the object.
    engine::CountingHaptics& backend = *own;
    e.setHaptics(std::move(own));
    e.scenes().registerScene("Menu", [](engine::Scene&) { engine::Engine::current().createObject("Vibration").addComponent<VibrationManager>(); });
    driver.loadScene("Menu");
    ASSERT_NE(VibrationManager::instance, nullptr);

    VibrationManager::instance->HapticVibration(HapticType::Success);
    VibrationManager::instance->Vibrate();
    EXPECT_EQ(&e.haptics(), &backend);
    EXPECT_EQ(backend.pulses(HapticType::Success), 1);
    EXPECT_EQ(backend.vibrations(), 1);
}
