/*
 * Shows the open floors as frames side by side in a scrolling row and turns taps on them into
 * steps on OutGameBuilds. Init ties the controller to the floors, the content and the scroll list,
 * and has to come before the rest is of use. A tap runs the step first, then refreshes the frame
 * and raises the events, so the display follows state that is already settled. A newly opened
 * floor goes through Opened, which sizes the row, creates the frame and scrolls to it. Scroll
 * events and LateUpdate bound the movement and hide distant frames.
 */
#include "game/outgame/OutGameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/outgame/BonixController.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/OutGameAnalytics.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/SnapScrollRect.h"
#include "game/outgame/UIBuildCharacterDetail.h"
#include "game/outgame/UIBuildCompleteReward.h"
#include "game/outgame/UIBuildWorkItemDetail.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

constexpr const char* kSource = "OutGame";
// A decoration of this floor up to this one unlocks the free diamond gift.
constexpr int32_t kFreeDiaFloor = 2;
constexpr int32_t kFreeDiaLastDeco = 3;

// Calls must come in pairs: ZoomWithScroll locks once and EndZoom releases once, with zooming_
// guarding both sides.
void LockInput(bool lock) {
    lock ? InputSwitch::Lock() : InputSwitch::Release();
}

} // namespace

// Floor 3 loads "Prefab/Frame/Frame_3", so each floor id needs a prefab of that name to appear in
// the row.
std::string OutGameController::FrameTemplate(int32_t id) {
    return fmt::format("Prefab/Frame/Frame_{}", id);
}

// Meant to run once per controller: a second call would subscribe to the scroll events again and
// wrap every floor's completion callback a second time.
void OutGameController::Init(OutGameBuilds& builds, engine::RectTransform& content,
                             SnapScrollRect& scroll) {
    builds_ = &builds;
    content_ = &content;
    scroll_ = &scroll;
    subscriptions_ += scroll.onScroll.Subscribe([this](bool dragging) { HandleScroll(dragging); });
    subscriptions_ +=
        scroll.onScrolling.Subscribe([this](bool moving) { HandleScrolling(moving); });
    subscriptions_ +=
        scroll.onValueChanged.Subscribe([this](engine::Vec2) { HandleScrollValueChanged(); });
    for (const auto& build : builds.Builds()) {
        WatchBuild(*build);
    }
    UpdateScrollSize();
    UpdateBuildFrames();
    UpdateScrollLimits();
    // The street opens on the floor the player is working on, every frame shown.
    content.SetAnchoredPosition({-maxScrollPosition_, 0});
    // Taking the starting position as already handled keeps LateUpdate from seeing a movement and
    // hiding frames before the player has scrolled.
    activationX_ = -maxScrollPosition_;
}

// Adds the analytics event behind whatever callback the floor already has, which still runs first.
// It is called once per floor, from Init or Opened, since another call would send the event twice.
// The new callback does not capture the controller, so it may outlive it.
void OutGameController::WatchBuild(OutGameBuild& build) {
    auto previous = std::move(build.OnFullCompleted);
    build.OnFullCompleted = [previous = std::move(previous)](OutGameBuild& done) {
        if (previous) {
            previous(done);
        }
        if (auto* analytics = IOutGameAnalytics::Current()) {
            analytics->CustomEvent("buildComplete_" + std::to_string(done.ID()));
        }
    };
}

// Null when the floor has no frame, either because its template was missing or because the frame
// object is gone.
OutGameBuildFrame* OutGameController::Frame(int32_t id) const {
    auto it = frames_.find(id);
    return it == frames_.end() ? nullptr : it->second.get();
}

float OutGameController::ContentX() const {
    return content_ ? content_->anchoredPosition().x : 0;
}

