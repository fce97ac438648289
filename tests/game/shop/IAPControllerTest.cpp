/*
 * Checks the product catalogue as plain data, then the controller that serves it. The catalogue
 * tests call Build directly and need no running game. The controller tests run on the platform
 * fixture, where Init has to be started and stepped before a product can be found. The store's
 * answer, or the time-out in its place, arrives later as the Initialize event. Purchase counts
 * live in the user data, and the follow-ups of a purchase depend on them.
 */
#include <set>
#include <string>

#include "engine/task/Task.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/shop/IAPCatalogue.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "tests/game/PlatformRunTest.h"

using game::IAP_Data;
using game::IAPController;
using game::ItemType;
using game::UserAPI;
using ShopTest = game_test::PlatformRunTest;

namespace {

// Leaves the value unset, not empty, when none is given. Items are compared whole, so an empty
// string here would not equal a catalogue row without a value.
IAP_Data::ProvideItem Item(ItemType type, int32_t qty, const char* value = nullptr) {
    IAP_Data::ProvideItem item{type, std::nullopt, qty};
    if (value) {
        item.value = value;
    }
    return item;
}

} // namespace

TEST(IAPCatalogue, HoldsEveryProductOnceWithResolvableSuccessors) {
    const auto rows = game::IAPCatalogue::Build();
    // Adding or removing a product means changing this number, and perhaps the fixed positions
    // checked in the next test.
    ASSERT_EQ(rows.size(), 278u);
    std::set<std::string> ids;
    for (const auto& row : rows) {
        EXPECT_EQ(row.sku.rfind("qz_", 0), 0u) << row.sku;
        EXPECT_TRUE(ids.insert(row.sku).second) << "twice: " << row.sku;
        EXPECT_EQ(row.purchaseTime, 0) << row.sku;
        for (const auto& item : row.provideItems) {
            // Works in both directions: a board item must name its piece, and an item of another
            // type must not carry a value.
            EXPECT_EQ(item.value.has_value(), item.type == ItemType::BoardItem) << row.sku;
            EXPECT_GT(item.qty, 0) << row.sku;
        }
    }
    // A second pass, because a row may name a successor that is listed after it. The set of ids is
    // complete only once the first loop has ended.
    for (const auto& row : rows) {
        if (!row.nextSku.empty()) {
            EXPECT_TRUE(ids.contains(row.nextSku)) << row.sku << " -> " << row.nextSku;
            EXPECT_NE(row.nextSku, row.sku);
        }
    }
}

