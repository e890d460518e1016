#pragma once
// The gem wallet: the balance, kept in the settings store under "Gems" and shown in two counters,
// the payment of prices the balance covers and the credit of rewards. The balance never goes below
// 0 and never wraps: it stops at the largest 32-bit value.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class CurrencyManager : public engine::Component {
public:
    static inline CurrencyManager* instance = nullptr;

    int initialGems = 0;    // the live balance
    int gemsPerReview = 0;  // the price of a revive, set again by the board from the song's reward
    engine::ComponentRef<engine::Text> availablegems;      // the menu's counter
    engine::ComponentRef<engine::Text> availablegemsShop;  // the gem panel's counter

    void awake() override;
    void start() override;

    /// Pays a song's unlock price when the balance covers it.
    bool CheckGemsToUnlock(int gemsToUnlock);
    /// Pays the revive price when the balance covers it.
    bool CheckReview();
    /// Adds a completed song's reward and stores the balance; a negative reward (a broken chart)
    /// is logged and adds nothing.
    void credit(int gems);
    /// Shows the balance in both counters.
    void showBalance();

private:
    bool pay(int price);
    void storeBalance();
};

}  // namespace quartet
