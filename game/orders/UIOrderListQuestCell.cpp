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
    auto* go = UIFactory::Rect("questCell", parent, {kWidth, kHeight});
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(kWidth);
    element->SetPreferredHeight(kHeight);
    auto* cell = go->AddComponent<UIOrderListQuestCell>();

    auto* button = UIFactory::Button("btnDailyQuest", &go->transform(), {kWidth - 4, kHeight - 4},
                                     {}, "", engine::Color::FromRgba8(255, 236, 200));
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(OrderArt::kPanel));
    }
    auto* icon = UIFactory::Rect("imgIcon", &button->transform(), {56, 56}, {0, 16});
    auto* picture = icon->AddComponent<engine::Image>();
    picture->SetSprite(GameResLoader::OrderIcon());
    picture->SetPreserveAspect(true);
    cell->txtCount =
        UIFactory::Label("txtCount", &button->transform(), {kWidth - 8, 24}, {0, -22}, "", 18);
    auto* track = UIFactory::Rect("progress", &button->transform(), {kWidth - 24, 8}, {0, -42});
    UIFactory::Panel(track, engine::Color::FromRgba8(120, 90, 60, 90), OrderArt::kPanel);
    auto* fill = UIFactory::Rect("fill", &track->transform(), {kWidth - 24, 8}, {});
    cell->progress = UIFactory::Panel(fill, engine::Color::FromRgba8(110, 190, 90));
    cell->progress->SetType(engine::Image::Type::Filled);
    cell->progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    auto* badge = UIFactory::Rect("goBadge", &button->transform(), {26, 26},
                                  {kWidth / 2 - 16, kHeight / 2 - 16});
    UIFactory::Panel(badge, engine::Color::FromRgba8(220, 70, 60), OrderArt::kPanel);
    UIFactory::Label("txtBadge", &badge->transform(), {26, 26}, {}, "", 16, engine::Color::White())
        ->SetText("!");
    badge->SetActive(false);
    cell->goIndicator = badge;
    engine::Ref<UIOrderListQuestCell> self(cell);
    cell->click_ = button->onClick.Subscribe([self] {
        if (self && self->onClick) {
            self->onClick();
        }
    });
    return cell;
}

} // namespace game
