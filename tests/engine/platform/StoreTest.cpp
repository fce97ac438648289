/*
 * Runs LocalStore through starts, purchases and restarts against a ledger file, store.json, in the
 * test's folder. Calls to the store return before their outcome is known; the answers reach the
 * listener on later frames, so a test steps the engine before it looks. What must survive a
 * restart goes through the ledger alone, since the store, presenter and listener are replaced. A
 * test that restarts therefore lets its store go first, then restarts, then makes a new listener
 * and store.
 */
#include "PlatformFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/platform/LocalStore.h"

using namespace engine;
using namespace platform_test;

namespace {

// Records every answer of the store; answers Pending for the ids it is told to.
struct Listener : IStoreListener {
    bool initialized = false;
    // Empty means that no failure was reported, which is how a silent start is told from a failed
    // one.
    std::optional<InitializationFailureReason> initFailure;
    std::vector<StorePurchase> purchases;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
    // While true, each purchase is answered Pending and so stays in the ledger for the next start.
    bool keepPending = false;
    // Only ever and-ed, so a single call from another thread leaves it false for good.
    bool onMainThread = true;

    void OnInitialized() override {
        initialized = true;
        onMainThread &= MainThread::IsMainThread();
    }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        initFailure = reason;
    }
    // A deferred purchase is answered Pending whatever keepPending says, because its payment has
    // not cleared. The || binds tighter than the ?:, so either condition alone is enough.
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& p) override {
        onMainThread &= MainThread::IsMainThread();
        purchases.push_back(p);
        return keepPending || p.deferred ? PurchaseProcessingResult::Pending
                                         : PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        failures.emplace_back(product.definition.id, reason);
    }
};

const std::vector<ProductDefinition> kCatalogue = {{"qz_dia_01"}, {"qz_dia_02"}};

// Stores made by one test share the same ledger path, so a later store picks up what an earlier
// one left there.
struct StoreTest : PlatformTest {
    std::shared_ptr<AutoPresenter> presenter = std::make_shared<AutoPresenter>();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    // The presenter hooks the engine's frames, so it goes down and comes up with the engine.
    void Restart() {
        // A store should be gone by now: if it still held a share of the presenter, this reset
        // would not destroy it.
        presenter.reset();
        PlatformTest::Restart();
        presenter = std::make_shared<AutoPresenter>();
    }

    std::unique_ptr<LocalStore> MakeStore(StoreSettings settings = {}, PriceList prices = {}) {
        LocalStore::Options o{dir.path / "store.json", std::move(prices), "US", "en"};
        return std::make_unique<LocalStore>(std::move(o), settings, presenter);
    }
    // Returns a store that has had two frames to start. Purchases kept in the ledger may already
    // have reached the listener by then, so set keepPending before calling this.
    std::unique_ptr<LocalStore> StartedStore(StoreSettings settings = {}) {
        auto store = MakeStore(settings);
        store->Initialize(kCatalogue, listener);
        Step(2);
        return store;
    }
};

} // namespace

TEST_F(StoreTest, StartsOnALaterFrameAndKnowsThePricedProducts) {
    auto store = MakeStore();
    store->Initialize(kCatalogue, listener);
    // The answer must not come from inside Initialize, where the caller may not be ready for it.
    EXPECT_FALSE(listener->initialized);
    EXPECT_FALSE(store->IsInitialized());
    Step();
    EXPECT_TRUE(listener->initialized);
    EXPECT_TRUE(listener->onMainThread);
    ASSERT_EQ(store->Products().size(), 2u);
    // With an empty PriceList the store falls back on built-in prices, which is where $0.99 comes
    // from.
    EXPECT_EQ(store->FindProduct("qz_dia_01")->metadata.localizedPriceString, "$0.99");
    EXPECT_FALSE(store->FindProduct("qz_unknown"));
}

