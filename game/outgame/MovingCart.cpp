/*
 * Runs a cart that crosses the street and pays diamonds for a rewarded ad when tapped. Update
 * turns game time into one-second ticks; CheckCooldown counts them and, once the wait is over,
 * lets UpdateCart decide whether the cart may show and start a crossing. MoveOnLeft and
 * MoveOnRight are chained through Move's arrival callback, and the second resets the count. A tap
 * leads through the ad's callbacks to Grant, which resets it too. The component sits on a holder,
 * not on the body it hides, so ticks go on while the cart is out of sight.
 */
#include "game/outgame/MovingCart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/GameItemProvider.h"
#include "game/outgame/IStreetRewardAd.h"
#include "game/outgame/OutGameArt.h"
#include "game/outgame/OutGameController.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Color;

namespace {

constexpr float kScreenWidth = 720;
constexpr float kScreenHeight = 1280;

} // namespace

MovingCart* MovingCart::Build(engine::Transform* parent, OutGameController& ctr) {
    // The holder spans the street; the cart's rectangle moves inside it.
    auto* holder = UIFactory::Fill("MovingCart", parent);
    auto* cart = holder->AddComponent<MovingCart>();
    cart->ctr_ = &ctr;
    // Scene values: a gentle bob a little above the pavement.
    cart->offsetVerticalMultiply = 0.03f;
    // The track carries the height (-260), so the body's own local y rests at 0 and the bob swings
    // around that.
    auto* track = UIFactory::Rect("track", &holder->transform(), {150, 150}, {0, -260});
    auto* body = UIFactory::Rect("cart", &track->transform(), {150, 150}, {0, 0});
    auto* image = body->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load(OutGameArt::kCart));
    image->SetPreserveAspect(true);
    auto* button = body->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    auto* bubble = UIFactory::Rect("reward", &body->transform(), {120, 50}, {0, 90});
    UIFactory::Panel(bubble, Color::White());
    auto* dia = UIFactory::Rect("icon", &bubble->transform(), {38, 38}, {-30, 0});
    auto* diaImage = dia->AddComponent<engine::Image>();
    diaImage->SetSprite(engine::Resources::Load("Img/GameItem/Dia"));
    diaImage->SetRaycastTarget(false);
    cart->rewardQtyText = UIFactory::Label("rewardQtyText", &bubble->transform(), {70, 44}, {20, 0},
                                           "", 28, Color::FromRgba8(60, 52, 46));
    cart->rectTransform = body->transform().rectTransform();
    // Needs the multiplier set above: 0.75 * 720 puts the ends at 540 and -540, and 0.03 * 640
    // gives a bob of 19.2.
    cart->CalculatePosition(kScreenWidth, kScreenHeight);
    cart->click_ = UIFactory::OnClick(button, cart, &MovingCart::OnPointerClick);
    // Hidden until UpdateCart finds its conditions met; the count starts at 0, so a full cooldown
    // comes first.
    body->SetActive(false);
    return cart;
}

void MovingCart::CalculatePosition(float screenWidth, float screenHeight) {
    right_ = offsetHorizontalMultiply * screenWidth;
    left_ = -right_;
    bob_ = offsetVerticalMultiply * (screenHeight * 0.5f);
}

// Reads the body's own switch, which UpdateCart sets, not whether its parents are active.
bool MovingCart::shown() const {
    return rectTransform && rectTransform->gameObject().activeSelf();
}

void MovingCart::OnEnable() {
    if (!day_) {
        day_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, DLC_Key,
                                               [] { CartAdViews::Reset(); });
    }
    // The day's count starts again once the day the period was set for has passed.
    if (day_->CheckExpired()) {
        CartAdViews::Reset();
        day_->RefreshEndDate();
    }
    if (auto* ads = IStreetRewardAd::Current()) {
        ads->Preload(kPlacement);
    }
    // Only the part of a second is dropped; currentSeconds_ carries over from before the disable.
    tick_ = 0;
    CalculatePosition(kScreenWidth, kScreenHeight);
    if (rectTransform) {
        rectTransform->transform().SetLocalPosition({right_, 0, 0});
    }
    if (rewardQtyText) {
        rewardQtyText->SetText(std::to_string(rewardDiaQty));
    }
    // Comes last because it reads the day's count and the end positions prepared above.
    UpdateCart();
}

void MovingCart::OnDisable() {
    // A leg completed here runs its end, but no new leg starts while the cart is off.
    disabling_ = true;
    // The direction decides what completing does: a leg to the left leaves the cooldown counted
    // out, so the next enable can start a crossing at once, while a leg to the right sets the
    // count to 0 and the wait begins again.
    StopTweens(true);
    disabling_ = false;
    isMove_ = false;
    if (rectTransform) {
        rectTransform->transform().SetLocalPosition({right_, 0, 0});
    }
}

