/*
 * Slides a panel out, throws a request's icons at it and slides it back, as a chain of callbacks.
 * DoIn starts or queues a request, Run tweens the panel out and throws, Land takes each arriving
 * icon, and Advance starts the next request or sends the panel home through DoOut. The callbacks
 * can arrive after a hide or after a newer request has begun, so they carry the shown_ and run_
 * values they started with: the first discards stale landings, the second picks the one landing
 * that moves the chain on. Requests arrive through GameEvents::OnFadeIn, subscribed in OnEnable
 * and dropped in OnDisable.
 */
#include "game/orders/EventCellSlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/json/StateReport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Over every screen, under the flying icons.
constexpr int kSortingOrder = GameEffect::kSortingOrder - 1;
const engine::Color kColor = engine::Color::FromRgba8(255, 250, 240);

engine::Vec3 CentreOf(engine::Transform& t) {
    if (auto* rt = t.rectTransform()) {
        auto rect = rt->worldRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
    }
    return t.position();
}

// Run and DoOut tween the anchored x, so the rest position must be read in the same terms; the
// local x only serves an object without a RectTransform.
float XOf(const engine::Transform& t) {
    auto* rt = t.rectTransform();
    return rt != nullptr ? rt->anchoredPosition().x : t.localPosition().x;
}

} // namespace

EventCellSlider* EventCellSlider::Build(engine::Transform* parent, engine::Vec2 size,
                                        engine::Vec2 out) {
    auto* holder = UIFactory::Fill("eventCellSlider", parent);
    auto* canvas = holder->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortingOrder);
    // Placed at rest before the component is added below, because Awake takes defaultX from this
    // position. With out.x = 10 the panel rests at 10 - 250 = -240 and Run later brings it to 10.
    auto* panel = UIFactory::Rect("EventCellSlider", &holder->transform(), size,
                                  {out.x - kSlide, out.y}, {0, 1});
    UIFactory::Panel(panel, kColor, GameArt::kHudPanelPath)->SetRaycastTarget(false);
    auto* item = UIFactory::Rect("cellItem", &panel->transform(), {60, 60}, {0, 0});
    auto* image = item->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    item->SetActive(false);
    auto* slider = panel->AddComponent<EventCellSlider>();
    slider->cellItem = image;
    return slider;
}

void EventCellSlider::Awake() {
    defaultX = XOf(transform());
    // For scripts and tests: how far out it is, what it runs and waits for, what it caught.
    engine::Ref<EventCellSlider> self(this);
    // The callback holds a Ref, not a bare this, and gives a null JSON value once the slider is
    // gone. "out" runs from 0 at rest to kSlide when fully out.
    report_ = engine::StateReport::Add("eventBoxSlider", [self] {
        nlohmann::ordered_json state;
        if (!self) {
            return state;
        }
        state["shown"] = self->gameObject().activeInHierarchy();
        state["out"] = XOf(self->transform()) - self->defaultX;
        state["animating"] = self->isAnimating;
        state["returning"] = self->returning_;
        state["pending"] = self->pendingAnimations.size();
        state["item"] = self->caught_.empty() ? nlohmann::ordered_json()
                                              : nlohmann::ordered_json(self->caught_);
        return state;
    });
}

void EventCellSlider::OnEnable() {
    // Back at rest: a hide in the middle of a slide leaves it wherever it was.
    Stop();
    if (auto* rt = transform().rectTransform()) {
        rt->SetAnchoredPosition({defaultX, rt->anchoredPosition().y});
    }
    // Build assigns cellItem only after adding the component, so it may still be empty here.
    if (cellItem) {
        cellItem->gameObject().SetActive(false);
    }
    caught_.clear();
    engine::Ref<EventCellSlider> self(this);
    fadeIn_ =
        GameEvents::OnFadeIn().Subscribe([self](engine::Vec3 start, int32_t group, int32_t value,
                                                int32_t count, float scale, float speed) {
            if (self) {
                self->DoIn(start, group, value, count, scale, speed);
            }
        });
}

void EventCellSlider::OnDisable() {
    fadeIn_.Reset();
    Stop();
}

void EventCellSlider::OnDestroy() {
    fadeIn_.Reset();
    Stop();
}

// Drops everything in progress. It runs on enabling as well as on hiding; the counter only has to
// differ from the value the flying icons carry, so an extra bump does no harm.
void EventCellSlider::Stop() {
    // Icons still in the air land on nothing.
    ++shown_;
    pendingAnimations.clear();
    isAnimating = false;
    returning_ = false;
    engine::Tweens::Kill(&transform());
}

