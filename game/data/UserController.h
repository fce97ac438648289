#pragma once
// The player's wallet and level: energy, gold, diamonds and star points in the save record's
// asset section, experience turned into levels by the level table, the energy recharge with its
// countdown (twice as fast while boost energy lasts), and the boost, unlimited-energy and power
// modes. A spend the wallet cannot cover is refused and takes nothing; a diamond spend then
// offers diamonds instead. One lives on the game scene's root object for the whole run; while
// it is the registered one, the test driver's dump shows the wallet under "wallet".

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/time/TimeSpan.h"
#include "game/data/UIChargeValueUpdater.h"
#include "game/data/UserData.h"
#include "game/data/tables/LevelUpExpData.h"

namespace game {

class UserController : public engine::Component {
public:
    static constexpr const char* kEnergyChargeId = "ingame_energy_charge";
    static constexpr int kEnergyCapacity = 100;
    static constexpr int kChargeSec = 120;
    static constexpr int kBoostChargeSec = 60;
    // A diamond balance at or below this after a spend offers the only-one-chance sale.
    static constexpr int64_t kLowDiaOffer = 100;
    static constexpr const char* kFreeDiaReceivedKey = "free_dia_gift/freeDia_Received";

    // The registered instance (the game scene's), or nullptr.
    static UserController* Instance();

    // Start-up: the energy counter, the level table, then level and experience rebuilt from it.
    engine::Task<> InitUserController();
    // The same without waiting, with a table of the caller's (tests, tools).
    void InitUserController(const LevelUpExpData& table);

    // The wallet. Each returns whether the change was made; a spend beyond the balance is
    // refused and logged, and changes nothing.
    bool AddGold(int64_t value, bool increaseEffect);
    bool AddEnergy(int64_t value);
    bool AddDia(int64_t value, std::function<void()> onSucess = {});
    bool AddStarPoint(int64_t value);
    void AddExp(int64_t value);
    void ResetGold();

    // Levels.
    void LevelUp();
    void HandleLevelUp();
    int MaxLevel() const { return maxLevel_; }
    int64_t MaxExp() const;
    int64_t CurrentExp() const;
    bool IsMaxLevel() const;

    // Energy modes on the game clock.
    bool IsBoostEnergy() const;
    bool IsUnlimitedEnergy() const;
    engine::TimeSpan RemainBoostEnergy() const;
    engine::TimeSpan RemainUnlimitedEnergy() const;
    bool IsPowerMode() const;

    UIChargeValueUpdater* EnergyCharge() const { return energyCharge_.get(); }
    UserData& userData() const;

    // The level table as read (0 or less in a row is taken as 1).
    void ParsingLevelUpExpTbl(const LevelUpExpData& table);
    void RecalculateLevelAndExp();
    void InitHeartCharge();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Report(GameActionType type, int64_t amount, bool seasonPass);
    void ResumeMonitorLater(ItemType type);
    void OfferForMissingDia();

    std::vector<int64_t> levelExp_;
    int maxLevel_ = 0;
    int boostChargeSec_ = kBoostChargeSec;
    engine::Ref<UIChargeValueUpdater> energyCharge_;
    engine::Subscription report_;
};

} // namespace game
