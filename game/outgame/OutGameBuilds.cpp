/*
 * Keeps the open floors and carries out the steps that pay or grant something on them. Load must
 * run first, because it creates the manager whose table rows the floors are built from. Each
 * paying step finds its floor, checks that it may happen, records it on the floor or work item and
 * then grants. Open is the one way a floor enters the row, whether restored by Load or added by
 * AddNextBuild.
 */
#include "game/outgame/OutGameBuilds.h"

#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/GameTables.h"

namespace game {

OutGameBuilds& OutGameBuilds::Get() {
    return GameRun::Current().Get<OutGameBuilds>();
}

void OutGameBuilds::Load(const GameTables& tables) {
    // The old floors were built from the old manager's rows, so they are dropped before that
    // manager is replaced.
    builds_.clear();
    manager_ = std::make_unique<OutGameManager>(tables.doubleUpgradeData, tables.buildData);
    const auto& process = UserAPI::GetMetaData().BuildProcess;
    // The row follows the table, whatever order the save keeps its floors in.
    for (const auto& prop : manager_->BuildProps()) {
        auto saved = process.find(prop.id);
        // The Find check keeps a table that lists an id twice from opening the same floor twice.
        if (saved != process.end() && Find(prop.id) == nullptr) {
            Open(prop, saved->second.Level);
        }
    }
    for (const auto& [id, saved] : process) {
        if (manager_->GetBuildProp(id) == nullptr) {
            engine::Log::Warn("OutGame", "saved floor {} has no table row; left out", id);
        }
    }
    if (builds_.empty()) {
        AddNextBuild();
    }
    report_ = engine::StateReport::Add("outgame", [this] {
        // The timers are brought up to date first, so the reported remaining seconds belong to the
        // moment of the dump.
        Update();
        auto floors = nlohmann::ordered_json::array();
        for (const auto& build : builds_) {
            int equipped = 0;
            for (const auto& item : build->DecoItems()) {
                equipped += item->Equipped ? 1 : 0;
            }
            auto work = [](const OutGameBuildWorkItem& item) {
                return nlohmann::ordered_json{
                    {"enabled", item.WorkEnabled()},     {"finish", item.Finish},
                    {"remainSec", item.RemainChargeSec}, {"value", item.RewardValue()},
                    {"chargeLevel", item.ChargeLevel()}, {"rewardLevel", item.RewardLevel()},
                    {"abilityLevel", item.AbilityLevel}, {"chargeSec", item.ChargeSec()}};
            };
            floors.push_back({{"id", build->ID()},
                              {"level", build->Level()},
                              {"equipped", equipped},
                              {"decoItems", build->DecoItems().size()},
                              {"manager", build->Character().IsPurchased},
                              {"completeReward", build->IsCompleteReward()},
                              {"gold", work(build->GoldItem())},
                              {"energy", work(build->EnergyItem())}});
        }
        return nlohmann::ordered_json{{"floors", floors}};
    });
}

// Null means the floor is not open. Floors are held by unique_ptr, so a returned pointer survives
// the row growing, but not another Load.
OutGameBuild* OutGameBuilds::Find(int32_t id) const {
    for (const auto& build : builds_) {
        if (build->ID() == id) {
            return build.get();
        }
    }
    return nullptr;
}

OutGameBuild& OutGameBuilds::Open(const OutGameBuildProperty& prop, int32_t level) {
    auto rows = static_cast<int32_t>(manager_->DoublingUpgradeProps().size());
    auto& build = *builds_.emplace_back(std::make_unique<OutGameBuild>(prop, level, rows));
    // On a restored floor with a hired manager this resumes the saved cycles, or starts them where
    // none was stored. Without a manager both items stay off.
    bool hired = build.Character().IsPurchased;
    build.GoldItem().SetWorkEnable(hired);
    build.EnergyItem().SetWorkEnable(hired);
    return build;
}

OutGameBuild* OutGameBuilds::AddNextBuild() {
    if (!manager_) {
        return nullptr;
    }
    // Ids are expected to follow one another: after floor 3 comes 4, and an empty row starts at 1.
    // A gap in the table's ids therefore ends the row just as the end of the table does.
    int32_t next = builds_.empty() ? 1 : builds_.back()->ID() + 1;
    const auto* prop = manager_->GetBuildProp(next);
    if (prop == nullptr || Find(next) != nullptr) {
        return nullptr;
    }
    auto& build = Open(*prop, 1);
    auto& process = UserAPI::GetMetaData().BuildProcess;
    // An entry already in the save is kept, so opening a floor does not overwrite its recorded
    // progress.
    if (!process.contains(next)) {
        process.insert_or_assign(next, build.ToData());
    }
    return &build;
}

void OutGameBuilds::Grant(const std::vector<OutGameBuildRewardProperty>& rewards) const {
    GameItemProvider::ProvideRows(
        rewards,
        [](const OutGameBuildRewardProperty& reward) {
            return GameItemProvider::Reward{reward.ItemType, reward.Qty, reward.Value};
        },
        {},
        [](size_t, const GameItemProvider::Reward& reward) {
            // A row that was not granted is only logged; the hire or complete reward it belongs to
            // still counts as done.
            engine::Log::Warn("OutGame", "reward {} x{} '{}' was not granted",
                              static_cast<int>(reward.type), reward.qty, reward.value);
        });
}

bool OutGameBuilds::HireManager(int32_t id) {
    auto* build = Find(id);
    if (build == nullptr || !build->IsFullCompleted() || build->Character().IsPurchased) {
        return false;
    }
    auto* wallet = UserController::Instance();
    int32_t cost = build->Character().CostDia();
    // Paying is the last condition tested, so no later check can fail once diamonds are taken. A
    // cost of 0 skips the charge, though a wallet must still exist.
    if (wallet == nullptr || (cost > 0 && !wallet->AddDia(-static_cast<int64_t>(cost)))) {
        return false;
    }
    build->Character().Purchase();
    Grant(build->Prop().purchaseRewards);
    // Neither item has been collected before the first hire, so both are ready to collect at once.
    build->GoldItem().SetWorkEnable(true);
    build->EnergyItem().SetWorkEnable(true);
    return true;
}

bool OutGameBuilds::TakeCompleteReward(int32_t id) {
    auto* build = Find(id);
    if (build == nullptr || !build->IsFullCompleted() || build->IsCompleteReward()) {
        return false;
    }
    // The floor is marked before the grant, so a repeated request arriving meanwhile is turned
    // away by the check above.
    build->CompleteReward();
    Grant(build->Prop().completeRewards);
    // After the last floor of the table this adds nothing, and the reward still counts as taken.
    AddNextBuild();
    return true;
}

bool OutGameBuilds::CollectWork(int32_t id, int32_t workType) {
    auto* build = Find(id);
    if (build == nullptr) {
        return false;
    }
    auto& item =
        workType == OutGameBuildWorkItem::kWorkTypeGold ? build->GoldItem() : build->EnergyItem();
    item.HandleWork();
    // Finish alone is not enough: an item that has not been collected is finished even before its
    // manager is hired.
    if (!item.WorkEnabled() || !item.Finish) {
        return false;
    }
    int32_t value = item.Reward();
    GameItemProvider::Provide(
        item.WorkType() == OutGameBuildWorkItem::kWorkTypeGold ? ItemType::Gold : ItemType::Energy,
        value);
    // This has to follow Reward, which clears the start tick; the other way round the new cycle
    // would be wiped.
    item.Work();
    return true;
}

void OutGameBuilds::Update() {
    for (auto& build : builds_) {
        build->Update();
    }
}

} // namespace game
