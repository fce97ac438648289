/*
 * Holds the daily quests, chooses the day's set and pays claims. Daily progress is written to the
 * save record and then announced by an event, which the quests answer by reading the counter
 * again. A claim pays first, sets the flag, and moves the counter of the quest that asks for the
 * others. A reset clears the saved state, restarts the quests and draws a new set. The draw uses
 * the engine's random stream, so it also moves the one that orders draw from.
 */
#include "game/orders/QuestManager.h"

#include <algorithm>
#include <random>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {
constexpr const char* kSource = "QuestManager";
}

QuestManager* QuestManager::Current() {
    auto* state = GameRun::FindCurrent<RunState>();
    return state ? state->current : nullptr;
}

QuestManager::QuestManager(const DailyQuestData& data) : data_(data) {
    int dailyRows = static_cast<int>(
        std::count_if(data_.properties.begin(), data_.properties.end(),
                      [](const QuestProperty& p) { return p.questType == QuestType::Daily; }));
    for (const auto& row : data_.properties) {
        if (row.questType != QuestType::Daily) {
            continue;
        }
        QuestProperty prop = row;
        // One less than the day's quests, since this quest cannot count itself: four daily rows
        // give 3, unless QUEST_COUNT is smaller than four.
        if (prop.actionType == GameActionType::COMPLETE_DAILY_QUEST) {
            // Claiming the day's other quests: a day has at most QUEST_COUNT of them.
            prop.goal = std::min(dailyRows, QUEST_COUNT) - 1;
        }
        // Held by pointer so a quest's address stays fixed while the vector grows; its event
        // subscription and the day's list both point at it.
        dailyQuests_.push_back(std::make_unique<Quest>(*this, std::move(prop)));
    }
    // The order matters: the controller's first expiry test may reset everything, so the quests
    // must exist by then. Current() finds this manager only after that test.
    SetTodayQuests();
    ctr_ = std::make_unique<QuestController>(*this);
    ctr_->UpdateDlc();
    if (auto* state = GameRun::FindCurrent<RunState>()) {
        state->current = this;
    }
    report_ = engine::StateReport::Add("dailyQuests", [this] { return Report(); });
}

nlohmann::ordered_json QuestManager::Report() const {
    nlohmann::ordered_json today = nlohmann::ordered_json::array();
    for (const Quest* quest : todayQuests_) {
        today.push_back({{"id", quest->Prop().id},
                         {"action", static_cast<int32_t>(quest->Prop().actionType)},
                         {"value", quest->Value()},
                         {"goal", quest->Goal()},
                         {"claimed", quest->QuestComplete()}});
    }
    return {{"today", std::move(today)},
            {"totalReward", UserAPI::GetQuestData().isTotalRewardReceive}};
}

QuestManager::~QuestManager() {
    // Clears the entry only while it still names this manager, so one registered later is kept.
    if (auto* state = GameRun::FindCurrent<RunState>(); state && state->current == this) {
        state->current = nullptr;
    }
}

void QuestManager::SetDailyQuestProgress(GameActionType type, int32_t amount) {
    // Adds to the counter, despite the method's name: 2 with an amount of 1 becomes 3. An amount
    // of 0 still creates a missing entry and raises the event.
    UserAPI::GetQuestData().dailyQuestProgress[type] += amount;
    GameEvents::OnUpdateQuest().Raise(type);
}

// A read that can write: a missing counter is created at 0, which raises an update. The second
// argument is ignored.
int32_t QuestManager::GetDailyQuestProgress(GameActionType type, int32_t) {
    const auto& progress = UserAPI::GetQuestData().dailyQuestProgress;
    if (auto it = progress.find(type); it != progress.end()) {
        return it->second;
    }
    SetDailyQuestProgress(type, 0);
    return 0;
}

void QuestManager::AddSeasonPassQuestProgress(GameActionType type, int32_t amount) {
    UserAPI::GetSeasonPassQuest().questProgress[type] += amount;
    GameEvents::OnUpdateSeasonPassQuest().Raise(type);
}

void QuestManager::SetSeasonPassQuestProgress(GameActionType type, int32_t value) {
    UserAPI::GetSeasonPassQuest().questProgress.insert_or_assign(type, value);
    GameEvents::OnUpdateSeasonPassQuest().Raise(type);
}

int32_t QuestManager::GetSeasonPassQuestProgress(GameActionType type, int32_t) {
    auto& progress = UserAPI::GetSeasonPassQuest().questProgress;
    auto it = progress.find(type);
    if (it != progress.end()) {
        return it->second;
    }
    // A missing counter starts at 0 whatever default the caller passed, so every reader agrees.
    SetSeasonPassQuestProgress(type, 0);
    return 0;
}

bool QuestManager::GetReceiveDailyReward(GameActionType type) {
    // Asking also stores false for an action not seen before.
    auto [it, added] = UserAPI::GetQuestData().dailyReceive.try_emplace(type, false);
    return it->second;
}

void QuestManager::SetReceiveDailyReward(GameActionType type) {
    // The flag belongs to the action, so quests sharing an action are claimed together.
    UserAPI::GetQuestData().dailyReceive.insert_or_assign(type, true);
}

