/*
 * Runs the season pass page, which plays point gains as gauge and level animations over a pass
 * whose real state lives in the track. AddPoints stores the points first and queues a request; one
 * coroutine, ProcessAnimationQueue, then moves displayLevel_ and displayPoints_ towards the new
 * total. CleanupAnimation raises generation_, and the coroutines check the number they started
 * with so that an old run stops. Setup has to come before Initialize, which binds the quest and
 * level cells and runs again on a new day.
 */
#include "game/passes/UISeasonPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/events/EventScheduleManager.h"
#include "game/orders/OrderArt.h"
#include "game/passes/SeasonPassManager.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/passes/UISeasonPassCell.h"
#include "game/passes/UISeasonPassQuestCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kLog = "UISeasonPass";
constexpr float kPageWidth = 700;
constexpr float kPageHeight = 1240;
const auto kInk = engine::Color::FromRgba8(60, 52, 46);

// Starts fast and slows towards the end: at t = 0.5 it gives 1 - 0.5^4 = 0.9375. The clamp matters
// because a last frame can push the elapsed time past the duration.
float OutQuart(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return std::clamp(1.f - std::pow(1.f - t, 4.f), 0.f, 1.f);
}

// Hangs a cell from the top edge of its list. With a height of 100, index 2 gets its centre at -50
// - 200 = -250.
void PlaceInList(engine::Component& cell, float height, size_t index) {
    auto& rect = *cell.transform().rectTransform();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetAnchoredPosition({0, -height / 2 - height * static_cast<float>(index)});
}

void SetContentHeight(engine::GameObject& content, float height) {
    auto& rect = *content.transform().rectTransform();
    rect.SetSizeDelta({0, height});
}

} // namespace

std::string UISeasonPass::ViewName(SeasonPassType type) {
    return "seasonPass_" + SeasonPassManager::Name(type);
}

// The page keeps plain pointers, so these objects must outlive it. The schedule may be null; the
// page then shows no time left and closes without the last chance question.
void UISeasonPass::Setup(SeasonPassTrack& track, SeasonPassManager& manager,
                         EventScheduleManager* schedule) {
    track_ = &track;
    manager_ = &manager;
    schedule_ = schedule;
}

// Without a track this gives a fresh default pass, so callers can read its fields without a check.
std::shared_ptr<SeasonPass> UISeasonPass::CurrentPass() const {
    return track_ ? track_->CurrentPass() : std::make_shared<SeasonPass>();
}

int32_t UISeasonPass::PassCount() const {
    return track_ ? track_->PassCount() : 0;
}

bool UISeasonPass::IsInfiniteMode() const {
    return track_ && track_->IsInfiniteMode();
}

bool UISeasonPass::IsBasicPurchased() const {
    return SeasonPassManager::IsSeasonPassBasic(type);
}

bool UISeasonPass::IsPlusPurchased() const {
    return SeasonPassManager::IsSeasonPassPlus(type);
}

bool UISeasonPass::IsRewardable() const {
    return track_ && track_->IsRewardable();
}

int32_t UISeasonPass::FinishedCount() const {
    return track_ ? track_->FinishedCount() : 0;
}

void UISeasonPass::Init() {
    Initialize();
}