TEST(IAPCatalogue, RowsOfEachFamilyAsSold) {
    const auto rows = game::IAPCatalogue::Build();
    // Returns a reference into `rows`, which lives until the test ends. A missing product throws
    // with its name, so the test fails there instead of comparing against an empty row.
    auto find = [&](const std::string& sku) -> const IAP_Data& {
        for (const auto& row : rows) {
            if (row.sku == sku) {
                return row;
            }
        }
        throw std::out_of_range(sku);
    };
    struct Case {
        const char* sku;
        int32_t limit;
        int32_t badge;
        const char* img;
        std::vector<IAP_Data::ProvideItem> items;
        const char* next;
    };
    using T = ItemType;
    const Case cases[] = {
        {"qz_dia_06_20400", 0, 0, "dia_6", {Item(T::Dia, 20400)}, ""},
        {"qz_dia_01_300_gp", 0, 0, "dia_1", {Item(T::Dia, 300)}, ""},
        {"qz_pack_energy_01",
         1,
         121,
         "",
         {Item(T::Energy, 500), Item(T::Dia, 150)},
         "qz_pack_energy_02"},
        {"qz_unlimited_energy_30min", 0, 0, "", {Item(T::UnlimitedEnergy, 30)}, ""},
        {"qz_pass_achv_04_sale", 1, 0, "", {}, ""},
        {"qz_pack_starter",
         1,
         500,
         "",
         {Item(T::Dia, 300), Item(T::Energy, 500), Item(T::BoardItem, 1, "500_3")},
         ""},
        {"qz_valentine_energy_pkg",
         6,
         0,
         "",
         {Item(T::Energy, 800), Item(T::BoardItem, 60, "7000_1"), Item(T::BoardItem, 1, "7000_5"),
          Item(T::BoardItem, 1, "7000_6"), Item(T::BoardItem, 1, "7000_7")},
         ""},
        {"qz_night_city_festival_5_39000",
         1,
         0,
         "",
         {Item(T::Dia, 5800), Item(T::BoardItem, 9, "1004_3")},
         ""},
        {"qz_aprilfools_dia_pkg",
         6,
         0,
         "",
         {Item(T::Dia, 700), Item(T::BoardItem, 100, "7023_1"), Item(T::BoardItem, 2, "7023_5"),
          Item(T::BoardItem, 2, "7023_6"), Item(T::BoardItem, 2, "7023_7")},
         ""},
        {"qz_season_pass_plus_sports", 1, 0, "", {Item(T::Energy, 120)}, ""},
        {"qz_season_pass_upgrade_swimming", 1, 0, "", {}, ""},
        {"qz_oneplus",
         2,
         0,
         "",
         {Item(T::Dia, 1200), Item(T::Energy, 200), Item(T::Dia, 1200), Item(T::Energy, 200)},
         ""},
        {"qz_mileage_board_boardpass", 0, 0, "", {}, ""},
        {"qz_sameprice_moreitems_3",
         1,
         0,
         "",
         {Item(T::Dia, 800), Item(T::Energy, 1000), Item(T::BoardItem, 6, "1001_3"),
          Item(T::BoardItem, 1, "20200_3")},
         ""},
    };
    for (const auto& c : cases) {
        const auto& row = find(c.sku);
        EXPECT_EQ(row.purchaseLimit, c.limit) << c.sku;
        EXPECT_EQ(row.efficiency, c.badge) << c.sku;
        EXPECT_EQ(row.imgId, c.img) << c.sku;
        // Compares the lists in order and with repeats. `qz_oneplus` lists 1200 diamonds and 200
        // energy twice, and merging them into 2400 and 400 would fail although the total is the
        // same.
        EXPECT_EQ(row.provideItems, c.items) << c.sku;
        EXPECT_EQ(row.nextSku, c.next) << c.sku;
    }
    // Registration order: the families as the shop sheet lists them, the last offers last.
    EXPECT_EQ(rows.front().sku, "qz_dia_01_300");
    // Positions count from 0, so a product inserted ahead of one of these rows moves it and fails
    // the check. New rows in the middle need these numbers raised.
    EXPECT_EQ(rows[28].sku, "qz_valentine_energy_pkg");
    EXPECT_EQ(rows[196].sku, "qz_season_pass_halloween");
    EXPECT_EQ(rows.back().sku, "qz_sameprice_moreitems_3");
    for (const auto& row : rows) {
        EXPECT_EQ(row.sku.find("baseball"), std::string::npos);
        EXPECT_EQ(row.sku.find("sportsday"), std::string::npos);
    }
}

struct IAPControllerTest : ShopTest {
    IAPController& controller() { return IAPController::Instance(); }
    // Brings the controller to the point where products can be looked up. It does not wait for the
    // store, which may still be silent when this returns.
    void InitCatalogue() {
        auto init = controller().Init();
        init.Start();
        Step(3);
        ASSERT_TRUE(init.IsCompleted());
    }
};

TEST_F(IAPControllerTest, InitBuildsTheCatalogueAndStartUpHearsTheStoreEitherWay) {
    for (auto start : {engine::StoreSettings::Start::Ready, engine::StoreSettings::Start::Fail}) {
        // Each pass needs a controller that has not been initialised, and the store's behaviour
        // must be set before Init starts.
        Restart();
        SetStore({.start = start});
        int initialized = 0;
        auto sub = controller().Initialize.Subscribe([&] { ++initialized; });
        EXPECT_FALSE(controller().isInitialized());
        auto init = controller().Init();
        init.Start();
        // The controller counts as initialised as soon as the task has started, before its first
        // frame has passed. The task itself ends two frames later, and the event comes later
        // still, so the three must not be taken for one another.
        EXPECT_TRUE(controller().isInitialized());
        EXPECT_FALSE(init.IsCompleted());
        Step(2);
        EXPECT_TRUE(init.IsCompleted());
        EXPECT_EQ(initialized, 0);
        Step(3);
        EXPECT_EQ(initialized, 1);
        // The event fires for a failed start as well, so a listener that needs a working store has
        // to ask the store connection, not rely on the event.
        EXPECT_EQ(game::InAppPurchase::GetInstance().IsInitialized(),
                  start == engine::StoreSettings::Start::Ready);
        StepSeconds(11);
        EXPECT_EQ(initialized, 1) << "the time-out must not answer a second time";
    }
}