TEST_F(StoreTest, StartFailsOrNeverAnswers) {
    auto failing = MakeStore({.start = StoreSettings::Start::Fail});
    failing->Initialize(kCatalogue, listener);
    Step();
    EXPECT_EQ(listener->initFailure, InitializationFailureReason::PurchasingUnavailable);
    EXPECT_FALSE(failing->IsInitialized());

    // A second listener is needed because the first already holds a failure from the store above.
    auto silent = std::make_shared<Listener>();
    auto never = MakeStore({.start = StoreSettings::Start::Never});
    never->Initialize(kCatalogue, silent);
    // Ten seconds is far beyond the single frame a normal start takes, so silence here is not mere
    // lateness.
    StepSeconds(10);
    EXPECT_FALSE(silent->initialized);
    EXPECT_FALSE(silent->initFailure);
}

TEST_F(StoreTest, EachPurchaseOutcomeReachesTheListener) {
    // The sheet column matters only when buy is Ask, and reason is read only when paid is false.
    struct Case {
        StoreSettings::Buy buy;
        PurchaseSheetChoice sheet;
        bool paid;
        bool deferred;
        PurchaseFailureReason reason;
    };
    using B = StoreSettings::Buy;
    using C = PurchaseSheetChoice;
    const Case cases[] = {
        {B::Complete, C::Buy, true, false, {}},
        {B::Pending, C::Buy, true, true, {}},
        {B::Fail, C::Buy, false, false, PurchaseFailureReason::PaymentDeclined},
        {B::Cancel, C::Buy, false, false, PurchaseFailureReason::UserCancelled},
        {B::Ask, C::Buy, true, false, {}},
        {B::Ask, C::Pending, true, true, {}},
        {B::Ask, C::Cancel, false, false, PurchaseFailureReason::UserCancelled},
    };
    for (const auto& c : cases) {
        listener = std::make_shared<Listener>();
        // The presenter answers by itself with this choice, so it has to be set before the
        // purchase begins.
        presenter->purchaseChoice = c.sheet;
        // The Pending row leaves its purchase in the ledger. Without this removal the store of the
        // Fail row would deliver it at start and break the check for an empty listener.
        std::filesystem::remove(dir.path / "store.json");
        auto store = StartedStore({.buy = c.buy});
        store->InitiatePurchase("qz_dia_02");
        // Neither outcome may arrive inside InitiatePurchase.
        EXPECT_TRUE(listener->purchases.empty() && listener->failures.empty());
        Step(4);
        SCOPED_TRACE(static_cast<int>(c.buy) * 10 + static_cast<int>(c.sheet));
        if (c.paid) {
            ASSERT_EQ(listener->purchases.size(), 1u);
            EXPECT_EQ(listener->purchases[0].productId, "qz_dia_02");
            EXPECT_EQ(listener->purchases[0].deferred, c.deferred);
            EXPECT_FALSE(listener->purchases[0].transactionId.empty());
            EXPECT_TRUE(listener->purchases[0].purchaseTime);
        } else {
            ASSERT_EQ(listener->failures.size(), 1u);
            EXPECT_EQ(listener->failures[0].first, "qz_dia_02");
            EXPECT_EQ(listener->failures[0].second, c.reason);
        }
    }
    // One presenter serves all seven rows, and just the three Ask rows may open a sheet.
    EXPECT_EQ(presenter->shown().size(), 3u);
}

TEST_F(StoreTest, PurchasesThatCannotStartFailLater) {
    auto notReady = MakeStore({.start = StoreSettings::Start::Never});
    notReady->Initialize(kCatalogue, listener);
    notReady->InitiatePurchase("qz_dia_01");
    Step();
    ASSERT_EQ(listener->failures.size(), 1u);
    EXPECT_EQ(listener->failures[0].second, PurchaseFailureReason::PurchasingUnavailable);
    // The next store reports to the same listener, so this failure must go for the count of two
    // below to hold.
    listener->failures.clear();

    auto started = StartedStore({.buy = StoreSettings::Buy::Complete});
    // All three calls fall in one frame. The first names an unknown product, the second starts a
    // purchase, and the third finds that purchase still under way, which gives two failures and
    // one delivery.
    started->InitiatePurchase("qz_not_sold");
    started->InitiatePurchase("qz_dia_01");
    started->InitiatePurchase("qz_dia_02");
    Step(3);
    ASSERT_EQ(listener->failures.size(), 2u);
    EXPECT_EQ(listener->failures[0],
              std::pair(std::string("qz_not_sold"), PurchaseFailureReason::ProductUnavailable));
    EXPECT_EQ(listener->failures[1],
              std::pair(std::string("qz_dia_02"), PurchaseFailureReason::ExistingPurchasePending));
    EXPECT_EQ(listener->purchases.size(), 1u);
}

