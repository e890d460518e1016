/*
 * Runs CurrencyManager in a headless scene and checks that its balance, the stored "Gems" value
 * and the two counters on screen agree. Each test calls open() itself, because the stored balance
 * has to be in place before the component starts.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/CurrencyManager.h"

using namespace quartet;

namespace {

struct Wallet : ::testing::Test {
    // Must stay above driver: members are built in declaration order, and driver is constructed
    // from e.
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    CurrencyManager* wallet = nullptr;

    // Leaves wallet null until the scene callback has run, then steps one frame so the component
    // has started before the checks.
    void open() {
        e.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine::Engine& engine = engine::Engine::current();
            wallet = &engine.createObject("Wallet").addComponent<CurrencyManager>();
            wallet->availablegems = engine.createObject("Counter").addComponent<engine::Text>();
            wallet->availablegemsShop = engine.createObject("Shop Counter").addComponent<engine::Text>();
        });
        driver.loadScene("Menu");
        driver.step();
    }
};

}  // namespace

TEST_F(Wallet, FirstStartShowsAndStoresOneHundredFifty) {
    open();
    EXPECT_EQ(wallet->initialGems, 150);
    EXPECT_EQ(e.settings().getInt("Gems"), 150);
    EXPECT_EQ(wallet->availablegems->text, "150");
    EXPECT_EQ(wallet->availablegemsShop->text, "150");
}

TEST_F(Wallet, PricesArePaidOnlyWhenTheBalanceCoversThem) {
    struct Case {
        int balance, price;
        bool paid;
        int after;
    };
    // A price equal to the balance is paid down to 0, one gem short is refused, a price of 0
    // counts as paid, and a negative price is refused rather than adding gems.
    const Case cases[] = {{40, 40, true, 0}, {39, 40, false, 39}, {10, 0, true, 10}, {10, -5, false, 10}};
    e.settings().setInt("Gems", 0);
    open();
    for (const auto& c : cases) {
        wallet->initialGems = c.balance;
        // Plants -1, which no case ends on, so any store made by a refused price would show.
        e.settings().setInt("Gems", -1);
        EXPECT_EQ(wallet->CheckGemsToUnlock(c.price), c.paid) << c.balance << " - " << c.price;
        EXPECT_EQ(wallet->initialGems, c.after);
        EXPECT_EQ(e.settings().getInt("Gems"), c.paid ? c.after : -1) << "a refused price stores nothing";
        if (c.paid) {
            EXPECT_EQ(wallet->availablegems->text, std::to_string(c.after));
        }
    }
    // The price here comes from gemsPerReview: 5 - 5 leaves exactly 0.
    wallet->initialGems = 5;
    wallet->gemsPerReview = 5;
    EXPECT_TRUE(wallet->CheckReview());
    EXPECT_EQ(wallet->initialGems, 0);
}

TEST_F(Wallet, AStoredBalanceIsReadBack) {
    e.settings().setInt("Gems", 42);
    open();
    EXPECT_EQ(wallet->initialGems, 42);
    EXPECT_EQ(wallet->availablegems->text, "42");
}
