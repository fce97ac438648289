#pragma once
// Customer quests: the story line of the street's regulars, one character after another. A
// character's quest asks for a number of quest items of one chain; generators now and then
// spawn such an item in place of their own, and the player hands it in from the board. Each
// step pays a reward once claimed, and clearing the quest pays its clear rewards; the next
// character's quest opens at the next delivered order. The first quest opens once the first
// row's character has been served the row's number of orders.
//
// A character's progress is its record in the save's quest section (customerQuests); records
// are never deleted. A hand-in is counted at once and only by a quest that still needs items,
// so the item leaves the board only when it was counted.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/event/Event.h"
#include "engine/json/StateReport.h"
#include "game/data/QuestData.h"
#include "game/data/tables/CustomQuestData.h"
#include "game/data/tables/ItemData.h"
#include <nlohmann/json.hpp>

namespace game {

class CustomerQuestManager;

class CustomerQuest {
public:
    explicit CustomerQuest(const CustomerQuestProperty& prop) : Prop(prop) {}

    const CustomerQuestProperty& Prop;
    // Raised after a hand-in; the bar's cell of the quest sets it, replacing what it held.
    std::function<void()> OnChangedItemCount;

    int32_t CharacterId() const { return Prop.characterId; }
    // The items the whole quest needs (the last step's count).
    int32_t CompleteCount() const;
    int32_t StepCount() const { return static_cast<int32_t>(Prop.completeCounts.size()); }
    // Items handed in so far.
    int32_t ItemCount() const;
    void SetItemCount(int32_t count);
    // The record of the character, or null.
    QuestData::CustomerData* Record() const;
    bool IsRunning() const;

    void AddItem();
    // Steps count from 1.
    bool IsCompleteStep(int step) const;
    bool IsReceivedReward(int step) const;
    void ReceiveReward(int step);
    bool IsAllComplete() const;
    // Some reached step is unclaimed, or the whole quest is done.
    bool IsReceivePossible() const;
    bool IsEveryStepReceived() const;
    // The player claims step idx (from 0): its reward is paid once; false when the step is not
    // reached or already claimed.
    bool ClaimStep(int idx);
    // Developer tool: ten more items.
    void CheatAddItem();

private:
    QuestData::CustomerData& EnsureRecord();
};

class CustomerQuestController {
public:
    explicit CustomerQuestController(CustomerQuestManager& mgr);

    // After every delivered order, with its customer (fixed orders carry 0).
    void OnOrderComplete(int32_t characterId);
    // Some customer-quest record exists, whatever its state.
    static bool IsFirstQuest();
    void FirstQuestProcess(int32_t characterId);
    // Opens the character's quest (101 and ids above 1000 only) and announces it.
    void AddQuest(int32_t characterId);

private:
    CustomerQuestManager& mgr_;
    engine::Subscription orders_;
};

class CustomerQuestManager {
public:
    static constexpr int32_t kFirstCharacterId = 101;
    static constexpr int32_t kStoryCharacterBase = 1000;
    // The chance, in 100, that a generator spawns the running quest's item.
    static constexpr int kSpawnChance = 6;

    explicit CustomerQuestManager(const CustomQuestData& data);
    ~CustomerQuestManager();
    CustomerQuestManager(const CustomerQuestManager&) = delete;
    CustomerQuestManager& operator=(const CustomerQuestManager&) = delete;

    struct RunState {
        CustomerQuestManager* current = nullptr;
    };
    static CustomerQuestManager* Current();

    // The rows and their quests, in table order (the story's order).
    const std::vector<CustomerQuestProperty>& Props() const { return data_.properties; }
    const std::vector<std::unique_ptr<CustomerQuest>>& Quests() const { return quests_; }
    CustomerQuestController& Ctr() { return *ctr_; }

    // Forgets a character's quest record (one that no longer belongs to the story line).
    static void DropRecord(int32_t characterId);

    static bool IsStoryCharacter(int32_t characterId) {
        return characterId == kFirstCharacterId || characterId > kStoryCharacterBase;
    }

    CustomerQuest* GetQuestAtCharacter(int32_t characterId) const;
    const CustomerQuestProperty* GetPropAtCharacter(int32_t characterId) const;
    // A new empty record for a character with a usable row; announced when it was added.
    void CreateQuest(int32_t characterId);
    // The quest is cleared: its record ends and its cell goes.
    void EndQuest(int32_t characterId);
    // The character whose quest opens next, or 0 while one runs or the story is over.
    int32_t GetNextQuest() const;
    // A handed-in item: counted by the running quest of its chain that still needs items.
    // False (nothing counted) when no quest takes it.
    bool AddQuestMergeItem(const BoardItemProperty& item);
    // The running quest whose item a generator spawns now (each candidate that still needs
    // items rolls its chance unless isCheat), or null.
    CustomerQuest* GetCurrentCustomQuest(bool isCheat, std::mt19937_64& random) const;
    CustomerQuest* GetCurrentCustomQuest(bool isCheat) const;
    // Developer tool: ten more items on the running quest.
    void OnCheatCurrentCustomQuestCountAdd();
    // The player clears the quest: every step claimed and every item in; the clear rewards
    // are paid and the quest ends. False (nothing paid) otherwise.
    bool ClearQuest(int32_t characterId);

    // Raised when a character's quest opens (its screen shows in start mode).
    engine::Event<int32_t> OnQuestOpened{"CustomerQuestManager.OnQuestOpened"};

    // Pays one reward of a quest row ("group_value" names a board item).
    static void Provide(ItemType type, int32_t qty, const std::string& value);

    nlohmann::ordered_json Report() const;

private:
    const CustomQuestData& data_;
    std::vector<std::unique_ptr<CustomerQuest>> quests_;
    std::unique_ptr<CustomerQuestController> ctr_;
    engine::Subscription report_;
};

} // namespace game
