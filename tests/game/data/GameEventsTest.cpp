/*
 * Checks how the game's events call their handlers. An event belongs to the current run, a handler
 * stays on it as long as its Subscription is held, and Raise goes through the handlers in the
 * order they subscribed. That order, a throwing handler, a change of the list during Raise and the
 * end of a run are tried in turn.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/root/GameEntry.h"

using game::GameEvents;

TEST(GameEvents, HandlersRunInOrderAndAThrowingOneDoesNotStopTheRest) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    engine::LogCapture log;
    std::vector<int64_t> seen;
    auto first = GameEvents::OnChangedDia().Subscribe([&](int64_t dia) { seen.push_back(dia); });
    auto broken = GameEvents::OnChangedDia().Subscribe(
        [&](int64_t) { throw std::runtime_error("shop cell broke"); });
    // The minus sign marks which handler added the number, so the order can be read from the
    // result.
    auto last = GameEvents::OnChangedDia().Subscribe([&](int64_t dia) { seen.push_back(-dia); });

    GameEvents::OnChangedDia().Raise(15);

    EXPECT_EQ(seen, (std::vector<int64_t>{15, -15}));
    EXPECT_TRUE(log.Contains("shop cell broke"));
}

TEST(GameEvents, RaisingWithoutHandlersDoesNothingAndHandlersMayUnsubscribeMeanwhile) {
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(engine);
    GameEvents::OnNextDay().Raise();
    GameEvents::OnSeasonPassProgress().Raise(false, nullptr);

    int calls = 0;
    // Declared before the first handler, which captures it by reference and resets it.
    engine::Subscription second;
    auto first = GameEvents::OnMerged().Subscribe([&](int32_t) {
        ++calls;
        second.Reset(); // an observer switched off by another one's handler
    });
    second = GameEvents::OnMerged().Subscribe([&](int32_t) { ++calls; });
    GameEvents::OnMerged().Raise(3);
    // The second handler was still subscribed when Raise began, but it is skipped once it is
    // reset.
    EXPECT_EQ(calls, 1);
}

TEST(GameEvents, EveryRunStartsWithNoHandlers) {
    // Lives outside the block so that it outlasts the engine and the event it was made from.
    engine::Subscription left;
    {
        engine::Engine engine{engine::EngineOptions{.seed = 1}};
        game::GameEntry::MakeRun(engine);
        left = GameEvents::OnUserLevelUp().Subscribe([](int32_t) {});
        EXPECT_EQ(GameEvents::OnUserLevelUp().handlerCount(), 1u);
    }
    engine::Engine next{engine::EngineOptions{.seed = 1}};
    game::GameEntry::MakeRun(next);
    EXPECT_EQ(GameEvents::OnUserLevelUp().handlerCount(), 0u);
    left.Reset(); // a subscription that outlived its run ends quietly
}
