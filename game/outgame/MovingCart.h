#pragma once
// The rewarded-ad cart: once the street has more than four floors it crosses the screen from
// right to left and back, bobbing, carrying diamonds; a tap plays a rewarded ad and pays them.
// It shows at most `maxAdViewCount` paid ads a day and waits `cooldownSeconds` one-second ticks
// (game time) between appearances. The day's count is a log counter of the save record; the
// day is a reset period kept there too.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "game/outgame/CartAdViews.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace game {

class DateLifeCycle;
class OutGameController;

class MovingCart : public engine::Component {
public:
    static constexpr const char* DLC_Key = "Cart_ADVIEW";
    // The cart's placement among the ad network's keyed placements.
    static constexpr const char* kPlacement = "ad_cart";
    // The street needs more floors than this before the cart comes.
    static constexpr int kMinBuilds = 4;

    int rewardDiaQty = 15;
    int cooldownSeconds = 60;
    int maxAdViewCount = 5;
    engine::Ease moveEase = engine::Ease::Linear;
    bool moveHorizontal = true;
    bool moveVertical = true;
    float offsetHorizontalMultiply = 0.75f;
    float offsetVerticalMultiply = 0.5f;
    float moveDurationSecond = 20;
    float moveVerticalDurationSecond = 1;

    engine::Ref<engine::Text> rewardQtyText;
    engine::Ref<engine::RectTransform> rectTransform;

    static int CurrentAdViewCount() { return CartAdViews::Count(); }

    void CalculatePosition(float screenWidth, float screenHeight);
    void CheckCooldown();
    void UpdateCart();
    void MoveOnLeft();
    void MoveOnRight();
    // One leg of the crossing: along to `toX` while bobbing to `bobY`, then `arrived`.
    void Move(float toX, float bobY, void (*arrived)(MovingCart&));
    void OnPointerClick();

    bool isMove() const { return isMove_; }
    bool adPending() const { return adPending_; }
    int currentSeconds() const { return currentSeconds_; }
    bool shown() const;

    static MovingCart* Build(engine::Transform* parent, OutGameController& ctr);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Grant();
    void StopTweens(bool complete);

    engine::Ref<OutGameController> ctr_;
    std::unique_ptr<DateLifeCycle> day_;
    engine::TweenHandle horizontal_;
    engine::TweenHandle vertical_;
    float right_ = 0;
    float left_ = 0;
    float bob_ = 0;
    bool isMove_ = false;
    bool adPending_ = false;
    bool disabling_ = false;
    int currentSeconds_ = 0;
    double tick_ = 0;
    engine::Subscription click_;
};

} // namespace game
