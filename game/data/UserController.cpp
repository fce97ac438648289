/*
 * Changes the balances and the level in the save record and tells the rest of the game about it. A
 * wallet change is first checked by Refused, then added without wrapping, then passed on to
 * quests, HUD numbers, offers or events as its kind needs. Levels depend on the parsed table, so
 * InitUserController has to run before experience is added. Quests, HUD targets and offers are
 * reached through WalletLinks and may be absent; the balance changes all the same.
 */
#include "game/data/UserController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UITextValueUpdater.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/GameTables.h"

namespace game {

namespace {

constexpr const char* kSource = "UserController";
// How long a HUD number waits before counting up, so that it starts when the icons arrive.
constexpr float kMonitorResumeSeconds = 0.5f;
// Experience needed on a level when the table has nothing to say.
constexpr int64_t kFallbackExp = 1;

// For the record's 32-bit fields: a value out of range stops at the nearer end, so 3,000,000,000
// becomes 2,147,483,647.
int32_t ClampInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Adds without wrapping past the type's ends.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_add_overflow(a, b, &out)) {
        // A sum can only overflow when both numbers have the same sign, so the sign of b tells
        // which end was passed.
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return out;
}

// True when a spend is larger than the balance. A gain or zero is never refused, and spending the
// exact balance is allowed: with 50 held, -50 passes and -51 does not.
bool Refused(const char* what, int64_t held, int64_t value) {
    if (value >= 0 || held + value >= 0) {
        return false;
    }
    engine::Log::Warn(kSource, "a spend of {} {} is refused: the wallet holds {}", -value, what,
                      held);
    return true;
}

} // namespace

UserController* UserController::Instance() {
    return GameRun::Registered<UserController>();
}

void UserController::Awake() {
    // Only the first controller of a run registers and adds the report; a further one leaves both
    // as they are.
    if (GameRun::TryCurrent() && !Instance() && GameRun::Register(this)) {
        report_ = engine::StateReport::Add("wallet", [this] {
            const auto& asset = UserAPI::GetAssetData();
            const auto& level = UserAPI::GetLevelData();
            nlohmann::ordered_json wallet = {
                {"Energy", asset.Energy}, {"Gold", asset.Gold},   {"Dia", asset.Dia},
                {"Star", asset.Star},     {"Level", level.Level}, {"Exp", level.Exp},
                {"MaxExp", MaxExp()},
            };
            if (energyCharge_ && !energyCharge_->IsFull) {
                wallet["EnergyChargeIn"] = energyCharge_->RemainTimeStr;
            }
            wallet["BoostEnergy"] = IsBoostEnergy();
            wallet["UnlimitedEnergy"] = IsUnlimitedEnergy();
            return wallet;
        });
    }
}

void UserController::OnDestroy() {
    GameRun::Unregister(this);
    // The report's callback captures this object, so it must not outlive it.
    report_.Reset();
}

UserData& UserController::userData() const {
    return UserAPI::GetAllData();
}

// Awaits nothing: the overload below does all the work before the task completes.
engine::Task<> UserController::InitUserController() {
    InitUserController(GameTables::Get().levelUpExpData);
    co_return;
}

void UserController::InitUserController(const LevelUpExpData& table) {
    boostChargeSec_ = kBoostChargeSec;
    InitHeartCharge();
    // The table must be parsed before the recalculation, which reads levelExp_ and maxLevel_.
    ParsingLevelUpExpTbl(table);
    RecalculateLevelAndExp();
}

void UserController::InitHeartCharge() {
    // A repeated start-up keeps the existing counter instead of adding a second component.
    if (energyCharge_) {
        return;
    }
    auto* charge = gameObject().AddComponent<UIChargeValueUpdater>();
    charge->Capacity = kEnergyCapacity;
    charge->SetChargeSec(IsBoostEnergy() ? boostChargeSec_ : kChargeSec);
    charge->SetId(kEnergyChargeId);
    // Both callbacks fetch the asset section anew on each call and hold no reference to it. The
    // sum is taken in 64 bits and capped, so 98 energy plus 5 units gives 100.
    charge->GetCurrencyValue = [] { return UserAPI::GetAssetData().Energy; };
    charge->ChargeValue = [](int units) {
        auto& asset = UserAPI::GetAssetData();
        asset.Energy =
            ClampInt32(std::min<int64_t>(int64_t{asset.Energy} + units, kEnergyCapacity));
    };
    energyCharge_ = charge;
}

void UserController::Update() {
    if (energyCharge_) {
        // Boost ends by the clock and not by a call, so the charge period is chosen again on each
        // update.
        energyCharge_->SetChargeSec(IsBoostEnergy() ? boostChargeSec_ : kChargeSec);
    }
}

// Levels

