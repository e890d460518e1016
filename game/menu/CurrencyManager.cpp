/*
 * Loads the gem balance from the settings store, or seeds it on the first run, and takes payments
 * from it. Both public payment checks go through pay, which changes the balance, stores it and
 * refreshes the counters together, so the three stay in step. A true result means the gems are
 * already gone, not merely that they would suffice.
 */
#include "game/menu/CurrencyManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/GFW_Variables.h"
#include "game/integration/GoogleAdMobController.h"

namespace quartet {

namespace {
constexpr const char* GEMS_KEY = "Gems";
}

void CurrencyManager::awake() { bindInstance(instance); }

void CurrencyManager::start() {
    // Without an ads controller the wallet works the same; only the preloading is skipped.
    if (GoogleAdMobController* ads = GoogleAdMobController::AdmobManager) {
        ads->RequestAndLoadRewardedAd();
        ads->RequestAndLoadInterstitialAd();
    }
    engine::SettingsStore& settings = engine::engine().settings();
    if (settings.hasKey(GEMS_KEY)) {
        initialGems = settings.getInt(GEMS_KEY);
    } else {
        initialGems = GFW_Variables::INITIAL_GEMS;
        // Stored at once, so later launches take the branch above.
        settings.setInt(GEMS_KEY, initialGems);
    }
    showBalance();
}

bool CurrencyManager::CheckGemsToUnlock(int gemsToUnlock) { return pay(gemsToUnlock); }

bool CurrencyManager::CheckReview() { return pay(gemsPerReview); }

bool CurrencyManager::pay(int price) {
    // A negative price would pay the player; it can only come from a broken chart.
    if (price < 0) {
        engine::logWarning("a price of " + std::to_string(price) + " gems cannot be paid");
        return false;
    }
    // Widened so that a negative stored balance less a large price cannot overflow. A balance of
    // 100 and a price of 30 leave 70; a price equal to the balance leaves 0 and is accepted.
    const long long left = static_cast<long long>(initialGems) - price;
    if (left < 0) return false;
    initialGems = static_cast<int>(left);
    engine::engine().settings().setInt(GEMS_KEY, initialGems);
    showBalance();
    return true;
}

void CurrencyManager::showBalance() {
    const std::string balance = std::to_string(initialGems);
    if (availablegems) availablegems->text = balance;
    if (availablegemsShop) availablegemsShop->text = balance;
}

}  // namespace quartet
