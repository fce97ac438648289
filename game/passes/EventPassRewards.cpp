/*
 * Turns a pass table into reward cells, remembers which of them the player has taken, and pays a
 * cell on request. A cell's key names its received flag in the log data, while the last shown
 * level and the bought line sit in the event-pass save section under the type's name. No state is
 * held here, so cells built twice from the same table share their flags. ResetRun finds the flags
 * to clear by building the cells again, so it needs the table the run was claimed with.
 */
#include "game/passes/EventPassRewards.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/passes/EventPassManager.h"

namespace game {

namespace {

// The prefix keeps these flags apart from the other entries of the log store, which Pass.cpp also
// writes to.
std::string FlagKey(const EventPassCellProperty& cell) {
    return "event_pass_cell/" + cell.GetReceiveKey();
}

} // namespace

std::string EventPassCellProperty::GetReceiveKey() const {
    // The key lives in the save, so a change to its format, a type's name or a reward's idx makes
    // claimed cells read as unclaimed. Pass rewards of one row differ only in the last part:
    // position 0 with reward idx 2 ends in "/Pass/0/2".
    return fmt::format("{}/{}/", engine::EnumToString(eventType),
                       passCellType == PassCellType::Free ? "Free" : "Pass") +
           fmt::format("{}/{}", idx, rewardProperty.idx);
}

std::vector<std::vector<EventPassCellProperty>>
EventPassRewards::GenerateRewardProps(const EventPassSO& table) {
    std::vector<std::vector<EventPassCellProperty>> rows;
    for (int32_t p = 0; p < kLevelCount; ++p) {
        std::vector<EventPassCellProperty> row;
        // Positions count from 0 and table rows from 1, so p = 0 reads row 1 and p = 19 reads row
        // 20.
        const auto* level = table.Row(p + 1);
        if (level) {
            row.push_back({p, table.type, PassCellType::Free, level->basicRewardProperty});
            for (const auto& reward : level->passRewardProperty) {
                row.push_back({p, table.type, PassCellType::Pass, reward});
            }
        }
        // A missing row still adds an empty list, so that rows[p] stays the list of position p.
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<EventPassCellProperty> EventPassRewards::FinalCells(const EventPassSO& table) {
    std::vector<EventPassCellProperty> cells;
    for (const auto& reward : table.finalRewardProp.passRewardProperty) {
        // kFinalIdx is one past the last position, 19, so a final cell's key cannot match a level
        // cell's.
        cells.push_back({kFinalIdx, table.type, PassCellType::Pass, reward});
    }
    return cells;
}

bool EventPassRewards::IsReceived(const EventPassCellProperty& cell) {
    return UserAPI::GetLogData(FlagKey(cell), 0) == 1;
}

void EventPassRewards::SetReceived(const EventPassCellProperty& cell, bool received) {
    UserAPI::UpdateLogData(FlagKey(cell), received ? 1 : 0);
}

int32_t EventPassRewards::PrevLevel(EventPassType type) {
    const auto& levels = UserAPI::GetEventPass().prevLevel;
    auto it = levels.find(engine::EnumToString(type));
    return it == levels.end() ? 0 : it->second;
}

void EventPassRewards::SetPrevLevel(EventPassType type, int32_t level) {
    UserAPI::GetEventPass().prevLevel.insert_or_assign(engine::EnumToString(type), level);
}

bool EventPassRewards::IsPurchased(EventPassType type) {
    const auto& bought = UserAPI::GetEventPass().isPurchased;
    auto it = bought.find(engine::EnumToString(type));
    return it != bought.end() && it->second;
}

void EventPassRewards::SetPurchased(EventPassType type, bool purchased) {
    UserAPI::GetEventPass().isPurchased.insert_or_assign(engine::EnumToString(type), purchased);
}

// Cell positions start at 0, so a run at currentLevel 3 has reached positions 0, 1 and 2 but not
// 3. A type without a record has reached nothing.
bool EventPassRewards::IsReached(const EventPassManager& manager, const EventPassSO& table,
                                 const EventPassCellProperty& cell) {
    const auto* pass = manager.GetEventPass(cell.eventType);
    if (!pass) {
        return false;
    }
    if (cell.idx >= kFinalIdx) {
        // The final row waits for the whole table: with 20 rows it opens at currentLevel 20, the
        // same moment as nothing further is left to level.
        return pass->currentLevel >= static_cast<int32_t>(table.properties.size());
    }
    return cell.idx < pass->currentLevel;
}

EventPassRewards::Claim EventPassRewards::TryClaim(const EventPassManager& manager,
                                                   const EventPassSO& table,
                                                   const EventPassCellProperty& cell,
                                                   engine::Vec3 from) {
    // The order of the checks picks the answer the caller sees: a cell already taken says so even
    // after its run has ended, and an ended run says Over before the line or the level is looked
    // at.
    if (IsReceived(cell)) {
        return Claim::AlreadyReceived;
    }
    if (!manager.IsActive(cell.eventType)) {
        return Claim::Over;
    }
    if (cell.passCellType == PassCellType::Pass && !IsPurchased(cell.eventType)) {
        return Claim::Locked;
    }
    // The level dim covers unreached rows; the rule stands on its own all the same.
    if (!IsReached(manager, table, cell)) {
        return Claim::NotReached;
    }
    // The flag goes up before the payment, so a claim or a save made while Provide runs already
    // finds the cell taken. A failed grant takes it down again below, which leaves the cell
    // claimable.
    SetReceived(cell, true);
    const auto& reward = cell.rewardProperty;
    if (!GameItemProvider::Provide(reward.itemType, reward.qty,
                                   {.ThrowStartPos = from, .ItemValue = reward.itemValue})) {
        engine::Log::Error("EventPass", "[EventPass] reward {} not granted", cell.GetReceiveKey());
        SetReceived(cell, false);
        return Claim::Failed;
    }
    UserAPI::SaveAllData(false);
    return Claim::Granted;
}

// Pass-line cells count as well, so while the line is not bought this stays false for a table that
// has such cells.
bool EventPassRewards::AllReceived(const EventPassSO& table) {
    for (const auto& row : GenerateRewardProps(table)) {
        for (const auto& cell : row) {
            if (!IsReceived(cell)) {
                return false;
            }
        }
    }
    for (const auto& cell : FinalCells(table)) {
        if (!IsReceived(cell)) {
            return false;
        }
    }
    return true;
}

void EventPassRewards::ResetRun(const EventPassSO& table) {
    for (const auto& row : GenerateRewardProps(table)) {
        for (const auto& cell : row) {
            // Writes only to flags that are set, so cells never claimed get no needless entry in
            // the log store.
            if (IsReceived(cell)) {
                SetReceived(cell, false);
            }
        }
    }
    for (const auto& cell : FinalCells(table)) {
        if (IsReceived(cell)) {
            SetReceived(cell, false);
        }
    }
    SetPrevLevel(table.type, 0);
    SetPurchased(table.type, false);
}

} // namespace game