// Can run repeatedly: existing cells are bound again, missing ones are added, and the day
// subscription is made once. Without a track it returns before initialized_ is set, so a later
// call can still complete the setup.
void UISeasonPass::Initialize() {
    if (!track_) {
        return;
    }
    if (track_->Levels().type != type) {
        // A mismatch is only logged, and the page goes on with the track it was given.
        engine::Log::Error(kLog, "pass type doesn't match");
    }
    SyncDisplayDataWithCurrentPass();

    track_->RebuildQuests();
    const auto& quests = track_->Quests();
    if (orderPanel) {
        // The cell list grows but never shrinks. If five cells exist and three quests remain, the
        // last two are switched off below and kept for a later day.
        while (questCells_.size() < quests.size()) {
            questCells_.emplace_back(UISeasonPassQuestCell::Build(&orderPanel->transform()));
        }
        for (size_t i = 0; i < questCells_.size(); ++i) {
            if (!questCells_[i]) {
                continue;
            }
            questCells_[i]->gameObject().SetActive(i < quests.size());
            if (i < quests.size()) {
                questCells_[i]->gameObject().SetName("questCell_" +
                                                     std::to_string(quests[i]->Prop().Id));
                // The cell receives a bare pointer from the track's list, so it has to be bound
                // again after each RebuildQuests, as happens here.
                questCells_[i]->SetQuest(quests[i].get(), *this);
            }
        }
        // Has to follow the loop above, since it gives places to active cells only.
        ArrangeQuestCells();
        SetContentHeight(*orderPanel,
                         UISeasonPassQuestCell::kHeight * static_cast<float>(quests.size()));
    }

    const auto& rows = track_->Levels().properties;
    if (progressPanel) {
        while (passCells_.size() < rows.size()) {
            passCells_.emplace_back(UISeasonPassCell::Build(&progressPanel->transform()));
        }
        engine::Ref<UISeasonPass> self(this);
        for (size_t i = 0; i < passCells_.size(); ++i) {
            auto& cell = passCells_[i];
            if (!cell) {
                continue;
            }
            cell->gameObject().SetActive(i < rows.size());
            if (i < rows.size()) {
                PlaceInList(*cell, UISeasonPassCell::kHeight, i);
                cell->gameObject().SetName("passCell_" + std::to_string(rows[i].level));
                cell->SetCell(rows[i], *track_);
                // Once a reward is clicked, the list moves on to the first cell that still has
                // something to claim.
                cell->OnClickReward = [self] {
                    if (self) {
                        self->AutoScroll();
                    }
                };
                cell->UpdateUI();
            }
        }
        SetContentHeight(*progressPanel,
                         UISeasonPassCell::kHeight * static_cast<float>(rows.size()));
    }
    // Comes after the cells and content heights are set, because AutoScroll reads both.
    UpdateDisplay();

    // The icons are made once; a repeated Initialize finds children here and skips them.
    if (rewardBalloonPanel && rewardBalloonPanel->transform().childCount() == 0) {
        const auto& values = SeasonPassTrack::RewardValues();
        const float step = 64;
        // Centres the icons: three values start at -64 and continue at 0 and 64, which leaves 8
        // between icons 56 wide.
        float x = -(static_cast<float>(values.size()) - 1) * step / 2;
        for (const auto& value : values) {
            auto* icon = UIFactory::Rect("reward_" + value, &rewardBalloonPanel->transform(),
                                         {56, 56}, {x, 0});
            auto* image = icon->AddComponent<engine::Image>();
            image->SetSprite(GameResLoader::Item(ItemType::BoardItem, value));
            image->SetPreserveAspect(true);
            x += step;
        }
    }
    // The handler calls Initialize itself, so without this check each new day would subscribe once
    // more.
    if (!nextDay_.active()) {
        engine::Ref<UISeasonPass> self(this);
        // A new day rebuilds the quests (their periods reset); claims wait until the quests
        // show on the open screen.
        nextDay_ = GameEvents::OnNextDay().Subscribe([self] {
            if (!self) {
                return;
            }
            self->Initialize();
            if (self->isOpen()) {
                self->OnWillOpen();
            }
        });
    }
    initialized_ = true;
}

// Follows the order of the children under the panel, not that of questCells_, so a cell moved
// among its siblings is placed accordingly. Inactive cells take no index and leave no gap.
void UISeasonPass::ArrangeQuestCells() {
    if (!orderPanel) {
        return;
    }
    size_t index = 0;
    auto& content = orderPanel->transform();
    for (int i = 0; i < content.childCount(); ++i) {
        auto* child = content.GetChild(i);
        auto* cell = child->gameObject().GetComponent<UISeasonPassQuestCell>();
        if (cell && child->gameObject().activeSelf()) {
            PlaceInList(*cell, UISeasonPassQuestCell::kHeight, index++);
        }
    }
}

void UISeasonPass::OnWillOpen() {
    // A refresh while the gauge plays leaves the shown state to the queue.
    if (!isProcessingAnimations_) {
        SyncDisplayDataWithCurrentPass();
    }
    for (auto& cell : questCells_) {
        if (cell && cell->gameObject().activeSelf()) {
            cell->UpdateUI();
        }
    }
    for (auto& cell : passCells_) {
        if (cell && cell->gameObject().activeSelf()) {
            cell->UpdateUI();
        }
    }
    if (!isProcessingAnimations_) {
        UpdateDisplay();
    } else {
        // UpdateDisplay would also redraw the gauge, the level and the scroll, which the running
        // queue is moving. The purchase state does not depend on the queue, so it is refreshed
        // here directly.
        UpdatePurchaseBtn();
        if (buffGo) {
            buffGo->SetActive(IsPlusPurchased());
        }
    }
}

