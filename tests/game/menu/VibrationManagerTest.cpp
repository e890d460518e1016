#include <gtest/gtest.h>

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

    e.destroy(vibration->gameObject());
    driver.run(1);
    EXPECT_EQ(VibrationManager::instance, nullptr);
}
