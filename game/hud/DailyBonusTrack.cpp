/*
 * Pays a row of rewards one cell at a time, with only the last claimed index and the next opening
 * time kept in the user's log data. IsReceivePossible and Claim run UpdateDlc first, so a new day
 * takes effect before they judge a cell. GetRemainingTime and Report only read, and show the state
 * left by the last such check.
 */
#include "game/hud/DailyBonusTrack.h"

#include "game/data/BoardLinks.h"
#include "game/data/GameActionType.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"

namespace game {

DailyBonusTrack::DailyBonusTrack(const DailyBonusRewardData& table) : table_(table) {}

DailyBonusTrack* DailyBonusTrack::TryGet() {
    return GameRun::FindCurrent<DailyBonusTrack>();
}

const RewardProperty* DailyBonusTrack::Row(int index) const {
    if (index < 0 || index >= RowCount()) {
        return nullptr;
    }
    return &table_.properties[static_cast<size_t>(index)];
}

// With nothing stored the answer is -1, which makes NextIndex 0, the first cell.
int DailyBonusTrack::ReceivedIdx() const {
    return static_cast<int>(UserAPI::GetLogData(kReceivedIdxKey, -1));
}

void DailyBonusTrack::SetReceivedIdx(int index) {
    UserAPI::UpdateLogData(kReceivedIdxKey, index);
}

int64_t DailyBonusTrack::FinishTimeTick() const {
    return UserAPI::GetLogData(kFinishTimeKey, 0);
}

void DailyBonusTrack::SetFinishTimeTick(int64_t ticks) {
    UserAPI::UpdateLogData(kFinishTimeKey, ticks);
}

bool DailyBonusTrack::IsOpen(int index) const {
    if (index != NextIndex() || index >= RowCount()) {
        return false;
    }
    // With nothing claimed the stored time is ignored. UpdateDlc resets only the index, so a time
    // left from yesterday must not hold back the first cell.
    return ReceivedIdx() < 0 || FinishTimeTick() <= TimeProvider::Now().Ticks();
}

bool DailyBonusTrack::IsReceivePossible() {
    UpdateDlc();
    if (!IsOpen(NextIndex())) {
        return false;
    }
    GameEvents::OnRewardAvailable().Raise();
    return true;
}

engine::TimeSpan DailyBonusTrack::GetRemainingTime() const {
    return engine::TimeSpan(FinishTimeTick() - TimeProvider::Now().Ticks());
}

void DailyBonusTrack::EnsurePeriod() {
    if (!dlc_) {
        dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kPeriodId);
    }
}

void DailyBonusTrack::UpdateDlc() {
    EnsurePeriod();
    if (!dlc_->CheckExpired()) {
        return;
    }
    // Moves the end of the period on, so the track is not reset again at the next check of the
    // same day.
    dlc_->RefreshEndDate();
    SetReceivedIdx(-1);
}

bool DailyBonusTrack::Claim(int index, bool afterVideo) {
    UpdateDlc();
    const auto* row = Row(index);
    if (row == nullptr || !IsOpen(index) || (IsAdCell(index) && !afterVideo)) {
        return false;
    }
    // Marked before the reward flies, so the record keeps both or neither.
    SetReceivedIdx(index);
    // With 10 cells, claiming index 3 opens index 4 a minute from now. Claiming index 9 is the
    // last, so the time becomes 0 and Report shows no opening time.
    SetFinishTimeTick(index + 1 < RowCount()
                          ? TimeProvider::Now().Ticks() +
                                engine::TimeSpan::FromMinutes(kWaitMinutes).Ticks()
                          : 0);
    if (auto* links = IBoardLinks::Current()) {
        links->SetDailyQuestProgress(GameActionType::GET_DAILY_BONUS, 1);
    }
    GameItemProvider::Params params;
    params.ItemValue = row->itemValue;
    GameItemProvider::Provide(row->itemType, row->qty, params);
    GameEvents::OnRemainingTimeChanged().Raise(engine::TimeSpan::Zero());
    return true;
}

nlohmann::ordered_json DailyBonusTrack::Report() const {
    int next = NextIndex();
    return {{"nextCell", next},
            {"cells", RowCount()},
            {"opensAt", FinishTimeTick() > 0
                            ? engine::DateTime(FinishTimeTick()).ToString("yyyy-MM-dd HH:mm:ss")
                            : std::string()},
            {"waitSeconds", FinishTimeTick() > TimeProvider::Now().Ticks()
                                ? static_cast<int64_t>(GetRemainingTime().TotalSeconds())
                                : 0},
            {"nextIsVideo", next < RowCount() && IsAdCell(next)}};
}

} // namespace game
