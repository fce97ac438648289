/*
 * Runs a chain of character quests whose progress lives in the save's customerQuests map; the
 * quest objects hold only their table row and a callback, and look their record up at each call. A
 * completed order reaches the controller, which opens the first or the next quest. Handed-in items
 * raise the running quest's count, steps are claimed one by one, and ClearQuest pays the final
 * rewards and marks the record ended. That mark is what lets GetNextQuest name a successor at a
 * later order.
 */
#include "game/orders/CustomerQuestManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameRun.h"
#include "game/data/Order.h"
#include "game/data/UserAPI.h"
#include "game/orders/OrderRandom.h"

namespace game {

namespace {

constexpr const char* kSource = "CustomerQuest";

// Returns a reference, so writes through it change the save data directly.
auto& Records() {
    return UserAPI::GetQuestData().customerQuests;
}

} // namespace

void CustomerQuestManager::DropRecord(int32_t characterId) {
    Records().erase(characterId);
}

// --- one character's quest --------------------------------------------------------------------

int32_t CustomerQuest::CompleteCount() const {
    // Step counts are thresholds on one running total, not amounts per step: with 5, 12 and 20 the
    // quest needs 20 items. An empty list gives 0, which IsAllComplete takes as done.
    return Prop.completeCounts.empty() ? 0 : Prop.completeCounts.back();
}

QuestData::CustomerData* CustomerQuest::Record() const {
    auto& records = Records();
    auto it = records.find(CharacterId());
    return it == records.end() ? nullptr : &it->second;
}

QuestData::CustomerData& CustomerQuest::EnsureRecord() {
    // A record first made here is opened at once, whereas CreateQuest leaves the opening to
    // AddQuest.
    auto [it, added] = Records().try_emplace(CharacterId());
    if (added) {
        it->second.characterId = CharacterId();
        it->second.customerOpen = true;
    }
    return it->second;
}

bool CustomerQuest::IsRunning() const {
    const auto* record = Record();
    return record && record->customerOpen && !record->customerEnd;
}

int32_t CustomerQuest::ItemCount() const {
    const auto* record = Record();
    return record ? record->customerProgress : 0;
}

void CustomerQuest::SetItemCount(int32_t count) {
    EnsureRecord().customerProgress = count;
}

void CustomerQuest::AddItem() {
    SetItemCount(ItemCount() + 1);
    if (OnChangedItemCount) {
        // The call goes through a copy because the handler may replace OnChangedItemCount, and a
        // std::function must not be destroyed while it runs.
        auto notify = OnChangedItemCount;
        notify();
    }
}

bool CustomerQuest::IsCompleteStep(int step) const {
    // The range test comes first and guards the index. With counts 5 and 12, 7 items complete step
    // 1 but not step 2, and step 3 is false.
    return step >= 1 && step <= StepCount() &&
           ItemCount() >= Prop.completeCounts[static_cast<size_t>(step - 1)];
}

bool CustomerQuest::IsReceivedReward(int step) const {
    const auto* record = Record();
    if (!record) {
        return false;
    }
    // The save keys claims from 0, so step 1 is stored under key 0.
    auto it = record->customerQuestsReceive.find(step - 1);
    return it != record->customerQuestsReceive.end() && it->second;
}

void CustomerQuest::ReceiveReward(int step) {
    EnsureRecord().customerQuestsReceive.try_emplace(step - 1, true);
}

bool CustomerQuest::IsAllComplete() const {
    return ItemCount() >= CompleteCount();
}

bool CustomerQuest::IsEveryStepReceived() const {
    for (int step = 1; step <= StepCount(); ++step) {
        if (!IsReceivedReward(step)) {
            return false;
        }
    }
    return true;
}

bool CustomerQuest::IsReceivePossible() const {
    for (int step = 1; step <= StepCount(); ++step) {
        if (IsCompleteStep(step) && !IsReceivedReward(step)) {
            return true;
        }
    }
    // No reached step is left to claim here, yet a full quest still answers true.
    return IsAllComplete();
}

bool CustomerQuest::ClaimStep(int idx) {
    int step = idx + 1;
    if (step < 1 || step > StepCount() || IsReceivedReward(step) || !IsCompleteStep(step)) {
        return false;
    }
    // The claim is recorded before the payout, so a second call for the same step is refused even
    // if it comes from within Provide.
    ReceiveReward(step);
    auto i = static_cast<size_t>(idx);
    // The reward lists run in parallel by step index. A step lacking a type or a quantity is
    // claimed without a payout, while a missing value is passed as an empty string.
    if (i < Prop.completeRewardTypes.size() && i < Prop.completeRewardQtys.size()) {
        CustomerQuestManager::Provide(
            Prop.completeRewardTypes[i], Prop.completeRewardQtys[i],
            i < Prop.completeRewardValues.size() ? Prop.completeRewardValues[i] : std::string());
    }
    return true;
}

void CustomerQuest::CheatAddItem() {
    // The count isn't capped and may pass the total; the completion checks use >= and still hold.
    // Listeners are told once for all ten.
    SetItemCount(ItemCount() + 10);
    if (OnChangedItemCount) {
        auto notify = OnChangedItemCount;
        notify();
    }
}

// --- the story's run --------------------------------------------------------------------------

CustomerQuestController::CustomerQuestController(CustomerQuestManager& mgr) : mgr_(mgr) {
    orders_ = GameEvents::OnOrderComplete().Subscribe(
        [this](const Order& order) { OnOrderComplete(order.Prop.characterId); });
}

bool CustomerQuestController::IsFirstQuest() {
    // True once a record exists, so the caller negates it to learn that the first quest is still
    // to come.
    return Records().size() > 0;
}

void CustomerQuestController::OnOrderComplete(int32_t characterId) {
    if (!IsFirstQuest()) {
        FirstQuestProcess(characterId);
        return;
    }
    if (int32_t next = mgr_.GetNextQuest(); next != 0) {
        AddQuest(next);
    }
}

void CustomerQuestController::FirstQuestProcess(int32_t characterId) {
    auto& counts = UserAPI::GetOrderData().orderCount;
    // The count rises for whichever customer was served, before the first row is consulted.
    // OnOrderComplete comes here only while no quest record exists.
    int32_t served = ++counts[characterId];
    if (mgr_.Props().empty() || mgr_.Props().front().characterId != characterId) {
        return;
    }
    int32_t loop = mgr_.Props().front().triggerOrderLoop;
    // A loop of -1 opens the quest at the character's first counted order; a loop of 3 opens it
    // when served reaches 3. Zero never opens it, and testing loop > 0 first avoids a division by
    // zero.
    if (loop == -1 || (loop > 0 && served % loop == 0)) {
        AddQuest(characterId);
    }
}

void CustomerQuestController::AddQuest(int32_t characterId) {
    if (!CustomerQuestManager::IsStoryCharacter(characterId)) {
        return;
    }
    // OnAddedCustomerQuest is raised inside this call, before customerOpen is set below;
    // OnQuestOpened follows once the record is open.
    mgr_.CreateQuest(characterId);
    if (!mgr_.GetPropAtCharacter(characterId)) {
        return;
    }
    auto [it, added] = Records().try_emplace(characterId);
    it->second.characterId = characterId;
    it->second.customerOpen = true;
    engine::Log::Info(kSource, "the quest of character {} opens", characterId);
    mgr_.OnQuestOpened.Raise(characterId);
}

// --- the manager ------------------------------------------------------------------------------

CustomerQuestManager* CustomerQuestManager::Current() {
    auto* state = GameRun::FindCurrent<RunState>();
    return state ? state->current : nullptr;
}

CustomerQuestManager::CustomerQuestManager(const CustomQuestData& data) : data_(data) {
    // Each quest keeps a reference to its row, so the table must outlive the manager and its row
    // vector must not be resized meanwhile.
    for (const auto& row : data_.properties) {
        quests_.push_back(std::make_unique<CustomerQuest>(row));
    }
    ctr_ = std::make_unique<CustomerQuestController>(*this);
    if (auto* state = GameRun::FindCurrent<RunState>()) {
        state->current = this;
    }
    report_ = engine::StateReport::Add("customerQuests", [this] { return Report(); });
}

CustomerQuestManager::~CustomerQuestManager() {
    // Cleared only if it still points here, so destroying an old manager doesn't unregister a
    // newer one.
    if (auto* state = GameRun::FindCurrent<RunState>(); state && state->current == this) {
        state->current = nullptr;
    }
}

CustomerQuest* CustomerQuestManager::GetQuestAtCharacter(int32_t characterId) const {
    for (const auto& quest : quests_) {
        if (quest->CharacterId() == characterId) {
            return quest.get();
        }
    }
    return nullptr;
}

const CustomerQuestProperty* CustomerQuestManager::GetPropAtCharacter(int32_t characterId) const {
    for (const auto& row : data_.properties) {
        if (row.characterId == characterId) {
            return &row;
        }
    }
    return nullptr;
}

void CustomerQuestManager::CreateQuest(int32_t characterId) {
    const auto* row = GetPropAtCharacter(characterId);
    if (!row || row->id == 0) {
        return;
    }
    auto [it, added] = Records().try_emplace(characterId);
    // Only a new record is announced; a repeated call changes nothing.
    if (added) {
        it->second.characterId = characterId;
        GameEvents::OnAddedCustomerQuest().Raise(characterId);
    }
}

void CustomerQuestManager::EndQuest(int32_t characterId) {
    auto* quest = GetQuestAtCharacter(characterId);
    if (!quest) {
        return;
    }
    auto [it, added] = Records().try_emplace(characterId);
    it->second.characterId = characterId;
    // The record stays in the save, because GetNextQuest finds its place in the story from the
    // ended ones.
    it->second.customerEnd = true;
    GameEvents::OnRemovedCustomerQuest().Raise(characterId);
}

int32_t CustomerQuestManager::GetNextQuest() const {
    const auto& records = Records();
    const QuestData::CustomerData* highest = nullptr;
    int32_t highestEnded = 0;
    for (const auto& [id, record] : records) {
        // This compares a key with the stored characterId, so the two must agree; the methods here
        // that add a record set the field right away.
        if (!highest || id > highest->characterId) {
            highest = &record;
        }
        if (record.customerEnd) {
            highestEnded = std::max(highestEnded, id);
        }
    }
    // A latest record that was created but never opened doesn't block: with 1001 ended and 1002
    // unopened, the result is 1002 and AddQuest opens it.
    if (!highest || (highest->customerOpen && !highest->customerEnd)) {
        return 0;
    }
    // Nothing has ended yet, or the table's last character has.
    if (highestEnded == 0 || data_.properties.empty() ||
        highestEnded == data_.properties.back().characterId) {
        return 0;
    }
    // Ids run on by one, apart from the jump from 101 to 1001. If the number has no row, AddQuest
    // drops it.
    return highestEnded == kFirstCharacterId ? kStoryCharacterBase + 1 : highestEnded + 1;
}

bool CustomerQuestManager::AddQuestMergeItem(const BoardItemProperty& item) {
    // Only the running quest of the chain counts it, and only while it needs more: an item
    // nobody takes stays where it is.
    for (const auto& quest : quests_) {
        // The first match in table order takes the item, so one hand-in is never counted twice.
        if (quest->Prop.mergeItemGroup == item.group && quest->IsRunning() &&
            !quest->IsAllComplete()) {
            quest->AddItem();
            return true;
        }
    }
    return false;
}

CustomerQuest* CustomerQuestManager::GetCurrentCustomQuest(bool isCheat,
                                                           std::mt19937_64& random) const {
    const auto& records = Records();
    if (records.size() == 0) {
        return nullptr;
    }
    // Only as many rows as there are records are scanned, from the front of the table: with 2
    // records and 5 rows, the first two quests. This relies on quests opening in table order.
    size_t n = std::min(records.size(), quests_.size());
    for (size_t i = 0; i < n; ++i) {
        auto* quest = quests_[i].get();
        // A quest with every item in takes no more, so generators stop making them.
        if (!quest->Record() || !quest->IsRunning() || quest->IsAllComplete()) {
            continue;
        }
        // isCheat is tested first, so a cheat call draws no random number. A failed roll moves on
        // to the next candidate.
        if (isCheat || order_random::Between(random, 0, 99) < kSpawnChance) {
            return quest;
        }
    }
    return nullptr;
}

CustomerQuest* CustomerQuestManager::GetCurrentCustomQuest(bool isCheat) const {
    return GetCurrentCustomQuest(isCheat, engine::Engine::Current().random());
}

void CustomerQuestManager::OnCheatCurrentCustomQuestCountAdd() {
    if (auto* quest = GetCurrentCustomQuest(true)) {
        quest->CheatAddItem();
    }
}

bool CustomerQuestManager::ClearQuest(int32_t characterId) {
    auto* quest = GetQuestAtCharacter(characterId);
    // IsRunning turns away an ended quest, so the clear rewards can't be paid by a second call.
    if (!quest || !quest->IsRunning() || !quest->IsAllComplete() || !quest->IsEveryStepReceived()) {
        return false;
    }
    const auto& p = quest->Prop;
    // The shorter of the type and quantity lists sets the number of payouts: 3 types with 2
    // quantities pay two rewards.
    for (size_t i = 0; i < p.clearRewardTypes.size() && i < p.clearRewardQtys.size(); ++i) {
        Provide(p.clearRewardTypes[i], p.clearRewardQtys[i],
                i < p.clearRewardValues.size() ? p.clearRewardValues[i] : std::string());
    }
    EndQuest(characterId);
    return true;
}

void CustomerQuestManager::Provide(ItemType type, int32_t qty, const std::string& value) {
    engine::Engine::Guard("customer quest reward", [&] {
        GameItemProvider::Params params;
        params.ItemValue = value;
        // A refused reward is logged here and not passed to the caller, so it doesn't keep
        // ClearQuest from ending the quest.
        if (!GameItemProvider::Provide(type, qty, params)) {
            engine::Log::Error(kSource, "the reward {} x{} ({}) was not granted",
                               static_cast<int32_t>(type), qty, value);
        }
    });
}

nlohmann::ordered_json CustomerQuestManager::Report() const {
    // Stays JSON null when no quest is running.
    nlohmann::ordered_json current = nullptr;
    auto records = nlohmann::ordered_json::array();
    for (const auto& [id, record] : Records()) {
        records.push_back({{"character", id},
                           {"items", record.customerProgress},
                           {"open", record.customerOpen},
                           {"ended", record.customerEnd}});
    }
    for (const auto& quest : quests_) {
        if (quest->IsRunning()) {
            int step = 0;
            // Counts the reached steps from the first on: with counts 5, 12 and 20, 13 items give
            // step 2.
            while (step < quest->StepCount() && quest->IsCompleteStep(step + 1)) {
                ++step;
            }
            auto claimed = nlohmann::ordered_json::array();
            for (int s = 1; s <= quest->StepCount(); ++s) {
                claimed.push_back(quest->IsReceivedReward(s));
            }
            current = {{"character", quest->CharacterId()},
                       {"chain", quest->Prop.mergeItemGroup},
                       {"items", quest->ItemCount()},
                       {"total", quest->CompleteCount()},
                       {"step", step},
                       {"claimed", std::move(claimed)}};
            // Only the first running quest in table order is reported as current.
            break;
        }
    }
    return {{"current", std::move(current)}, {"records", std::move(records)}};
}

} // namespace game