void UISeasonPass::OnDidOpen() {
    if (!GameLog::IsUsedContent(kTutorialKey)) {
        // Recorded before the tutorial opens, so a later opening of the page does not start it
        // again.
        GameLog::UseContent(kTutorialKey);
        if (openTutorial) {
            openTutorial();
        }
    }
    // A request for zero points makes no sound and moves no gauge, but it still runs through the
    // queue to FinalizeAnimation, which redraws the cells and scrolls to the first claimable one.
    AddPoints({.points = 0, .cell = engine::Ref<engine::GameObject>(&gameObject())});
}

void UISeasonPass::OnClose() {
    GameEvents::OnSeasonPassProgress().Raise(false, nullptr);
    // Dropping the queue loses no points, because they are stored before a request is queued. What
    // is lost is the remaining animation and the callbacks of requests not yet finished.
    CleanupAnimation();
}

void UISeasonPass::OnDestroy() {
    CleanupAnimation();
    ViewController::OnDestroy();
}

// Decides through preventClose whether the page may close. The flag is cleared first, so an early
// return lets the page go; it is set only when the popup is about to ask.
void UISeasonPass::CheckBeforeClose() {
    preventClose = false;
    if (!schedule_ || skipCheck_ || schedule_->PassChance(type)) {
        return;
    }
    auto* views = UIViews::Instance();
    if (!views || !views->messagePopup) {
        return;
    }
    preventClose = true;
    auto& popup = views->messagePopup->SetMessage(GameString::Get(
        IsAnyPurchased() ? "seasonpass_last_chance_title_2" : "seasonpass_last_chance_title_1"));
    popup.SetTwoButton();
    popup.SetCloseCancel(false);
    popup.SetButtonLabel(GameString::Get("seasonpass_last_chance_confirm"),
                         GameString::Get("seasonpass_last_chance_close"));
    engine::Ref<UISeasonPass> self(this);
    // Confirming does nothing more: the page stays open, and the next attempt to close asks again.
    popup.SetConfirmAction([] {});
    popup.SetCancelAction([self] {
        if (!self) {
            return;
        }
        self->preventClose = false;
        // Both flags are changed before Close, so a check made while closing returns early instead
        // of opening the popup a second time. The pass is reset only after that.
        self->skipCheck_ = true;
        const auto ended = self->type;
        self->Close();
        if (self->manager_) {
            self->manager_->ResetSeasonPass(ended);
        }
    });
    popup.OpenImmediate();
}

void UISeasonPass::Update() {
    if (initialized_ && remainText && schedule_) {
        remainText->SetText(schedule_->GetLeftTime(type));
    }
}

void UISeasonPass::UpdateDisplay() {
    UpdateGaugeDisplay();
    UpdateLevelText();
    UpdatePurchaseBtn();
    AutoScroll();
    if (buffGo) {
        buffGo->SetActive(IsPlusPurchased());
    }
}

// Three states come out of two checks: nothing bought shows "pass_active", the basic pass shows
// "btn_upgrade", and the plus pass hides the button.
void UISeasonPass::UpdatePurchaseBtn() {
    try {
        if (purchaseText) {
            purchaseText->SetText(
                GameString::Get(IsBasicPurchased() ? "btn_upgrade" : "pass_active"));
        }
        if (purchaseBtn) {
            purchaseBtn->SetActive(!IsPlusPurchased());
        }
    } catch (const std::exception& e) {
        // An exception ends here, so the rest of the page's refresh still runs.
        engine::Log::Error(kLog, "{}", e.what());
    }
}

