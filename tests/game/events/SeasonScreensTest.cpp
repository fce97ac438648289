// The season event's screens and the daily roulette in a started game, the device clock inside
// the winter season: the roulette's day of spins, prices and payments (also across a restart
// in the middle of a spin and a clock turned back); the parade claimed in order, its purchase
// cells bought once; the packages' items in the event's stock, also when the store delivers a
// purchase at the next start; the daily gift's week; and the yearly reset of a theme.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/json/StateReport.h"
#include "engine/resources/Resources.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DateTime.h"
#include "game/board/IBoardServices.h"
#include "game/data/UserAPI.h"
#include "game/events/DailyRoulette.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/EventScheduleManager.h"
#include "game/events/SeasonDailyGift.h"
#include "game/events/SeasonEventParadeBody.h"
#include "game/events/SeasonEvents.h"
#include "game/events/UIEventPage.h"
#include "game/events/UIRoulette.h"
#include "game/events/UISeasonEvents.h"
#include "game/passes/UISeasonPass.h"
#include "game/passes/UISeasonPassQuestCell.h"
#include "game/shop/IAPController.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/game/root/StartupFixture.h"

namespace {

using engine::DateTime;
using game::DailyRoulette;
using game::ERouletteRewardConsumeType;
using game::ESeasonEventParadeClaimedType;
using game::UserAPI;

constexpr int32_t kChristmas = 7018;

class SeasonScreensTest : public shell_test::StartupTest {
protected:
    const DateTime winter{2026, 12, 28, 10, 0, 0};