// Can be called again at any time: frames that exist are only put back in place, and missing ones
// are created. The row's order is that of Builds(), the first floor at x 0.
void OutGameController::UpdateBuildFrames() {
    if (!builds_ || !content_) {
        return;
    }
    float x = 0;
    for (const auto& build : builds_->Builds()) {
        int32_t id = build->ID();
        auto* frame = Frame(id);
        if (frame == nullptr) {
            auto* go = engine::Resources::Instantiate(FrameTemplate(id), &content_->transform());
            frame = go ? go->GetComponent<OutGameBuildFrame>() : nullptr;
            if (frame == nullptr) {
                engine::Log::Warn(kSource, "floor {} has no frame template; left off the row", id);
                // An object without the frame component is removed again, or it would stay in the
                // row as a stray child.
                if (go != nullptr) {
                    engine::GameObject::Destroy(go);
                }
                // Skipping the advance of x leaves no gap: if floor 2 of 1, 2, 3 has no frame,
                // floor 3 stands at kFrameWidth.
                continue;
            }
            auto& rect = *frame->transform().rectTransform();
            frame->transform().SetLocalScale({1, 1, 1});
            // Anchored to the content's left edge and stretched over its full height, with the
            // pivot on the frame's own left edge, so x is simply the distance from the start of
            // the row.
            rect.SetAnchors({0, 0}, {0, 1});
            rect.SetPivot({0, 0.5f});
            rect.SetSizeDelta({kFrameWidth, 0});
            rect.SetAnchoredPosition({x, 0});
            // The actions receive the frame as an argument and capture only the controller, so one
            // set of handlers serves whichever frame was tapped.
            OutGameBuildFrame::Actions actions;
            actions.purchaseDeco = [this](OutGameBuildFrame& f, OutGameBuildDecoItem& item) {
                OnPurchaseDecoItem(f, item);
            };
            actions.hireManager = [this](OutGameBuildFrame& f) { OpenHireScreen(f); };
            actions.collectWork = [this](OutGameBuildFrame& f, int32_t type) {
                OnCollectWork(f, type);
            };
            actions.completeReward = [this](OutGameBuildFrame& f) { OpenCompleteReward(f); };
            actions.openWork = [this](OutGameBuildFrame& f, int32_t type) {
                OpenWorkItem(f, type);
            };
            frame->SetBuild(*build, std::move(actions));
            frames_[id] = frame;
            // Only the floor opened last pops in and pulls the row to itself. Opened has to set
            // lastAddedId_ before calling this method for that to happen.
            if (id == lastAddedId_) {
                TweenFrame(*frame, [this] {
                    UpdateScrollLimits();
                    ScrollToLatest();
                });
            }
        } else {
            frame->transform().rectTransform()->SetAnchoredPosition({x, 0});
        }
        x += kFrameWidth;
    }
}

void OutGameController::UpdateScrollLimits() {
    size_t count = builds_ ? builds_->Builds().size() : 0;
    // Three floors can scroll by two widths, one floor by none. The count becomes a float before
    // the subtraction, because an unsigned 0 - 1 would wrap round; with no floors the result is
    // raised to 0.
    maxScrollPosition_ = std::max(0.f, (static_cast<float>(count) - 1) * kFrameWidth);
}

// Refreshes the limits as well, so callers that change the number of floors need only this call.
void OutGameController::UpdateScrollSize() {
    if (content_) {
        size_t count = builds_ ? builds_->Builds().size() : 0;
        content_->SetSizeDelta({static_cast<float>(count) * kFrameWidth, 0});
    }
    UpdateScrollLimits();
}

void OutGameController::ScrollToLatest() {
    if (!content_ || !builds_ || builds_->Builds().empty()) {
        return;
    }
    // Leftover glide from the list would compete with the tween for the same position.
    if (scroll_) {
        scroll_->StopMovement();
    }
    engine::Tweens::AnchorPosX(*content_, -maxScrollPosition_, 0.3f).SetEase(engine::Ease::OutQuad);
}