void UISeasonPass::AutoScroll() {
    if (!progressPanel || !track_) {
        return;
    }
    // The current level is the fallback; the first active cell with a free or premium reward to
    // claim replaces it.
    int32_t index = CurrentPass()->currentLevel;
    for (const auto& cell : passCells_) {
        if (cell && cell->gameObject().activeSelf() &&
            (cell->CanGetFree() || cell->CanGetPremium())) {
            // CellIndex is turned into a list position counted from 0, so 5 becomes 4.
            index = cell->CellIndex() - 1;
            break;
        }
    }
    auto* content = progressPanel->transform().rectTransform();
    auto* viewport = progressPanel->transform().parent()->rectTransform();
    const float contentHeight = content->sizeDelta().y;
    const float viewportHeight = viewport->sizeDelta().y;
    // Stays within the list: a content height of 900 in a viewport of 440 allows at most 460.
    // Content shorter than the viewport gives a negative limit, which becomes 0.
    const float target = std::max(
        0.f, std::min(static_cast<float>(index) * kScrollStep, contentHeight - viewportHeight));
    // The previous scroll must end first, or both would write the panel's position.
    scrollTween_.Kill();
    engine::Ref<UISeasonPass> self(this);
    scrollTween_ = engine::Tweens::To(
        *this,
        [self] {
            return self && self->progressPanel
                       ? self->progressPanel->transform().rectTransform()->anchoredPosition().y
                       : 0.f;
        },
        [self](float y) {
            if (self && self->progressPanel) {
                auto* rect = self->progressPanel->transform().rectTransform();
                rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
            }
        },
        target, 0.4f);
}

// Clears the track and redraws nothing itself. It does nothing until the level cells have been
// built.
void UISeasonPass::ResetAll() {
    if (passCells_.empty() || !track_) {
        return;
    }
    track_->ResetAll();
}

void UISeasonPass::AddPoints(PointAddRequest req) {
    if (!track_) {
        return;
    }
    engine::Vec3 from = bankTr ? bankTr->transform().position() : engine::Vec3{};
    // A request marked as stored already has its points in the track and is here for the animation
    // alone; adding them again would count them twice.
    if (!req.stored) {
        track_->UpdatePassData(req.points, from);
    }
    // A hidden page plays nothing: the shown values jump to the real ones, and the request is
    // dropped together with its fillAnim and callback.
    if (!gameObject().activeInHierarchy()) {
        SyncDisplayDataWithCurrentPass();
        return;
    }
    animationQueue_.push_back(std::move(req));
    // The running coroutine takes this request from the queue when it gets there. A second one
    // would move the same gauge and level at the same time.
    if (isProcessingAnimations_) {
        return;
    }
    engine::StartTask(*this, ProcessAnimationQueue(), engine::TaskEnd::OnDisable);
}

// The display fields hold what the page shows, which lags behind the pass while gains are played.
// This call makes them equal at once, without animation.
void UISeasonPass::SyncDisplayDataWithCurrentPass() {
    auto pass = CurrentPass();
    displayLevel_ = pass->currentLevel;
    displayPoints_ = pass->currentPoints;
}

// Points needed to fill the gauge at a level. Infinite mode uses one fixed amount whatever the
// level; 0 means there is nothing to count towards, and callers then show a full bar.
int32_t UISeasonPass::MaxOf(int32_t level) const {
    if (IsInfiniteMode()) {
        return SeasonPassTrack::InfinitePointsRequired;
    }
    return track_ ? track_->Levels().CurrentLevelPoint(level) : 0;
}

void UISeasonPass::UpdateGaugeDisplay() {
    if (displayLevel_ == 0) {
        // The first level is free: the bar counts towards the one after it.
        if (gaugeImage) {
            gaugeImage->SetFillAmount(0);
        }
        UpdateGaugeText(displayPoints_, MaxOf(1), 0);
        return;
    }
    const int32_t m = MaxOf(displayLevel_);
    if (gaugeImage) {
        // With 30 points of 120 the bar is a quarter full. The check on m also keeps the division
        // away from zero.
        gaugeImage->SetFillAmount(m > 0 ? static_cast<float>(displayPoints_) / static_cast<float>(m)
                                        : 1.f);
    }
    if (m > 0) {
        UpdateGaugeText(displayPoints_, m, displayLevel_);
    } else {
        UpdateGaugeText(0, 0, 0);
    }
}

void UISeasonPass::UpdateGaugeText(int32_t current, int32_t max, int32_t level) {
    if (!gaugeText) {
        return;
    }
    gaugeText->SetText(max <= 0 ? std::string()
                                : std::to_string(current) + " / " + std::to_string(max));
}