    // A run at `now` (device time) that reaches the board with a player of level 4.
    void Play(DateTime now, const nlohmann::json& services = {}, const std::string& lang = "") {
        nlohmann::json settings = {{"notifications", {{"permission", "grant"}}},
                                   {"store", {{"buy", "complete"}}}};
        if (services.is_object()) {
            settings.merge_patch(services);
        }
        WriteServices(settings);
        Boot({.language = lang, .firstPlayTutorial = false});
        driver->DeviceClock().Set(now);
        ASSERT_TRUE(ReachBoard());
        UserAPI::GetLevelData().Level = 4;
        game::GameUnlockContents::FinishTutorial("inven");
        driver->Wait(1.2);
    }
    static DailyRoulette& Roulette() { return *DailyRoulette::Current(); }
    static int64_t Dia() { return UserAPI::GetAssetData().Dia; }
    static game::SeasonEventParadeBody& Parade() {
        return *game::UISeasonEvents::Current()->Parade();
    }
    static int32_t Stock(int32_t level) {
        auto* display = game::SeasonEvents::Current()->Display();
        for (const auto& [key, qty] : display->EventItems()) {
            if (key.Value == level) {
                return qty;
            }
        }
        return 0;
    }
    static nlohmann::json State(const char* key) { return engine::StateReport::Collect()[key]; }
};

TEST(RouletteDrawTest, EachSlotWinsItsEighthOfTheWheelAndTheWheelTurnsOntoIt) {
    game::RouletteData data;
    game::RouletteController controller(data);
    for (auto wheel : {ERouletteRewardConsumeType::Free, ERouletteRewardConsumeType::Ads,
                       ERouletteRewardConsumeType::Dia}) {
        controller.CalculateChance(wheel);
        EXPECT_FLOAT_EQ(controller.TotalProbability(), 100);
        struct Case {
            float r;
            int32_t slot;
        };
        for (auto [r, slot] : {Case{0, 0}, Case{12.5f, 0}, Case{12.6f, 1}, Case{50, 3},
                               Case{87.6f, 7}, Case{100, 7}}) {
            EXPECT_EQ(controller.DetermineReward(r).number, slot) << r;
        }
    }
    EXPECT_FLOAT_EQ(game::UIRoulette::TargetAngle(5), 1665);
    // The built-in rewards name items the player can be given.
    const auto& ads = data.Wheel(ERouletteRewardConsumeType::Ads);
    EXPECT_EQ(ads[6].itemValue, "400_3");
    EXPECT_EQ(ads[7].itemValue, "600_3");
}

TEST_F(SeasonScreensTest, TheRouletteSpinsFreeThenForDiamondsAtRisingPricesAndPaysItsSlotOnce) {
    Play(winter);
    UserAPI::GetAssetData().Dia = 100;
    auto& roulette = Roulette();
    roulette.drawForTest = [] { return 30.f; }; // slot 2 of each wheel
    EXPECT_EQ(roulette.CurrentWheel(), ERouletteRewardConsumeType::Free);
    EXPECT_EQ(roulette.DiaPrice(), 0);

    ASSERT_TRUE(roulette.SpinFree().has_value());
    EXPECT_EQ(Dia(), 100) << "the slot is paid when the wheel stops";
    roulette.PayPending();
    roulette.PayPending();
    EXPECT_EQ(Dia(), 103) << "slot 2 of the free wheel pays 3 diamonds, once";
    EXPECT_FALSE(roulette.SpinFree().has_value()) << "one free spin a day";

    // The ad spin bought with 15 diamonds turns the ad wheel (slot 2: 15 diamonds).
    EXPECT_EQ(roulette.CurrentWheel(), ERouletteRewardConsumeType::Ads);
    EXPECT_EQ(roulette.DiaPrice(), 15);
    ASSERT_TRUE(roulette.SpinDia().has_value());
    roulette.PayPending();
    EXPECT_EQ(Dia(), 103 - 15 + 15);
    // Then diamond spins at 10, 20 and 30 (slot 2 of the diamond wheel is a lunch box).
    EXPECT_EQ(roulette.CurrentWheel(), ERouletteRewardConsumeType::Dia);
    for (int32_t price : {10, 20, 30}) {
        EXPECT_EQ(roulette.DiaPrice(), price);
        auto before = Dia();
        ASSERT_TRUE(roulette.SpinDia().has_value());
        roulette.PayPending();
        EXPECT_EQ(Dia(), before - price);
    }
    auto state = State("roulette");
    EXPECT_EQ(state["spinsToday"], 5);
    EXPECT_EQ(state["nextPrice"], 40);
    auto box = State("eventBox");
    EXPECT_EQ(std::count(box.begin(), box.end(), "400_3"), 3);

    // Too few diamonds: nothing is spun, charged or counted.
    UserAPI::GetAssetData().Dia = 39;
    EXPECT_FALSE(roulette.SpinDia().has_value());
    EXPECT_EQ(Dia(), 39);
    EXPECT_EQ(State("roulette")["spinsToday"], 5);
}

// Rewarded ads that pay, or not, at once.
struct InstantAds : game::IBoardServices {
    bool pays = true;
    std::vector<std::string> placements;
    void CustomEvent(const std::string&) override {}
    void ShowRewardedAd(const std::string& placement, Action onReward, Action onFail) override {
        placements.push_back(placement);
        (pays ? onReward : onFail)();
    }
};

TEST_F(SeasonScreensTest, TheAdSpinTurnsTheAdWheelOnlyForAnAdThatPays) {
    Play(winter);
    InstantAds ads;
    auto attached = game::IBoardServices::Set(&ads);
    auto& roulette = Roulette();
    roulette.drawForTest = [] { return 0.f; }; // slot 0
    ASSERT_TRUE(roulette.SpinFree().has_value());
    roulette.PayPending();

    ads.pays = false;
    std::optional<game::RouletteRewardInfo> spun{game::RouletteRewardInfo{}};
    roulette.SpinAd([&spun](auto slot) { spun = slot; });
    EXPECT_FALSE(spun.has_value());
    EXPECT_EQ(roulette.CurrentWheel(), ERouletteRewardConsumeType::Ads) << "still available";

    ads.pays = true;
    auto dia = Dia();
    roulette.SpinAd([&spun](auto slot) { spun = slot; });
    ASSERT_TRUE(spun.has_value());
    roulette.PayPending();
    EXPECT_EQ(Dia(), dia + 5) << "slot 0 of the ad wheel pays 5 diamonds";
    EXPECT_EQ(roulette.CurrentWheel(), ERouletteRewardConsumeType::Dia);
    EXPECT_EQ(ads.placements, (std::vector<std::string>{"roulette", "roulette"}));
}

TEST_F(SeasonScreensTest, ASpinInterruptedByARestartIsPaidAtTheNextStartAndTheDayResetsOnce) {
    Play(winter);
    UserAPI::GetAssetData().Dia = 50;
    Roulette().drawForTest = [] { return 100.f; }; // the last slot: 10 diamonds
    ASSERT_TRUE(Roulette().SpinFree().has_value());
    // The game ends while the wheel turns.
    Stop();
    Play(winter.AddMinutes(5));
    EXPECT_EQ(Dia(), 60);
    EXPECT_FALSE(Roulette().HasPending());
    EXPECT_EQ(Roulette().CurrentWheel(), ERouletteRewardConsumeType::Ads);

    // The next day the free spin is back, once.
    driver->Clock(24 * 3600);
    Roulette().Initialize();
    EXPECT_TRUE(Roulette().FreeAvailable());
    ASSERT_TRUE(Roulette().SpinFree().has_value());
    Roulette().PayPending();
    // A clock turned back to the day before does not hand it out again.
    driver->Clock(-24 * 3600);
    Roulette().Initialize();
    EXPECT_FALSE(Roulette().FreeAvailable());
    driver->Clock(24 * 3600);
    Roulette().Initialize();
    EXPECT_FALSE(Roulette().FreeAvailable());
}

TEST_F(SeasonScreensTest, TheParadeIsClaimedInOrderAndAPurchaseCellIsGrantedOnce) {
    Play(winter);
    auto& parade = Parade();
    EXPECT_EQ(parade.CellState(0), ESeasonEventParadeClaimedType::Ready);
    EXPECT_EQ(parade.CellState(1), ESeasonEventParadeClaimedType::Lock);
    EXPECT_FALSE(parade.GetReward(1)) << "a locked cell waits its turn";

    auto gold = UserAPI::GetAssetData().Gold;
    ASSERT_TRUE(parade.GetReward(0));
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 300);
    EXPECT_FALSE(parade.GetReward(0)) << "a claimed cell pays once";
    ASSERT_TRUE(parade.GetReward(1));
    ASSERT_TRUE(parade.GetReward(2));
    EXPECT_EQ(State("season")["parade"]["nextCell"], 3);
    EXPECT_EQ(State("season")["parade"]["nextType"], "purchase");

