/*
 * Flies the cat along the floors' gold items and collects at each stop. StartMoveHolyCat resets
 * the row and shows the cat, AsyncMoveHolyCat gathers the stops and their actions and waits with
 * time limits, and StartReceive builds the tween sequence that does the moving. The sequence and
 * the task meet through isCatSequenceDone_. A flight ends in exactly one of two cleanups: Finish
 * when the task runs to its end, or OnDisable when the cat is switched off, and both give the
 * row's dragging back.
 */
#include "game/outgame/HolyCat.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/GameSound.h"
#include "game/outgame/OutGameArt.h"
#include "game/outgame/OutGameBuild.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/SnapScrollRect.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr const char* kSource = "HolyCat";

// Where a frame's gold work item sits in the row's content.
engine::Vec3 StopOf(OutGameBuildFrame& frame) {
    auto at = frame.transform().localPosition();
    if (auto* gold = frame.GoldItemTransform()) {
        at = at + gold->localPosition();
    }
    return at;
}

} // namespace

HolyCat* HolyCat::Build(engine::Transform& content, OutGameController& ctr) {
    auto* go = UIFactory::Rect("HolyCat", &content, {120, 120});
    auto& rect = *go->transform().rectTransform();
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    auto* cat = go->AddComponent<HolyCat>();
    cat->image_ = go->AddComponent<engine::Image>();
    cat->image_->SetSprite(engine::Resources::Load(OutGameArt::kHolyCat));
    cat->image_->SetPreserveAspect(true);
    // The cat must not catch taps meant for the floors under it.
    cat->image_->SetRaycastTarget(false);
    cat->arcHeight = 60;
    cat->Initialize(ctr);
    go->SetActive(false);
    return cat;
}

void HolyCat::Initialize(OutGameController& ctr) {
    ctr_ = &ctr;
    ChangeBonixSkin(EHolyCatBonixType::Touch_Idle);
}

const char* HolyCat::animation() const {
    return skin_ == EHolyCatBonixType::Jump ? "Jump" : "Touch_Idle";
}

void HolyCat::ChangeBonixSkin(EHolyCatBonixType type) {
    skin_ = type;
    // A running punch is completed first, so the new one starts from the resting scale. A hidden
    // cat changes its skin without a punch.
    if (image_ && type == EHolyCatBonixType::Touch_Idle && gameObject().activeInHierarchy()) {
        engine::Tweens::Kill(&image_->transform(), true);
        engine::Tweens::PunchScale(image_->transform(), {0.15f, -0.1f, 0}, 0.3f);
    }
}

int HolyCat::GetActiveRewardCount() const {
    return ctr_ ? ctr_->GetPossibleRewardCount() : 0;
}

void HolyCat::SetScrollEnabled(bool enabled) {
    if (!ctr_) {
        return;
    }
    if (auto* scroll = ctr_->Scroll()) {
        // A glide still under way is stopped before scrolling is switched off, so the row does not
        // drift against the flight's own tweens.
        if (!enabled) {
            scroll->StopMovement();
        }
        scroll->SetEnabled(enabled);
    }
}

void HolyCat::StartMoveHolyCat() {
    if (isPlaying_ || !ctr_ || ctr_->Content() == nullptr || ctr_->IsZooming()) {
        return;
    }
    auto* content = ctr_->Content();
    // The row has to stand still at its start before the flight, because the scroll steps are
    // counted from there.
    engine::Tweens::Kill(&content->transform());
    SetScrollEnabled(false);
    content->SetAnchoredPosition({0, 0});
    auto* first = ctr_->Frame(1);
    // Scrolling is already off here, so leaving early has to switch it on again.
    if (first == nullptr || first->GoldItemTransform() == nullptr) {
        SetScrollEnabled(true);
        return;
    }
    // Last among its siblings, the cat is drawn over the floors.
    transform().SetAsLastSibling();
    transform().SetLocalPosition(StopOf(*first));
    gameObject().SetActive(true);
    // A cancelled source stays cancelled, so each flight gets a new one for its token.
    cancel_.Cancel();
    cancel_ = engine::CancellationTokenSource();
    // Bound to the cat: switching it off ends the flight.
    engine::StartTask(*this, AsyncMoveHolyCat(cancel_.Token()), engine::TaskEnd::OnDisable);
}