void UISeasonPass::UpdateLevelText() {
    if (levelText) {
        // Levels are counted from 0 inside and shown from 1, so level 0 reads "1".
        levelText->SetText(std::to_string(displayLevel_ + 1));
    }
    if (infiniteIcon) {
        infiniteIcon->SetActive(IsInfiniteMode());
    }
}

// Counts down frame by frame instead of sleeping once, so a cancelled run returns within a frame.
// It returns in both cases, so callers have to check Cancelled before they go on.
engine::Task<> UISeasonPass::Wait(float seconds, uint64_t gen) {
    float left = seconds;
    while (left > 0 && !Cancelled(gen)) {
        co_await engine::Tasks::NextFrame();
        left -= engine::Time::Get().deltaTime;
    }
}

engine::Task<> UISeasonPass::ProcessAnimationQueue() {
    isProcessingAnimations_ = true;
    // Each run remembers the generation it began in. CleanupAnimation raises the number, which
    // marks this run as cancelled even if a new one has started since.
    const uint64_t gen = generation_;
    try {
        while (!animationQueue_.empty() && !Cancelled(gen)) {
            // Moved out and removed before the first co_await: while this run is suspended,
            // AddPoints may append to the queue and CleanupAnimation may clear it, so a reference
            // to the front could not be kept.
            PointAddRequest req = std::move(animationQueue_.front());
            animationQueue_.pop_front();
            if (req.fillAnim) {
                auto fill = req.fillAnim();
                co_await std::move(fill);
            }
            if (req.points >= 1) {
                GameSound::PlayEffect("levelReward", 0.5f);
                if (req.cell) {
                    PlayParticleEffect(req.cell->transform().position(), req.points);
                }
            }
            auto shown = AnimateDisplayData(req.points, gen);
            co_await std::move(shown);
            // The callback runs once this request's gain has been shown, and before the next
            // request is taken.
            if (req.callback && !Cancelled(gen)) {
                auto after = req.callback();
                co_await std::move(after);
            }
        }
        if (!Cancelled(gen)) {
            FinalizeAnimation();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kLog, "Unexpected error in AnimateDisplayData: {}", e.what());
    }
    // A cancelled run leaves the flag alone. CleanupAnimation has already cleared it, and by now
    // it may belong to a newer run.
    if (!Cancelled(gen)) {
        isProcessingAnimations_ = false;
    }
}

engine::Task<> UISeasonPass::AnimateDisplayData(int32_t addedPoints, uint64_t gen) {
    if (addedPoints == 0 || !track_) {
        co_return;
    }
    const auto& levels = track_->Levels();
    const int32_t n = PassCount();
    int32_t level = displayLevel_;
    // Counts from the shown values, not from the pass: the track already holds the points of
    // requests still waiting, and this step may show only its own share.
    int32_t points = displayPoints_ + addedPoints;
    // Carries the points over level by level. At level 2 with 80 points, a gain of 150 makes 230;
    // if levels 2 and 3 cost 100 each, the result is level 4 with 30 points.
    while (level < n && points >= levels.CurrentLevelPoint(level)) {
        points -= levels.CurrentLevelPoint(level);
        ++level;
    }
    if (IsInfiniteMode()) {
        // Past the track's levels each further one costs the same. If that were 50, a rest of 120
        // would give two more levels and leave 20 points.
        while (points >= SeasonPassTrack::InfinitePointsRequired) {
            ++level;
            points -= SeasonPassTrack::InfinitePointsRequired;
        }
    }
    // The step out of level 0 has its own animation, which ends at level 1 with 0 points; the loop
    // after it handles any further levels.
    if (displayLevel_ == 0 && level > 0) {
        auto zero = HandleLevelZeroAnimation(gen);
        co_await std::move(zero);
        if (Cancelled(gen)) {
            co_return;
        }
    }
    auto ups = AnimateLevelUpsToTarget(level, gen);
    co_await std::move(ups);
    if (Cancelled(gen)) {
        co_return;
    }
    // After a level-up the shown points are 0, so this fills from empty to the remainder; without
    // one it continues from the old points. The new value is stored only if the run was not
    // cancelled.
    if (displayPoints_ != points) {
        auto last = AnimateGauge(displayPoints_, points, displayLevel_, gen);
        co_await std::move(last);
        if (!Cancelled(gen)) {
            displayPoints_ = points;
        }
    }
}

