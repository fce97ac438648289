#pragma once
// The daily quests' cell of the order bar: today's claimed quests out of all, a badge while a
// quest or the total reward can be claimed, and a tap that opens the daily-quest screen. The
// bar shows it while a quest is still open or the total reward is still to take.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UIOrderListQuestCell : public engine::Component {
public:
    static constexpr float kWidth = 104;

    // Scene references: the count, the badge and the progress bar's fill.
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::GameObject> goIndicator;
    engine::Ref<engine::Image> progress;
    // Set by the bar: the cell's button.
    std::function<void()> onClick;

    // "{complete} / {total}", with the bar filled to match.
    void UpdateCount(int complete, int total);
    void VisibleIndicator(bool visible);
    int complete() const { return complete_; }
    int total() const { return total_; }

    static UIOrderListQuestCell* Build(engine::Transform* parent);

private:
    int complete_ = 0;
    int total_ = 0;
    engine::Subscription click_;
};

} // namespace game
