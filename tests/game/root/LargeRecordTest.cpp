// A record far larger than play makes: a hundred thousand orders waiting. The game starts on it
// and quits as the player would, each in seconds (ctest's time limit stops a start or a
// teardown that grows with the square of the record).

#include <gtest/gtest.h>

#include "engine/render/RenderModule.h"
#include "game/data/UserAPI.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

constexpr int kOrders = 100000;

TEST_F(StartupTest, AHundredThousandOrdersStartAndQuit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own cost per object would hide what this measures";
#endif
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    auto& active = game::UserAPI::GetOrderData().activeOrders;
    ASSERT_FALSE(active.empty());
    const game::Order first = active.front();
    active.clear();
    for (int i = 0; i < kOrders; ++i) {
        game::Order order = first;
        order.Prop.orderNum = first.Prop.orderNum + i;
        active.push_back(order);
    }
    game::UserAPI::SaveAllData(false);
    Stop();

    // Drawn as a headless run draws (only on request): the row's hundred thousand cells are
    // off screen, and what this test watches is the start and the teardown.
    Boot();
    engine->Module<engine::RenderModule>().SetDrawEveryFrame(false);
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    EXPECT_EQ(game::UserAPI::GetOrderData().activeOrders.size(), static_cast<size_t>(kOrders));
    Stop();
    EXPECT_EQ(StoredOnDisk()["Order"]["activeOrders"].size(), static_cast<size_t>(kOrders));
}

} // namespace
} // namespace shell_test
