#pragma once
// A generator on the board. A tap on the selected generator checks its lock, its battery and
// the player's energy, throws a new item onto the nearest free cell and only then pays: energy
// and a charge (two of each in power mode); with no free cell nothing is paid. A self-destroying
// generator vanishes with its last charge. Timed boxes start locked and open after their
// countdown (one at a time), sooner with the opener tool, at once for diamonds or an ad. The
// battery gauge shows the charges, the over-charge and, when empty, the time to the refill.
// Going to the background schedules a "charged" reminder for a battery that is recharging.
// When the generator leaves the board for good, or levels up into a new id, its battery's saved
// keys go with it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Task.h"
#include "engine/time/TimeSpan.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardOriginItemBattery.h"

namespace game {

class BoardOriginItemBehaviour : public BoardItemBehaviour {
public:
    static constexpr const char* kOriginCounter = "origin_latest_id";
    // Where the thrown item starts, above the generator.
    static constexpr float kThrowRise = 0.3f;

    // The one generator whose timed unlock is running, as the run keeps it (one of its
    // instances), or none.
    struct UnlockSlot {
        engine::Ref<BoardOriginItemBehaviour> item;
    };
    static BoardOriginItemBehaviour* UnlockProcessingItem();

    BoardOriginItemBattery* Battery() const { return battery_.get(); }
    int32_t UnlockDiaCost() const { return unlockDiaCost_; }
    int32_t BatteryChargeDiaCost() const;
    engine::TimeSpan RemainUnlockTime() const { return remainUnlockTime_; }

    void SetOriginId(int64_t id);
    void SetLockItem(bool value);
    void SetUnlockFinishTime(int64_t tick);

    // The timed unlock.
    void StartUnlock();
    void SubtractUnlockTime(int32_t minutes);
    void UnlockItem(bool isAd);
    void ResetUnlockProcessing();
    void InitializeUnLockProcessing();

    void UpdateBatteryUI();
    void UpdatePowerMode();
    bool IsPowerModePossible() const;
    // The gauge's text: the count, or the time to the refill of an empty, charging battery.
    std::string ChargeStatus() const;
    void BatteryCharge(int32_t count);

    bool IsMergeable() const override;
    void HandleClick() override;
    void HandleActionAfterSelected() override;

    // Views
    engine::Ref<engine::GameObject> goGauge;
    engine::Ref<engine::GameObject> gaugeFill;
    engine::Ref<engine::GameObject> gaugeOver;
    engine::Ref<engine::GameObject> goChargeText;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goRemainTime;
    engine::Ref<engine::GameObject> goPower;
    engine::Ref<engine::GameObject> effActive;
    engine::Ref<engine::GameObject> effUnlock;

protected:
    void OnInit() override;
    void OnLevelUpStart() override;
    void OnUpgrade() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Takes or gives back the run's unlock slot.
    void HoldUnlockSlot(bool hold);
    void BuildViews();
    void BuildBattery();
    void UpdateLockItem();
    void RegisterLockTick();
    engine::Task<> LockTick();
    engine::Task<> LockMessage(std::string stringId);
    void SaveCell();
    void ShowText(engine::GameObject* holder, const std::string& text);
    void ComputeUnlockDiaCost();
    bool StillRecorded() const;
    std::string ItemName() const;

    std::unique_ptr<BoardOriginItemBattery> battery_;
    engine::Subscription batteryCharged_;
    engine::Subscription powerMode_;
    int32_t unlockDiaCost_ = 30;
    engine::TimeSpan remainUnlockTime_;
    bool unlockRunning_ = false;
    bool lockTickRegistered_ = false;
    bool quitting_ = false;
    uint64_t lockMessageRun_ = 0;
    std::string shownText_;
    std::string shownTime_;
};

} // namespace game
