/*
 * Shows one item picture that works as a link inside the book. SetProp stores the item and shows
 * the cell; a tap looks up the book in the screen registry by name and passes it the stored pair,
 * so the cell needs no pointer to its owner.
 */
#include "game/hud/UIItemCollectionBottomCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/GameResLoader.h"
#include "game/orders/OrderArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"

namespace game {

void UIItemCollectionBottomCell::SetProp(int32_t group, int32_t value) {
    group_ = group;
    value_ = value;
    if (iconImage) {
        iconImage->SetSprite(GameResLoader::BoardItem(group, value));
    }
    // The spawn list hides its spare cells, so a reused one has to be switched on again here.
    gameObject().SetActive(true);
}

void UIItemCollectionBottomCell::OnClickItem() {
    auto* views = UIViews::Instance();
    // With no registry, or no view of that name that is an IItemBook, the tap does nothing.
    if (auto* book =
            views ? dynamic_cast<IItemBook*>(views->Find(UIOpenInfoView::kBookName)) : nullptr) {
        book->SetItem(group_, value_);
    }
}

UIItemCollectionBottomCell* UIItemCollectionBottomCell::Build(engine::Transform* parent) {
    auto* button = OrderArt::Soften(UIFactory::Button("cell", parent, {kSize, kSize}, {}, "",
                                                      engine::Color::FromRgba8(244, 236, 222)));
    // The component sits on the button's own object, so hiding the cell hides the tap area too.
    auto* cell = button->gameObject().AddComponent<UIItemCollectionBottomCell>();
    auto* icon = UIFactory::Rect("iconImage", &button->transform(), {kSize - 12, kSize - 12});
    cell->iconImage = icon->AddComponent<engine::Image>();
    cell->iconImage->SetPreserveAspect(true);
    cell->click_ = UIFactory::OnClick(button, cell, &UIItemCollectionBottomCell::OnClickItem);
    return cell;
}

} // namespace game
