/*
 * Shows one reward in a slot that can switch between two forms: an icon with an amount, or a bare
 * board-item picture. Build creates the icon and label once; each setter then resizes the slot,
 * swaps the sprite and turns the label on or off, so either may follow the other.
 */
#include "game/orders/UIOrderListCellReward.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameResLoader.h"
#include "game/data/StringUtil.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// The rect and the layout element's preferred size change together, so a layout that reads
// preferred sizes agrees with the drawn width. Without an element only the rect changes.
void Resize(engine::GameObject& go, engine::Vec2 size) {
    go.transform().rectTransform()->SetSizeDelta(size);
    if (auto* element = go.GetComponent<engine::LayoutElement>()) {
        element->SetPreferredWidth(size.x);
        element->SetPreferredHeight(size.y);
    }
}

} // namespace

void UIOrderListCellReward::SetRewardItem(ItemType type, int32_t count) {
    Resize(gameObject(), type == ItemType::Gold ? kGoldSize : kExternalSize);
    if (imgReward) {
        imgReward->SetSprite(GameResLoader::Item(type, ""));
    }
    if (txtCount) {
        txtCount->SetText(StringUtil::ToCurrencyUnit(count));
        // Needed when the slot last showed a board item, which hides the label.
        txtCount->gameObject().SetActive(true);
    }
}

// The narrow 28-point slot has room for the 24-point icon only, hence the hidden amount.
void UIOrderListCellReward::SetBoardItem(int32_t group, int32_t value, int32_t qty) {
    Resize(gameObject(), kBoardSize);
    if (imgReward) {
        imgReward->SetSprite(GameResLoader::BoardItem(group, value));
    }
    if (txtCount) {
        txtCount->gameObject().SetActive(false);
    }
}

UIOrderListCellReward* UIOrderListCellReward::Build(engine::Transform* parent) {
    // Layout: a 24-point icon at the left, the amount beside it.
    constexpr engine::Vec2 kIcon{24, 24};
    auto* go = UIFactory::Rect("reward", parent, kGoldSize);
    // Resize looks this element up on every setter call, so it has to sit on the reward's root
    // object.
    go->AddComponent<engine::LayoutElement>();
    auto* reward = go->AddComponent<UIOrderListCellReward>();
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });
    auto* icon = UIFactory::Rect("imgReward", &go->transform(), kIcon, {13, 0}, {0, 0.5f});
    reward->imgReward = icon->AddComponent<engine::Image>();
    reward->imgReward->SetPreserveAspect(true);
    // The amount fills the rest of the reward's own width, so it never runs into the next one.
    reward->txtCount = UIFactory::Label("txtCount", &go->transform(), {}, {}, "", 17);
    reward->txtCount->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto& countRect = *reward->txtCount->transform().rectTransform();
    // Stretched anchors tie the label to the slot's width. Its left edge is at 24 + 3 = 27 points,
    // so it gets 74 - 27 = 47 points for gold and 64 - 27 = 37 for other kinds, with no further
    // code when Resize runs.
    countRect.SetAnchors({0, 0}, {1, 1});
    countRect.SetOffsetMin({kIcon.x + 3, 0});
    countRect.SetOffsetMax({0, 0});
    return reward;
}

} // namespace game