void UserController::ParsingLevelUpExpTbl(const LevelUpExpData& table) {
    levelExp_.clear();
    for (size_t i = 0; i < table.properties.size(); ++i) {
        int64_t exp = table.properties[i].exp;
        if (exp <= 0) {
            engine::Log::Warn(kSource, "level table row {} needs {} experience; 1 is used", i + 1,
                              exp);
            // A price of 0 would give the level away, and a negative one would add experience when
            // it is subtracted.
            exp = 1;
        }
        levelExp_.push_back(exp);
    }
    // Row i is the price of leaving level i, so 5 rows give levels 0 to 4. The last row is never
    // paid by a level-up, but MaxExp still returns it at the top level.
    maxLevel_ = std::max(0, static_cast<int>(levelExp_.size()) - 1);
}

// Turns the saved level and its remainder back into total experience, then spends that total on
// the current table, so that a changed table gives a matching level. With rows 10, 20, 30, level 1
// with 25 experience totals 35; paying 10 and 20 gives level 2 with 5 left.
void UserController::RecalculateLevelAndExp() {
    auto& level = UserAPI::GetLevelData();
    if (levelExp_.empty()) {
        engine::Log::Error(kSource, "the level table is empty; level {} and experience {} are kept",
                           level.Level, level.Exp);
        // Makes a saved level of 0 or more the top one, so that nobody levels up at the fallback
        // price.
        maxLevel_ = std::max(0, level.Level);
        GameEvents::OnUserLevelUp().Raise(level.Level);
        return;
    }
    if (level.Level < 0 || level.Exp < 0) {
        engine::Log::Warn(kSource, "level {} with experience {} cannot be; counted from 0",
                          level.Level, level.Exp);
        level.Level = std::max(0, level.Level);
        level.Exp = std::max(0, level.Exp);
    }
    const auto rows = static_cast<int64_t>(levelExp_.size());
    int64_t total = level.Exp;
    int64_t counted = std::min<int64_t>(level.Level, rows);
    for (int64_t i = 0; i < counted; ++i) {
        total += levelExp_[static_cast<size_t>(i)];
    }
    if (level.Level > rows) {
        engine::Log::Warn(kSource,
                          "level {} is past the end of the level table ({} rows); its last row "
                          "counts for the levels beyond",
                          level.Level, rows);
        // With 3 rows, a last price of 30 and level 5, the two levels beyond the table add 60.
        total = SaturatingAdd(total, (level.Level - rows) * levelExp_.back());
    }
    int newLevel = 0;
    // Stops at the top level and leaves the rest in Exp, which may then exceed MaxExp.
    while (total > 0 && newLevel < maxLevel_ && total >= levelExp_[static_cast<size_t>(newLevel)]) {
        total -= levelExp_[static_cast<size_t>(newLevel)];
        ++newLevel;
    }
    level.Level = newLevel;
    level.Exp = ClampInt32(total);
    // Raised even when the level stays the same, once both fields are written.
    GameEvents::OnUserLevelUp().Raise(level.Level);
}

// The price of the current level. It follows Level, so its result changes as soon as LevelUp has
// run.
int64_t UserController::MaxExp() const {
    if (levelExp_.empty()) {
        return kFallbackExp;
    }
    int lv = UserAPI::GetLevelData().Level;
    if (lv >= 0 && lv < static_cast<int>(levelExp_.size())) {
        return levelExp_[static_cast<size_t>(lv)];
    }
    return levelExp_.back();
}

// Progress within the current level, not the lifetime total.
int64_t UserController::CurrentExp() const {
    return UserAPI::GetLevelData().Exp;
}

bool UserController::IsMaxLevel() const {
    return UserAPI::GetLevelData().Level >= maxLevel_;
}

// Leaves Exp alone; HandleLevelUp has already taken the price off.
void UserController::LevelUp() {
    if (IsMaxLevel()) {
        return;
    }
    auto& level = UserAPI::GetLevelData();
    level.Level += 1;
    GameEvents::OnUserLevelUp().Raise(level.Level);
}

void UserController::HandleLevelUp() {
    auto& level = UserAPI::GetLevelData();
    while (!IsMaxLevel() && level.Exp >= MaxExp()) {
        // The price comes off before LevelUp, because MaxExp would afterwards give the next
        // level's price. One large gain can pass several levels, each with its own OnUserLevelUp.
        level.Exp = ClampInt32(level.Exp - MaxExp());
        LevelUp();
    }
    GameEvents::OnLevelUpAvailable().Raise(!IsMaxLevel() && level.Exp >= MaxExp());
}

void UserController::AddExp(int64_t value) {
    auto& level = UserAPI::GetLevelData();
    if (Refused("experience", level.Exp, value)) {
        return;
    }
    // At the top level experience still piles up, to the 32-bit limit.
    level.Exp = ClampInt32(SaturatingAdd(level.Exp, value));
    HandleLevelUp();
    GameEvents::OnLevelUpAvailable().Raise(!IsMaxLevel() && level.Exp >= MaxExp());
}

// The wallet

void UserController::Report(GameActionType type, int64_t amount, bool seasonPass) {
    auto* links = WalletLinks::TryGet();
    auto* quests = links ? links->quests() : nullptr;
    if (!quests) {
        return;
    }
    quests->SetDailyQuestProgress(type, ClampInt32(amount));
    if (seasonPass) {
        quests->AddSeasonPassQuestProgress(type, ClampInt32(amount));
    }
}