    // The purchase cell through the store: the product's 300 diamonds, once; the cell does not
    // pay its shown items again.
    UserAPI::GetAssetData().Dia = 0;
    bool answered = false;
    ASSERT_TRUE(parade.GetReward(3, [&answered](bool ok) { answered = ok; }));
    driver->RunUntil([&answered] { return answered; }, 600);
    ASSERT_TRUE(answered);
    EXPECT_EQ(Dia(), 300);
    EXPECT_EQ(parade.CellState(3), ESeasonEventParadeClaimedType::Claimed);
    EXPECT_EQ(parade.CellState(4), ESeasonEventParadeClaimedType::Ready);

    // The claims are in the saved record, with what they paid.
    Stop();
    Play(winter.AddMinutes(5));
    EXPECT_EQ(Parade().ReadyCell(), 4);
    EXPECT_EQ(Dia(), 300);
}

TEST_F(SeasonScreensTest, AFailedParadePurchaseStaysReadyAndOneGrantedAfterARestartCountsClaimed) {
    Play(winter, {{"store", {{"buy", "fail"}}}});
    auto& parade = Parade();
    for (int cell = 0; cell < 3; ++cell) {
        ASSERT_TRUE(parade.GetReward(cell));
    }
    bool answered = false, ok = true;
    ASSERT_TRUE(parade.GetReward(3, [&](bool paid) {
        answered = true;
        ok = paid;
    }));
    driver->RunUntil([&answered] { return answered; }, 600);
    ASSERT_TRUE(answered);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parade.CellState(3), ESeasonEventParadeClaimedType::Ready);

    // The game closed after the store paid and the product was granted, before the cell was
    // marked: at the next start the cell counts as claimed and the next one is ready.
    const auto& sku = game::SeasonEvents::Current()->Settings()->parade.properties[3].packageName;
    game::IAPController::Instance().OnPurchaseSuccess(sku);
    UserAPI::SaveAllData(false);
    Stop();
    Play(winter.AddMinutes(5));
    EXPECT_EQ(Parade().ReadyCell(), 4);
    EXPECT_EQ(Parade().CellState(3), ESeasonEventParadeClaimedType::Claimed);
}

