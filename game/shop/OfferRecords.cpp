/*
 * Keeps offer flags, counts, window ends and repeating periods in the save record, and pays a
 * one-time gift. Flags, counts and window ends share one log store, so their keys must differ;
 * period ends live in dateCycle. Callers finish a change with Save, except for the gift, which
 * saves itself.
 */
#include "game/shop/OfferRecords.h"

#include "engine/core/Log.h"
#include "game/data/GameItemProvider.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"

namespace game {

bool OfferRecords::Flag(const std::string& key) {
    return UserAPI::GetLogData(key, 0) == 1;
}

void OfferRecords::SetFlag(const std::string& key, bool value) {
    UserAPI::UpdateLogData(key, value ? 1 : 0);
}

// A first period is started but answers false. With an end at midnight, a call at 09:00 stores
// next and answers true; a second call finds time left and answers false.
bool OfferRecords::RollCycle(const std::string& cycleId, engine::DateTime next) {
    auto& cycles = UserAPI::GetLifeCycle().dateCycle;
    auto it = cycles.find(cycleId);
    if (it == cycles.end() || it->second <= 0) {
        cycles[cycleId] = next.Ticks();
        return false;
    }
    if (engine::DateTime(it->second) - TimeProvider::Now() > engine::TimeSpan::Zero()) {
        return false;
    }
    it->second = next.Ticks();
    return true;
}

engine::TimeSpan OfferRecords::CycleRemain(const std::string& cycleId) {
    const auto& cycles = UserAPI::GetLifeCycle().dateCycle;
    auto it = cycles.find(cycleId);
    if (it == cycles.end() || it->second <= 0) {
        return engine::TimeSpan::Zero();
    }
    // Not clamped: the span is negative once the end has passed and RollCycle has not moved it.
    return engine::DateTime(it->second) - TimeProvider::Now();
}

engine::DateTime OfferRecords::WindowEnd(const std::string& key) {
    const auto end = UserAPI::GetLogData(key, 0);
    return end > 0 ? engine::DateTime(end) : engine::DateTime();
}

void OfferRecords::SetWindowEnd(const std::string& key, engine::DateTime end) {
    UserAPI::UpdateLogData(key, end.Ticks());
}

int64_t OfferRecords::Count(const std::string& key, int64_t def) {
    return UserAPI::GetLogData(key, def);
}

void OfferRecords::SetCount(const std::string& key, int64_t value) {
    UserAPI::UpdateLogData(key, value);
}

void OfferRecords::Save() {
    UserAPI::SaveAllData(false);
}

bool OfferRecords::FreeDiamondGiftTaken() {
    return Flag(UserController::kFreeDiaReceivedKey);
}

bool OfferRecords::TakeFreeDiamondGift(int32_t diamonds) {
    if (FreeDiamondGiftTaken()) {
        return false;
    }
    // Diamonds and mark are both set before the save, so they are stored together. A failed save
    // is logged and still answers true, as the gift was given.
    GameItemProvider::Provide(ItemType::Dia, diamonds);
    SetFlag(UserController::kFreeDiaReceivedKey, true);
    if (!UserAPI::SaveAllData(false)) {
        engine::Log::Error("UIFreeDiaGift", "the free diamond gift is not saved yet");
    }
    return true;
}

} // namespace game
