/*
 * Buys products through a sandboxed platform store and checks what the waiting buyer, the desk's
 * unclaimed list, the points stack and the store's unconfirmed list hold after each outcome. A
 * test starts the store with chosen settings, parks a Recorder in the purchase desk, requests a
 * product and steps the platform; the Recorder writes what it was told into a vector that the test
 * reads. The store has to be initialized before a purchase can begin. A Restart followed by
 * StartStore plays the next run, in which purchases left unconfirmed are delivered again.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LocalStore.h"
#include "game/data/UserAPI.h"
#include "game/services/Analytics.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/PurchaseDesk.h"
#include "tests/game/PlatformRunTest.h"

using engine::StoreSettings;
using game::InAppPurchase;
using game::PurchaseDesk;
using ShopTest = game_test::PlatformRunTest;

namespace {

struct Answer {
    bool ok;
    std::string transactionId;
    std::string productId;
};

const std::vector<game::InAppProduct> kProducts = {
    {"qz_dia_01_300", 0}, {"qz_pack_starter", 0}, {"qz_dia_01_300_gp", 0}};

// Answers as a purchase command does: a paid purchase is granted, saved and settled.
struct Recorder : PurchaseDesk::Buyer {
    // A reference into the test's own vector, so the answers can still be read after the desk has
    // let go of the handler. The vector must outlive any purchase still waiting.
    std::vector<Answer>& answers;
    explicit Recorder(std::vector<Answer>& to) : answers(to) {}
    // The order matters: the grant is recorded and the data saved before Settle produces the
    // result for the store, so a purchase is not finished there ahead of its grant.
    engine::PurchaseProcessingResult OnPaid(const engine::StorePurchase& p) override {
        const auto tx = InAppPurchase::GrantKey(p);
        answers.push_back({true, tx, p.productId});
        PurchaseDesk::Instance().RecordGrant(tx);
        game::UserAPI::SaveAllData(false);
        return PurchaseDesk::Instance().Settle(p);
    }
    void OnFailed(const std::string& id) override { answers.push_back({false, "", id}); }
};

struct InAppPurchaseTest : ShopTest {
    std::vector<Answer> answers;

    InAppPurchase& iap() { return InAppPurchase::GetInstance(); }
    PurchaseDesk& desk() { return PurchaseDesk::Instance(); }
    // Loads the saved data first, so grants recorded in an earlier run are in memory when the
    // store delivers. A failed ASSERT leaves this helper but not the calling test.
    void StartStore(StoreSettings settings = {}) {
        game::UserAPI::LoadAllData();
        SetStore(settings);
        iap().InitializePurchasing(kProducts);
        Step(3);
        ASSERT_TRUE(iap().IsInitialized());
    }
    // The handler is parked before the request because Purchase can answer at once, with no Step
    // in between, when it cannot start.
    void Buy(const std::string& id) {
        desk().Wait(std::make_shared<Recorder>(answers));
        iap().Purchase(id);
    }
    size_t Unconfirmed() { return platform().store().Unconfirmed().size(); }
};

} // namespace

TEST_F(InAppPurchaseTest, EachOutcomeReachesTheWaitingHandlerOnce) {
    struct Case {
        StoreSettings::Buy buy;
        bool ok;
        bool withTransaction;
    };
    using B = StoreSettings::Buy;
    const Case cases[] = {
        {B::Complete, true, true}, {B::Cancel, false, false}, {B::Fail, false, false}};
    for (const auto& c : cases) {
        Restart();
        answers.clear();
        StartStore({.buy = c.buy});
        Buy("qz_dia_01_300");
        // Purchase returns before the store has answered; the outcome comes with the steps below.
        EXPECT_TRUE(answers.empty());
        Step(3);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].ok, c.ok);
        EXPECT_EQ(answers[0].productId, "qz_dia_01_300");
        EXPECT_EQ(!answers[0].transactionId.empty(), c.withTransaction);
        EXPECT_FALSE(desk().IsWaiting());
        EXPECT_EQ(Unconfirmed(), 0u) << "a completed purchase is finished at the store";
    }
}

TEST_F(InAppPurchaseTest, APurchaseThatCannotStartFailsAtOnce) {
    Buy("qz_dia_01_300");
    ASSERT_EQ(answers.size(), 1u) << "no store yet";
    EXPECT_FALSE(answers[0].ok);
    // A purchase that cannot start is answered with an empty product id, whereas a store's cancel
    // or failure names the product.
    EXPECT_EQ(answers[0].productId, "");

    StartStore({.buy = StoreSettings::Buy::Complete});
    Buy("qz_not_in_the_store");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].ok);
    EXPECT_EQ(answers[1].productId, "");
    EXPECT_FALSE(desk().IsWaiting());
}

TEST_F(InAppPurchaseTest, ADeferredPaymentKeepsTheHandlerWaiting) {
    StartStore({.buy = StoreSettings::Buy::Pending});
    Buy("qz_pack_starter");
    Step(3);
    // A pending payment is neither a success nor a failure: nothing is answered, the slot stays
    // taken and the store still lists the purchase.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(desk().IsWaiting());
    EXPECT_EQ(Unconfirmed(), 1u);

    // The payment clears by the next run, which delivers it; no command waits for it now, so
    // it stays pending until something grants it.
    Restart();
    // The capture has to exist before the store starts, since the delivery may already be logged
    // during the start's own steps.
    engine::LogCapture log;
    StartStore();
    Step(2);
    EXPECT_EQ(desk().UnclaimedPurchases().size(), 1u);
    EXPECT_TRUE(log.Contains("stays pending"));
    EXPECT_EQ(Unconfirmed(), 1u);
}

TEST_F(InAppPurchaseTest, APaidPurchaseNobodyWaitsForIsKeptUntilGranted) {
    StartStore({.buy = StoreSettings::Buy::Complete});
    std::vector<std::string> raised;
    auto sub = desk().OnPurchaseSuccess.Subscribe([&](std::string id) { raised.push_back(id); });
    // Goes straight to the store without a Wait on the desk, so the paid purchase finds no
    // handler.
    platform().store().InitiatePurchase("qz_dia_01_300");
    Step(3);
    EXPECT_EQ(raised, std::vector<std::string>{"qz_dia_01_300"});
    ASSERT_EQ(desk().UnclaimedPurchases().size(), 1u);
    EXPECT_EQ(Unconfirmed(), 1u);

    // Next run: delivered again and kept; once granted, the retry finishes it at the store.
    Restart();
    StartStore();
    Step(2);
    ASSERT_EQ(desk().UnclaimedPurchases().size(), 1u);
    // A copy, because the retry below empties the list it comes from.
    const auto waiting = desk().UnclaimedPurchases()[0];
    desk().RecordGrant(InAppPurchase::GrantKey(waiting));
    game::UserAPI::SaveAllData(false);
    desk().RetryUnclaimed();
    EXPECT_TRUE(desk().UnclaimedPurchases().empty());
    EXPECT_EQ(Unconfirmed(), 0u);
    // A purchase granted from the store's second delivery is a sale like any other.
    const auto& sent = game::Analytics::AttributionEvents();
    // Compares the start of the event text, so whatever follows the product id does not matter.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& e) {
                                return e.starts_with("in_app_purchase qz_dia_01_300");
                            }),
              1);
}

TEST_F(InAppPurchaseTest, PointsPurchasesWaitOnTheStackUntilConfirmed) {
    StartStore({.buy = StoreSettings::Buy::Complete});
    Buy("qz_dia_01_300_gp");
    Step(3);
    EXPECT_TRUE(answers.empty()) << "nothing is granted at the purchase";
    ASSERT_EQ(iap().PurchaseStack().size(), 1u);
    EXPECT_EQ(Unconfirmed(), 1u);

    // Delivered again in the next run, pushed again, and gone once confirmed.
    Restart();
    StartStore();
    Step(2);
    ASSERT_EQ(iap().PurchaseStack().size(), 1u);
    // Copied before confirming, which takes the entry off the stack.
    auto purchase = iap().PurchaseStack().back();
    EXPECT_EQ(purchase.productId, "qz_dia_01_300_gp");
    iap().ConfirmPendingPurchase(purchase);
    EXPECT_TRUE(iap().PurchaseStack().empty());
    EXPECT_EQ(Unconfirmed(), 0u);

    // A third run shows that the confirmation reached the store: nothing is delivered again.
    Restart();
    StartStore();
    Step(2);
    EXPECT_TRUE(iap().PurchaseStack().empty());
}

TEST_F(InAppPurchaseTest, ASecondPurchaseTakesOverTheHandlerSlot) {
    StartStore({.buy = StoreSettings::Buy::Complete});
    std::vector<Answer> first;
    // The desk has one slot, so the Wait inside Buy replaces this handler while its purchase is
    // still under way.
    desk().Wait(std::make_shared<Recorder>(first));
    iap().Purchase("qz_dia_01_300");
    Buy("qz_pack_starter");
    Step(4);
    // The first purchase's answer reaches the newer buyer; the second's finds none.
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].productId, "qz_dia_01_300");
}

TEST_F(InAppPurchaseTest, PricesAndProductsOnlyFromAReadyStore) {
    EXPECT_EQ(iap().GetLocalizePrice("qz_dia_01_300"), "");
    EXPECT_FALSE(iap().GetProduct("qz_dia_01_300"));
    StartStore();
    EXPECT_FALSE(iap().GetLocalizePrice("qz_dia_01_300").empty());
    EXPECT_TRUE(iap().GetProduct("qz_dia_01_300"));
    EXPECT_EQ(iap().GetLocalizePrice("qz_luxury"), "") << "registered by nobody";
    EXPECT_EQ(iap().GetProductMeta("qz_luxury").localizedTitle, "");

    int restored = 0;
    // Each true adds 1 to the count. The second call passes an empty callback, which must be
    // accepted and leaves the count at 1.
    iap().Restore([&](bool ok) { restored += ok; });
    iap().Restore({});
    EXPECT_EQ(restored, 1);

    // A second start request changes nothing.
    iap().InitializePurchasing(kProducts);
    Step(3);
    EXPECT_TRUE(iap().IsInitialized());
}