TEST_F(StoreTest, PendingPurchaseIsDeliveredAgainAfterARestartUntilConfirmed) {
    // The purchase is paid but left unconfirmed, the state in which a game that stopped midway
    // would leave it.
    listener->keepPending = true;
    {
        // The inner scope destroys the store before Restart takes the engine down.
        auto store = StartedStore({.buy = StoreSettings::Buy::Complete});
        store->InitiatePurchase("qz_dia_01");
        Step(2);
        ASSERT_EQ(listener->purchases.size(), 1u);
    }
    Restart();
    listener = std::make_shared<Listener>();
    std::string transaction;
    {
        auto store = StartedStore();
        Step();
        ASSERT_EQ(listener->purchases.size(), 1u);
        transaction = listener->purchases[0].transactionId;
        EXPECT_EQ(listener->purchases[0].productId, "qz_dia_01");
        store->ConfirmPendingPurchase(listener->purchases[0]);
    }
    Restart();
    listener = std::make_shared<Listener>();
    auto store = StartedStore();
    // Extra frames give a wrongly kept purchase time to show up before the listener is checked.
    Step(2);
    EXPECT_TRUE(listener->purchases.empty());
    EXPECT_TRUE(store->Unconfirmed().empty());
}

TEST_F(StoreTest, KeptPurchasesWithTimesOrCountsOutOfRangeAreKeptWithoutThem) {
    // Times are milliseconds since the epoch. The first is usable; the second is the largest
    // signed 64-bit value and overflows once converted to a finer clock unit; the third does not
    // fit a signed 64-bit number at all; the last is negative. Each purchase must survive, the
    // last three without a time.
    WriteText(dir.path / "store.json", R"({"nextTransaction": -1, "unconfirmed": [
        {"productId": "qz_dia_01", "transactionId": "SANDBOX.7", "time": 1767225600000},
        {"productId": "qz_dia_01", "transactionId": "SANDBOX.8", "time": 9223372036854775807},
        {"productId": "qz_dia_02", "transactionId": "SANDBOX.9", "time": 18446744073709551615},
        {"productId": "qz_dia_02", "transactionId": "SANDBOX.10", "time": -5}]})");
    // Opened before MakeStore because the ledger is read when the store is constructed;
    // Unconfirmed is already filled before Initialize.
    LogCapture log;
    auto store = MakeStore({.buy = StoreSettings::Buy::Complete});
    auto kept = store->Unconfirmed();
    ASSERT_EQ(kept.size(), 4u);
    ASSERT_TRUE(kept[0].purchaseTime);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(
                  kept[0].purchaseTime->time_since_epoch())
                  .count(),
              1767225600000);
    // Starts at 1 because entry 0 is the one with a valid time.
    for (size_t i = 1; i < kept.size(); ++i) {
        EXPECT_FALSE(kept[i].purchaseTime) << kept[i].transactionId;
    }
    EXPECT_TRUE(log.Contains("nextTransaction -1"));
    EXPECT_TRUE(log.Contains("SANDBOX.8"));
    // A new purchase does not take the number of a kept one.
    store->Initialize(kCatalogue, listener);
    // Lets the kept purchases be delivered first, so that back() below is the new one.
    Step(3);
    store->InitiatePurchase("qz_dia_01");
    Step(3);
    ASSERT_FALSE(listener->purchases.empty());
    // The kept ids run up to 10, so the next number is 11 even though the stored counter is -1.
    // The ids must be compared as numbers, since as text "9" sorts after "10". The closing dot
    // stops an id such as SANDBOX.110 from matching.
    EXPECT_TRUE(listener->purchases.back().transactionId.starts_with("SANDBOX.11."))
        << listener->purchases.back().transactionId;
}