engine::Task<> HolyCat::AsyncMoveHolyCat(engine::CancellationToken token) {
    // The two lists run in parallel: actions[i] is what happens on reaching waypoints[i].
    std::vector<engine::Vec3> waypoints;
    std::vector<Action> actions;
    engine::Ref<HolyCat> self(this);
    for (const auto& [id, frame] : ctr_->FrameCache()) {
        if (!frame || frame->GoldItemTransform() == nullptr) {
            continue;
        }
        waypoints.push_back(StopOf(*frame));
        // The action runs seconds later, so it holds references it can test in case the cat or the
        // floor is gone by then.
        engine::Ref<OutGameBuildFrame> stop = frame;
        actions.emplace_back([self, stop] {
            if (!self) {
                return;
            }
            self->ChangeBonixSkin(EHolyCatBonixType::Touch_Idle);
            // The cat still stops at a floor whose character is not purchased, but collects
            // nothing there.
            if (stop && stop->IsCharacterPurchased() && self->ctr_) {
                // Collected as a tap would; one that is still running is left alone.
                self->ctr_->CollectReady(*stop, OutGameBuildWorkItem::kWorkTypeGold);
                self->ctr_->CollectReady(*stop, OutGameBuildWorkItem::kWorkTypeEnergy);
            }
        });
    }
    // A hop needs two stops. isPlaying_ is still false, so OnDisable does nothing when the cat is
    // hidden, and scrolling must be restored here.
    if (waypoints.size() < 2) {
        gameObject().SetActive(false);
        SetScrollEnabled(true);
        co_return;
    }
    isCatSequenceDone_ = false;
    isPlaying_ = true;
    try {
        auto wait = engine::Tasks::Delay(0.5, engine::TimeKind::Game, token);
        // Cancelled waits return without Finish, because OnDisable has already cleaned up by then.
        if (!co_await std::move(wait)) {
            co_return;
        }
        StartReceive(waypoints, actions);
        // With 6 stops the limit is 11 s, while the 5 hops take at most 0.75 s each, 3.75 s in
        // all. It only matters if the sequence never reports its end.
        double limit = static_cast<double>(waypoints.size()) + 5;
        auto flight = engine::Tasks::Timeout(
            engine::Tasks::AsTask(engine::Tasks::WaitUntil(
                [self] { return !self || self->isCatSequenceDone_; }, token)),
            limit);
        bool done = co_await std::move(flight);
        if (token.IsCancellationRequested()) {
            co_return;
        }
        if (!done && !isCatSequenceDone_) {
            engine::Log::Warn(kSource,
                              "[HolyCat] Movement timed out after {}s (waypoints: {}), forcing "
                              "cleanup",
                              limit, waypoints.size());
        }
        catSequence_.Kill();
        catSequenceActive_ = false;
        auto* content = ctr_ ? ctr_->Content() : nullptr;
        if (content == nullptr) {
            Finish();
            co_return;
        }
        engine::Tweens::Kill(&content->transform());
        // The flag is shared because the tween's callback may outlive this coroutine's frame.
        auto back = std::make_shared<bool>(false);
        engine::Tweens::AnchorPosX(*content, 0, 1.f)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([back] { *back = true; });
        auto scrollBack = engine::Tasks::Timeout(
            engine::Tasks::AsTask(engine::Tasks::WaitUntil([back] { return *back; }, token)), 3);
        bool returned = co_await std::move(scrollBack);
        if (token.IsCancellationRequested()) {
            co_return;
        }
        // The flag is checked as well, since the tween may finish just as the limit runs out.
        // Otherwise the row is put at the start without a tween.
        if (!returned && !*back) {
            engine::Log::Warn(kSource, "[HolyCat] Scroll back timed out, forcing completion");
            engine::Tweens::Kill(&content->transform());
            content->SetAnchoredPosition({0, 0});
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "[HolyCat] AsyncMoveHolyCat exception: {}", e.what());
    }
    // Reached after an exception as well, so a failed flight also hides the cat and frees the row.
    Finish();
}