engine::Task<> UISeasonPass::HandleLevelZeroAnimation(uint64_t gen) {
    UpdateGaugeText(0, MaxOf(1), 0);
    const float start = gaugeImage ? gaugeImage->fillAmount() : 0.f;
    float elapsed = 0;
    while (elapsed < FILL_DURATION && !Cancelled(gen)) {
        co_await engine::Tasks::NextFrame();
        elapsed += engine::Time::Get().deltaTime;
        if (gaugeImage && !Cancelled(gen)) {
            // Fills from wherever the bar stands up to full: from 0.2, half the duration gives 0.2
            // + 0.8 * 0.9375 = 0.95.
            gaugeImage->SetFillAmount(start + (1.f - start) * OutQuart(elapsed / FILL_DURATION));
        }
    }
    auto pause = Wait(0.5f, gen);
    co_await std::move(pause);
    if (Cancelled(gen)) {
        co_return;
    }
    // OnLevelUp ignores 0, so the free first level plays no sound and fills no cell.
    OnLevelUp(0);
    displayLevel_ = 1;
    displayPoints_ = 0;
    UpdateLevelText();
    auto after = Wait(0.5f, gen);
    co_await std::move(after);
}

// Plays one full gauge for each level gained, then empties it and shows the next level. The shown
// level rises only after its fill has ended, so a cancelled run does not count a level it has not
// shown.
engine::Task<> UISeasonPass::AnimateLevelUpsToTarget(int32_t targetLevel, uint64_t gen) {
    const bool endless = IsInfiniteMode();
    while (displayLevel_ < targetLevel && !Cancelled(gen)) {
        const int32_t m = endless ? SeasonPassTrack::InfinitePointsRequired
                                  : track_->Levels().CurrentLevelPoint(displayLevel_);
        auto fill = AnimateGauge(displayPoints_, m, displayLevel_, gen);
        co_await std::move(fill);
        if (Cancelled(gen)) {
            co_return;
        }
        OnLevelUp(displayLevel_);
        ++displayLevel_;
        displayPoints_ = 0;
        UpdateLevelText();
        auto pause = Wait(LEVEL_UP_DELAY, gen);
        co_await std::move(pause);
    }
    if (!Cancelled(gen)) {
        // Limits the shown level to one past the track: with 30 levels it stays at 31, however
        // many endless levels were played.
        displayLevel_ = std::min(displayLevel_, PassCount() + 1);
    }
}

engine::Task<> UISeasonPass::AnimateGauge(int32_t from, int32_t to, int32_t level, uint64_t gen) {
    if (Cancelled(gen) || !gaugeImage) {
        co_return;
    }
    const int32_t m = MaxOf(level);
    // No point requirement means a full bar with blank text and no animation; it also avoids
    // dividing by zero below.
    if (m == 0) {
        gaugeImage->SetFillAmount(1);
        UpdateGaugeText(0, 0, level);
        co_return;
    }
    const int32_t textMax = level == 0 ? 1 : m;
    const auto fm = static_cast<float>(m);
    gaugeImage->SetFillAmount(static_cast<float>(from) / fm);
    float elapsed = 0;
    while (elapsed < FILL_DURATION && !Cancelled(gen)) {
        co_await engine::Tasks::NextFrame();
        // Checked again after each frame, because the page may have been closed or the image
        // removed during the wait.
        if (Cancelled(gen) || !gaugeImage) {
            co_return;
        }
        elapsed += engine::Time::Get().deltaTime;
        const float e = OutQuart(elapsed / FILL_DURATION);
        // Going from 20 to 100 of 100, half the duration gives 20 + 80 * 0.9375 = 95, so the bar
        // stands at 0.95 and the text reads 95.
        const float value = static_cast<float>(from) + static_cast<float>(to - from) * e;
        gaugeImage->SetFillAmount(value / fm);
        UpdateGaugeText(static_cast<int32_t>(std::nearbyint(value)), textMax, level);
    }
    if (!Cancelled(gen)) {
        // Sets the exact end value, free of the rounding in the eased steps.
        gaugeImage->SetFillAmount(static_cast<float>(to) / fm);
        UpdateGaugeText(to, textMax, level);
    }
}

