/*
 * Tracks a season event's missions in the save record and pays their rewards. CreateMission has to
 * run first: it fills the cells from the settings and saved counts, and until then no delivery
 * finds a mission. Deliver raises a cell's progress and, when the current mission is full, pays it
 * and moves lastMissionIndex_ on. That index is both the number of finished missions and the
 * position of the current one, and it is mirrored under CompleteKey, from which the grand prize
 * check reads it.
 */
#include "game/events/EventMission.h"

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

constexpr const char* kSource = "EventMission";

engine::OrderedMap<std::string, int32_t>& Progress() {
    return UserAPI::GetContentsData().eventMissionProgress;
}

// A key that was never stored reads as 0, the same as an unpaid mark or no progress.
int32_t Saved(const std::string& key) {
    auto it = Progress().find(key);
    return it == Progress().end() ? 0 : it->second;
}

// Changes the record in memory only; callers follow up with SaveAllData.
void Store(const std::string& key, int32_t value) {
    Progress().insert_or_assign(key, value);
}

} // namespace

// The settings are held by reference and must outlive the mission.
EventMission::EventMission(const EventTypeDataSO& settings) : settings_(settings) {}

// For row 2 the first theme gives "Progress_2", any other theme puts its own name and an
// underscore in front.
std::string EventMission::ThemeKey(const char* what, int32_t idx) const {
    // The first theme kept its keys without the theme's name.
    if (settings_.ContentsType == ContentsType::Valentine) {
        return std::string(what) + "_" + std::to_string(idx);
    }
    return engine::EnumToString(settings_.ContentsType) + "_" + what + "_" + std::to_string(idx);
}

void EventMission::CreateMission() {
    std::vector<std::string> keys = {CompleteKey(), ReceiveKey()};
    for (const auto& row : settings_.missionProperties) {
        keys.push_back(ThemeKey("Progress", row.idx));
    }
    for (const auto& row : settings_.rewardProperties) {
        keys.push_back(ThemeKey("RewardValue", row.idx));
    }
    for (const auto& key : keys) {
        // An older stored value is copied only when the record has no entry, so progress already
        // in the record is not overwritten on later starts.
        if (!Progress().contains(key) && engine::PlayerPrefs::HasKey(key)) {
            Store(key, engine::PlayerPrefs::GetInt(key));
        }
    }
    lastMissionIndex_ = Saved(CompleteKey());
    cells_.clear();
    for (size_t i = 0; i < settings_.missionProperties.size(); ++i) {
        const auto& row = settings_.missionProperties[i];
        Cell cell;
        cell.CellIndex = row.idx;
        cell.key = ThemeKey("Progress", row.idx);
        // Missions and rewards are paired by position in their lists, so each mission needs a
        // reward row at the same place; the key then uses that reward row's own idx.
        cell.rewardKey = ThemeKey("RewardValue", settings_.rewardProperties[i].idx);
        cell.progress = Saved(cell.key);
        cell.goal = row.qty;
        // Compares the row's idx with the count of finished missions. With a count of 2, a full
        // row of idx 3 starts again from 0, while rows of idx 2 or lower keep their progress.
        if (lastMissionIndex_ < cell.CellIndex && cell.progress >= cell.goal) {
            // Done in an earlier run of the theme: this run asks for it again.
            cell.progress = 0;
            Store(cell.key, 0);
        }
        // Clears the paid mark as well, so a mission asked for again can pay again.
        if (lastMissionIndex_ < cell.CellIndex) {
            Store(cell.rewardKey, 0);
        }
        // An item text that does not parse leaves group and value at 0.
        if (auto id = GameResLoader::ParseIdentity(row.itemValue)) {
            cell.group = id->first;
            cell.value = id->second;
        }
        cells_.push_back(std::move(cell));
    }
    UserAPI::SaveAllData(false);
}

// An empty ladder does not count as completed, which keeps the grand prize closed before
// CreateMission has run.
bool EventMission::AllCompleted() const {
    return !cells_.empty() && Saved(CompleteKey()) >= MissionCellsCount();
}

bool EventMission::IsRewardReceived(int32_t index) const {
    return index >= 0 && index < MissionCellsCount() && Saved(cells_[index].rewardKey) == 1;
}

// Once the last mission is done the index equals the cell count, so the range test comes first and
// the answer is false.
bool EventMission::CanCompleteMission(int32_t level) const {
    return lastMissionIndex_ < MissionCellsCount() && cells_[lastMissionIndex_].value == level;
}