void HolyCat::StartReceive(const std::vector<engine::Vec3>& waypoints,
                           const std::vector<Action>& actions) {
    if (waypoints.size() < 2 || waypoints.size() != actions.size() || !ctr_ ||
        ctr_->Content() == nullptr) {
        return;
    }
    auto* content = ctr_->Content();
    engine::Ref<HolyCat> self(this);
    // Each action is guarded on its own, so a failure at one floor does not stop the collecting at
    // the next.
    auto run = [](const Action& action, size_t index) {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "[HolyCat] Action[{}] exception: {}", index, e.what());
        }
    };
    catSequence_ = engine::Tweens::Sequence();
    catSequenceActive_ = true;
    transform().SetLocalPosition(waypoints[0]);
    // The first stop has no hop leading to it, so its action runs right away.
    run(actions[0], 0);
    float shortest = 0;
    float longest = 0;
    std::vector<float> lengths;
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        auto d = waypoints[i + 1] - waypoints[i];
        float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        lengths.push_back(length);
        shortest = i == 0 ? length : std::min(shortest, length);
        longest = i == 0 ? length : std::max(longest, length);
    }
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        // t places a hop between the shortest (0) and the longest (1). Lengths 400, 600 and 800
        // give 0, 0.5 and 1, so hops of 0.4, 0.5 and 0.6 s. Equal lengths give 0, which avoids
        // dividing by zero.
        float t = longest > shortest
                      ? std::clamp((lengths[i] - shortest) / (longest - shortest), 0.f, 1.f)
                      : 0.f;
        catSequence_.AppendCallback([self] {
            if (self) {
                self->ChangeBonixSkin(EHolyCatBonixType::Jump);
                GameSound::PlayEffect("autoCatJump", 0.5f);
            }
        });
        auto from = waypoints[i];
        auto to = waypoints[i + 1];
        // From (0, 0) to (400, 0) with arcHeight 60 the middle point is (200, 60).
        engine::Vec3 middle{(from.x + to.x) / 2, (from.y + to.y) / 2 + arcHeight,
                            (from.z + to.z) / 2};
        // Copied, because the callback runs after this method has returned and the caller's list
        // may be gone.
        Action land = actions[i + 1];
        size_t index = i + 1;
        catSequence_.Append(
            engine::Tweens::LocalPath(transform(), {middle, to}, kHopSeconds + kHopSpread * t)
                .SetEase(engine::Ease::Linear)
                .OnComplete([run, land, index] { run(land, index); }));
        // The scroll starts with the hop but lasts 0.15 s longer, so the cat rests that long on
        // each stop before the next jump.
        catSequence_.Join(engine::Tweens::AnchorPosX(
                              *content, -OutGameController::kFrameWidth * static_cast<float>(i + 1),
                              kScrollSeconds + kHopSpread * t)
                              .SetEase(engine::Ease::OutQuad));
    }
    catSequence_.OnComplete([self] {
        if (self) {
            // The row can be dragged again once the last hop ends, before it scrolls back.
            self->SetScrollEnabled(true);
            GameSound::PlayEffect("catSound", 0.5f);
            self->isCatSequenceDone_ = true;
        }
    });
    // A killed sequence counts as done too, so the waiting task does not sit out its limit.
    catSequence_.OnKill([self] {
        if (self) {
            self->isCatSequenceDone_ = true;
        }
    });
    GameSound::PlayEffect("catSound", 0.5f);
}

void HolyCat::Finish() {
    catSequence_.Kill();
    catSequenceActive_ = false;
    if (ctr_ && ctr_->Content()) {
        engine::Tweens::Kill(&ctr_->Content()->transform());
    }
    SetScrollEnabled(true);
    // Cleared before the cat is hidden, so that OnDisable finds no flight and does not repeat this
    // cleanup.
    isPlaying_ = false;
    ChangeBonixSkin(EHolyCatBonixType::Touch_Idle);
    gameObject().SetActive(false);
}

void HolyCat::OnDisable() {
    if (!isPlaying_) {
        return;
    }
    // The kill below sets isCatSequenceDone_, so the cancelled token is what tells the task that
    // the flight was broken off, not finished.
    cancel_.Cancel();
    catSequence_.Kill();
    catSequenceActive_ = false;
    if (ctr_ && ctr_->Content()) {
        engine::Tweens::Kill(&ctr_->Content()->transform());
    }
    SetScrollEnabled(true);
    isPlaying_ = false;
}

} // namespace game
