/*
 * Pays a fixed sum of diamonds once for the item it shows, then hands over to the bar. Build lays
 * out the button and wires its tap to OnClick; SetItem then draws the item into the picture Build
 * made and arms the cell. OnClick pays, logs and ends with the bar's onReceive.
 */
#include "game/orders/UIOrderListHighLevelReward.h"

#include <string>
#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/orders/OrderArt.h"
#include "game/orders/UIOrderListCell.h"
#include "game/ui/UIFactory.h"

namespace game {

void UIOrderListHighLevelReward::SetItem(int32_t group, int32_t value) {
    group_ = group;
    value_ = value;
    // Arms the cell again: after a new item one more payout is possible.
    received_ = false;
    if (imgItem) {
        // Closed; a reward box chain (the piggy bank) has its pictures in a table of its own.
        imgItem->SetSprite(GameResLoader::BoardItem(group, value));
    }
}

void UIOrderListHighLevelReward::OnClick() {
    if (received_ || (isDragging_ && isDragging_())) {
        return;
    }
    // Set before anything is paid, so a second tap, or one raised from within the calls below,
    // stops at the check above.
    received_ = true;
    GameItemProvider::Provide(ItemType::Dia, kDiamonds);
    GameLog::ReceivedHighLevelReward(group_, value_);
    GameSound::Vibrate(GameSound::VibeOptions::Peek);
    if (onReceive) {
        // Moved to a local first: the callback takes the cell away, and the function must not be
        // destroyed with it while it still runs.
        auto receive = std::move(onReceive);
        receive();
    }
}

UIOrderListHighLevelReward* UIOrderListHighLevelReward::Build(engine::Transform* parent,
                                                              std::function<bool()> isDragging) {
    // Layout (112 x the order cells' height): the top item in the middle on a golden panel,
    // the diamonds it pays under it.
    constexpr float kHeight = UIOrderListCell::kHeight;
    auto* go = UIFactory::Rect("highLevelReward", parent, {kWidth, kHeight});
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(kWidth);
    element->SetPreferredHeight(kHeight);
    auto* cell = go->AddComponent<UIOrderListHighLevelReward>();
    // Kept for OnClick, which asks at the moment of the tap; an empty function counts as not
    // dragging.
    cell->isDragging_ = std::move(isDragging);

    auto* button = UIFactory::Button("btnReceive", &go->transform(), {kWidth - 4, kHeight - 4}, {},
                                     "", engine::Color::FromRgba8(255, 214, 120));
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(OrderArt::kPanel));
    }
    auto* icon = UIFactory::Rect("imgItem", &button->transform(), {68, 68}, {0, 12});
    cell->imgItem = icon->AddComponent<engine::Image>();
    cell->imgItem->SetPreserveAspect(true);
    // The factory's own label is reused for the amount: it moves down to the diamond's line and
    // reads "+9".
    if (auto* label = button->transform().Find("txtLabel")) {
        auto& rect = *label->rectTransform();
        rect.SetSizeDelta({kWidth - 8, 30});
        rect.SetAnchoredPosition({0, -36});
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->SetFontSize(22);
            text->SetText("+" + std::to_string(kDiamonds));
        }
    }
    // At the label's height of -36 and 30 to the left, so the gem and the amount read as one line.
    auto* gem = UIFactory::Rect("imgDia", &button->transform(), {24, 24}, {-30, -36}, {0.5f, 0.5f});
    gem->AddComponent<engine::Image>()->SetSprite(GameResLoader::Item(ItemType::Dia, ""));
    engine::Ref<UIOrderListHighLevelReward> self(cell);
    cell->click_ = button->onClick.Subscribe([self] {
        if (self) {
            self->OnClick();
        }
    });
    return cell;
}

} // namespace game