void EventCellSlider::DoIn(engine::Vec3 start, int32_t group, int32_t value, int32_t count,
                           float scale, float speed) {
    Request request{start, group, value, count, scale, speed};
    // A panel on its way back has nothing left to wait for, so the request skips the queue and Run
    // turns the panel round.
    if (isAnimating && !returning_) {
        // The running request keeps the panel out until its first icon lands.
        pendingAnimations.push_back(request);
        return;
    }
    Run(request);
}

void EventCellSlider::Run(const Request& request) {
    isAnimating = true;
    returning_ = false;
    // Counts from 1, so the initial advancedRun_ of 0 never matches a real run.
    const uint64_t run = ++run_;
    auto sprite = GameResLoader::BoardItem(request.group, request.value);
    auto* rt = transform().rectTransform();
    if (rt == nullptr) {
        return;
    }
    engine::Tweens::Kill(&transform());
    // From wherever it is: a panel already out (or on its way back) takes less of the way.
    const float outX = defaultX + kSlide;
    // The share of the way still to go, which also scales the time so the speed stays the same.
    // With defaultX -240 and outX 10, a panel at -115 has 125 / 250 = 0.5 left and takes 0.15
    // seconds.
    const float left = std::clamp((outX - rt->anchoredPosition().x) / kSlide, 0.f, 1.f);
    engine::Ref<EventCellSlider> self(this);
    const uint64_t shown = shown_;
    auto item = std::to_string(request.group) + "_" + std::to_string(request.value);
    // Captures copies, since the request reference belongs to the caller and the throw may happen
    // after Run has returned.
    auto fly = [self, shown, run, sprite, request, item] {
        if (!self || self->shown_ != shown || !self->cellItem) {
            return;
        }
        if (request.count <= 0) {
            // Nothing to catch: it moves on as at a landing.
            self->Advance(run);
            return;
        }
        engine::Ref<EventCellSlider> owner = self;
        // The target is measured only now, with the panel out; measured at the request it would be
        // where the panel started from.
        GameEffect::Throw(sprite, request.start, CentreOf(self->cellItem->transform()),
                          request.count, request.scale, request.speed,
                          [owner, shown, run, sprite, item] {
                              if (owner) {
                                  owner->Land(shown, run, sprite, item);
                              }
                          });
    };
    // Usual for a queued request: the panel is still out from the one before, so the icons leave
    // at once.
    if (left <= 0) {
        fly();
        return;
    }
    engine::Tweens::AnchorPosX(*rt, outX, kOutSeconds * left)
        .SetEase(engine::Ease::Linear)
        .OnComplete(fly);
}

void EventCellSlider::Land(uint64_t shown, uint64_t run, const engine::SpritePtr& sprite,
                           std::string item) {
    if (shown != shown_ || !gameObject().activeInHierarchy()) {
        return;
    }
    // Runs for later icons and for those of an earlier request too, as long as the panel was not
    // hidden in between.
    if (OnLanded) {
        OnLanded();
    }
    if (cellItem) {
        cellItem->SetSprite(sprite);
        cellItem->gameObject().SetActive(true);
    }
    caught_ = std::move(item);
    // Only a request's first landing moves on: the next request, or the way back while the
    // later icons still fly to where the panel was.
    Advance(run);
}

void EventCellSlider::Advance(uint64_t run) {
    // Ignores landings of a superseded request and repeated landings of the current one. If run 4
    // throws three icons, the first sets advancedRun_ to 4 and the other two stop here.
    if (run != run_ || advancedRun_ == run) {
        return;
    }
    advancedRun_ = run;
    if (!pendingAnimations.empty()) {
        // Copied out because pop_front destroys the queue's element, while Run takes its request
        // by reference.
        auto next = pendingAnimations.front();
        pendingAnimations.pop_front();
        Run(next);
    } else {
        DoOut();
    }
}

void EventCellSlider::DoOut() {
    auto* rt = transform().rectTransform();
    if (rt == nullptr) {
        return;
    }
    // Set while isAnimating stays true; the pair tells DoIn that a new request may take over at
    // once.
    returning_ = true;
    engine::Tweens::Kill(&transform());
    engine::Ref<EventCellSlider> self(this);
    engine::Tweens::AnchorPosX(*rt, defaultX, kBackSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            // A request that turned the panel round has cleared returning_, so a completion
            // arriving after that must not hide its picture or mark the panel idle.
            if (!self || !self->returning_) {
                return;
            }
            if (self->cellItem) {
                self->cellItem->gameObject().SetActive(false);
            }
            self->caught_.clear();
            self->returning_ = false;
            self->isAnimating = false;
        });
}

} // namespace game
