#pragma once
// The daily roulette: a wheel of eight slots spun once a day for free, once more for a rewarded
// ad (or 15 diamonds), then for diamonds at 10 more with each diamond spin of the day. Each kind
// of spin has its own wheel; every slot wins with the same weight. The day's counts live in the
// save record's log store and reset with their own day periods (a clock turned back resets
// nothing). A spin is charged and its slot drawn and kept as pending in one save; the slot is
// paid when the wheel stops, or at the next start when the game closed while it turned, so a
// spin is either paid or not charged.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/json/EnumNames.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/ItemType.h"

namespace game {

enum class ERouletteRewardConsumeType : int32_t { Free = 0, Ads = 1, Dia = 2 };
QUILLORY_ENUM_NAMES(ERouletteRewardConsumeType, Free, Ads, Dia)

// One slot of a wheel.
struct RouletteRewardInfo {
    int32_t number = 0;
    float probability = 0;
    ItemType itemType = ItemType::Dia;
    int32_t quantity = 0;
    std::string itemValue;
};

// The three wheels, fixed here.
class RouletteData {
public:
    static constexpr int kSlots = 8;
    RouletteData();
    const std::vector<RouletteRewardInfo>& Wheel(ERouletteRewardConsumeType type) const {
        return rewardConsumeData.at(type);
    }
    std::map<ERouletteRewardConsumeType, std::vector<RouletteRewardInfo>> rewardConsumeData;
};

// The draw over one wheel's running weights.
class RouletteController {
public:
    explicit RouletteController(const RouletteData& data) : data_(data) {}
    void CalculateChance(ERouletteRewardConsumeType type);
    // The first slot whose running weight reaches `r` (drawn in [0, total] when not given).
    const RouletteRewardInfo& DetermineReward(std::optional<float> r = std::nullopt);
    static float GetRotationForReward(int32_t rewardIndex);
    float TotalProbability() const { return totalProbability_; }

private:
    const RouletteData& data_;
    float totalProbability_ = 0;
    std::vector<std::pair<const RouletteRewardInfo*, float>> cumulativeProbabilities_;
};

class DailyRoulette {
public:
    static constexpr const char* FreeLogPrefix = "daily_freeRoulette";
    static constexpr const char* AdLogPrefix = "daily_adRoulette";
    static constexpr const char* DiaLogPrefix = "daily_diaRoulette";
    // The slot drawn but not paid yet: wheel × 8 + slot + 1, 0 for none.
    static constexpr const char* kPendingKey = "roulette/pending";
    static constexpr int32_t kAdSpinPrice = 15;
    static constexpr int32_t kDiaStep = 10;
    static constexpr const char* kAdPlacement = "roulette";

    DailyRoulette();
    ~DailyRoulette();
    // The run's, or nullptr.
    static DailyRoulette* Current();

    // The day checks of the three counts; pays a slot left pending by a run that ended while
    // the wheel turned.
    void Initialize();

    static bool GetReceived(const std::string& prefix);
    static void SetReceived(const std::string& prefix, bool value);
    static int32_t DiaReceived();

    // The wheel shown now and the price of the diamond button (0 while the free spin waits).
    ERouletteRewardConsumeType CurrentWheel() const;
    int32_t DiaPrice() const;
    bool FreeAvailable() const { return !GetReceived(FreeLogPrefix); }
    int32_t SpinsToday() const;
    const RouletteData& Data() const { return data_; }

    // The spins: each charges, marks and draws, keeping the slot pending; it answers the slot
    // (none when nothing was spun). The ad spin answers through `onSpun` once the ad has paid.
    std::optional<RouletteRewardInfo> SpinFree();
    void SpinAd(std::function<void(std::optional<RouletteRewardInfo>)> onSpun);
    std::optional<RouletteRewardInfo> SpinDia();
    // Pays the pending slot once, and copies the record to the cloud.
    void PayPending();
    bool HasPending() const;

    // Raised when the free spin is taken, and after every payment.
    engine::Event<> ChangeRewardValue{"DailyRoulette.ChangeRewardValue"};
    // A test's draw in [0, 100]; unset, the engine's random stream draws.
    std::function<float()> drawForTest;

    nlohmann::ordered_json Report() const;

private:
    std::optional<RouletteRewardInfo> Spin(ERouletteRewardConsumeType type);
    void CheckDay(std::unique_ptr<DateLifeCycle>& dlc, const char* prefix, bool visit);

    RouletteData data_;
    RouletteController controller_;
    // A slot drawn in this run whose wheel still turns; paid when it stops.
    bool inFlight_ = false;
    std::unique_ptr<DateLifeCycle> freeDlc_, adDlc_, diaDlc_;
    engine::Subscription report_;
};

} // namespace game
