#pragma once
// The single holder of the content managers, built once at start-up from the game tables in a
// fixed order. It lives for the whole run; a second copy made later destroys itself.

#include <memory>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "game/events/EventItemManager.h"
#include "game/events/EventScheduleManager.h"
#include "game/orders/CharacterManager.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/FixedOrderManager.h"
#include "game/orders/LevelUpRewardManager.h"
#include "game/orders/OrderManager.h"
#include "game/orders/QuestManager.h"
#include "game/orders/TableOrderItems.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/PassManager.h"
#include "game/passes/SeasonPassManager.h"

namespace game {

class GameTables;

class GameContents : public engine::Component {
public:
    // The announcement, one of the run's instances.
    struct RunState {
        engine::Event<> onContentsInit{"onContentsInit"};
    };

    // The registered instance, or nullptr before the splash scene made one.
    static GameContents* Instance();
    // Raised by every Create, the first and the late copies alike.
    static engine::Event<>& OnContentsInit();

    // Registers this one and keeps it across scenes, or destroys it when one is registered
    // already; then raises OnContentsInit.
    void Create();
    // Builds the managers once, in their order. A failure is logged and recorded; the managers
    // built before it stay, the rest stay empty, and init stays false.
    void Init();
    void Init(const GameTables& tables);
    bool init() const { return init_; }

    // The managers; null until built (the inventory's arrives with the board).
    OrderManager* Order() const { return order_.get(); }
    FixedOrderManager* FixedOrder() const { return fixedOrder_.get(); }
    QuestManager* Quest() const { return quest_.get(); }
    game::EventItemManager* EventItem() const { return eventItem_.get(); }
    LevelUpRewardManager* LevelUpReward() const { return levelUpReward_.get(); }
    CharacterManager* Character() const { return character_.get(); }
    PassManager* Pass() const { return pass_.get(); }
    CustomerQuestManager* CustomerQuest() const { return customerQuest_.get(); }
    game::EventScheduleManager* EventScheduleManager() const { return eventSchedule_.get(); }
    game::EventPassManager* EventPassManager() const { return eventPass_.get(); }
    game::SeasonPassManager* SeasonPassManager() const { return seasonPass_.get(); }

protected:
    void OnDestroy() override;

private:
    void Build(const GameTables& tables);

    std::unique_ptr<TableOrderItems> orderItems_;
    std::unique_ptr<OrderManager> order_;
    std::unique_ptr<FixedOrderManager> fixedOrder_;
    std::unique_ptr<QuestManager> quest_;
    std::unique_ptr<game::EventItemManager> eventItem_;
    std::unique_ptr<LevelUpRewardManager> levelUpReward_;
    std::unique_ptr<CharacterManager> character_;
    std::unique_ptr<PassManager> pass_;
    std::unique_ptr<CustomerQuestManager> customerQuest_;
    std::unique_ptr<game::EventScheduleManager> eventSchedule_;
    std::unique_ptr<game::EventPassManager> eventPass_;
    std::unique_ptr<game::SeasonPassManager> seasonPass_;
    bool init_ = false;
};

} // namespace game
