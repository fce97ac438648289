/*
 * Keeps one GameContents registered with the running engine and builds the game's content managers
 * from the tables. Create() claims the slot or destroys a second object, and Init() runs Build()
 * until it has succeeded once. The managers belong to the instance, while the slot and its event
 * belong to an engine module, so Instance() finds nothing when no engine runs.
 */
#include "game/shell/GameContents.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/time/DeviceClock.h"
#include "game/data/tables/GameTables.h"
#include "game/ui/library/ExceptionLogger.h"

namespace game {

namespace {

// The registered instance and the notification live with the running engine.
struct Registered : engine::EngineModule {
    explicit Registered(engine::Engine&) {}
    engine::Ref<GameContents> instance;
    engine::Event<> onContentsInit{"onContentsInit"};
};

Registered& Slot() {
    return engine::Engine::Current().Module<Registered>();
}

} // namespace

// Null without a running engine, before Create() has claimed the slot and after the registered
// instance is destroyed, so callers check the result.
GameContents* GameContents::Instance() {
    auto* engine = engine::Engine::TryCurrent();
    return engine ? engine->Module<Registered>().instance.get() : nullptr;
}

engine::Event<>& GameContents::OnContentsInit() {
    return Slot().onContentsInit;
}

void GameContents::Create() {
    auto& slot = Slot();
    if (!slot.instance) {
        slot.instance = this;
        if (!gameObject().transform().parent()) {
            engine::GameObject::DontDestroyOnLoad(&gameObject());
        }
    } else if (slot.instance.get() != this) {
        engine::GameObject::Destroy(&gameObject());
    }
    slot.onContentsInit.Raise();
}

void GameContents::Init() {
    Init(GameTables::Get());
}

void GameContents::Init(const GameTables& tables) {
    if (init_) {
        return;
    }
    try {
        // init_ is set only after Build() returns, so a throw leaves it false and a later Init()
        // builds again from the first manager.
        Build(tables);
        init_ = true;
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        // C++ exceptions carry no stack trace; the line keeps its shape for whoever reads it.
        engine::Log::Error("GameContents", "Error: GameContents Init \n{}\n", e.what());
    }
}

void GameContents::Build(const GameTables& tables) {
    orderItems_ = std::make_unique<TableOrderItems>(tables);
    order_ =
        std::make_unique<OrderManager>(tables.orderOriginData, tables.orderEventData, *orderItems_);
    fixedOrder_ = std::make_unique<FixedOrderManager>(tables.orderFixedData);
    quest_ = std::make_unique<QuestManager>(tables.dailyQuestData);
    // Has to follow the creation of both managers: order_ gets a plain pointer, while quest_ keeps
    // the ownership.
    order_->SetQuestManager(quest_.get());
    eventItem_ = std::make_unique<game::EventItemManager>(tables.eventItemData);
    levelUpReward_ = std::make_unique<LevelUpRewardManager>(tables.levelUpRewardData);
    // The inventory's manager (from tables.inventoryCostData) takes its place here once the
    // board's inventory exists.
    character_ = std::make_unique<CharacterManager>(tables.characterData);
    pass_ = std::make_unique<PassManager>(tables.passManagerData, tables.passRewardData);
    customerQuest_ = std::make_unique<CustomerQuestManager>(tables.customQuestData);
    eventSchedule_ = std::make_unique<game::EventScheduleManager>(tables.eventScheduleData,
                                                                  engine::DeviceClock::Now());
    eventPass_ = std::make_unique<game::EventPassManager>();
    seasonPass_ = std::make_unique<game::SeasonPassManager>();
}

void GameContents::OnDestroy() {
    auto* engine = engine::Engine::TryCurrent();
    // A second object destroyed by Create() also comes through here; the comparison keeps it from
    // clearing the registered instance.
    if (engine && engine->Module<Registered>().instance.get() == this) {
        engine->Module<Registered>().instance.reset();
    }
}

} // namespace game
