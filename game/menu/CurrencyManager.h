#pragma once
// The gem wallet as the board sees it: the balance, the revive price and the balance displays.
// The menu builds the rest of the wallet around these.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class CurrencyManager : public engine::Component {
public:
    static inline CurrencyManager* instance = nullptr;

    int initialGems = 0;   // the balance
    int gemsPerReview = 0; // the price of a revive, set by the board from the song's reward
    engine::ComponentRef<engine::Text> availablegems;
    engine::ComponentRef<engine::Text> availablegemsShop;

    void awake() override;
    /// Shows the balance in both balance displays.
    void showBalance();
};

}  // namespace quartet