TEST_F(SeasonScreensTest, APackageBoughtOnItsPageFillsTheStockAndShowsThePurchasesLeft) {
    Play(winter);
    ASSERT_TRUE(driver->Tap("//btnEvent"));
    driver->Wait(1);
    ASSERT_TRUE(driver->Tap("//eventPage/Panel/cell_Package"));
    driver->Wait(1);
    auto energy = UserAPI::GetAssetData().Energy;
    ASSERT_TRUE(driver->Tap("//seasonEventPackage/Panel/packages/package_0"));
    driver->Wait(3);
    EXPECT_EQ(Stock(1), 60);
    EXPECT_EQ(Stock(5), 1);
    EXPECT_EQ(Stock(7), 1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 800);
    EXPECT_EQ(driver->TextOf("//seasonEventPackage/Panel/packages/package_0/purchaseCountText"),
              "Limit: 5/6")
        << "the word before the count";
    auto box = State("eventBox");
    for (const auto& entry : box) {
        EXPECT_NE(entry.get<std::string>().rfind("7018_", 0), 0u) << "event items stay off "
                                                                     "the main board";
    }
    // The order bar's event cell counts the stock ("99+" from 100).
    EXPECT_EQ(driver->TextOf("//seasonEventCell/btnSeasonEvent/goIndicator/quantityText"), "63");
    game::SeasonEvents::Current()->AddStockItem(kChristmas, 1, 37);
    driver->Frames(2);
    EXPECT_EQ(driver->TextOf("//seasonEventCell/btnSeasonEvent/goIndicator/quantityText"), "99+");
}

TEST_F(SeasonScreensTest, APackagePaidBeforeTheGameClosedIsDeliveredIntoTheStockAtTheNextStart) {
    Play(winter, {{"store", {{"deliverAtStart", {"qz_christmas_dia_pkg"}}}}});
    EXPECT_EQ(Stock(1), 100);
    EXPECT_EQ(Stock(6), 2);
    EXPECT_EQ(game::IAPController::Instance().GetPurchaseCount("qz_christmas_dia_pkg"), 1);
    Stop();
    Play(winter.AddMinutes(5), {{"store", {{"deliverAtStart", {"qz_christmas_dia_pkg"}}}}});
    EXPECT_EQ(Stock(1), 100) << "a purchase delivered again is not granted again";
}

TEST_F(SeasonScreensTest, TheDailyGiftMovesOnADayAfterEachClaimAndItsLastDayEndsTheSeason) {
    Play(winter);
    auto* gift = game::UISeasonEvents::Current()->DailyGift();
    auto* calendar = game::SeasonEvents::Current()->Calendar();
    auto gold = UserAPI::GetAssetData().Gold;
    ASSERT_TRUE(gift->Receive(calendar));
    EXPECT_EQ(UserAPI::GetAssetData().Gold, gold + 200);
    EXPECT_FALSE(gift->Receive(calendar)) << "one gift a day";
    driver->Clock(24 * 3600);
    gift->CheckDay();
    EXPECT_EQ(gift->Day(), 2);
    // A day without a claim is offered again, however long the player was away.
    driver->Clock(3 * 24 * 3600);
    gift->CheckDay();
    EXPECT_EQ(gift->Day(), 2);
    for (int day = 2; day <= 7; ++day) {
        ASSERT_TRUE(gift->Receive(calendar)) << day;
        driver->Clock(24 * 3600);
        gift->CheckDay();
    }
    EXPECT_TRUE(gift->Day7Receive());
    EXPECT_FALSE(gift->IsReceivedPossible());
    EXPECT_FALSE(game::SeasonEvents::Current()->IsOpen()) << "the week's end finishes the event";
}

