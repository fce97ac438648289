/*
 * Keeps one slot's own copy of an asked-for item and draws its state: picture, found look and shop
 * tag. Build makes the objects and leaves the slot empty, SetItem fills it, SetStatus then
 * switches the found look, and DisposeItem empties it again. The hasItem_ flag guards the rest:
 * while it is false, status changes, shop lookups and taps have no effect beyond a logged warning.
 */
#include "game/orders/UIOrderListCellItem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameResLoader.h"
#include "game/orders/OrderArt.h"
#include "game/orders/OrderBarLinks.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIScrollViewButtonEvent.h"

namespace game {

// Success is cleared in the slot's copy whatever the order's item says, so the first
// SetStatus(true) after this counts as a change and plays the pop.
void UIOrderListCellItem::SetItem(const Order::OrderItem& item) {
    item_ = item;
    item_.Success = false;
    hasItem_ = true;
    if (imgItem) {
        imgItem->SetSprite(
            GameResLoader::BoardItem(GameResLoader::FindItem(item.Group, item.Value), false));
    }
    if (completeBg) {
        // Zero scale is the starting point for the growth to 1 in SetStatus.
        completeBg->transform().SetLocalScale({0, 0, 1});
        completeBg->SetActive(false);
    }
    if (completeMark) {
        completeMark->SetActive(false);
    }
    SetPurchase();
}

// Runs on filling and again on each SetStatus, so the tag follows the shop without a listener of
// its own. With no links object the offer counts as None, which leaves the tag as it was.
void UIOrderListCellItem::SetPurchase() {
    if (!shopIcon || !hasItem_) {
        return;
    }
    try {
        auto* links = IOrderBarLinks::Current();
        auto offer = links ? links->FindShopOffer(item_.Group, item_.Value)
                           : IOrderBarLinks::ShopOffer::None;
        if (offer != IOrderBarLinks::ShopOffer::None) {
            shopIcon->SetActive(offer == IOrderBarLinks::ShopOffer::ForSale);
        }
    } catch (const std::exception&) {
        // A lookup that throws costs only the tag; the caller's refresh of the slot goes on.
        shopIcon->SetActive(false);
    }
}

void UIOrderListCellItem::SetStatus(bool found) {
    if (!hasItem_) {
        return;
    }
    bool was = item_.Success;
    item_.Success = found;
    if (completeBg) {
        completeBg->SetActive(found);
        // Only the step from missing to found animates. Repeated refreshes with the same answer
        // would otherwise restart the tween each time.
        if (found && !was) {
            auto& t = completeBg->transform();
            // Ends a tween still running on this transform, so that two never drive its scale at
            // once.
            engine::Tweens::Kill(&t);
            engine::Tweens::Scale(t, 1.f, 0.2f);
        }
    }
    if (completeMark) {
        completeMark->SetActive(found);
    }
    SetPurchase();
}

// Also hides the shop tag directly, because SetPurchase returns early once hasItem_ is false.
void UIOrderListCellItem::DisposeItem() {
    hasItem_ = false;
    item_ = {};
    if (completeBg) {
        completeBg->SetActive(false);
    }
    if (completeMark) {
        completeMark->SetActive(false);
    }
    if (shopIcon) {
        shopIcon->SetActive(false);
    }
}

void UIOrderListCellItem::OnClickItem() {
    // A drag of the order bar that began on the slot is no tap.
    if (UIScrollViewButtonEvent::scrolling()) {
        return;
    }
    if (!hasItem_) {
        engine::Log::Warn("UIOrderListCellItem", "UIOrderListCell item is null : {}",
                          gameObject().transform().GetSiblingIndex());
        return;
    }
    UIOpenInfoView::OpenItemBook(item_.Group, item_.Value, false);
}

UIOrderListCellItem* UIOrderListCellItem::Build(engine::Transform* parent) {
    // Layout: a soft square with the picture; the found look is a green square behind it and
    // a tick in the lower right corner.
    constexpr engine::Vec2 kSlot{kSize, kSize};
    // 52 - 6 = 46 points a side, which leaves a 3-point rim where the green found square shows
    // around the picture.
    constexpr engine::Vec2 kPicture{kSize - 6, kSize - 6};
    constexpr engine::Vec2 kMark{20, 20};

    auto* go = UIFactory::Rect("cell", parent, kSlot);
    auto* slot = go->AddComponent<UIOrderListCellItem>();
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });
    UIFactory::Panel(go, engine::Color::FromRgba8(240, 230, 214), OrderArt::kPanel);
    auto* bg = UIFactory::Fill("completeBg", &go->transform());
    UIFactory::Panel(bg, engine::Color::FromRgba8(176, 222, 168), OrderArt::kPanel);
    slot->completeBg = bg;
    auto* picture = UIFactory::Rect("imgItem", &go->transform(), kPicture);
    slot->imgItem = picture->AddComponent<engine::Image>();
    slot->imgItem->SetPreserveAspect(true);
    // The offset is 52 / 2 - 8 = 18 points right and 18 down; the shop tag mirrors it at the upper
    // left, so the two never overlap.
    auto* mark =
        UIFactory::Rect("completeMark", &go->transform(), kMark, {kSize / 2 - 8, -kSize / 2 + 8});
    UIFactory::Panel(mark, engine::Color::FromRgba8(84, 160, 92), OrderArt::kPanel);
    UIFactory::Label("txtTick", &mark->transform(), kMark, {}, "", 15,
                     engine::Color::FromRgba8(255, 255, 255))
        ->SetText("\u2713");
    slot->completeMark = mark;
    auto* tag =
        UIFactory::Rect("shopIcon", &go->transform(), kMark, {-kSize / 2 + 8, kSize / 2 - 8});
    UIFactory::Panel(tag, engine::Color::FromRgba8(232, 120, 70), OrderArt::kPanel);
    UIFactory::Label("txtSale", &tag->transform(), kMark, {}, "", 13, engine::Color::White())
        ->SetText("$");
    slot->shopIcon = tag;
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<UIScrollViewButtonEvent>();
    // The handler holds a Ref and tests it, so a tap arriving after the slot is gone does nothing.
    engine::Ref<UIOrderListCellItem> self(slot);
    slot->click_ = button->onClick.Subscribe([self] {
        if (self) {
            self->OnClickItem();
        }
    });
    slot->DisposeItem();
    return slot;
}

} // namespace game