// The index counts from 1: index 1 moves the content to x 0 and index 3 to minus two frame widths.
// The callback runs when the move completes; if the content is missing or the controller inactive,
// it is not called at all.
void OutGameController::OnMoveScrollRect(int index, std::function<void()> callback) {
    if (!content_ || !isActiveAndEnabled()) {
        return;
    }
    // The list's own glide would pull against the move.
    engine::Ref<SnapScrollRect> scroll = scroll_;
    if (scroll) {
        scroll->StopMovement();
    }
    engine::Tweens::AnchorPosX(*content_, kFrameWidth - kFrameWidth * static_cast<float>(index),
                               0.2f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([scroll, callback = std::move(callback)] {
            // The list may be gone by the time the move ends, so the captured reference is tested
            // again.
            if (scroll) {
                scroll->StopMovement();
            }
            if (callback) {
                callback();
            }
        });
}

// Enlarges the target while centring the last floor, pauses, then returns to the starting scale
// and position. onPaused runs at the peak; onCompleted runs from EndZoom however the zoom ends.
void OutGameController::ZoomWithScroll(float targetScale, engine::Transform& target, float duration,
                                       std::function<void()> onPaused,
                                       std::function<void()> onCompleted) {
    // When no zoom can be shown both callbacks run at once, in their usual order, so what callers
    // hang on them, such as an unlock, still happens.
    if (effectOff || !content_ || zooming_) {
        if (onPaused) {
            onPaused();
        }
        if (onCompleted) {
            onCompleted();
        }
        return;
    }
    zooming_ = true;
    onZoom.Raise(true);
    // Kept in a member and not in the sequence, because completion, a kill and OnDisable can each
    // end the zoom and all go through EndZoom.
    zoomCompleted_ = std::move(onCompleted);
    LockInput(true);
    if (scroll_) {
        scroll_->StopMovement();
        scroll_->SetEnabled(false);
    }
    // Earlier tweens on the row are ended before the starting scale and position are read, so they
    // neither fight the zoom nor shift the place it returns to.
    engine::Tweens::Kill(content_.get(), true);
    engine::Tweens::Kill(&content_->transform(), true);
    float startScale = target.localScale().x;
    float startX = ContentX();
    // For the target position below, take a frame width of 1000, three floors and a scale of 1.2:
    // -1000 * 0.2 / 2 - 2 * 1000 * 1.2 = -2500. At scale 1 it would be -2000, the normal resting
    // place of the last floor.
    auto count = static_cast<float>(builds_ ? builds_->Builds().size() : 1);
    // The last frame enlarged and centred: half the extra width off, then the frames before.
    float zoomX = -kFrameWidth * (targetScale - 1) / 2 - (count - 1) * kFrameWidth * targetScale;
    auto sequence = engine::Tweens::Sequence();
    sequence.Append(
        engine::Tweens::Scale(target, targetScale, duration).SetEase(engine::Ease::OutExpo));
    sequence.Join(
        engine::Tweens::AnchorPosX(*content_, zoomX, duration).SetEase(engine::Ease::OutExpo));
    sequence.AppendCallback([onPaused = std::move(onPaused)] {
        if (onPaused) {
            onPaused();
        }
    });
    // The pause begins after onPaused, so an effect started there plays while the row is still
    // enlarged.
    sequence.AppendInterval(kZoomPause);
    sequence.Append(
        engine::Tweens::Scale(target, startScale, duration).SetEase(engine::Ease::InExpo));
    sequence.Join(
        engine::Tweens::AnchorPosX(*content_, startX, duration).SetEase(engine::Ease::InExpo));
    // Whatever ends the zoom, finished or stopped by another scripted scroll, gives the input
    // back.
    sequence.SetLink(*this);
    // Both hooks may fire for one zoom; the zooming_ test in EndZoom turns the second call into a
    // no-op.
    sequence.OnComplete([this] { EndZoom(); });
    sequence.OnKill([this] { EndZoom(); });
}

void OutGameController::EndZoom() {
    if (!zooming_) {
        return;
    }
    // Cleared first, so a listener that leads back into EndZoom finds nothing left to do.
    zooming_ = false;
    onZoom.Raise(false);
    LockInput(false);
    if (scroll_) {
        scroll_->SetEnabled(true);
    }
    // The callback is moved out and the member emptied before the call, and it runs last, after
    // input and scrolling are restored. It can therefore start another zoom without its new
    // callback being wiped.
    if (auto done = std::move(zoomCompleted_)) {
        zoomCompleted_ = nullptr;
        done();
    }
}

void OutGameController::TweenFrame(OutGameBuildFrame& frame, std::function<void()> onComplete) {
    auto& t = frame.transform();
    // Starting from nothing overrides the full scale set when the frame was created; OutBack then
    // swells slightly past 1 before settling.
    t.SetLocalScale({0, 0, 0});
    auto tween = engine::Tweens::Scale(t, 1.f, 0.3f).SetEase(engine::Ease::OutBack);
    if (onComplete) {
        tween.OnComplete(std::move(onComplete));
    }
}

bool OutGameController::IsPurchasableAnything() const {
    if (!builds_) {
        return false;
    }
    int64_t gold = UserAPI::GetAssetData().Gold;
    for (const auto& build : builds_->Builds()) {
        for (auto* item : build->GetActiveDecoItems()) {
            // An item costing exactly the gold at hand counts as affordable.
            if (!item->Equipped && item->Cost <= gold) {
                return true;
            }
        }
    }
    return false;
}

// Counts through the frames, so a floor that has no frame adds nothing.
int OutGameController::GetPossibleRewardCount() const {
    int count = 0;
    for (const auto& [id, frame] : frames_) {
        if (frame) {
            count += frame->ReadyWorkCount();
        }
    }
    return count;
}

// True when the last floor is done and its reward taken, yet the table holds more floors. Taking a
// reward normally opens the next floor at once, so this covers cases such as a table that grew
// from five rows to six after the fifth reward was taken.
bool OutGameController::CheckBuildPossible() const {
    if (!builds_ || builds_->Builds().empty() || !builds_->Manager()) {
        return false;
    }
    const auto& last = *builds_->Builds().back();
    return last.IsFullCompleted() && last.IsCompleteReward() &&
           builds_->Builds().size() < builds_->Manager()->BuildProps().size();
}

void OutGameController::DidEnter() {
    if (CheckBuildPossible()) {
        AddNextBuild();
    }
    UpdateScrollSize();
}

bool OutGameController::AddNextBuild() {
    if (!builds_) {
        return false;
    }
    auto* added = builds_->AddNextBuild();
    if (added == nullptr) {
        return false;
    }
    Opened(added->ID());
    return true;
}

// Does the display work for a floor already added to OutGameBuilds. The id is stored before the
// frames are updated so that the new frame animates, and the event comes last so that its
// listeners find the frame in place.
void OutGameController::Opened(int32_t id) {
    if (auto* build = builds_->Find(id)) {
        WatchBuild(*build);
    }
    lastAddedId_ = id;
    UpdateScrollSize();
    UpdateBuildFrames();
    GameEvents::OnAddedOutGameBuild().Raise(id);
}

// --- taps --------------------------------------------------------------------------------------

void OutGameController::OnPurchaseDecoItem(OutGameBuildFrame& frame, OutGameBuildDecoItem& item) {
    // The zoom test drops a second tap during the effect before any gold is spent.
    if (item.Equipped || !item.IsAvailable || zooming_) {
        return;
    }
    // The zoom's callbacks run later, when the frame may have been destroyed. They hold this
    // reference, the slot name and copied ids in place of the frame and item themselves.
    engine::Ref<OutGameBuildFrame> keep(&frame);
    std::string slotName = "deco_" + std::to_string(item.Idx);
    if (!item.Purchase()) {
        if (auto* slot = frame.transform().Find(slotName)) {
            frame.Refuse(*slot);
        }
        return;
    }
    // The experience is the player's the moment the gold is spent; the zoom only shows it.
    item.OnPlayPurchaseEffect();
    frame.Refresh();
    GameEvents::OnDecoPurchased().Raise(frame.GetBuild() ? frame.GetBuild()->ID() : 0, item.Idx);
    ZoomWithScroll(
        kZoomScale, content_->transform(), kZoomSeconds,
        [keep, slotName] {
            if (!keep) {
                return;
            }
            if (auto* slot = keep->transform().Find(slotName)) {
                // A punch still running on the slot is ended first, so that two do not act on its
                // scale together.
                engine::Tweens::Kill(slot, true);
                engine::Tweens::PunchScale(*slot, {0.25f, 0.25f, 0}, 0.4f);
            }
        },
        [floor = frame.GetBuild() ? frame.GetBuild()->ID() : 0, idx = item.Idx] {
            // The bakery's first row brings the free diamond gift.
            if (floor == kFreeDiaFloor && idx <= kFreeDiaLastDeco) {
                // Reached when the zoom ends early or is skipped too, so the gift does not depend
                // on the effect being shown.
                if (auto* unlocks = GameRun::FindCurrent<GameUnlockContents>()) {
                    unlocks->UnlockFreeDiaGift();
                }
            }
        });
}

bool OutGameController::OnHireManager(OutGameBuildFrame& frame) {
    auto* build = frame.GetBuild();
    if (build == nullptr) {
        return false;
    }
    if (!builds_->HireManager(build->ID())) {
        // A refusal may also mean the manager was hired already; the button reacts only when the
        // hire is still outstanding.
        if (!build->Character().IsPurchased) {
            if (auto* button = frame.transform().Find("btnHire")) {
                frame.Refuse(*button);
            }
        }
        return false;
    }
    frame.Refresh();
    GameEvents::OnHireManager().Raise(frame.transform());
    return true;
}

void OutGameController::OnCollectWork(OutGameBuildFrame& frame, int32_t workType) {
    CollectReady(frame, workType);
}

bool OutGameController::CollectReady(OutGameBuildFrame& frame, int32_t workType) {
    auto* build = frame.GetBuild();
    if (build == nullptr || !builds_->CollectWork(build->ID(), workType)) {
        return false;
    }
    frame.Refresh();
    // The floor's manager is pleased with the takings.
    for (auto* manager : frame.gameObject().GetComponentsInChildren<BonixController>()) {
        // Other characters in the frame can carry the same component, so the object's name picks
        // out the manager.
        if (manager->gameObject().name() != "manager" || !manager->isActiveAndEnabled()) {
            continue;
        }
        BonixState cheer;
        cheer.SetForceBonixAction(ESpinAnimationName::wow, ESpinAnimationName::idle);
        manager->ChangeAnimation(cheer);
    }
    GameEvents::OnChangeOutMetaReward().Raise();
    return true;
}

void OutGameController::SetCat(HolyCat* cat) {
    cat_ = cat;
}

void OutGameController::OnCompleteReward(OutGameBuildFrame& frame) {
    auto* build = frame.GetBuild();
    if (build == nullptr) {
        return;
    }
    // TakeCompleteReward returns true whether or not another floor opened, so the count before and
    // after tells. On the table's last floor it stays the same and Opened is not called.
    size_t before = builds_->Builds().size();
    if (!builds_->TakeCompleteReward(build->ID())) {
        return;
    }
    frame.Refresh();
    GameEvents::OnChangeOutMetaReward().Raise();
    if (builds_->Builds().size() > before) {
        Opened(builds_->Builds().back()->ID());
    }
}

void OutGameController::OpenHireScreen(OutGameBuildFrame& frame) {
    auto* build = frame.GetBuild();
    auto* views = UIViews::Instance();
    auto* screen =
        views ? views->Get<UIBuildCharacterDetail>(UIBuildCharacterDetail::kName) : nullptr;
    if (build == nullptr || build->Character().IsPurchased) {
        return;
    }
    // Without the screen the hire goes ahead directly, so the tap still has its effect.
    if (screen == nullptr) {
        OnHireManager(frame);
        return;
    }
    // The frame is looked up by id when the player confirms, since the one that opened the screen
    // may be gone by then. The result tells the screen whether the hire went through.
    screen->onHire = [this](int32_t id) {
        auto* target = Frame(id);
        return target != nullptr && OnHireManager(*target);
    };
    screen->SetCharacter(build->ID()).Open();
}

void OutGameController::OpenCompleteReward(OutGameBuildFrame& frame) {
    auto* build = frame.GetBuild();
    auto* views = UIViews::Instance();
    auto* screen =
        views ? views->Get<UIBuildCompleteReward>(UIBuildCompleteReward::kName) : nullptr;
    if (build == nullptr || build->IsCompleteReward()) {
        return;
    }
    if (screen == nullptr) {
        OnCompleteReward(frame);
        return;
    }
    int32_t id = build->ID();
    // The id is captured for the same reason as in the hire screen: a frame that has gone by then
    // is skipped.
    screen->onRewarded = [this, id] {
        if (auto* target = Frame(id)) {
            OnCompleteReward(*target);
        }
    };
    screen->SetBuild(id).Open();
}

void OutGameController::OpenWorkItem(OutGameBuildFrame& frame, int32_t workType) {
    auto* build = frame.GetBuild();
    if (build == nullptr || !build->Character().IsPurchased) {
        return;
    }
    auto& item =
        workType == OutGameBuildWorkItem::kWorkTypeGold ? build->GoldItem() : build->EnergyItem();
    item.HandleWork();
    // A ready item is collected on the tap, and only one still charging opens its detail screen.
    // The refresh just above makes that choice rest on the current time, not on the last update.
    if (item.Finish) {
        OnCollectWork(frame, workType);
        return;
    }
    auto* views = UIViews::Instance();
    if (auto* screen =
            views ? views->Get<UIBuildWorkItemDetail>(UIBuildWorkItemDetail::kName) : nullptr) {
        screen->SetBuildItem(item).Open();
    }
}

// --- the row's movement ------------------------------------------------------------------------

OutGameController* OutGameController::Current() {
    // Finds the controller that Awake registered; OnDestroy withdraws it, so callers must be ready
    // for null.
    return GameRun::Registered<OutGameController>();
}

void OutGameController::Awake() {
    GameRun::Replace(this);
}

void OutGameController::OnDestroy() {
    GameRun::Unregister(this);
}

// Only refreshes the timers. They are computed from the clock, so the step rate affects how soon a
// ready item is noticed, not how long it charges.
void OutGameController::FixedUpdate() {
    if (builds_) {
        builds_->Update();
    }
}

void OutGameController::HandleScroll(bool dragging) {
    isScrolling_ = dragging;
    if (!dragging) {
        CheckForLastBuildSnap();
    }
}

void OutGameController::CheckForLastBuildSnap() {
    // The content's x is negative, so the sum is its distance from the last floor. With a width of
    // 1000, a limit of 2000 and x at -1800, the share is 0.2; below kSnapShare the row is drawn to
    // the last floor.
    if (std::fabs(maxScrollPosition_ + ContentX()) / kFrameWidth < kSnapShare) {
        SnapToLastBuild();
    }
}

void OutGameController::SnapToLastBuild() {
    engine::Ref<SnapScrollRect> scroll = scroll_;
    engine::Tweens::AnchorPosX(*content_, -maxScrollPosition_, 0.3f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([scroll] {
            if (scroll) {
                scroll->StopMovement();
            }
        });
}

void OutGameController::HandleScrollValueChanged() {
    // Only a drag is held to the limit. Scripted moves must be able to pass it, because the zoom's
    // target lies beyond the last floor's normal position.
    if (!isScrolling_ || !content_) {
        return;
    }
    auto at = content_->anchoredPosition();
    if (-at.x > maxScrollPosition_) {
        content_->SetAnchoredPosition({-maxScrollPosition_, at.y});
        if (scroll_) {
            scroll_->StopMovement();
        }
    }
}

void OutGameController::HandleScrolling(bool moving) {
    activationRunning_ = moving;
    onScrollingHide.Raise(moving);
}

int OutGameController::BuildCount() const {
    return builds_ ? static_cast<int>(builds_->Builds().size()) : 0;
}

void OutGameController::LateUpdate() {
    // While the row moves, dragged, gliding or moved by a script, only the frames near the
    // visible part show.
    float x = ContentX();
    // Comparing positions also catches tweened moves, for which the list may report no scrolling.
    if (activationRunning_ || x != activationX_) {
        activationX_ = x;
        UpdateFrameActivation(-x);
    }
}

void OutGameController::UpdateFrameActivation(float offset) {
    for (const auto& [id, frame] : frames_) {
        if (!frame) {
            continue;
        }
        float minX = frame->transform().rectTransform()->anchoredPosition().x;
        float maxX = minX + kFrameWidth;
        // A frame is near when its span touches the stretch of kActivationReach on either side of
        // the offset. With width 1000, reach 500 and offset 2000 that stretch is 1500 to 2500: the
        // frame at 0 is hidden, those at 1000 and 2000 show.
        bool near = minX <= offset + kActivationReach && maxX >= offset - kActivationReach;
        bool changed = false;
        // The children are switched and not the frame itself, so the frame object stays active.
        for (int i = 0; i < frame->transform().childCount(); ++i) {
            auto& part = frame->transform().GetChild(i)->gameObject();
            if (part.activeSelf() != near) {
                part.SetActive(near);
                changed = true;
            }
        }
        // Shown again, the frame puts back what its floor's state hides.
        if (changed && near) {
            frame->Refresh();
        }
    }
}

void OutGameController::OnDisable() {
    // Closing the screen in mid-zoom must not leave the input locked or the list disabled. The
    // stored completion callback runs here as well.
    EndZoom();
    activationRunning_ = false;
    isScrolling_ = false;
}

} // namespace game