TEST_F(StoreTest, DeferredPaymentClearsByTheNextStart) {
    {
        // The deferred purchase is answered Pending by the listener, so it is still in the ledger
        // when this store goes.
        auto store = StartedStore({.buy = StoreSettings::Buy::Pending});
        store->InitiatePurchase("qz_dia_01");
        Step(2);
        ASSERT_TRUE(listener->purchases.at(0).deferred);
    }
    Restart();
    listener = std::make_shared<Listener>();
    auto store = StartedStore();
    Step();
    ASSERT_EQ(listener->purchases.size(), 1u);
    // The same purchase comes back as paid, and this time the listener answers Complete.
    EXPECT_FALSE(listener->purchases[0].deferred);
    EXPECT_TRUE(store->Unconfirmed().empty()) << "answered Complete, so finished";
}

TEST_F(StoreTest, PriceListGivesLocalisedTextsAndLimitsTheProducts) {
    PriceList prices = PriceList::Parse(R"({
        "products": {"qz_dia_01": {"usd": 0.99, "title": {"en": "Diamond pouch", "ko": "다이아 주머니"}},
                     "qz_big": {"usd": 99.99}}})",
                                        "store-prices.json");
    auto ko = prices.Lookup("qz_dia_01", "KR", "ko");
    ASSERT_TRUE(ko);
    // 0.99 dollars becomes 1386 won, which works out at 1400 won to the dollar, written without
    // decimals and with a thousands comma.
    EXPECT_EQ(ko->localizedPriceString, "₩1,386");
    EXPECT_EQ(ko->localizedTitle, "다이아 주머니");
    EXPECT_EQ(ko->isoCurrencyCode, "KRW");
    // There is no German title in the list, so the English one is used.
    EXPECT_EQ(prices.Lookup("qz_dia_01", "DE", "de")->localizedTitle, "Diamond pouch");
    EXPECT_EQ(prices.Lookup("qz_big", "US", "en")->localizedPriceString, "$99.99");
    EXPECT_FALSE(prices.Lookup("qz_dia_02", "US", "en"))
        << "a listed price list knows only its products";

    LogCapture log;
    PriceList broken = PriceList::Parse("{", "store-prices.json");
    EXPECT_TRUE(log.Contains("store-prices.json"));
    // qz_dia_02 was absent from the valid list above, so finding it here shows that a broken list
    // gives way to the built-in prices instead of an empty list.
    EXPECT_EQ(broken.Lookup("qz_dia_02", "US", "en")->localizedPriceString, "$0.99");

    LogCapture missingLog;
    PriceList missing = PriceList::Load(dir.path / "no-such-prices.json");
    EXPECT_TRUE(missingLog.Contains("no-such-prices.json"));
    EXPECT_EQ(missing.Lookup("qz_dia_02", "US", "en")->localizedPriceString, "$0.99");
}

