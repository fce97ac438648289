#pragma once
// One theme's season-pass screen: the time left, the level gauge, the quests, the track of
// level rewards, the purchase button, the plus tier's marker and the endless mode's icon and
// rewards. Points enter the pass only here (AddPoints): the record changes at once and the
// gauge then shows the change step by step, one request at a time, in arrival order. Closing
// the screen stops the animation; the next opening starts from the record. Closing it after
// its season has ended asks once more, and the answer close ends the pass.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SeasonPass.h"
#include "game/data/SeasonPassType.h"
#include "game/ui/ViewController.h"

namespace game {

class EventScheduleManager;
class SeasonPassManager;
class SeasonPassTrack;
class UISeasonPassCell;
class UISeasonPassQuestCell;
class UIViews;

class UISeasonPass : public ViewController {
public:
    // One addition of points: where its burst starts, what plays before (a quest cell's gauge)
    // and what runs after the gauge has shown it.
    struct PointAddRequest {
        int32_t points = 0;
        engine::Ref<engine::GameObject> cell;
        std::function<engine::Task<>()> fillAnim;
        std::function<engine::Task<>()> callback;
        // The points are in the record already (a tier's grant); only the gauge shows them.
        bool stored = false;
    };

    static constexpr float FILL_DURATION = 1.0f;
    static constexpr float LEVEL_UP_DELAY = 0.5f;
    static constexpr float kScrollStep = 140;
    static constexpr const char* kTutorialKey = "season_pass/tutorial";

    // Settings and scene references
    SeasonPassType type = SeasonPassType::None;
    engine::Ref<engine::GameObject> orderPanel;
    engine::Ref<engine::GameObject> progressPanel;
    engine::Ref<engine::Text> remainText;
    engine::Ref<engine::Image> gaugeImage;
    engine::Ref<engine::Text> gaugeText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> purchaseText;
    engine::Ref<engine::GameObject> purchaseBtn;
    engine::Ref<engine::GameObject> infiniteIcon;
    engine::Ref<engine::GameObject> buffGo;
    engine::Ref<engine::GameObject> bankTr;
    engine::Ref<engine::GameObject> rewardBalloonPanel;
    // The burst of sparks from a quest cell whose points go to the gauge.
    engine::Ref<engine::ParticleSystem> particleBurst;
    // Opens the theme's purchase popup.
    std::function<void()> openPurchase;
    // Opens the first-open help.
    std::function<void()> openTutorial;

    // Takes the theme's rules and the calendar (which may be missing).
    void Setup(SeasonPassTrack& track, SeasonPassManager& manager, EventScheduleManager* schedule);
    SeasonPassTrack* Track() const { return track_; }

    // Rebuilds quests and cells from the record (the order-bar cell's binding, a new day).
    void Initialize();
    void UpdateUI() { OnWillOpen(); }
    void AddPoints(PointAddRequest req);
    void ResetAll();
    void AutoScroll();

    // What the record says
    std::shared_ptr<SeasonPass> CurrentPass() const;
    int32_t PassCount() const;
    bool IsInfiniteMode() const;
    bool IsBasicPurchased() const;
    bool IsPlusPurchased() const;
    bool IsAnyPurchased() const { return IsBasicPurchased() || IsPlusPurchased(); }
    bool IsRewardable() const;
    int32_t FinishedCount() const;

    // The gauge as shown
    int32_t displayLevel() const { return displayLevel_; }
    int32_t displayPoints() const { return displayPoints_; }
    bool isProcessingAnimations() const { return isProcessingAnimations_; }
    const std::vector<engine::Ref<UISeasonPassCell>>& PassCells() const { return passCells_; }
    const std::vector<engine::Ref<UISeasonPassQuestCell>>& QuestCells() const {
        return questCells_;
    }
    // The quest cells again in list order (a claimed cell moves to the end).
    void ArrangeQuestCells();

    // Static refresh of the gauge
    void SyncDisplayDataWithCurrentPass();
    void UpdateGaugeDisplay();
    void UpdateLevelText();
    void UpdateGaugeText(int32_t current, int32_t max, int32_t level);
    // Bursts `count` sparks at a point (canvas space); nothing without a burst.
    void PlayParticleEffect(engine::Vec3 position, int32_t count);

    static UISeasonPass* Build(UIViews& views, SeasonPassType type);
    static std::string ViewName(SeasonPassType type);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnDidOpen() override;
    void OnClose() override;
    void CheckBeforeClose() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateDisplay();
    void UpdatePurchaseBtn();
    int32_t MaxOf(int32_t level) const;
    engine::Task<> ProcessAnimationQueue();
    engine::Task<> AnimateDisplayData(int32_t addedPoints, uint64_t gen);
    engine::Task<> HandleLevelZeroAnimation(uint64_t gen);
    engine::Task<> AnimateLevelUpsToTarget(int32_t targetLevel, uint64_t gen);
    engine::Task<> AnimateGauge(int32_t from, int32_t to, int32_t level, uint64_t gen);
    engine::Task<> Wait(float seconds, uint64_t gen);
    bool Cancelled(uint64_t gen) const { return gen != generation_; }
    void OnLevelUp(int32_t completedLevel);
    void FinalizeAnimation();
    void CleanupAnimation();

    SeasonPassTrack* track_ = nullptr;
    SeasonPassManager* manager_ = nullptr;
    EventScheduleManager* schedule_ = nullptr;
    std::vector<engine::Ref<UISeasonPassQuestCell>> questCells_;
    std::vector<engine::Ref<UISeasonPassCell>> passCells_;
    bool skipCheck_ = false;
    bool initialized_ = false;
    engine::TweenHandle scrollTween_;
    int32_t displayLevel_ = 0;
    int32_t displayPoints_ = 0;
    std::deque<PointAddRequest> animationQueue_;
    bool isProcessingAnimations_ = false;
    // Each request plays under the generation it started with; a close moves it on.
    uint64_t generation_ = 0;
    engine::Subscription nextDay_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
