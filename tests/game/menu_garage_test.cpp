// The garage: buying, browsing, the first play, and stored slots outside the list.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/screens/garage_handler.h"
#include "game/screens/level_selection_handler.h"
#include "game/screens/loading_game_handler.h"
#include "tests/game/menu_fixture.h"

namespace {

using game::GarageHandler;
namespace keys = game::keys;

// Opens the garage the way a player does: a level button on the ground level selection.
GarageHandler* openGarage(menutest::Game& g) {
    game::Manager::StartLevelSelection(0);
    g.frames(2);
    auto* s = g.current<game::LevelSelectionHandler>();
    // Null here, or from the cast at the end, means a screen on the way didn't open; the tests
    // assert on the result before using it.
    if (!s) return nullptr;
    s->LevelControler(0);
    g.frames(2);
    return g.current<GarageHandler>();
}

// Nothing is bought here: visiting the garage is enough to store vehicle 0 as owned, so a new
// player has something to drive.
TEST(Garage, FirstVisitShowsVehicleZeroOwned) {
    menutest::Game g;
    GarageHandler* garage = openGarage(g);
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(g.pref("Car0"), keys::kOwned);
    ASSERT_TRUE(garage->Player);
    EXPECT_EQ(garage->Player->tag(), "Player");
    EXPECT_TRUE(garage->Play->activeSelf());
    EXPECT_FALSE(garage->Buy->activeSelf());
    ASSERT_TRUE(garage->Owned);
    EXPECT_TRUE(garage->Owned->activeSelf()) << "an owned vehicle says so in a label of its own";
    EXPECT_EQ(garage->CarValue->text, "0") << "the price label keeps the price";
    EXPECT_EQ(garage->TotalScore->text, "0");
    EXPECT_TRUE(garage->Cam_Script) << "the orbit camera sits on the showroom camera";
}

// The balance is given relative to the price, so both cases keep their meaning when the content's
// prices change.
struct BuyCase {
    const char* label;
    int coinsOverPrice;  // 0: exactly the price, -1: one coin short
    bool bought;
};

class GarageBuy : public ::testing::TestWithParam<BuyCase> {};

TEST_P(GarageBuy, SpendsTheExactPriceOrOpensTheShop) {
    const BuyCase c = GetParam();
    menutest::Game g;
    GarageHandler* garage = openGarage(g);
    ASSERT_NE(garage, nullptr);
    // Moves to slot 1, which is not owned yet in a new game; slot 0 has no sale to test.
    garage->NextCar();
    EXPECT_FALSE(garage->Owned->activeSelf()) << "a vehicle for sale shows no OWNED label";
    const int price = garage->Values[1];
    ASSERT_GT(price, 0);
    const int coins = price + c.coinsOverPrice;
    // Stored only now because the price is known once the garage is open. In the exact case a
    // purchase leaves 0 coins; one coin short, the balance stays at price - 1 and the shop opens
    // instead.
    g.e.prefs().setInt(keys::Coins, coins);
    garage->BuyCar();
    EXPECT_EQ(g.pref("Car1") == keys::kOwned, c.bought);
    EXPECT_EQ(g.pref(keys::Coins), c.bought ? coins - price : coins);
    EXPECT_EQ(garage->Shop->activeSelf(), !c.bought);
    EXPECT_EQ(garage->Play->activeSelf(), c.bought);
    EXPECT_EQ(garage->Buy->activeSelf(), !c.bought);
    EXPECT_EQ(garage->Owned->activeSelf(), c.bought);
    EXPECT_EQ(garage->CarValue->text, std::to_string(price));
    if (c.bought) {
        EXPECT_EQ(garage->TotalScore->text, "0");
    }
    EXPECT_EQ(g.pref(keys::CarID), 1) << "buying leaves the selection where browsing put it";
}

// The label becomes the end of each test's name, so labels must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Balances, GarageBuy,
                         ::testing::Values(BuyCase{"exact", 0, true}, BuyCase{"short", -1, false}),
                         [](const auto& p) { return std::string(p.param.label); });

