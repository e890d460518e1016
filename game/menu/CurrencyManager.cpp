#include "game/menu/CurrencyManager.h"

#include <string>

namespace quartet {

void CurrencyManager::awake() { bindInstance(instance); }

void CurrencyManager::showBalance() {
    const std::string balance = std::to_string(initialGems);
    if (availablegems) availablegems->text = balance;
    if (availablegemsShop) availablegemsShop->text = balance;
}

}  // namespace quartet
