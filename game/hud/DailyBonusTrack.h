#pragma once
// The daily bonus track: a row of small rewards claimed one after another during a day. The
// next cell opens a minute after the previous claim; every third cell asks for a rewarded
// video; at the first check of a new day the track starts again from its first cell. The
// position of the last claim and the time the next cell opens live in the save record's log
// store; the day is a period "daily_bonus_track" that ends at midnight.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/time/TimeSpan.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/tables/DailyBonusRewardData.h"

namespace game {

class DailyBonusTrack {
public:
    static constexpr const char* kReceivedIdxKey = "daily_bonus_track/received_idx";
    static constexpr const char* kFinishTimeKey = "daily_bonus_track/finish_time_tick";
    static constexpr const char* kPeriodId = "daily_bonus_track";
    static constexpr int kWaitMinutes = 1;
    // Claims after which the track's button drops the partner art.
    static constexpr int kPartnerArtClaims = 10;

    explicit DailyBonusTrack(const DailyBonusRewardData& table);
    static DailyBonusTrack* TryGet();

    int RowCount() const { return static_cast<int>(table_.properties.size()); }
    const RewardProperty* Row(int index) const;
    // Every third cell (positions 2, 5, 8, ...) asks for a video.
    static bool IsAdCell(int index) { return index % 3 == 2; }

    int ReceivedIdx() const;
    void SetReceivedIdx(int index);
    int64_t FinishTimeTick() const;
    void SetFinishTimeTick(int64_t ticks);
    // The cell that can be claimed next; RowCount() once the day's track is done.
    int NextIndex() const { return ReceivedIdx() + 1; }
    // The next cell is claimable now: some left today and no wait running. The first cell of a
    // day never waits. Raises OnRewardAvailable at every call that answers true.
    bool IsReceivePossible();
    // The next cell's wait: the time it opens minus now (negative once open).
    engine::TimeSpan GetRemainingTime() const;
    // A new day starts the track again from its first cell; safe to call any number of times.
    void UpdateDlc();
    // Pays the cell at `index` and starts the next cell's wait. False, and nothing paid, for a
    // cell that is not the next one or not open yet, or a video cell claimed without its video.
    bool Claim(int index, bool afterVideo = false);

    nlohmann::ordered_json Report() const;

private:
    bool IsOpen(int index) const;
    void EnsurePeriod();

    const DailyBonusRewardData& table_;
    std::unique_ptr<DateLifeCycle> dlc_;
};

} // namespace game