// A plain comparison would find 100 coins enough for a price of -500, and subtracting that price
// would raise the balance to 600. The purchase must be refused with an error, and the shop stays
// closed because the player isn't short of coins.
TEST(Garage, ANegativePriceBuysNothingAndPaysNothing) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(keys::Coins, 100); });
    GarageHandler* garage = openGarage(g);
    ASSERT_NE(garage, nullptr);
    garage->NextCar();
    garage->Values[1] = -500;  // content the check refuses, met at run time all the same
    garage->BuyCar();
    EXPECT_EQ(g.pref(keys::Coins), 100);
    EXPECT_NE(g.pref("Car1"), keys::kOwned);
    EXPECT_FALSE(garage->Shop->activeSelf());
    EXPECT_TRUE(g.e.log().contains("GarageHandler.Values[1] is negative: -500", engine::LogLevel::Error));
}

TEST(Garage, BrowsingStoresTheSelectionAndStopsAtBothEnds) {
    menutest::Game g;
    GarageHandler* garage = openGarage(g);
    ASSERT_NE(garage, nullptr);
    const int last = static_cast<int>(garage->Vehicles.size()) - 1;
    // Two presses more than it takes to reach the end, so the last ones must do nothing: with five
    // vehicles, four presses reach slot 4 and two are left over. The way back does the same at
    // slot 0.
    for (int i = 0; i < last + 2; ++i) garage->NextCar();
    EXPECT_EQ(g.pref(keys::CarID), last);
    EXPECT_EQ(garage->ID, last);
    EXPECT_EQ(garage->CarValue->text, std::to_string(garage->Values.back()));
    for (int i = 0; i < last + 2; ++i) garage->PrevCar();
    EXPECT_EQ(g.pref(keys::CarID), 0);
    // Lets the models replaced while browsing disappear before the tagged ones are counted.
    g.frames(2);
    EXPECT_EQ(g.e.findAllWithTag("Player").size(), 1u) << "one model at a time";
}

// With Tutorial still 0, SelectCar sets it to 1 and Controls to 2. The second game starts with
// Tutorial at 1 and Controls at 0, and the 0 must survive.
TEST(Garage, FirstPlayEndsTheTutorialAndPicksTheWheelOnce) {
    menutest::Game g;
    GarageHandler* garage = openGarage(g);
    ASSERT_NE(garage, nullptr);
    garage->SelectCar();
    EXPECT_EQ(g.pref(keys::Tutorial), 1);
    EXPECT_EQ(g.pref(keys::Controls), 2);
    g.frames(2);
    EXPECT_NE(g.current<game::LoadingGameHandler>(), nullptr);

    menutest::Game again([](engine::PrefStore& p) {
        p.setInt(keys::Tutorial, 1);
        p.setInt(keys::Controls, 0);
    });
    garage = openGarage(again);
    ASSERT_NE(garage, nullptr);
    garage->SelectCar();
    EXPECT_EQ(again.pref(keys::Controls), 0) << "later plays keep the player's steering";
}

// The garage screen still opens, but with no vehicle model, and the bad slot is named in the log.
TEST(Garage, AStoredSlotOutsideTheListStopsTheSetUpWithAnError) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(keys::CarID, 99); });
    GarageHandler* garage = openGarage(g);
    ASSERT_NE(garage, nullptr);
    EXPECT_FALSE(garage->Player);
    EXPECT_TRUE(g.e.log().contains("stored CarID 99 is outside the garage list", engine::LogLevel::Error));
    // The arrows and buttons still work from there without reading past the list.
    garage->BuyCar();
    // Each of these could use the stored slot as an index, so 99 has to be caught in each one and
    // not just during set-up.
    garage->SelectCar();
    garage->PrevCar();
    g.frames(2);
    EXPECT_EQ(g.pref(keys::Coins), 0);
}

}  // namespace
