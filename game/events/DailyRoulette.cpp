/*
 * Runs a daily prize wheel with three stages: a free spin, then one for an ad or diamonds, then
 * diamond spins at a rising price. Each spin method first calls Initialize, which pays a spin left
 * over from before and checks the day marks, then refuses if a spin is still pending or another
 * wheel is due. Spin draws a slot and saves it as a pending number in the user's log data;
 * PayPending later decodes that number, grants the reward and frees the wheel for the next spin.
 * The marks also live in the log data, so the current wheel, price and count are worked out from
 * them on demand.
 */
#include "game/events/DailyRoulette.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/StateReport.h"
#include "game/board/IBoardServices.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"

namespace game {

using engine::Log;

namespace {

constexpr const char* kLog = "DailyRoulette";
// Eight slots of 12.5 add up to 100, but the draw uses the summed total, so weights may change
// without keeping that sum.
constexpr float kWeight = 12.5f;

RouletteRewardInfo Slot(int32_t number, ItemType type, int32_t qty, std::string value = {}) {
    return {number, kWeight, type, qty, std::move(value)};
}

std::string ReceivedKey(const std::string& prefix) {
    return prefix + "/received";
}

} // namespace

// A slot's number must equal its position in its list: Spin stores the number and PayPending uses
// it as an index. Each list also needs kSlots entries, or a decoded number could point past its
// end.
RouletteData::RouletteData() {
    using enum ItemType;
    rewardConsumeData[ERouletteRewardConsumeType::Free] = {
        Slot(0, Dia, 1), Slot(1, Dia, 2), Slot(2, Dia, 3), Slot(3, Dia, 4),
        Slot(4, Dia, 5), Slot(5, Dia, 6), Slot(6, Dia, 7), Slot(7, Dia, 10)};
    rewardConsumeData[ERouletteRewardConsumeType::Ads] = {Slot(0, Dia, 5),
                                                          Slot(1, Dia, 10),
                                                          Slot(2, Dia, 15),
                                                          Slot(3, Dia, 15),
                                                          Slot(4, Dia, 20),
                                                          Slot(5, Dia, 25),
                                                          Slot(6, BoardItem, 1, "400_3"),
                                                          Slot(7, BoardItem, 1, "600_3")};
    rewardConsumeData[ERouletteRewardConsumeType::Dia] = {Slot(0, Dia, 12),
                                                          Slot(1, Energy, 25),
                                                          Slot(2, BoardItem, 1, "400_3"),
                                                          Slot(3, BoardItem, 1, "600_3"),
                                                          Slot(4, BoardItem, 1, "1001_1"),
                                                          Slot(5, BoardItem, 1, "1002_1"),
                                                          Slot(6, BoardItem, 1, "1003_1"),
                                                          Slot(7, BoardItem, 1, "1005_1")};
}

// Builds running totals for one wheel: 12.5, 25, 37.5 and so on up to 100. The entries point into
// data_, so its lists must not change between this call and DetermineReward.
void RouletteController::CalculateChance(ERouletteRewardConsumeType type) {
    cumulativeProbabilities_.clear();
    totalProbability_ = 0;
    for (const auto& slot : data_.Wheel(type)) {
        totalProbability_ += slot.probability;
        cumulativeProbabilities_.emplace_back(&slot, totalProbability_);
    }
}

// Needs CalculateChance first, as an empty list has no front to fall back on. The first running
// total that reaches the draw wins: 30 passes over 12.5 and 25 and stops at 37.5, which is slot 2.
// A given r replaces the random draw; one above the total yields the first slot.
const RouletteRewardInfo& RouletteController::DetermineReward(std::optional<float> r) {
    float draw = r ? *r
                   : std::uniform_real_distribution<float>(0, totalProbability_)(
                         engine::Engine::Current().random());
    for (const auto& [slot, running] : cumulativeProbabilities_) {
        if (running >= draw) {
            return *slot;
        }
    }
    return *cumulativeProbabilities_.front().first;
}

// Assumes slices of equal width: with 8 slots, index 3 gives 360 / 8 * 3 = 135 degrees.
float RouletteController::GetRotationForReward(int32_t rewardIndex) {
    return 360.f / RouletteData::kSlots * static_cast<float>(rewardIndex);
}

DailyRoulette::DailyRoulette() : controller_(data_) {
    report_ = engine::StateReport::Add("roulette", [this] { return Report(); });
}

DailyRoulette::~DailyRoulette() = default;

DailyRoulette* DailyRoulette::Current() {
    return GameRun::FindCurrent<DailyRoulette>();
}

bool DailyRoulette::GetReceived(const std::string& prefix) {
    return UserAPI::GetLogData(ReceivedKey(prefix), 0) == 1;
}

void DailyRoulette::SetReceived(const std::string& prefix, bool value) {
    UserAPI::UpdateLogData(ReceivedKey(prefix), value ? 1 : 0);
}

// Under the diamond prefix the same kind of key holds a count, not a flag, so GetReceived, which
// tests for exactly 1, does not suit it.
int32_t DailyRoulette::DiaReceived() {
    return static_cast<int32_t>(UserAPI::GetLogData(ReceivedKey(DiaLogPrefix), 0));
}

// Creates the day timer on the first call and, once the day has expired, zeroes the mark and
// starts the next period. The callback keeps the prefix pointer, not a copy, so the text must
// outlive the timer.
void DailyRoulette::CheckDay(std::unique_ptr<DateLifeCycle>& dlc, const char* prefix, bool visit) {
    if (!dlc) {
        dlc = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, prefix, [prefix, visit] {
            UserAPI::UpdateLogData(ReceivedKey(prefix), 0);
            if (visit) {
                GameLog::VisitContent(prefix);
            }
        });
    }
    if (dlc->CheckExpired()) {
        UserAPI::UpdateLogData(ReceivedKey(prefix), 0);
        dlc->RefreshEndDate();
    }
}

