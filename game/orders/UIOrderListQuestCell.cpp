/*
 * Draws a count with a matching progress bar and a badge, and passes taps on to its owner. It
 * decides nothing itself: the order bar pushes the numbers and the badge state in and sets
 * onClick, while Build creates the parts those calls write to.
 */
#include "game/orders/UIOrderListQuestCell.h"

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameResLoader.h"
#include "game/orders/OrderArt.h"
#include "game/orders/UIOrderListCell.h"
#include "game/ui/UIFactory.h"

namespace game {

void UIOrderListQuestCell::UpdateCount(int complete, int total) {
    complete_ = complete;
    total_ = total;
    if (txtCount) {
        txtCount->SetText(fmt::format("{} / {}", complete, total));
    }
    // 3 of 4 fills 0.75 of the bar; without the casts the integer division would give 0 until the
    // count is full. A total of 0 leaves the bar empty instead of dividing by zero.
    if (progress) {
        progress->SetFillAmount(total > 0 ? static_cast<float>(complete) / static_cast<float>(total)
                                          : 0.f);
    }
}

void UIOrderListQuestCell::VisibleIndicator(bool visible) {
    if (goIndicator) {
        goIndicator->SetActive(visible);
    }
}

UIOrderListQuestCell* UIOrderListQuestCell::Build(engine::Transform* parent) {
    // Layout (104 x the order cells' height): the quest picture on a cream panel, the count
    // under it over a thin progress bar, and a red badge in the top right corner.
    constexpr float kHeight = UIOrderListCell::kHeight;
    auto frame = OrderArt::BuildSideCell("questCell", "btnDailyQuest", parent, {kWidth, kHeight},
                                         engine::Color::FromRgba8(255, 236, 200));
    auto* cell = frame.root->AddComponent<UIOrderListQuestCell>();
    auto* button = frame.button;
    auto* icon = UIFactory::Rect("imgIcon", &button->transform(), {56, 56}, {0, 16});
    auto* picture = icon->AddComponent<engine::Image>();
    picture->SetSprite(GameResLoader::OrderIcon());
    picture->SetPreserveAspect(true);
    cell->txtCount =
        UIFactory::Label("txtCount", &button->transform(), {kWidth - 8, 24}, {0, -22}, "", 18);
    cell->progress = OrderArt::ProgressBar(&button->transform(), kWidth - 24, -42,
                                           engine::Color::FromRgba8(120, 90, 60, 90),
                                           engine::Color::FromRgba8(110, 190, 90));
    cell->goIndicator = OrderArt::AlertBadge("goBadge", &button->transform(), {kWidth, kHeight});
    engine::Ref<UIOrderListQuestCell> self(cell);
    // onClick is looked up at the tap, not here, so the bar can set or replace it after Build.
    // Until it is set a tap does nothing.
    cell->click_ = button->onClick.Subscribe([self] {
        if (self && self->onClick) {
            self->onClick();
        }
    });
    return cell;
}

} // namespace game
