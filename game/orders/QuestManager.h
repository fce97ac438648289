#pragma once
// The counters that daily quests and season-pass quests read: today's count of each player
// action, and the season pass's running count, both in the save record. It also holds the day's
// five daily quests, picked at random from the table's daily rows and kept across restarts,
// their claims and the total reward for claiming all of them.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"

#include "game/data/GameActionType.h"
#include "game/data/tables/DailyQuestData.h"
#include "game/orders/Quest.h"
#include "game/orders/QuestController.h"

namespace game {

class QuestManager {
public:
    static constexpr int QUEST_COUNT = 5;
    // The item that claiming all of the day's quests pays.
    static constexpr int32_t kTotalRewardGroup = 20202;
    static constexpr int32_t kTotalRewardValue = 1;
    // The quest that asks for the magic pot, offered once the pot has been used.
    static constexpr int32_t kPortalQuestId = 6;

    // Where the run keeps the quests of its contents, for the screens that show them.
    struct RunState {
        QuestManager* current = nullptr;
    };
    // The run's quests, or nullptr before the contents are built.
    static QuestManager* Current();

    // Builds every daily quest, picks today's and runs the day check once.
    explicit QuestManager(const DailyQuestData& data);
    ~QuestManager();
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    QuestController& Ctr() { return *ctr_; }
    const std::vector<QuestProperty>& Props() const { return data_.properties; }

    // Daily: adds the amount (a negative one subtracts) and raises OnUpdateQuest.
    void SetDailyQuestProgress(GameActionType type, int32_t amount);
    // Today's counter; a missing one is created at 0 (and announced).
    int32_t GetDailyQuestProgress(GameActionType type, int32_t def = 0);
    // Season pass: adds to, or sets, the counter and raises OnUpdateSeasonPassQuest; a read of
    // a missing counter creates it at 0 (and raises the same).
    void AddSeasonPassQuestProgress(GameActionType type, int32_t amount);
    void SetSeasonPassQuestProgress(GameActionType type, int32_t value);
    int32_t GetSeasonPassQuestProgress(GameActionType type, int32_t def = 0);

    // Today's claimed flags, by action.
    bool GetReceiveDailyReward(GameActionType type);
    void SetReceiveDailyReward(GameActionType type);
    // The list is not empty and every quest in it is claimed.
    static bool GetReceiveAllDailyQuest(const std::vector<Quest*>& quests);

    // Today's quests in display order, and every daily quest in table order.
    std::vector<Quest*> DailyQuests() const { return todayQuests_; }
    const std::vector<std::unique_ptr<Quest>>& AllDailyQuests() const { return dailyQuests_; }
    Quest* FindQuest(int32_t id) const;

    // Claims a quest whose goal is reached: marks it, pays its reward and announces it. False
    // (and nothing changes) for a quest that cannot be claimed.
    bool ReceiveReward(Quest& quest);

    // Clears every counter and claim and picks a new day's quests.
    void ResetQuest();
    // Today's quests from the saved ids, topped up at random to five.
    void SetTodayQuests();
    // `count` ids of daily quests in a random order, without the magic-pot quest until the pot
    // has been used.
    std::vector<int32_t> SelectRandomQuests(int count) const;

private:
    std::vector<Quest*> Candidates() const;
    // What the test driver's dump shows: today's quests and the total reward.
    nlohmann::ordered_json Report() const;

    const DailyQuestData& data_;
    std::vector<std::unique_ptr<Quest>> dailyQuests_;
    std::vector<Quest*> todayQuests_;
    std::unique_ptr<QuestController> ctr_;
    engine::Subscription report_;
};

} // namespace game