void UserController::ResumeMonitorLater(ItemType type) {
    auto* links = WalletLinks::TryGet();
    auto* targets = links ? links->targets() : nullptr;
    if (auto* monitor = targets ? targets->Monitor(type) : nullptr) {
        // Stopped first, so that the number holds still until the delayed resume.
        monitor->Stop();
        monitor->Resume(kMonitorResumeSeconds);
    }
}

bool UserController::AddGold(int64_t value, bool increaseEffect) {
    auto& asset = UserAPI::GetAssetData();
    if (Refused("gold", asset.Gold, value)) {
        return false;
    }
    asset.Gold = SaturatingAdd(asset.Gold, value);
    // Only a gain counts for the quest and raises OnChangedGold; a spend does neither.
    if (value > 0) {
        Report(GameActionType::GET_GOLD, value, false);
        GameEvents::OnChangedGold().Raise(asset.Gold);
    }
    if (increaseEffect) {
        ResumeMonitorLater(ItemType::Gold);
    }
    return true;
}

// Unlimited energy is not looked at here: a negative value is taken even while that mode lasts.
bool UserController::AddEnergy(int64_t value) {
    auto& asset = UserAPI::GetAssetData();
    if (Refused("energy", asset.Energy, value)) {
        return false;
    }
    // Rewards may take energy past the recharge cap; it is kept.
    asset.Energy = ClampInt32(SaturatingAdd(asset.Energy, value));
    // A spend starts the recharge at once, so that quitting within the second loses nothing.
    if (value < 0 && energyCharge_) {
        energyCharge_->UpdateCharge();
    }
    ResumeMonitorLater(ItemType::Energy);
    // Raised last, so that listeners get the balance as the recharge update left it.
    GameEvents::OnChangedEnergy().Raise(asset.Energy);
    return true;
}

bool UserController::AddStarPoint(int64_t value) {
    auto& asset = UserAPI::GetAssetData();
    if (Refused("star points", asset.Star, value)) {
        return false;
    }
    asset.Star = SaturatingAdd(asset.Star, value);
    if (value > 0) {
        Report(GameActionType::GET_STAR_POINT, value, false);
    }
    return true;
}

void UserController::OfferForMissingDia() {
    auto* links = WalletLinks::TryGet();
    auto* offers = links ? links->offers() : nullptr;
    if (!offers) {
        return;
    }
    // The free gift comes first, until its flag is set. After that the one-time sale is tried, and
    // the low-resource offer opens only if that returns false.
    if (UserAPI::GetLogData(kFreeDiaReceivedKey, 0) == 0) {
        offers->OpenFreeDiaGift();
    } else if (!offers->OfferOnlyOneChance()) {
        offers->OpenLowResource(ItemType::Dia);
    }
}

bool UserController::AddDia(int64_t value, std::function<void()> onSucess) {
    auto& asset = UserAPI::GetAssetData();
    if (Refused("diamonds", asset.Dia, value)) {
        OfferForMissingDia();
        return false;
    }
    asset.Dia = SaturatingAdd(asset.Dia, value);
    if (value < 0) {
        Report(GameActionType::USE_DIA, -value, true);
        // The limit itself counts: 150 less 50 leaves 100 and makes the offer, while 101 left does
        // not.
        if (asset.Dia <= kLowDiaOffer) {
            if (auto* links = WalletLinks::TryGet(); links && links->offers()) {
                links->offers()->OfferOnlyOneChance();
            }
        }
    }
    if (onSucess) {
        // Runs only for an accepted change, after the balance is updated and before OnChangedDia.
        // The event reads the balance again, so it includes what the callback changed.
        onSucess();
    }
    GameEvents::OnChangedDia().Raise(asset.Dia);
    return true;
}

// Sets the balance directly, so no quest progress is reported.
void UserController::ResetGold() {
    auto& asset = UserAPI::GetAssetData();
    asset.Gold = 0;
    GameEvents::OnChangedGold().Raise(asset.Gold);
}

// Modes

bool UserController::IsBoostEnergy() const {
    // Strictly greater, so the mode is over at the exact end tick.
    return RemainBoostEnergy() > engine::TimeSpan::Zero();
}

bool UserController::IsUnlimitedEnergy() const {
    return RemainUnlimitedEnergy() > engine::TimeSpan::Zero();
}

engine::TimeSpan UserController::RemainBoostEnergy() const {
    // The saved ticks are clamped to what DateTime can hold. The result is negative once the end
    // has passed.
    return engine::DateTime(std::clamp<int64_t>(UserAPI::GetModeData().BoostEnergyEndTime, 0,
                                                engine::DateTime::MaxTicks)) -
           TimeProvider::Now();
}

engine::TimeSpan UserController::RemainUnlimitedEnergy() const {
    return engine::DateTime(std::clamp<int64_t>(UserAPI::GetModeData().UnLimitedEnergyEndTime, 0,
                                                engine::DateTime::MaxTicks)) -
           TimeProvider::Now();
}

bool UserController::IsPowerMode() const {
    return UserAPI::GetModeData().PowerMode;
}

} // namespace game