TEST_F(IAPControllerTest, AStoreThatNeverAnswersEndsTheWaitAfterTenSeconds) {
    SetStore({.start = engine::StoreSettings::Start::Never});
    engine::LogCapture log;
    int initialized = 0;
    auto sub = controller().Initialize.Subscribe([&] { ++initialized; });
    InitCatalogue();
    // The two waits put the check on either side of the limit: nothing after 9.5 seconds, the
    // event after 10.5. The few frames already spent in InitCatalogue fit within the half second
    // left.
    StepSeconds(9.5);
    EXPECT_EQ(initialized, 0);
    StepSeconds(1);
    EXPECT_EQ(initialized, 1);
    EXPECT_FALSE(game::InAppPurchase::GetInstance().IsInitialized());
    EXPECT_TRUE(log.Contains("did not answer its start"));
}

TEST_F(IAPControllerTest, LookupsAndCounts) {
    // Before Init there is no catalogue, and a lookup gives null instead of failing. Callers must
    // be ready for that, as for an unknown or differently cased name.
    EXPECT_EQ(controller().GetIAP("qz_dia_01_300"), nullptr);
    InitCatalogue();
    ASSERT_NE(controller().GetIAP("qz_dia_01_300"), nullptr);
    EXPECT_EQ(controller().GetIAP("qz_dia_01_300")->sku, "qz_dia_01_300");
    EXPECT_EQ(controller().GetIAP("QZ_DIA_01_300"), nullptr);
    EXPECT_EQ(controller().GetIAP("qz_unknown"), nullptr);

    EXPECT_EQ(controller().GetPurchaseCount("qz_luxury"), 0);
    // Resetting a product that was never bought adds no entry. After real purchases the reset
    // below sets the count to 0 but keeps the entry, so an entry may exist with a count of zero.
    controller().ResetPurchaseCount("qz_luxury");
    EXPECT_FALSE(UserAPI::GetPurchase().PurchaseCount.contains("qz_luxury"));
    controller().OnPurchaseSuccess("qz_luxury");
    controller().OnPurchaseSuccess("qz_luxury");
    EXPECT_EQ(controller().GetPurchaseCount("qz_luxury"), 2);
    controller().ResetPurchaseCount("qz_luxury");
    EXPECT_EQ(controller().GetPurchaseCount("qz_luxury"), 0);
    EXPECT_TRUE(UserAPI::GetPurchase().PurchaseCount.contains("qz_luxury"));
}

TEST_F(IAPControllerTest, OnlyAFirstPurchaseRunsTheFollowUps) {
    struct Case {
        std::vector<std::string> purchases;
        int events;
        int cloudSaves;
        bool luxuryOpened;
    };
    const Case cases[] = {
        // A repeat only counts; three first purchases make a sum of 3, no offer.
        {{"qz_dia_01_300", "qz_dia_01_300"}, 1, 1, false},
        {{"qz_dia_01_300", "qz_dia_02_660", "qz_dia_03_1440"}, 3, 3, false},
        // Repeats count toward the sum: 3 + 1 = 4 opens the offer.
        {{"qz_dia_01_300", "qz_dia_01_300", "qz_dia_01_300", "qz_pack_dia_01"}, 2, 2, true},
    };
    for (const auto& c : cases) {
        // Each row assumes that nothing has been bought. Counts left from the row before would
        // turn its first purchases into repeats and no event would come.
        Restart();
        int events = 0;
        int saves = 0;
        bool opened = false;
        auto a = game::GameEvents::OnInAppPurchased().Subscribe([&](game::GameMode mode) {
            EXPECT_EQ(mode, game::GameMode::OutGame);
            ++events;
        });
        auto b = UserAPI::CloudSaveRequested().Subscribe([&] { ++saves; });
        // The condition is always true here, so the sum of purchases alone decides. In the last
        // row the sum reaches 4 on the pack, which is itself a first purchase and so gets as far
        // as the check.
        controller().SetLuxuryOffer([] { return true; }, [&] { opened = true; });
        for (const auto& sku : c.purchases) {
            controller().OnPurchaseSuccess(sku);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(saves, c.cloudSaves);
        EXPECT_EQ(opened, c.luxuryOpened);
    }
}