bool QuestManager::GetReceiveAllDailyQuest(const std::vector<Quest*>& quests) {
    // An empty list must count as not claimed, because all_of is true for no elements and would
    // open the total reward.
    return !quests.empty() &&
           std::all_of(quests.begin(), quests.end(), [](Quest* q) { return q->QuestComplete(); });
}

Quest* QuestManager::FindQuest(int32_t id) const {
    for (const auto& quest : dailyQuests_) {
        if (quest->Prop().id == id) {
            return quest.get();
        }
    }
    return nullptr;
}

bool QuestManager::ReceiveReward(Quest& quest) {
    if (!quest.IsCompletePossible()) {
        return false;
    }
    // The reward first: a claim that could not be paid stays open for the next tap.
    if (!GameItemProvider::Provide(quest.RewardType(), quest.RewardQty(),
                                   {.ItemValue = quest.RewardValue()})) {
        engine::Log::Error(kSource, "quest {}: its reward could not be granted; it stays open",
                           quest.Prop().id);
        return false;
    }
    GameLog::UseContent("daily_quest_receive");
    // Set before the events, so a listener that checks the quest sees it claimed.
    SetReceiveDailyReward(quest.Prop().actionType);
    GameEvents::OnCompleteDailyQuest().Raise();
    // The quest that asks for the day's other quests counts each claim.
    if (quest.Prop().actionType != GameActionType::COMPLETE_DAILY_QUEST) {
        SetDailyQuestProgress(GameActionType::COMPLETE_DAILY_QUEST, 1);
    }
    return true;
}

void QuestManager::ResetQuest() {
    auto& data = UserAPI::GetQuestData();
    data.dailyQuestProgress.clear();
    data.isTotalRewardReceive = false;
    for (const auto& quest : dailyQuests_) {
        quest->ResetForNewDay();
    }
    // Each quest's reset wrote a false entry, so the flags are cleared after the loop.
    data.dailyReceive.clear();
    // Emptied so that SetTodayQuests draws afresh; a full saved list would be kept.
    data.todayQuests.clear();
    SetTodayQuests();
}

std::vector<Quest*> QuestManager::Candidates() const {
    bool portalUsed = GameLog::IsUsedContent("magic_portal");
    // Only the daily bonus track counts its claims: while it is closed its quest could never
    // be done, and the day's chest with it.
    bool bonusTrackOpen = GameUnlockContents::unlockDailyBonusTrack();
    std::vector<std::pair<double, Quest*>> keyed;
    std::uniform_real_distribution<double> key(0.0, 1.0);
    auto& random = engine::Engine::Current().random();
    for (const auto& quest : dailyQuests_) {
        if (quest->Prop().id == kPortalQuestId && !portalUsed) {
            continue;
        }
        if (quest->Prop().actionType == GameActionType::GET_DAILY_BONUS && !bonusTrackOpen) {
            continue;
        }
        // A random key per quest and a sort by key make a shuffle: keys 0.7, 0.2 and 0.5 put the
        // second quest first, then the third, then the first. Each call draws new keys.
        keyed.emplace_back(key(random), quest.get());
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Quest*> out;
    for (const auto& [k, quest] : keyed) {
        out.push_back(quest);
    }
    return out;
}

std::vector<int32_t> QuestManager::SelectRandomQuests(int count) const {
    std::vector<int32_t> ids;
    for (Quest* quest : Candidates()) {
        if (static_cast<int>(ids.size()) >= count) {
            break;
        }
        ids.push_back(quest->Prop().id);
    }
    return ids;
}

void QuestManager::SetTodayQuests() {
    auto& data = UserAPI::GetQuestData();
    std::vector<int32_t> ids = data.todayQuests;
    // A full saved list survives a restart within the day; a shorter one is dropped and all its
    // places are drawn again.
    if (static_cast<int>(ids.size()) < QUEST_COUNT) {
        ids = SelectRandomQuests(QUEST_COUNT);
    }
    todayQuests_.clear();
    for (int32_t id : ids) {
        Quest* quest = FindQuest(id);
        if (!quest) {
            engine::Log::Error(kSource, "Quest with ID {} doesn't exist", id);
            continue;
        }
        if (std::find(todayQuests_.begin(), todayQuests_.end(), quest) == todayQuests_.end()) {
            todayQuests_.push_back(quest);
        }
    }
    // Fills places lost to unknown or repeated ids. Candidates come in a new random order, and too
    // few of them leave the day short.
    if (static_cast<int>(todayQuests_.size()) < QUEST_COUNT) {
        for (Quest* quest : Candidates()) {
            if (static_cast<int>(todayQuests_.size()) >= QUEST_COUNT) {
                break;
            }
            if (std::find(todayQuests_.begin(), todayQuests_.end(), quest) == todayQuests_.end()) {
                todayQuests_.push_back(quest);
            }
        }
    }
    // Saves what was really chosen, so a full set holds at the next start and dropped ids are
    // gone.
    data.todayQuests.clear();
    for (Quest* quest : todayQuests_) {
        data.todayQuests.push_back(quest->Prop().id);
    }
}

} // namespace game
