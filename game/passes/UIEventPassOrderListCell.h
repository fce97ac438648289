#pragma once
// The order bar's event-pass cell: the running pass's icon, title, level, points and time
// left. The point marks that fly from the board land on it; each one counts one point of its
// own pass and pulses the icon. A tap opens the pass screen. When the run's time is up it ends
// the run, and the bar hides the cell.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EventPassType.h"
#include "game/ui/UILeftTimer.h"

namespace game {

class EventPassManager;
class UIEventPass;
struct EventPass;
struct EventPassSO;

class UIEventPassOrderListCell : public engine::Component {
public:
    static constexpr engine::Vec2 kSize{112, 116};

    engine::Ref<UIEventPass> eventPass;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<UILeftTimer> remainTimeText;
    engine::Ref<engine::Text> pointText;
    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Text> titleText;
    EventPassManager* passManager = nullptr;

    void SetType(EventPassType type);
    void Unbind();
    EventPassType Type() const { return type_; }
    // One mark of `type` landed.
    void OnAttracted(EventPassType type);
    void OnAddedLevel(EventPassType type);
    void UpdateUI();
    void OnPointerClick();
    int32_t CurrentLevelPoint() const;

    static UIEventPassOrderListCell* Build(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    const EventPass* Bound() const;
    void ShowProgress(bool animate);

    EventPassType type_ = EventPassType::None;
    const EventPassSO* passSO_ = nullptr;
    engine::TweenHandle tweener_;
    engine::TweenHandle progressSequence_;
    engine::Subscription levelUp_;
    engine::Subscription click_;
};

} // namespace game