void UISeasonPass::OnLevelUp(int32_t completedLevel) {
    // Levels count from 1 and cells from 0, so completing level 3 fills passCells_[2]. Level 0 and
    // endless levels beyond the last cell return here, without sound or fill.
    if (completedLevel < 1 || completedLevel > static_cast<int32_t>(passCells_.size())) {
        return;
    }
    GameSound::PlayEffect("eventPassLevelUp", 0.5f);
    if (auto& cell = passCells_[static_cast<size_t>(completedLevel - 1)]) {
        cell->FillAnimation(0.3f);
    }
}

// Runs once the queue is empty. The gauge and the level settle on the shown values, while the
// cells read the real state, so newly reached rewards become claimable on the page.
void UISeasonPass::FinalizeAnimation() {
    UpdateGaugeDisplay();
    UpdateLevelText();
    for (auto& cell : passCells_) {
        if (cell && cell->gameObject().activeSelf()) {
            cell->UpdateUI();
        }
    }
    AutoScroll();
}

void UISeasonPass::PlayParticleEffect(engine::Vec3 position, int32_t count) {
    if (!particleBurst) {
        return;
    }
    // Moved before emitting, so that the sparks start at the cell the points came from.
    particleBurst->transform().SetPosition(position);
    particleBurst->Emit(count);
    particleBurst->Play();
}

void UISeasonPass::CleanupAnimation() {
    try {
        // Raised first, so that suspended coroutines find themselves cancelled when they resume
        // and leave the widgets alone.
        ++generation_;
        scrollTween_.Kill();
        if (gaugeImage) {
            engine::Tweens::Kill(gaugeImage.get());
        }
        if (particleBurst && particleBurst->isPlaying()) {
            particleBurst->Stop(true);
        }
        animationQueue_.clear();
        // Cleared here because a cancelled run does not do it; otherwise AddPoints would keep
        // queueing requests that nobody plays.
        isProcessingAnimations_ = false;
    } catch (const std::exception& e) {
        engine::Log::Warn(kLog, "CleanupAnimation failed: {}", e.what());
    }
}

