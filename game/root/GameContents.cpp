/*
 * Registers one component per run and builds the content managers from the game tables into it.
 * Create and Init are separate steps: Create settles which copy is registered and raises the
 * announcement, so a listener running then finds the managers still null unless Init has already
 * run. Instance looks the object up in the run's registry, and OnDestroy takes it out again.
 */
#include "game/root/GameContents.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/tables/GameTables.h"

namespace game {

GameContents* GameContents::Instance() {
    return GameRun::Registered<GameContents>();
}

engine::Event<>& GameContents::OnContentsInit() {
    return GameRun::Current().Get<RunState>().onContentsInit;
}

void GameContents::Create() {
    // Read before Register, since afterwards Instance would already find this object.
    bool first = !Instance();
    if (!GameRun::Register(this)) {
        engine::GameObject::Destroy(&gameObject());
    } else if (first && !gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    }
    OnContentsInit().Raise();
}

void GameContents::Init() {
    Init(GameTables::Get());
}

void GameContents::Init(const GameTables& tables) {
    if (init_) {
        return;
    }
    try {
        Build(tables);
        // Reached only when Build did not throw; after a failure a later Init starts again from
        // the first manager.
        init_ = true;
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        // C++ exceptions carry no stack trace; the line keeps its shape for whoever reads it.
        engine::Log::Error("GameContents", "Error: GameContents Init \n{}\n", e.what());
    }
}

void GameContents::Build(const GameTables& tables) {
    // Built first because both order managers receive a reference to it, and declared first in the
    // class so that it is destroyed last.
    orderItems_ = std::make_unique<TableOrderItems>(tables);
    order_ =
        std::make_unique<OrderManager>(tables.orderOriginData, tables.orderEventData, *orderItems_);
    fixedOrder_ = std::make_unique<FixedOrderManager>(tables.orderFixedData, *orderItems_);
    quest_ = std::make_unique<QuestManager>(tables.dailyQuestData);
    // Handed over afterwards because the quest manager is built later than the order manager.
    order_->SetQuestManager(quest_.get());
    eventItem_ = std::make_unique<game::EventItemManager>(tables.eventItemData, order_.get());
    levelUpReward_ = std::make_unique<LevelUpRewardManager>(tables.levelUpRewardData);
    // The inventory's manager (from tables.inventoryCostData) takes its place here once the
    // board's inventory exists.
    character_ = std::make_unique<CharacterManager>(tables.characterData);
    pass_ = std::make_unique<PassManager>(tables.passManagerData, tables.passRewardData);
    customerQuest_ = std::make_unique<CustomerQuestManager>(tables.customQuestData);
    eventSchedule_ =
        std::make_unique<game::EventScheduleManager>(tables.eventScheduleData, TimeProvider::Now());
    eventPass_ = std::make_unique<game::EventPassManager>();
    seasonPass_ = std::make_unique<game::SeasonPassManager>();
}

void GameContents::OnDestroy() {
    GameRun::Unregister(this);
}

} // namespace game