// The opposite end case to CanCompleteMission: a finished ladder lifts the cap and every level may
// merge. While a mission asks for level 5, levels up to 4 may.
bool EventMission::GetValue(int32_t level) const {
    return lastMissionIndex_ >= MissionCellsCount() || level < cells_[lastMissionIndex_].value;
}

// Full cells are skipped, so when two missions want the same level the later one fills only after
// the earlier. With a goal of 3 and progress 2, one delivery makes 3 and completes the cell.
int32_t EventMission::Deliver(int32_t level, engine::Vec3 from) {
    for (size_t i = 0; i < cells_.size(); ++i) {
        auto& cell = cells_[i];
        if (cell.value != level || cell.IsComplete()) {
            continue;
        }
        cell.progress += 1;
        Store(cell.key, cell.progress);
        // Raised before any payment, so listeners still see the old LastMissionIndex; OnUpdate
        // comes after the index has advanced and been saved.
        OnMissionCompleted.Raise(static_cast<int32_t>(i));
        if (lastMissionIndex_ < MissionCellsCount() && cells_[lastMissionIndex_].IsComplete()) {
            ReceiveReward(static_cast<size_t>(lastMissionIndex_), from);
            lastMissionIndex_ += 1;
            Store(CompleteKey(), lastMissionIndex_);
            UserAPI::SaveAllData(false);
            OnUpdate.Raise();
        } else {
            UserAPI::SaveAllData(false);
        }
        return static_cast<int32_t>(i);
    }
    return -1;
}

// A paid mark of 1 makes a repeated call harmless, which GetRewardCheck relies on when it walks
// all finished missions.
void EventMission::ReceiveReward(size_t index, engine::Vec3 from) {
    if (index >= cells_.size() || index >= settings_.rewardProperties.size() ||
        Saved(cells_[index].rewardKey) == 1) {
        return;
    }
    const auto& row = settings_.rewardProperties[index];
    GameItemProvider::Params params;
    params.ThrowStartPos = from;
    params.ItemValue = row.itemValue;
    params.ThrowingBoardItem = row.itemType == ItemType::BoardItem;
    if (!GameItemProvider::Provide(row.itemType, row.qty, params)) {
        engine::Log::Warn(kSource, "the reward of mission {} of {} was not granted", row.idx,
                          engine::EnumToString(settings_.ContentsType));
    }
    // Marked after the attempt whatever its outcome, so a reward that was not granted leaves a
    // warning in the log and is not tried again.
    Store(cells_[index].rewardKey, 1);
    UserAPI::SaveAllData(false);
}

// Looks only at missions before the current one, because those are the ones already counted as
// finished.
void EventMission::GetRewardCheck() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].IsComplete() && static_cast<int32_t>(i) < lastMissionIndex_) {
            ReceiveReward(i, {});
        }
    }
}

bool EventMission::CanReceive() const {
    return AllCompleted() && Saved(ReceiveKey()) == 0;
}

bool EventMission::ReceiveTotal(engine::Vec3 from) {
    if (!CanReceive()) {
        return false;
    }
    const auto& row = settings_.totalReward;
    GameItemProvider::Params params;
    params.ThrowStartPos = from;
    params.ItemValue = row.itemValue;
    params.ThrowingBoardItem = row.itemType == ItemType::BoardItem;
    if (!GameItemProvider::Provide(row.itemType, row.qty, params)) {
        engine::Log::Warn(kSource, "the grand prize of {} was not granted",
                          engine::EnumToString(settings_.ContentsType));
    }
    // Set before the analytics step; from here CanReceive is false and a second claim returns
    // early.
    Store(ReceiveKey(), 1);
    UserAPI::SaveAllData(false);
    std::string event = "mini_" + engine::EnumToString(settings_.ContentsType) + "_reward_complete";
    // The used-content mark limits the event to one report per theme, even if ResetKey later
    // allows the prize to be claimed again.
    if (!GameLog::IsUsedContent("analytics/" + event)) {
        GameLog::UseContent("analytics/" + event);
        GameAnalytics::CustomEvent(event, false);
    }
    return true;
}

// Mission progress and paid marks stay in the record. With the count back at 0, a following
// CreateMission clears the marks of rows with an idx above 0 and restarts those that are full.
void EventMission::ResetKey() {
    Progress().erase(CompleteKey());
    Progress().erase(ReceiveKey());
    lastMissionIndex_ = 0;
}

} // namespace game
