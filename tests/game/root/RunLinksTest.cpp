// How the lower subsystems reach higher ones through the interfaces they declare: the run files
// an interface's answering side, and the board and the shop reach the content managers and the
// analytics service through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameRun.h"
#include "game/data/Order.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/root/GameContents.h"
#include "game/root/GameEntry.h"
#include "game/services/Analytics.h"

namespace shell_test {
namespace {

using game::GameActionType;
using game::UserAPI;

// Two bases, so that the interface sits at an offset inside the instance.
struct Named {
    virtual ~Named() = default;
    std::string name = "named";
};
// The second base of Both, and the type the answer is filed and looked up under; it shares no base
// with Named.
struct Answer {
    virtual ~Answer() = default;
    virtual int Value() const = 0;
};
// Named comes first and has a string of its own, so the Answer part starts past the beginning of
// the object, and an Answer pointer and a Both pointer to one instance hold different addresses.
struct Both : Named, Answer {
    explicit Both(int v) : value(v) {}
    int Value() const override { return value; }
    int value;
};

TEST(RunLinksTest, AnInstanceFiledAsAnInterfaceAnswersUnderBothNames) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    auto& run = engine.AddModule<game::GameRun>();
    auto& made = run.MakeAs<Answer, Both>(7);
    ASSERT_NE(run.Find<Answer>(), nullptr);
    EXPECT_EQ(run.Find<Answer>()->Value(), 7);
    // The cast moves the address to the Answer part. A lookup that handed back the stored Both
    // address unadjusted would fail here, and the Value call above would go through the wrong
    // table.
    EXPECT_EQ(run.Find<Answer>(), static_cast<Answer*>(&made));
    EXPECT_EQ(&run.Get<Both>(), &made);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_THROW((run.MakeAs<Answer, Both>(8)), std::logic_error) << "one answer per interface";
    // The refused call must leave the first instance filed, so the value is still 7 and not 8.
    EXPECT_EQ(run.Find<Answer>()->Value(), 7);
}

TEST(RunLinksTest, TheRunMakesTheEngineModulesItUsesAndNoneIsMadeOnFirstUseAfter) {
    // Local to this test, so MakeRun cannot have made it; asking for it after the sealing has to
    // throw instead of constructing it.
    struct Unmade : engine::EngineModule {
        explicit Unmade(engine::Engine&) {}
    };
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    EXPECT_TRUE(engine.modulesSealed());
    EXPECT_THROW(engine.Module<Unmade>(), std::logic_error);
}

struct RunLinksFixture : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    // Members are initialised in the order they are declared, so engine must stay above run.
    game::GameRun& run = game::GameEntry::MakeRun(engine);
    game::GameContents* contents = nullptr;

    RunLinksFixture() {
        UserAPI::LoadAllData();
        contents = engine::GameObject::Create("GameContents")->AddComponent<game::GameContents>();
        contents->Create();
        contents->Init(game::GameTables::Get());
    }
};

TEST_F(RunLinksFixture, TheBoardCountsQuestsAndReadsOrdersThroughTheContentManagers) {
    auto* links = game::IBoardLinks::Current();
    ASSERT_NE(links, nullptr);
    // The two amounts differ, so progress that went to the other counter would show up below.
    links->SetDailyQuestProgress(GameActionType::MERGE, 2);
    links->AddSeasonPassQuestProgress(GameActionType::MERGE, 3);
    EXPECT_EQ(UserAPI::GetQuestData().dailyQuestProgress.at(GameActionType::MERGE), 2);
    EXPECT_EQ(UserAPI::GetSeasonPassQuest().questProgress.at(GameActionType::MERGE), 3);

    EXPECT_EQ(links->FirstOpenOrder(), nullptr) << "no generator orders yet";
    links->AddOrderOrigin(200);
    ASSERT_NE(contents->Order()->GetOrderOrigin(200), nullptr);
    // Held by reference, because the checks below compare the addresses of the orders in this very
    // container.
    auto& shown = contents->Order()->Ctr().ActiveOrders();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(links->FirstOpenOrder(), &shown.front());
    // Marks every item of the first order as met, in the live order itself. FirstOpenOrder must
    // then pass over it: with two orders shown it gives the second, with one it gives null.
    for (auto& item : shown.front().Items) {
        item.Success = true;
    }
    EXPECT_EQ(links->FirstOpenOrder(), shown.size() > 1 ? &shown[1] : nullptr)
        << "a deliverable order is not open";
}

TEST_F(RunLinksFixture, TheBoardAndTheShopReportToTheAnalyticsServiceOnceItIsReady) {
    // Sent before Init, so it must leave no entry; the same name is sent again afterwards and has
    // to be found.
    game::GameAnalytics::CustomEvent("Quilly_merge_n100", true);
    EXPECT_TRUE(game::Analytics::AttributionEvents().empty()) << "nothing before the backend";
    game::Analytics::Init();
    game::GameAnalytics::CustomEvent("Quilly_merge_n100", true);
    game::GameAnalytics::AttributionPurchase("qz_pack_starter", 4.99, "USD");
    const auto& sent = game::Analytics::AttributionEvents();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Quilly_merge_n100"), sent.end());
    // A purchase is kept as one line of text: the event name, product, price and currency, parted
    // by spaces.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "in_app_purchase qz_pack_starter 4.99 USD"),
              sent.end());
}

} // namespace
} // namespace shell_test
