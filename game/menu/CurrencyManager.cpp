/*
 * Keeps the live balance in initialGems, which start() loads from the settings store or seeds on a
 * first run. Both kinds of payment go through pay(); a payment or credit that succeeds ends in
 * storeBalance(), so the store and the counters follow in the same call. start() has to run before
 * either, because they work from initialGems and write it over the stored value.
 */
#include "game/menu/CurrencyManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/GFW_Variables.h"
#include "game/integration/GoogleAdMobController.h"

namespace quartet {

namespace {
constexpr const char* GEMS_KEY = "Gems";
}

void CurrencyManager::awake() { bindInstance(instance); }

void CurrencyManager::start() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdmobManager) {
        ads->RequestAndLoadRewardedAd();
        ads->RequestAndLoadInterstitialAd();
    }
    engine::SettingsStore& settings = engine::engine().settings();
    // A missing key is told apart from a stored 0, so a player who has spent everything is not
    // given the starting gems again.
    if (!settings.hasKey(GEMS_KEY)) {
        initialGems = GFW_Variables::INITIAL_GEMS;
        settings.setInt(GEMS_KEY, initialGems);
    } else if (const int stored = settings.getInt(GEMS_KEY); stored < 0) {
        // Only a reward of a broken chart, credited by an older version, can have left this.
        engine::logWarning("the stored gem balance " + std::to_string(stored) + " is below 0; it starts again at 0");
        initialGems = 0;
        settings.setInt(GEMS_KEY, initialGems);
    } else {
        initialGems = stored;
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
    const long long left = static_cast<long long>(initialGems) - price;
    // A refused payment changes nothing. A balance of 50 pays a price of 50 and leaves 0, while 49
    // would leave -1 and is refused; a price of 0 succeeds.
    if (left < 0) return false;
    initialGems = static_cast<int>(left);
    storeBalance();
    return true;
}

void CurrencyManager::credit(int gems) {
    if (gems < 0) {
        engine::logWarning("a reward of " + std::to_string(gems) + " gems cannot be credited; the balance stays " +
                           std::to_string(initialGems));
        return;
    }
    // Added in 64 bits, since an int sum could overflow before the cap applies: 2147483600 plus
    // 100 is held at 2147483647.
    const long long total = static_cast<long long>(initialGems) + gems;
    initialGems = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    storeBalance();
}

void CurrencyManager::storeBalance() {
    engine::engine().settings().setInt(GEMS_KEY, initialGems);
    showBalance();
}

void CurrencyManager::showBalance() {
    const std::string balance = std::to_string(initialGems);
    if (availablegems) availablegems->text = balance;
    if (availablegemsShop) availablegemsShop->text = balance;
}

}  // namespace quartet