TEST_F(SeasonScreensTest, ANewYearlyRunOfAThemeStartsItsSavedStateAfresh) {
    Play(winter);
    const auto& settings = *game::SeasonEvents::Current()->Settings();
    auto& display = *game::SeasonEvents::Current()->Display();
    display.SetEventItem(kChristmas, 1, 5);
    ASSERT_TRUE(Parade().GetReward(0));
    game::IAPController::Instance().OnPurchaseSuccess("qz_christmas_energy_pkg");
    const auto close =
        game::SeasonEvents::Current()->Calendar()->GetCloseTime(game::ContentsType::Christmas);
    // This year's run was reset at its first start already.
    EXPECT_FALSE(game::UISeasonEvents::ResetAllIfDue(settings, close, display));
    EXPECT_EQ(display.Total(), 5);
    // Next year's run starts afresh, once.
    EXPECT_TRUE(game::UISeasonEvents::ResetAllIfDue(settings, close.AddYears(1), display));
    EXPECT_FALSE(game::UISeasonEvents::ResetAllIfDue(settings, close.AddYears(1), display));
    EXPECT_EQ(display.Total(), 0);
    EXPECT_EQ(Parade().ReadyCell(), 0);
    EXPECT_EQ(game::IAPController::Instance().GetPurchaseCount("qz_christmas_energy_pkg"), 0);
    // A record whose edition was played before this rule keeps what it has.
    display.SetEventItem(kChristmas, 2, 3);
    EXPECT_FALSE(game::UISeasonEvents::ResetAllIfDue(settings, close.AddYears(2), display, true));
    EXPECT_FALSE(game::UISeasonEvents::ResetAllIfDue(settings, close.AddYears(2), display));
    EXPECT_EQ(display.Total(), 3);
}

// The season's street popups wait for its theme to open: with four floors an arrival shows the
// start screen once and sets the theme's flag, and the season's daily gift follows it.
TEST_F(SeasonScreensTest, TheSeasonsPopupsWaitForItsThemeToOpenOnTheStreet) {
    Play(winter);
    // The spotlights of what this player has open were seen before.
    for (const char* seen : {"collection", "pass", "outgame", "throttle", "daily_bonus_track"}) {
        game::GameUnlockContents::FinishTutorial(seen);
    }
    auto* views = game::UIViews::Instance();
    auto* start = views->Find("seasonEventInstant");
    auto* daily = views->Find("seasonDailyGift");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(daily, nullptr);
    auto arrive = [&] {
        game::ViewSwitch::ToInGame();
        driver->Wait(2);
        game::ViewSwitch::ToOutGame();
        driver->Wait(3);
    };
    arrive();
    EXPECT_FALSE(start->isOpen()) << "one floor";
    EXPECT_FALSE(daily->isOpen());
    EXPECT_FALSE(game::GameUnlockContents::IsUnlocked(game::UnLockContent::Christmas));

    auto& floors = UserAPI::GetMetaData().BuildProcess;
    const auto first = floors.at(1);
    for (int32_t id = 2; id <= 4; ++id) {
        floors[id] = first;
    }
    arrive();
    EXPECT_TRUE(game::GameUnlockContents::IsUnlocked(game::UnLockContent::Christmas));
    ASSERT_TRUE(start->isOpen());
    start->Close();
    driver->Wait(2);
    EXPECT_TRUE(daily->isOpen()) << "the arrival's own popup follows";
    daily->Close();
    driver->Wait(1);
    arrive();
    EXPECT_FALSE(start->isOpen()) << "the start screen shows once";
    EXPECT_FALSE(daily->isOpen()) << "offered once a day";
}

} // namespace

namespace {

using game::EValentineCellType;
using game::UIEventPage;

std::string PictureOf(const game::EventPageCell& cell) {
    auto* image = cell.cellImage.get();
    return image && image->sprite() ? image->sprite()->name : "<none>";
}

} // namespace

TEST_F(SeasonScreensTest, TheEventPageShowsEachEntrysPictureInThePlayersLanguage) {
    const char* names[] = {"Daily", "Board", "Package", "Parade"};
    for (const char* lang : {"en", "ja"}) {
        // A new player in each language.
        Stop();
        dataDir = dir.path / lang;
        std::filesystem::create_directories(dataDir);
        Play(winter, {}, lang);
        ASSERT_TRUE(driver->Tap("//btnEvent"));
        driver->Wait(1);
        auto* page = game::UIViews::Instance()->Get<UIEventPage>(UIEventPage::kName);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->Cells().size(), 4u) << lang;
        for (size_t i = 0; i < 4; ++i) {
            const auto& cell = *page->Cells()[i];
            EXPECT_TRUE(cell.HasData()) << names[i];
            EXPECT_EQ(PictureOf(cell),
                      engine::Resources::Load(std::string("Img/EventPage/") + names[i] + "_" + lang)
                          ->name)
                << lang;
        }
        // The entries' pictures differ by language, each language its own.
        for (const auto& data : page->eventPageCells) {
            std::set<const engine::Sprite*> seen;
            for (int code = 0; code < 5; ++code) {
                auto icon = data.cell.EventIcon(static_cast<game::LangCodes>(code));
                ASSERT_NE(icon, nullptr);
                seen.insert(icon.get());
            }
            EXPECT_EQ(seen.size(), 5u);
        }
        EXPECT_TRUE(driver->Tap("//eventPage/Panel/cell_Package"));
        driver->Wait(1);
        EXPECT_TRUE(driver->IsActive("//seasonEventPackage")) << lang;
    }
}

