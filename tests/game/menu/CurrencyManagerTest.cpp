/*
 * Tests the gem balance: its first value, paying prices, adding rewards and reading back what was
 * stored. Each test prepares the "Gems" setting if it needs one, calls open() to build and start
 * the wallet, and then compares the balance in memory, the stored number and the counter texts. A
 * setting written after open() does not change the balance in memory, which the tests use to
 * detect writes.
 */
#include <gtest/gtest.h>

#include <climits>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/CurrencyManager.h"

using namespace quartet;

namespace {

struct Wallet : ::testing::Test {
    engine::Engine e;
    // Declared after the engine it refers to, so it is built later and destroyed earlier.
    headless::HeadlessDriver driver{e};
    CurrencyManager* wallet = nullptr;

    // Until this has run, wallet is null. Settings meant for the start have to be stored before
    // it. Both counters are attached inside the scene's builder, so they are in place when the
    // wallet first shows its balance.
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
    // A balance equal to the price is enough, and a price of 0 counts as paid. Negative prices are
    // refused, or paying would add gems; with INT_MIN the subtraction would also overflow an int.
    const Case cases[] = {{40, 40, true, 0},       {39, 40, false, 39},       {10, 0, true, 10},
                          {10, -5, false, 10},     {10, INT_MIN, false, 10},  {INT_MAX, INT_MAX, true, 0},
                          {0, INT_MAX, false, 0}};
    e.settings().setInt("Gems", 0);
    open();
    for (const auto& c : cases) {
        wallet->initialGems = c.balance;
        // No case ends at -1, so finding it afterwards proves that nothing was written.
        e.settings().setInt("Gems", -1);
        EXPECT_EQ(wallet->CheckGemsToUnlock(c.price), c.paid) << c.balance << " - " << c.price;
        EXPECT_EQ(wallet->initialGems, c.after);
        EXPECT_EQ(e.settings().getInt("Gems"), c.paid ? c.after : -1) << "a refused price stores nothing";
        // After a refusal the counter still shows an earlier case's balance, so it is compared
        // only when the price was paid.
        if (c.paid) {
            EXPECT_EQ(wallet->availablegems->text, std::to_string(c.after));
        }
    }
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

TEST_F(Wallet, ARewardIsAddedUpToTheLargestBalanceAndNeverTakes) {
    struct Case {
        const char* name;
        int balance, reward, after;
        bool refused;
    };
    // 100 and 20 give 120, but INT_MAX - 5 and 20 would overflow, so the balance stops at INT_MAX
    // and the reward is not refused. A reward of 0 is accepted and still stores the balance.
    const Case cases[] = {
        {"a reward", 100, 20, 120, false},
        {"no reward", 100, 0, 100, false},
        {"a negative reward of a broken chart", 100, -155, 100, true},
        {"the most negative reward", 100, INT_MIN, 100, true},
        {"a reward that would pass the largest balance", INT_MAX - 5, 20, INT_MAX, false},
        {"the largest reward on the largest balance", INT_MAX, INT_MAX, INT_MAX, false},
    };
    open();
    e.log().setSink({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Started anew for each case, or the warning of a refused reward would still be found in
        // the accepted cases after it.
        e.log().startCapture();
        wallet->initialGems = c.balance;
        e.settings().setInt("Gems", -1);
        wallet->credit(c.reward);
        EXPECT_EQ(wallet->initialGems, c.after);
        EXPECT_EQ(e.settings().getInt("Gems"), c.refused ? -1 : c.after) << "a refused reward stores nothing";
        EXPECT_EQ(e.log().contains("gems cannot be credited"), c.refused);
        if (!c.refused) {
            EXPECT_EQ(wallet->availablegems->text, std::to_string(c.after));
            EXPECT_EQ(wallet->availablegemsShop->text, std::to_string(c.after));
        }
    }
}

TEST_F(Wallet, ABalanceStoredBelowZeroStartsAgainAtZero) {
    e.settings().setInt("Gems", -999850);
    e.log().setSink({});
    // Capturing begins before open() because the warning is logged while the wallet starts.
    e.log().startCapture();
    open();
    EXPECT_EQ(wallet->initialGems, 0);
    // The corrected 0 is stored as well, so the next start does not meet the negative balance
    // again.
    EXPECT_EQ(e.settings().getInt("Gems"), 0);
    EXPECT_EQ(wallet->availablegems->text, "0");
    EXPECT_TRUE(e.log().contains("the stored gem balance -999850 is below 0"));
}
