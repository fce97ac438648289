#pragma once
// The mission ladder of a season event: each mission asks for a number of one event item,
// pays its own reward when done, and the grand prize can be claimed once all are done. Only
// the first unpaid mission takes deliveries, and the event board merges items only up to its
// level. Progress lives in the save record's mission map under the theme's keys.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "game/data/tables/EventTypeData.h"

namespace game {

class EventMission {
public:
    // The strip's slider after 0 to 7 paid missions.
    static constexpr float missionProgressValues[8] = {0,     0.08f, 0.24f,  0.39f,
                                                       0.54f, 0.69f, 0.845f, 1.0f};

    // One mission and its reward as the strip shows them.
    struct Cell {
        int32_t CellIndex = 0;
        int32_t group = 0;
        int32_t value = 0;
        int32_t progress = 0;
        int32_t goal = 0;
        std::string key;
        std::string rewardKey;
        bool IsComplete() const { return progress >= goal; }
    };

    explicit EventMission(const EventTypeDataSO& settings);

    // Builds the strip from the saved progress (moving older stored entries over first).
    void CreateMission();

    const std::string& CompleteKey() const { return settings_.CompleteKey; }
    std::string ReceiveKey() const { return CompleteKey() + "_MissionCell_Complete_Receive"; }
    bool AllCompleted() const;
    int32_t MissionCellsCount() const { return static_cast<int32_t>(cells_.size()); }
    int32_t LastMissionIndex() const { return lastMissionIndex_; }
    const std::vector<Cell>& Cells() const { return cells_; }
    const EventTypeDataSO& Settings() const { return settings_; }
    bool IsRewardReceived(int32_t index) const;

    // Whether the current mission asks for this level; whether items of this level may merge.
    bool CanCompleteMission(int32_t level) const;
    bool GetValue(int32_t level) const;

    // Counts one delivered item of `level` into the first open mission of that level: its
    // progress is saved at once, and a current mission that is now done is paid and the count
    // advanced at once, so a run that ends during the strip's animation loses nothing. The
    // index of the mission that took it, or -1 when none did.
    int32_t Deliver(int32_t level, engine::Vec3 from = {});
    // Pays every done mission whose reward is still unpaid (each at most once).
    void GetRewardCheck();

    // The grand prize: claimable once every mission is done, paid at most once.
    bool CanReceive() const;
    bool ReceiveTotal(engine::Vec3 from = {});

    // Forgets the count and the grand prize's mark (a new run of the event's board).
    void ResetKey();

    // A delivery was counted (the mission's index); a mission was completed and paid.
    engine::Event<int32_t> OnMissionCompleted{"EventMission.OnMissionCompleted"};
    engine::Event<> OnUpdate{"EventMission.OnUpdate"};

private:
    std::string ThemeKey(const char* what, int32_t idx) const;
    void ReceiveReward(size_t index, engine::Vec3 from);

    const EventTypeDataSO& settings_;
    std::vector<Cell> cells_;
    int32_t lastMissionIndex_ = 0;
};

} // namespace game
