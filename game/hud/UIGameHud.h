#pragma once
// The game screen's top bar, over both the board and the street: the level badge with its
// experience fill and the count of level rewards waiting, the energy counter with its recharge
// countdown (or the unlimited badge), gold, diamonds and star points. Its icons are where the
// reward routine's flying icons land, and its live counters count a reward up as they do.
// Three hint pointers are polled once a second: on the level badge while a level reward waits,
// on the energy counter at no energy, and on the selected generator when its battery is empty.
// The event box's cell, where board items land, is the order bar's (see InGameUI).

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameMode.h"
#include "game/data/UITextValueUpdater.h"
#include "game/data/VisibleObjectUpdater.h"
#include "game/data/WalletLinks.h"

namespace game {

class UIOrderListEventCell;
class UserController;

class UIGameHud : public engine::Component, public IRewardTargets {
public:
    // The product whose purchase retires the starter-pack button.
    static constexpr const char* kStarterPackSku = "qz_pack_starter";

    // Scene references.
    engine::Ref<engine::Text> txtLv;
    engine::Ref<engine::Image> lvProgress;
    engine::Ref<engine::Text> txtLevelReward;
    engine::Ref<engine::Text> txtEnergy;
    engine::Ref<engine::Text> txtGold;
    engine::Ref<engine::Text> txtDia;
    engine::Ref<engine::Text> txtStar;
    engine::Ref<engine::GameObject> goEnergyUnlimited;
    engine::Ref<engine::Text> txtHeartChargeTime;
    // Counter icons: 0 energy, 1 gold, 2 diamonds, 3 star points.
    std::array<engine::Ref<engine::GameObject>, 4> trIcons;
    engine::Ref<engine::GameObject> starterPack;
    engine::Ref<engine::GameObject> settingIcon;
    engine::Ref<engine::GameObject> shopIcon;
    // The event box's holder; its first child is where board items land.
    engine::Ref<engine::GameObject> eventCell;
    engine::Ref<engine::Text> txtEventCount;
    engine::Ref<engine::GameObject> lvPointer;
    engine::Ref<engine::GameObject> energyChargePointer;
    engine::Ref<engine::GameObject> batteryChargePointer;

    // Fly targets and the live numbers.
    engine::Vec3 GetEnergyPos() const;
    engine::Vec3 GetGoldPos() const;
    engine::Vec3 GetDiaPos() const;
    engine::GameObject* EnergyIcon() const { return trIcons[0].get(); }
    engine::GameObject* GoldIcon() const { return trIcons[1].get(); }
    engine::GameObject* DiaIcon() const { return trIcons[2].get(); }
    engine::GameObject* Level() const;
    engine::GameObject* EventCell() const;
    engine::GameObject* StarterPackHud() const { return starterPack.get(); }
    UITextValueUpdater* EnergyValueMonitor() const { return energyValueMonitor_.get(); }
    UITextValueUpdater* GoldValueMonitor() const { return goldValueMonitor_.get(); }
    UITextValueUpdater* DiaValueMonitor() const { return diaValueMonitor_.get(); }
    UITextValueUpdater* StarValueMonitor() const { return starValueMonitor_.get(); }

    // Shows the starter-pack button while its feature is open and the pack is not bought.
    bool CheckStarterPack();
    void OnLevelUp(int level);
    // The level reward count and the level pointer, from the saved level.
    void CheckAndUpdateLvPointer();
    void UpdateLevelProgress(bool);
    // 0: the energy counter (the energy shop); 1: the level badge (the level rewards).
    void OnClickHud(int idx);
    void OnClickDia();
    void SetHUD(GameMode mode);

    // The count badge's number at `level`: the levels from the first unclaimed one up to it, 0
    // when every reward up to it is claimed.
    static int LevelRewardCount(int level, const std::function<bool(int)>& received);

    // IRewardTargets
    engine::Transform* TargetIcon(ItemType type) override;
    UITextValueUpdater* Monitor(ItemType type) override;
    void HoldEventItemCell(bool hold) override;
    // The order bar's event-item cell, or null.
    UIOrderListEventCell* EventItemCell() const;

    // Builds the bar under the parent (the game screen's UI root). The event box's cell and
    // the column the starter-pack button joins belong to the root; either may be missing.
    struct Places {
        engine::GameObject* eventCell = nullptr;
        engine::Transform* starterPackColumn = nullptr;
    };
    static UIGameHud* Build(engine::Transform* parent, const Places& places);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void UpdateEnergy();
    void UpdateBatteryPointer();

    engine::Ref<engine::GameObject> goEnergyCharge_;
    engine::Ref<engine::GameObject> levelRewardBadge_;
    std::unique_ptr<UITextValueUpdater> energyValueMonitor_;
    std::unique_ptr<UITextValueUpdater> goldValueMonitor_;
    std::unique_ptr<UITextValueUpdater> diaValueMonitor_;
    std::unique_ptr<UITextValueUpdater> starValueMonitor_;
    std::unique_ptr<UITextValueUpdater> eventCountMonitor_;
    // The box's count when board items began to fly to its cell.
    int64_t heldEventCount_ = 0;
    std::unique_ptr<VisibleObjectUpdater> visibleLvPointer_;
    std::unique_ptr<VisibleObjectUpdater> energyPointer_;
    std::unique_ptr<VisibleObjectUpdater> batteryPointer_;
    engine::SubscriptionSet subscriptions_;
    engine::SubscriptionSet clicks_;
    engine::Subscription targets_;
    engine::SequenceHandle fillTween_;
    float shownFill_ = 0;
};

} // namespace game