TEST_F(StoreTest, ABrokenLedgerEntryIsLoggedAndSkippedAndTheRestLoad) {
    // Four entries are broken: a number as product id, a string as deferred, a string as time, and
    // a bare string in place of an object. A value of the wrong type costs the whole entry,
    // whereas a time that is merely out of range costs only the time.
    WriteText(dir.path / "store.json", R"({"nextTransaction": 7, "unconfirmed": [
        {"productId": "qz_dia_01", "transactionId": "SANDBOX.3", "time": 1700000000000},
        {"productId": 300, "transactionId": "SANDBOX.4"},
        {"productId": "qz_dia_02", "transactionId": "SANDBOX.5", "deferred": "yes"},
        {"productId": "qz_dia_02", "transactionId": "SANDBOX.6", "time": "noon"},
        "SANDBOX.7",
        {"productId": "qz_dia_02", "transactionId": "SANDBOX.8"}]})");
    {
        // Must be open before StartedStore, which builds the store and so reads the ledger.
        LogCapture log;
        auto store = StartedStore();
        Step(2);
        std::vector<std::string> delivered;
        for (const auto& p : listener->purchases) {
            delivered.push_back(p.transactionId);
        }
        // The entry after the last broken one is delivered too, so loading does not stop at an
        // error, and the ledger's order is kept.
        EXPECT_EQ(delivered, (std::vector<std::string>{"SANDBOX.3", "SANDBOX.8"}));
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& line) {
                                    return line.find("skipped a broken unconfirmed purchase") !=
                                           std::string::npos;
                                }),
                  4);
    }

    // A counter of the wrong type never hands out a transaction id again.
    WriteText(dir.path / "store.json", R"({"nextTransaction": "many", "unconfirmed": [
        {"productId": "qz_dia_01", "transactionId": "SANDBOX.41"}]})");
    Restart();
    listener = std::make_shared<Listener>();
    // Set before the store starts, so the kept purchase stays unconfirmed while the new one is
    // made.
    listener->keepPending = true;
    auto again = StartedStore({.buy = StoreSettings::Buy::Complete});
    again->InitiatePurchase("qz_dia_02");
    Step(3);
    // The kept SANDBOX.41 is delivered at start and takes index 0; the new purchase is index 1.
    ASSERT_EQ(listener->purchases.size(), 2u);
    EXPECT_NE(listener->purchases[1].transactionId, "SANDBOX.41");
    // The unusable counter is replaced by one past the highest kept id, 41 + 1 = 42. rfind with
    // position 0 tests only the start of the string, as the id goes on after the number.
    EXPECT_EQ(listener->purchases[1].transactionId.rfind("SANDBOX.42", 0), 0u);
}

TEST_F(StoreTest, APurchaseTheLedgerCannotKeepIsRefusedUnpaid) {
    auto store = StartedStore({.buy = StoreSettings::Buy::Complete});
    // The ledger's place is taken by a folder: nothing can be written there.
    fs::create_directories(dir.path / "store.json" / "blocked");
    LogCapture log;
    store->InitiatePurchase("qz_dia_01");
    Step(3);
    EXPECT_TRUE(listener->purchases.empty()) << "nothing is delivered that a crash could lose";
    ASSERT_EQ(listener->failures.size(), 1u);
    EXPECT_EQ(listener->failures[0].second, PurchaseFailureReason::PurchasingUnavailable);
    // The refused purchase must not linger in memory either, or it would look owed although it was
    // never paid.
    EXPECT_TRUE(store->Unconfirmed().empty());
    EXPECT_TRUE(log.Contains("could not keep"));

    // remove_all is needed because the folder is not empty. The same store object is used again,
    // so one failed write must not disable it.
    fs::remove_all(dir.path / "store.json");
    store->InitiatePurchase("qz_dia_01");
    Step(3);
    EXPECT_EQ(listener->purchases.size(), 1u) << "the store buys again once it can keep it";
}

TEST_F(StoreTest, AProductPaidOutsideTheGameIsDeliveredAtStartOncePerFolder) {
    const StoreSettings settings{.deliverAtStart = {"qz_dia_02"}};
    {
        // Leaves the delivery unconfirmed, so the first run ends with it still owed.
        listener->keepPending = true;
        auto store = StartedStore(settings);
        Step(2);
        ASSERT_EQ(listener->purchases.size(), 1u);
        EXPECT_EQ(listener->purchases[0].productId, "qz_dia_02");
        EXPECT_FALSE(listener->purchases[0].deferred);
        // Left pending, it comes again with the next start, as any unconfirmed purchase.
        store.reset(); // the store goes down with its run
        Restart();
        listener = std::make_shared<Listener>();
        auto again = StartedStore(settings);
        Step(2);
        // Exactly one: the kept purchase comes back, and the setting must not add a second for the
        // same product.
        ASSERT_EQ(listener->purchases.size(), 1u);
        again->ConfirmPendingPurchase(listener->purchases[0]);
    }
    // Confirmed, it is never delivered again, though the setting still names it.
    Restart();
    listener = std::make_shared<Listener>();
    // The purchase is no longer among the unconfirmed ones, so the fact that it was delivered has
    // to be kept in the folder separately from them.
    auto store = StartedStore(settings);
    Step(2);
    EXPECT_TRUE(listener->purchases.empty());
}