void DailyRoulette::Initialize() {
    // A pending spin with inFlight_ unset was not drawn by this object and is paid at once. One
    // drawn here is left for PayPending, so that calling a spin method again does not pay it
    // early.
    if (HasPending() && !inFlight_) {
        Log::Info(kLog, "the last spin stopped before it was paid; paying it now");
        PayPending();
    }
    CheckDay(freeDlc_, FreeLogPrefix, true);
    CheckDay(adDlc_, AdLogPrefix, true);
    CheckDay(diaDlc_, DiaLogPrefix, false);
}

// The order is fixed: free, then ad, then diamonds. Zeroing the free mark alone brings the free
// wheel back, whatever the other marks say.
ERouletteRewardConsumeType DailyRoulette::CurrentWheel() const {
    if (!GetReceived(FreeLogPrefix)) {
        return ERouletteRewardConsumeType::Free;
    }
    return GetReceived(AdLogPrefix) ? ERouletteRewardConsumeType::Dia
                                    : ERouletteRewardConsumeType::Ads;
}

int32_t DailyRoulette::DiaPrice() const {
    switch (CurrentWheel()) {
    case ERouletteRewardConsumeType::Free:
        return 0;
    case ERouletteRewardConsumeType::Ads:
        return kAdSpinPrice;
    case ERouletteRewardConsumeType::Dia:
        break;
    }
    // Rises by one step per diamond spin already made: with two made today, the next costs three
    // times kDiaStep.
    return kDiaStep + kDiaStep * DiaReceived();
}

int32_t DailyRoulette::SpinsToday() const {
    return (GetReceived(FreeLogPrefix) ? 1 : 0) + (GetReceived(AdLogPrefix) ? 1 : 0) +
           DiaReceived();
}

bool DailyRoulette::HasPending() const {
    return UserAPI::GetLogData(kPendingKey, 0) > 0;
}

// Callers set the day's mark and take any payment before this, because the save below has to
// include them.
std::optional<RouletteRewardInfo> DailyRoulette::Spin(ERouletteRewardConsumeType type) {
    controller_.CalculateChance(type);
    std::optional<float> r;
    if (drawForTest) {
        r = drawForTest();
    }
    const auto& slot = controller_.DetermineReward(r);
    // Packs wheel and slot into one number, with 1 added so that 0 can mean nothing pending. With
    // 8 slots, wheel value 2 and slot 3 give 2 * 8 + 3 + 1 = 20; PayPending gets them back as 19 /
    // 8 = 2 and 19 % 8 = 3.
    UserAPI::UpdateLogData(kPendingKey,
                           static_cast<int64_t>(type) * RouletteData::kSlots + slot.number + 1);
    inFlight_ = true;
    // The charge, the day's mark and the drawn slot reach the disk together.
    UserAPI::SaveAllData(false);
    return slot;
}

