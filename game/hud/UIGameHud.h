#pragma once
// The board screen's top bar in its plain first form: the level badge with its experience
// fill, the energy counter with the recharge countdown (or the unlimited badge), gold,
// diamonds and star points, and the event box's cell. The counters are live and the icons are
// where flying rewards land. Its fields carry the names the full HUD keeps, so a later look
// replaces the art, not the wiring.

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/UITextValueUpdater.h"
#include "game/data/WalletLinks.h"

namespace game {

class UserController;
class UIChargeValueUpdater;

class UIGameHud : public engine::Component, public IRewardTargets {
public:
    // Scene references.
    engine::Ref<engine::Text> txtLv;
    engine::Ref<engine::Image> lvProgress;
    engine::Ref<engine::Text> txtEnergy;
    engine::Ref<engine::Text> txtGold;
    engine::Ref<engine::Text> txtDia;
    engine::Ref<engine::Text> txtStar;
    engine::Ref<engine::GameObject> goEnergyUnlimited;
    engine::Ref<engine::Text> txtHeartChargeTime;
    // Counter icons: 0 energy, 1 gold, 2 diamonds, 3 star points.
    std::array<engine::Ref<engine::GameObject>, 4> trIcons;
    engine::Ref<engine::GameObject> eventCell;
    engine::Ref<engine::Text> txtEventCount;

    // Fly targets and the live numbers.
    engine::Vec3 GetEnergyPos() const;
    engine::Vec3 GetGoldPos() const;
    engine::Vec3 GetDiaPos() const;
    engine::GameObject* EnergyIcon() const { return trIcons[0].get(); }
    engine::GameObject* GoldIcon() const { return trIcons[1].get(); }
    engine::GameObject* DiaIcon() const { return trIcons[2].get(); }
    engine::GameObject* Level() const;
    engine::GameObject* EventCell() const;
    UITextValueUpdater* EnergyValueMonitor() const { return energyValueMonitor_.get(); }
    UITextValueUpdater* GoldValueMonitor() const { return goldValueMonitor_.get(); }
    UITextValueUpdater* DiaValueMonitor() const { return diaValueMonitor_.get(); }
    UITextValueUpdater* StarValueMonitor() const { return starValueMonitor_.get(); }

    void OnLevelUp(int level);
    void UpdateLevelProgress(bool);

    // IRewardTargets
    engine::Transform* TargetIcon(ItemType type) override;
    UITextValueUpdater* Monitor(ItemType type) override;

    // Builds the bar under the board view.
    static UIGameHud* Build(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> goEnergyCharge_;
    std::unique_ptr<UITextValueUpdater> energyValueMonitor_;
    std::unique_ptr<UITextValueUpdater> goldValueMonitor_;
    std::unique_ptr<UITextValueUpdater> diaValueMonitor_;
    std::unique_ptr<UITextValueUpdater> starValueMonitor_;
    std::unique_ptr<UITextValueUpdater> eventCountMonitor_;
    engine::SubscriptionSet subscriptions_;
    engine::Subscription targets_;
    engine::SequenceHandle fillTween_;
    float shownFill_ = 0;
};

} // namespace game