TEST_F(SeasonScreensTest, TheEventPageHandsItsListToPlacedEntriesOrGeneratesOnlyOpenThemes) {
    Play(winter);
    auto& views = *game::UIViews::Instance();
    // Placed entries with their own labels take the list's entries in order, whatever the
    // theme; the first is the daily gift, so the page answers for the badge.
    auto* placed = UIEventPage::Build(views, game::EEventPageConfigType::LocalizedTexts);
    ASSERT_EQ(placed->Cells().size(), 0u);
    std::vector<EValentineCellType> opened;
    placed->openScreen = [&](EValentineCellType type) { opened.push_back(type); };
    placed->dailyGiftClaimable = [] { return true; };
    placed->SetEntries(UIEventPage::EntriesFor(game::ContentsType::Valentine));
    EXPECT_TRUE(placed->CheckDay());
    placed->OpenImmediate();
    driver->Wait(1);
    ASSERT_EQ(placed->Cells().size(), 4u);
    for (const auto& cell : placed->Cells()) {
        EXPECT_TRUE(cell->HasData());
        EXPECT_NE(cell->transform().Find("txtLabel"), nullptr) << "placed with its label";
    }
    EXPECT_EQ(placed->Cells()[0]->callUI(), EValentineCellType::Daily);
    placed->Cells()[2]->OnPointerClick();
    EXPECT_EQ(opened, std::vector<EValentineCellType>{EValentineCellType::Package});

    // Generated from a list of a theme that is not open: the entries stand without data and
    // their taps do nothing. A list led by the board's entry has no daily gift.
    auto* generated = UIEventPage::Build(views);
    generated->openScreen = [&](EValentineCellType type) { opened.push_back(type); };
    generated->dailyGiftClaimable = [] { return true; };
    auto list = UIEventPage::EntriesFor(game::ContentsType::Valentine);
    std::swap(list[0], list[1]);
    generated->SetEntries(list);
    generated->SetContentsTypes({game::ContentsType::Christmas});
    EXPECT_FALSE(generated->CheckDay());
    generated->OpenImmediate();
    driver->Wait(1);
    ASSERT_EQ(generated->Cells().size(), 4u);
    for (const auto& cell : generated->Cells()) {
        EXPECT_FALSE(cell->HasData());
        cell->OnPointerClick();
    }
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SeasonScreensTest, PointsFromAQuestCellBurstSparksThereAndClosingThePassClearsThem) {
    Play(winter);
    auto* pass = game::UIViews::Instance()->Get<game::UISeasonPass>("seasonPass_Christmas");
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(pass->particleBurst, nullptr);
    pass->OpenImmediate();
    driver->Wait(2);
    ASSERT_FALSE(pass->QuestCells().empty());
    auto& cell = pass->QuestCells().front()->gameObject();
    auto& burst = *pass->particleBurst;
    EXPECT_EQ(burst.particleCount(), 0);

    // No points, no sparks.
    pass->AddPoints({.points = 0, .cell = engine::Ref<engine::GameObject>(&cell)});
    driver->Frames(2);
    EXPECT_EQ(burst.particleCount(), 0);

    pass->AddPoints({.points = 20, .cell = engine::Ref<engine::GameObject>(&cell)});
    driver->Frames(1);
    ASSERT_EQ(burst.particleCount(), 20) << "one spark a point";
    const auto at = cell.transform().position();
    for (const auto& spark : burst.particles()) {
        EXPECT_LT((spark.position - at).Length(), 40.f) << "the sparks start at the cell";
    }
    driver->Frames(2);
    EXPECT_GT(burst.particleCount(), 0);
    pass->Close();
    driver->Frames(1);
    EXPECT_EQ(burst.particleCount(), 0);
    EXPECT_FALSE(burst.isPlaying());
}