void MovingCart::Update() {
    // The one-second tick, on game time.
    tick_ += engine::Time::Get().deltaTime;
    // A loop, since one long frame can hold several ticks: 2.5 seconds give two and leave 0.5 for
    // the next frame.
    while (tick_ >= 1) {
        tick_ -= 1;
        CheckCooldown();
    }
}

void MovingCart::CheckCooldown() {
    // With a cooldown of 60, sixty ticks raise the count and the next one calls UpdateCart. The
    // count then stays at 60 during the crossing, so each tick checks the conditions again.
    if (currentSeconds_ >= cooldownSeconds) {
        UpdateCart();
    } else {
        ++currentSeconds_;
    }
}

void MovingCart::UpdateCart() {
    bool may = CurrentAdViewCount() < maxAdViewCount && currentSeconds_ >= cooldownSeconds &&
               ctr_ && ctr_->BuildCount() > kMinBuilds && IStreetRewardAd::Current() != nullptr;
    if (rectTransform && rectTransform->gameObject().activeSelf() != may) {
        rectTransform->gameObject().SetActive(may);
    }
    // isMove_ keeps the repeated calls during a crossing from throwing the cart back to the right
    // end.
    if (may && !isMove_) {
        isMove_ = true;
        if (rectTransform) {
            rectTransform->transform().SetLocalPosition({right_, 0, 0});
        }
        MoveOnLeft();
    }
}

void MovingCart::StopTweens(bool complete) {
    // Completing a leg runs its end at once; take the handles first so it finds none.
    auto horizontal = horizontal_;
    auto vertical = vertical_;
    horizontal_ = {};
    vertical_ = {};
    horizontal.Kill(complete);
    vertical.Kill(complete);
}

void MovingCart::MoveOnLeft() {
    // Out to the left end, then straight back.
    Move(left_, bob_, [](MovingCart& cart) {
        if (!cart.disabling_) {
            cart.MoveOnRight();
        }
    });
}

void MovingCart::MoveOnRight() {
    // Home at the right end: the crossing is over and the cart waits for its next time.
    Move(right_, -bob_, [](MovingCart& cart) {
        cart.currentSeconds_ = 0;
        cart.isMove_ = false;
        if (!cart.disabling_) {
            cart.UpdateCart();
        }
    });
}

void MovingCart::Move(float toX, float bobY, void (*arrived)(MovingCart&)) {
    // Drops the previous leg without running its end; its endless bob would otherwise go on
    // pulling at the same y.
    StopTweens(false);
    if (!rectTransform) {
        return;
    }
    auto& t = rectTransform->transform();
    engine::Ref<MovingCart> self(this);
    if (moveHorizontal) {
        // Only this tween carries `arrived`, so the horizontal move alone decides when a leg is
        // over.
        horizontal_ = engine::Tweens::LocalMoveX(t, toX, moveDurationSecond)
                          .SetEase(moveEase)
                          .OnComplete([self, arrived] {
                              if (self) {
                                  arrived(*self);
                              }
                          });
    }
    if (moveVertical) {
        // Loops without end (-1) and stops only through StopTweens.
        vertical_ = engine::Tweens::LocalMoveY(t, bobY, moveVerticalDurationSecond)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void MovingCart::OnPointerClick() {
    auto* ads = IStreetRewardAd::Current();
    // One ad at a time, and none past the day's cap.
    if (ads == nullptr || adPending_ || !shown() || CurrentAdViewCount() >= maxAdViewCount) {
        return;
    }
    // Set before the call, so a callback that runs at once still finds it set and clears it.
    adPending_ = true;
    engine::Ref<MovingCart> self(this);
    ads->ShowRewardAd(
        kPlacement,
        [self] {
            if (self) {
                self->adPending_ = false;
                self->Grant();
            }
        },
        [self] {
            if (self) {
                self->adPending_ = false;
            }
        });
}

void MovingCart::Grant() {
    // A reward reported again after the day's cap was reached pays nothing.
    if (!CartAdViews::CountOne(maxAdViewCount)) {
        engine::Log::Warn("MovingCart", "an ad reward past the day's {} was not paid",
                          maxAdViewCount);
        return;
    }
    GameItemProvider::Provide(ItemType::Dia, rewardDiaQty);
    // A count of 0 makes the UpdateCart below hide the cart, and the next cooldown starts from
    // here.
    currentSeconds_ = 0;
    isMove_ = false;
    UpdateCart();
}

} // namespace game