std::optional<RouletteRewardInfo> DailyRoulette::SpinFree() {
    Initialize();
    if (HasPending() || CurrentWheel() != ERouletteRewardConsumeType::Free) {
        return std::nullopt;
    }
    SetReceived(FreeLogPrefix, true);
    auto slot = Spin(ERouletteRewardConsumeType::Free);
    ChangeRewardValue.Raise();
    return slot;
}

void DailyRoulette::SpinAd(std::function<void(std::optional<RouletteRewardInfo>)> onSpun) {
    Initialize();
    if (HasPending() || CurrentWheel() != ERouletteRewardConsumeType::Ads) {
        onSpun(std::nullopt);
        return;
    }
    // Both ad callbacks need the one onSpun that was moved in, so they share it.
    auto shared = std::make_shared<decltype(onSpun)>(std::move(onSpun));
    IBoardServices::RewardedAd(
        kAdPlacement,
        [this, shared] {
            // The day may have moved on while the ad played.
            if (HasPending() || CurrentWheel() != ERouletteRewardConsumeType::Ads) {
                (*shared)(std::nullopt);
                return;
            }
            SetReceived(AdLogPrefix, true);
            (*shared)(Spin(ERouletteRewardConsumeType::Ads));
        },
        [shared] { (*shared)(std::nullopt); });
}

std::optional<RouletteRewardInfo> DailyRoulette::SpinDia() {
    Initialize();
    // Read once, before any mark changes, so the payment and the spin below concern the same
    // wheel.
    auto wheel = CurrentWheel();
    auto* wallet = UserController::Instance();
    if (HasPending() || wheel == ERouletteRewardConsumeType::Free || !wallet) {
        return std::nullopt;
    }
    // Too few diamonds: the wallet refuses and offers more; nothing is spun or marked.
    if (!wallet->AddDia(-DiaPrice())) {
        return std::nullopt;
    }
    if (wheel == ERouletteRewardConsumeType::Dia) {
        UserAPI::UpdateLogData(ReceivedKey(DiaLogPrefix), DiaReceived() + 1);
        return Spin(ERouletteRewardConsumeType::Dia);
    }
    // Diamonds paid in place of the ad use up the ad mark and leave the diamond count alone, so
    // the first spin on the diamond wheel still costs a single step.
    SetReceived(AdLogPrefix, true);
    return Spin(ERouletteRewardConsumeType::Ads);
}

// Calling it with nothing pending only clears inFlight_, so a repeated call grants nothing more.
void DailyRoulette::PayPending() {
    inFlight_ = false;
    auto pending = UserAPI::GetLogData(kPendingKey, 0);
    if (pending <= 0) {
        return;
    }
    UserAPI::UpdateLogData(kPendingKey, 0);
    auto type = static_cast<ERouletteRewardConsumeType>((pending - 1) / RouletteData::kSlots);
    auto number = static_cast<size_t>((pending - 1) % RouletteData::kSlots);
    // The remainder keeps the slot number below kSlots, but the wheel value comes from stored data
    // and must be checked before the lookup.
    if (!data_.rewardConsumeData.contains(type)) {
        Log::Error(kLog, "unreadable pending spin {}; dropped", pending);
        return;
    }
    const auto& slot = data_.Wheel(type)[number];
    GameItemProvider::Params params;
    params.ItemValue = slot.itemValue;
    // A refused grant is logged and not tried again, since the pending mark is already cleared.
    if (!GameItemProvider::Provide(slot.itemType, slot.quantity, params)) {
        Log::Error(kLog, "the reward {} x{} {} was not granted",
                   engine::EnumToString(slot.itemType), slot.quantity, slot.itemValue);
    }
    // The payment and the cleared mark are saved together, and copied to the cloud.
    UserAPI::SaveAllData(true);
    ChangeRewardValue.Raise();
}

// Reads the stored marks without running the day check, so asking for a report neither pays nor
// resets a spin.
nlohmann::ordered_json DailyRoulette::Report() const {
    nlohmann::ordered_json report;
    report["wheel"] = engine::EnumToString(CurrentWheel());
    report["spinsToday"] = SpinsToday();
    report["freeUsed"] = GetReceived(FreeLogPrefix);
    report["adUsed"] = GetReceived(AdLogPrefix);
    report["diaSpins"] = DiaReceived();
    report["nextPrice"] = DiaPrice();
    report["pending"] = HasPending();
    return report;
}

} // namespace game
