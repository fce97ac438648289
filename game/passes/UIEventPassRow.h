#pragma once
// The rows of the event pass screen. A cell shows one reward (its icon and quantity, the lock
// while the pass line is not bought, the received mark) and claims it when tapped; a row holds
// one level's free cell and pass-line cells with the level badge and the bar that fills when the
// level is reached.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/passes/EventPassRewards.h"

namespace game {

class UIEventPassCell : public engine::Component {
public:
    static constexpr float kSize = 96;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> qtyText;
    engine::Ref<engine::GameObject> lockGo;
    engine::Ref<engine::GameObject> receivedDim;
    // Asked to claim the cell; answers what happened.
    std::function<EventPassRewards::Claim(const EventPassCellProperty&, engine::Vec3)> claim;

    void SetCell(const EventPassCellProperty& property);
    void UpdateCell();
    bool IsReceived() const;
    void SetIsReceived(bool received);
    bool passPurchased() const;
    bool HasProperty() const { return property_.has_value(); }
    const std::optional<EventPassCellProperty>& Property() const { return property_; }
    void OnClick();
    void ResetKey();

    static UIEventPassCell* Build(engine::Transform* parent, engine::Vec2 position);

private:
    std::optional<EventPassCellProperty> property_;
    engine::Subscription click_;
};

class UIEventPassRow : public engine::Component {
public:
    static constexpr float kHeight = 150;
    static constexpr int kCells = 3;

    engine::Ref<engine::Text> lvText;
    std::vector<engine::Ref<UIEventPassCell>> cells;
    engine::Ref<engine::Image> levelGo;
    engine::Ref<engine::Image> progressBar;

    void SetCells(const std::vector<EventPassCellProperty>& list);
    bool IsRowReceived() const;
    void ResetProgress();
    // Fills the bar (at once when already unlocked), pops the badge, then runs `done`.
    void UnlockProgress(bool isUnlocked, std::function<void()> done);
    float Progress() const { return progressBar ? progressBar->fillAmount() : 0; }

    static UIEventPassRow* Build(engine::Transform* parent);

private:
    void SetBadge(bool enabled);
    engine::TweenHandle fill_;
    engine::TweenHandle pop_;
};

} // namespace game
