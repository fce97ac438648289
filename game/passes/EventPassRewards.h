#pragma once
// The rewards of a weekday event pass's run: the free and pass-line cells of its 20 levels and
// the final row, their received flags (one per cell, in the log store), the level the screen
// last showed, whether the pass line is bought, and the claim itself. A cell pays once, only
// while its run goes on, only for a level reached, and a pass-line cell only once the line is
// bought.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/EventPassType.h"
#include "game/data/tables/EventTypeData.h"
#include "game/passes/EventPassSO.h"

namespace game {

class EventPassManager;

enum class PassCellType : int32_t { Free = 0, Pass = 1 };

struct EventPassCellProperty {
    // Row position 0..19 (level idx + 1), or the final row.
    int32_t idx = 0;
    EventPassType eventType = EventPassType::None;
    PassCellType passCellType = PassCellType::Free;
    MissionCellProperty rewardProperty;

    // "<Type>/<Free|Pass>/<idx>/<reward idx>".
    std::string GetReceiveKey() const;
};

class EventPassRewards {
public:
    static constexpr int32_t kLevelCount = 20;
    // The idx of the final row's cells.
    static constexpr int32_t kFinalIdx = 20;

    enum class Claim { Granted, AlreadyReceived, Locked, NotReached, Over, Failed };

    // One list per level position 0..19: the free cell first, then the pass-line cells.
    static std::vector<std::vector<EventPassCellProperty>>
    GenerateRewardProps(const EventPassSO& table);
    static std::vector<EventPassCellProperty> FinalCells(const EventPassSO& table);

    static bool IsReceived(const EventPassCellProperty& cell);
    static void SetReceived(const EventPassCellProperty& cell, bool received);
    static int32_t PrevLevel(EventPassType type);
    static void SetPrevLevel(EventPassType type, int32_t level);
    static bool IsPurchased(EventPassType type);
    static void SetPurchased(EventPassType type, bool purchased);

    // Whether the level of the cell is reached by the run (the final row after the last level).
    static bool IsReached(const EventPassManager& manager, const EventPassSO& table,
                          const EventPassCellProperty& cell);
    // Pays the cell once (thrown from `from`) and saves.
    static Claim TryClaim(const EventPassManager& manager, const EventPassSO& table,
                          const EventPassCellProperty& cell, engine::Vec3 from);
    // Every cell of the run received.
    static bool AllReceived(const EventPassSO& table);
    // A new run: no cell received, no level shown, the line not bought.
    static void ResetRun(const EventPassSO& table);
};

} // namespace game