UISeasonPass* UISeasonPass::Build(UIViews& views, SeasonPassType type) {
    // Layout: a full page. At the top the title, the time left and the close button; below
    // them the level badge, the gauge with its text, the endless icon, the plus marker and the
    // purchase button; then the quests' list, the track of levels, and at the bottom the
    // endless rewards.
    const std::string name = ViewName(type);
    auto* root = UIFactory::Fill(name, &views.transform());
    auto* view = root->AddComponent<UISeasonPass>();
    view->type = type;
    view->tweenType = TweenType::Modal;
    view->showDim = true;

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 246, 232), OrderArt::kPanel);
    auto& p = page->transform();
    // Heights count from the page's centre, so top is 620. The quest list then spans 300 down to
    // 0, the track -40 to -480 and the endless rewards -512 to -608.
    const float top = kPageHeight / 2;
    UIFactory::Label("txtTitle", &p, {kPageWidth - 160, 56}, {0, top - 50},
                     "season_pass_title_" + SeasonPassManager::LowerName(type), 36, kInk);
    view->remainText =
        UIFactory::Label("remainText", &p, {kPageWidth - 160, 32}, {0, top - 92}, "", 24, kInk);
    auto* close = OrderArt::CloseButton(&p, {kPageWidth / 2 - 48, top - 48});

    auto* badge = UIFactory::Rect("level", &p, {96, 96}, {-kPageWidth / 2 + 80, top - 170});
    UIFactory::Panel(badge, engine::Color::FromRgba8(120, 176, 226), OrderArt::kPanel);
    view->levelText = UIFactory::Label("levelText", &badge->transform(), {96, 96}, {}, "", 40,
                                       engine::Color::White());
    auto* bar = UIFactory::Rect("gauge", &p, {400, 44}, {-10, top - 170});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("gaugeImage", &bar->transform(), {4, 4}, {-4, -4});
    view->gaugeImage =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(255, 186, 84), OrderArt::kPanel);
    // The animations drive the fill amount, so the image has to be of the filled type and grow
    // horizontally.
    view->gaugeImage->SetType(engine::Image::Type::Filled);
    view->gaugeImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->gaugeImage->SetFillAmount(0);
    view->gaugeText = UIFactory::Label("gaugeText", &bar->transform(), {400, 44}, {}, "", 24, kInk);
    auto* burst = UIFactory::Rect("particleBurst", &p, {10, 10});
    view->particleBurst = burst->AddComponent<engine::ParticleSystem>();
    {
        auto& ps = *view->particleBurst;
        // Gold sparks that fly out of the cell, fall a little and fade as they shrink.
        ps.duration = 0.8f;
        ps.startLifetime = {0.45f, 0.8f};
        ps.startSpeed = {180, 420};
        ps.startSize = {12, 22};
        ps.startColor = engine::Color::FromRgba8(255, 206, 84);
        ps.gravityModifier = 60;
        ps.maxParticles = 80;
        ps.colorOverLifetimeEnd = engine::Color::White().WithAlpha(0);
        ps.sizeOverLifetimeEnd = 0.3f;
    }
    auto* endless = UIFactory::Rect("infiniteIcon", &p, {64, 44}, {240, top - 170});
    UIFactory::Panel(endless, engine::Color::FromRgba8(170, 120, 210), OrderArt::kPanel);
    UIFactory::Label("txtInfinite", &endless->transform(), {64, 44}, {}, "", 30,
                     engine::Color::White())
        ->SetText("\u221E");
    view->infiniteIcon = endless;
    auto* plus = UIFactory::Rect("buffGo", &p, {230, 40}, {-kPageWidth / 2 + 160, top - 250});
    UIFactory::Panel(plus, engine::Color::FromRgba8(230, 160, 60), OrderArt::kPanel);
    UIFactory::Label("txtBuff", &plus->transform(), {230, 40}, {}, "season_pass_plus_buff", 20,
                     engine::Color::White());
    view->buffGo = plus;
    auto* buy = OrderArt::Soften(UIFactory::Button("purchaseBtn", &p, {240, 60},
                                                   {kPageWidth / 2 - 150, top - 250}, "",
                                                   engine::Color::FromRgba8(230, 160, 60)));
    view->purchaseBtn = &buy->gameObject();
    if (auto* label = buy->transform().Find("txtLabel")) {
        view->purchaseText = label->gameObject().GetComponent<engine::Text>();
        view->purchaseText->SetColor(engine::Color::White());
    }

    UIFactory::Label("txtQuests", &p, {kPageWidth - 60, 30}, {0, top - 300}, "season_pass_quests",
                     24, kInk);
    view->orderPanel = UIFactory::VerticalScrollList("quests", &p, {kPageWidth - 40, 300},
                                                     {0, top - 470}, "content")
                           .content;
    UIFactory::Label("txtRewards", &p, {kPageWidth - 60, 30}, {0, top - 640}, "season_pass_rewards",
                     24, kInk);
    view->progressPanel = UIFactory::VerticalScrollList("track", &p, {kPageWidth - 40, 440},
                                                        {0, top - 880}, "content")
                              .content;

    auto* balloon = UIFactory::Rect("balloon", &p, {kPageWidth - 40, 96}, {0, -top + 60});
    UIFactory::Panel(balloon, engine::Color::FromRgba8(244, 232, 250), OrderArt::kPanel);
    UIFactory::Label("txtEndless", &balloon->transform(), {kPageWidth - 40, 24}, {0, 34},
                     "season_pass_endless", 18, kInk);
    view->rewardBalloonPanel = UIFactory::Rect("rewardBalloonPanel", &balloon->transform(),
                                               {kPageWidth - 60, 60}, {0, -10});
    // AddPoints passes this panel's position to the track along with the points.
    view->bankTr = balloon;

    engine::Ref<UISeasonPass> self(view);
    view->clicks_ += UIFactory::OnClick(close, view, &UISeasonPass::Close);
    view->clicks_ += buy->onClick.Subscribe([self] {
        // The hook is looked up at the moment of the tap, so it can be assigned after Build; while
        // it is unset, a tap does nothing.
        if (self && self->openPurchase) {
            self->openPurchase();
        }
    });
    // The page stays inactive until it is opened, and it shows no pass data until Setup and
    // Initialize have run.
    root->SetActive(false);
    views.Add(name, view);
    return view;
}

} // namespace game
