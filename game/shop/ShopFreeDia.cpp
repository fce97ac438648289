/*
 * Pays free diamonds under a daily count and a wait, both read from the log store on each call.
 * IsReceivePossible rolls the day, clears a passed wait and then tests the two, and Reward repeats
 * that check before it pays.
 */
#include "game/shop/ShopFreeDia.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/TimeSpan.h"
#include "game/data/GameItemProvider.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/shop/ShopDaily.h"

namespace game {

void ShopFreeDia::UpdateDlc() {
    if (ShopDaily::Roll(kDayKey, TimeProvider::Now())) {
        UserAPI::UpdateLogData(kCountKey, 0);
        UserAPI::UpdateLogData(kReceiveTimeKey, 0);
    }
}

int64_t ShopFreeDia::ReceiveCount() {
    return std::max<int64_t>(0, UserAPI::GetLogData(kCountKey, 0));
}

int64_t ShopFreeDia::ReceiveFinishTimeTick() {
    return std::max<int64_t>(0, UserAPI::GetLogData(kReceiveTimeKey, 0));
}

bool ShopFreeDia::ClearPassedWait() {
    const auto end = ReceiveFinishTimeTick();
    if (end == 0 || TimeProvider::Now().Ticks() < end) {
        return false;
    }
    UserAPI::UpdateLogData(kReceiveTimeKey, 0);
    return true;
}

bool ShopFreeDia::IsReceivePossible() {
    UpdateDlc();
    ClearPassedWait();
    return ReceiveCount() < FREE_COUNT && ReceiveFinishTimeTick() == 0;
}

bool ShopFreeDia::Reward() {
    if (!IsReceivePossible()) {
        engine::Log::Warn("ShopFreeDia", "a free-diamond reward with none possible; nothing paid");
        return false;
    }
    const auto count = ReceiveCount() + 1;
    UserAPI::UpdateLogData(kCountKey, count);
    // Roll does nothing while no day is stored, so the first reward has to record one.
    ShopDaily::Stamp(kDayKey, TimeProvider::Now());
    const auto wait = TimeProvider::Now() + engine::TimeSpan(0, static_cast<int>(MIN), 0);
    // Counts 1 to 4 set a one-minute wait; count 5 stores 0, as the daily limit already blocks
    // more.
    UserAPI::UpdateLogData(kReceiveTimeKey, count < FREE_COUNT ? wait.Ticks() : 0);
    GameItemProvider::Provide(ItemType::Dia, FREE_DIA_QTY);
    // The diamonds are already provided, so a failed save is logged and the result stays true.
    if (!UserAPI::SaveAllData(false)) {
        engine::Log::Error("ShopFreeDia", "the free diamonds are not saved yet");
    }
    return true;
}

} // namespace game
