/*
 * Runs purchases and rewarded ads through their commands and compares three things afterwards: the
 * wallet, the saved purchase record and the store's own ledger of unconfirmed purchases. A
 * purchase begins with Buy or directly at the store, Step lets the answer arrive, and `finished`
 * collects one true or false for each command answered. The rule behind many of the cases is that
 * a purchase is confirmed at the store only after its grant has been saved, so a run that ends in
 * between gets it delivered again. Restart ends a run but keeps the data directory, which is how
 * the tests reach that second delivery.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "engine/testing/TestDriver.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/services/SDKInitializer.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/UIViews.h"
#include "tests/game/shop/ShopFixture.h"

using engine::StoreSettings;
using game::CommandPurchaseIAP;
using game::CommandRewardAD;
using game::IAPController;
using game::UserAPI;

namespace {

using CommandsTest = game_test::ShopFixture;

// Another process holding the key-value store's write lock, as a second copy of the game or a
// backup tool would.
struct PrefsLock {
    // Null once the lock has been released, which is what lets Release run a second time without
    // harm.
    sqlite3* db = nullptr;
    explicit PrefsLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db);
        // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would wait for the
        // first write, and this connection never writes, so the game's saves would go through.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Lets the game save again. The rollback has nothing to undo, since the transaction only held
    // the lock. The destructor calls this too, so a test may release early or leave it to the end
    // of the scope.
    void Release() {
        if (db != nullptr) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~PrefsLock() { Release(); }
};

} // namespace

TEST_F(CommandsTest, APaidPurchaseIsGrantedRecordedOnceAndCounted) {
    StartShop();
    Buy("qz_pack_dia_01");
    Step(3);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 100 + 100);
    auto& purchase = UserAPI::GetPurchase();
    ASSERT_TRUE(purchase.InAppData.contains("qz_pack_dia_01"));
    const int64_t firstTime = purchase.InAppData.at("qz_pack_dia_01").purchaseTime;
    EXPECT_GT(firstTime, 0);
    EXPECT_EQ(IAPController::Instance().GetIAP("qz_pack_dia_01")->purchaseTime, 0)
        << "the catalogue row itself stays unstamped";
    EXPECT_EQ(Unconfirmed(), 0u) << "saved, so finished at the store";

    Buy("qz_pack_dia_01");
    Step(3);
    EXPECT_EQ(finished, (std::vector<bool>{true, true}));
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_pack_dia_01"), 2);
    // The record is kept by product and the repeat leaves its first time stamp alone, while the
    // count goes to 2 and each payment adds its own transaction. One product bought twice
    // therefore has one record but two granted transactions.
    EXPECT_EQ(purchase.InAppData.at("qz_pack_dia_01").purchaseTime, firstTime);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 600);
    EXPECT_EQ(purchase.GrantedTransactions.size(), 2u);

    // Board items, the energy booster and unlimited energy go through the reward routine too.
    Buy("qz_pack_starter");
    Step(3);
    Buy("qz_booster_energy_7d");
    Step(3);
    Buy("qz_unlimited_energy_30min");
    Step(3);
    // Each entry is the item type as a number, its value and its quantity. An item without a value
    // leaves two spaces, as in "6  x7". The starter pack's diamonds and energy do not appear here,
    // only its board item.
    EXPECT_EQ(otherRewards, (std::vector<std::string>{"5 500_3 x1", "6  x7", "7  x30"}));
}

TEST_F(CommandsTest, AScreensPurchaseSlotHoldsOneAtATimeAndAnswersOnlyAWaitingScreen) {
    StartShop();
    game::PurchaseSlot slot;
    auto* screen = engine::GameObject::Create("screen");
    EXPECT_TRUE(slot.Start("qz_pack_dia_01", screen, [this](bool ok) { finished.push_back(ok); }));
    EXPECT_TRUE(slot.busy());
    // Refused even for the same product and screen, because the slot stays busy until the store
    // has answered. The refused call's callback never runs, so `finished` holds one entry and the
    // wallet 300, not 600.
    EXPECT_FALSE(slot.Start("qz_pack_dia_01", screen, [this](bool ok) { finished.push_back(ok); }))
        << "a second tap while the store works";
    Step(3);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(slot.busy());
    EXPECT_EQ(Dia(), 300) << "bought once";

    // The screen goes while the store works: the purchase is still granted, nobody is told.
    game::PurchaseSlot gone;
    // The slot is given a bare object as its screen so that the test can destroy it between the
    // start of the purchase and the store's answer.
    auto closing = std::make_unique<engine::Object>();
    ASSERT_TRUE(
        gone.Start("qz_pack_dia_01", closing.get(), [this](bool ok) { finished.push_back(ok); }));
    closing.reset();
    Step(3);
    // Still the single entry from the first slot: the callback of the destroyed screen was
    // dropped. The diamonds did arrive, 300 + 300 = 600, so the grant does not depend on the
    // screen.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(Dia(), 600);
}

TEST_F(CommandsTest, UnknownCancelledAndFailedPurchasesGrantNothing) {
    StartShop({.buy = StoreSettings::Buy::Cancel});
    engine::LogCapture log;
    Buy("qz_not_sold");
    // An unknown product is answered at once, with no Step in between, because it is turned down
    // before the store is asked. The cancelled and failed purchases below need the store's answer
    // first.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Not Registered IAP qz_not_sold"));

    Buy("qz_dia_02_660");
    Step(3);
    platform().store().SetSettings({.buy = StoreSettings::Buy::Fail});
    Buy("qz_dia_02_660");
    Step(3);
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 0);
    EXPECT_TRUE(UserAPI::GetPurchase().PurchaseCount.empty());
}

TEST_F(CommandsTest, AnAnswerForAnotherProductGrantsWhatWasPaid) {
    StartShop();
    // Paid for the diamonds, but the starter pack's command holds the answer slot.
    platform().store().InitiatePurchase("qz_dia_01_300");
    Buy("qz_pack_starter");
    Step(4);
    // The waiting command hears false because the answer names a product other than its own. The
    // grant and the count follow the product in the answer, so the 300 diamonds are paid although
    // no command asked for them.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(UserAPI::GetAssetData().Dia, 300);
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_dia_01_300"), 1);
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_pack_starter"), 0);
}

TEST_F(CommandsTest, APurchaseLeftFromAnEarlierRunIsGrantedAtTheNextStart) {
    UserAPI::LoadAllData();
    SetStore({.buy = StoreSettings::Buy::Complete});
    auto& iap = game::InAppPurchase::GetInstance();
    // Starts the store connection alone, without StartShop, so no reward routine is set up in this
    // run. The payment goes through but stays in the ledger as unconfirmed, as if the game had
    // stopped before granting it.
    iap.InitializePurchasing({{"qz_dia_03_1440", 0}});
    Step(3);
    platform().store().InitiatePurchase("qz_dia_03_1440");
    Step(3);
    ASSERT_EQ(Unconfirmed(), 1u);
    UserAPI::SaveAllData(false);

    Restart();
    // No Buy is made in this run. Starting the shop is enough for the store to deliver the open
    // purchase, which is then granted, recorded and confirmed.
    StartShop({});
    Step(2);
    EXPECT_EQ(Dia(), 1440);
    EXPECT_TRUE(UserAPI::GetPurchase().InAppData.contains("qz_dia_03_1440"));
    EXPECT_EQ(Unconfirmed(), 0u);
}

TEST_F(CommandsTest, APurchaseDeliveredAgainAfterItsGrantWasSavedIsNotGrantedTwice) {
    // The game stops after the grant is on disk but before the store hears of it: the store's
    // ledger is as it was while granting.
    StartShop();
    std::string ledgerWhileGranting;
    IAPController::Instance().SetItemProvider({[](const auto&) { return true; },
                                               [&](const game::IAP_Data::ProvideItem& item) {
                                                   // Reads the ledger from inside the grant, when the
                                                   // purchase is paid but not yet confirmed. This is
                                                   // the only moment at which the file still lists it,
                                                   // and the check below makes sure the copy does.
                                                   ledgerWhileGranting = *engine::AtomicFile::Read(
                                                       dir.path / "store.json");
                                                   UserAPI::GetAssetData().Dia += item.qty;
                                               }});
    Buy("qz_dia_02_660");
    Step(3);
    ASSERT_EQ(finished, std::vector<bool>{true});
    ASSERT_EQ(Dia(), 660);
    ASSERT_NE(ledgerWhileGranting.find("qz_dia_02_660"), std::string::npos);

    Restart();
    // Put back between the two runs so that the next start loads it. The store then believes the
    // purchase is open, while the saved user data already holds its transaction. Only that record
    // keeps the wallet at 660 instead of 1320.
    ASSERT_TRUE(engine::AtomicFile::Write(dir.path / "store.json", ledgerWhileGranting));
    StartShop({});
    Step(3);
    EXPECT_EQ(Dia(), 660);
    EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_dia_02_660"), 1);
    EXPECT_EQ(Unconfirmed(), 0u) << "finished at the store now";
}

TEST_F(CommandsTest, AGrantThatCannotBeSavedLeavesThePurchaseWithTheStore) {
    StartShop();
    // Puts the state before the purchase on disk, so the run after the restart begins from a known
    // save without the 660 diamonds.
    ASSERT_TRUE(UserAPI::SaveAllData(false));
    {
        PrefsLock lock(dir.path / "prefs.db");
        Buy("qz_dia_02_660");
        Step(3);
        EXPECT_EQ(Dia(), 660) << "granted for this run";
        EXPECT_EQ(Unconfirmed(), 1u) << "not finished while the grant is only in memory";
        // The game dies with the store still locked: nothing of the grant reached the disk.
        Restart();
    }
    StartShop();
    Step(3);
    // The first 660 existed only in memory and went with that run, so this is the second
    // delivery's grant. A total of 1320 would mean the first one had been saved after all.
    EXPECT_EQ(Dia(), 660) << "delivered again and granted once";
    EXPECT_EQ(Unconfirmed(), 0u);

    // A later save in the same run finishes the purchase at the store.
    PrefsLock lock(dir.path / "prefs.db");
    Buy("qz_dia_01_300");
    Step(3);
    EXPECT_EQ(Unconfirmed(), 1u);
    lock.Release();
    // The purchase is confirmed by the save that succeeds, not by a new answer from the store: no
    // Step runs between this call and the check. After the restart the wallet holds 660 + 300 =
    // 960.
    ASSERT_TRUE(UserAPI::SaveAllData(false));
    EXPECT_EQ(Unconfirmed(), 0u);
    Restart();
    StartShop({});
    Step(3);
    EXPECT_EQ(Dia(), 960);
}

TEST_F(CommandsTest, AProductTheRewardRoutineCannotGrantWholeIsNotConfirmed) {
    struct Case {
        const char* what;
        bool routine;
        std::set<game::ItemType> takes;
    };
    using game::ItemType;
    const Case cases[] = {
        {"the game's routine before the board's event box exists", false, {}},
        {"no board items", true, {ItemType::Dia, ItemType::Energy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs empty data and an empty ledger, since the case before ends with the
        // starter pack granted.
        FreshRun();
        routineTakes = c.takes;
        if (!c.routine) {
            engine::GameObject::Create("UserController")->AddComponent<game::UserController>();
        }
        StartShop({.buy = StoreSettings::Buy::Complete}, c.routine);
        Buy("qz_pack_starter");
        Step(3);
        EXPECT_EQ(finished, std::vector<bool>{false});
        // The pack holds 300 diamonds, 500 energy and one board item. In the second case the
        // routine would take the first two, yet nothing is paid: one row that cannot be granted
        // holds back the whole product, or a later delivery would pay the others twice.
        EXPECT_EQ(Dia(), 0) << "nothing of it is granted";
        EXPECT_EQ(IAPController::Instance().GetPurchaseCount("qz_pack_starter"), 0);
        EXPECT_EQ(Unconfirmed(), 1u);

        // Once the routine takes every row, the next start grants it.
        UserAPI::SaveAllData(false);
        Restart();
        routineTakes = {ItemType::Dia, ItemType::Energy, ItemType::BoardItem};
        StartShop({});
        Step(3);
        EXPECT_EQ(Dia(), 300);
        EXPECT_EQ(otherRewards, std::vector<std::string>{"5 500_3 x1"});
        EXPECT_EQ(Unconfirmed(), 0u);
    }
}

TEST_F(CommandsTest, APurchaseDeliveredBeforeTheWalletIsUpIsGrantedWhenStartUpEnds) {
    StartShop({.buy = StoreSettings::Buy::Complete}, false);
    platform().store().InitiatePurchase("qz_dia_01_300");
    Step(3);
    ASSERT_EQ(Unconfirmed(), 1u) << "no wallet yet: nothing granted";
    ASSERT_EQ(Dia(), 0);

    auto* wallet =
        engine::GameObject::Create("UserController")->AddComponent<game::UserController>();
    // The wallet has to be set up before the event is raised. The grant runs inside Raise, as no
    // Step comes before the checks, and it would otherwise find no wallet again.
    wallet->InitUserController({});
    game::GameEvents::OnCompleteInitGame().Raise();
    EXPECT_EQ(Dia(), 300);
    EXPECT_EQ(Unconfirmed(), 0u);
}

TEST_F(CommandsTest, ABrokenLedgerEntryDoesNotStopTheStoreAtStartUp) {
    // The first entry has a number where the product name belongs, the second is well formed.
    // Reading must skip the first and go on, so that the 300 diamonds of the second are still
    // granted.
    engine::AtomicFile::Write(dir.path / "store.json", R"({"nextTransaction": 3, "unconfirmed": [
        {"productId": 660, "transactionId": "SANDBOX.1"},
        {"productId": "qz_dia_01_300", "transactionId": "SANDBOX.2"}]})");
    StartShop({});
    Step(3);
    EXPECT_EQ(Dia(), 300);
}

TEST_F(CommandsTest, TheSpinnerWaitsForTheStoreAndNotForever) {
    // The views must exist before the purchase starts, because the spinner that the command opens
    // is one of them.
    auto* views = game::UIViews::Build();
    engine::testing::TestDriver driver(*engine);
    StartShop({.buy = StoreSettings::Buy::Pending});
    Buy("qz_dia_01_300");
    Step(3);
    EXPECT_TRUE(driver.IsActive("//WaitingSpinner"));
    EXPECT_EQ(driver.TextOf("//WaitingSpinner/txtMessage"), "Waiting");
    EXPECT_TRUE(finished.empty()) << "a payment still outstanding keeps the command waiting";
    // One second past the limit the command gives up: it closes the spinner and answers false,
    // although the store has not decided. The later purchase shows that the command can be used
    // again.
    StepSeconds(CommandPurchaseIAP::kAnswerTimeoutSeconds + 1);
    EXPECT_FALSE(driver.IsActive("//WaitingSpinner"));
    EXPECT_EQ(finished, std::vector<bool>{false});

    // An answered purchase closes it at once.
    platform().store().SetSettings({.buy = StoreSettings::Buy::Complete});
    Buy("qz_dia_01_300");
    EXPECT_TRUE(views->waitingSpinner->isOpen());
    Step(3);
    EXPECT_FALSE(views->waitingSpinner->isOpen());
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
}

TEST_F(CommandsTest, RewardedAdPaysSkipsOrFails) {
    platform().Configure({.region = "US"});
    // Ad removal owned and the ad skippable: paid at once, without a video.
    std::vector<std::string> calls;
    auto command = [&](CommandRewardAD::ADType type) {
        return std::make_shared<CommandRewardAD>(
            type, [&] { calls.push_back("reward"); }, [&] { calls.push_back("fail"); },
            [&] { calls.push_back("close"); });
    };
    game::IAP_Data owned;
    owned.sku = "qz_adremove_all";
    owned.purchaseTime = 1'700'000'000;
    UserAPI::GetPurchase().InAppData.insert_or_assign(owned.sku, owned);
    command(CommandRewardAD::ADType::Max)->Execute(0, "", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));

    // No network started yet: the fail action.
    calls.clear();
    // Ad removal is still owned here, but the last argument says that this ad may not be skipped,
    // so owning it pays nothing and a video is needed.
    command(CommandRewardAD::ADType::Max)->Execute(0, "", false);
    EXPECT_EQ(calls, std::vector<std::string>{"fail"});

    // A watched video pays, then closes, after the short pause.
    calls.clear();
    auto presenter = std::make_shared<engine::AutoPresenter>();
    platform().SetPresenter(presenter);
    game::SDKInitializer::Instance().InitSDK();
    StepSeconds(2);
    command(CommandRewardAD::ADType::Max)->Execute(0, "", false);
    StepSeconds(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    // Only the watched video is counted. The skipped ad paid and the failed one did not, and
    // neither raised the count, so it is 1 after three commands.
    EXPECT_EQ(UserAPI::GetLogData("SHOW_AD", 0), 1);
    platform().SetPresenter(nullptr);
}

TEST_F(CommandsTest, PayingRegionsWatchTheSecondNetworksVideo) {
    platform().Configure({.region = "KR"});
    auto presenter = std::make_shared<engine::AutoPresenter>();
    platform().SetPresenter(presenter);
    std::vector<std::string> calls;
    auto command = [&] {
        return std::make_shared<CommandRewardAD>(
            CommandRewardAD::ADType::Max, [&] { calls.push_back("reward"); },
            [&] { calls.push_back("fail"); }, [&] { calls.push_back("close"); });
    };
    // The command was asked for Max; the region set above makes it choose the other network when
    // it is built. The region therefore has to be configured before the command is created.
    EXPECT_EQ(command()->type(), CommandRewardAD::ADType::Popcorn);

    // Before the network is ready the video fails; afterwards it pays and closes.
    command()->Execute(0, "qzBottomBar00001", false);
    StepSeconds(1);
    EXPECT_EQ(calls, std::vector<std::string>{"fail"});
    calls.clear();
    game::SDKInitializer::Instance().InitSDK();
    StepSeconds(2);
    ASSERT_TRUE(game::SDKInitializer::Instance().AdPopcornInitialize());
    command()->Execute(0, "qzBottomBar00001", false);
    StepSeconds(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
    // The reward alone would not prove that a video ran, as a skipped ad pays too. The presenter
    // must have been given something to show.
    ASSERT_FALSE(presenter->shown().empty());
    platform().SetPresenter(nullptr);
}
