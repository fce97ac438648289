/*
 * Draws the limited goods and passes taps on to LimitedGoods, which holds the offers, prices and
 * period. Build lays out a fixed set of slots once, and UpdateSlots fills them from the current
 * offers and balances. While enabled, the section redraws on every diamond, energy or offer
 * change, and FixedUpdate runs the timer and renews the goods when the period ends. The handlers
 * redraw after each tap, whatever its outcome.
 */
#include "game/shop/UILimitedGoods.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/art/GameArt.h"
#include "game/shop/LimitedGoods.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr engine::Vec2 kSlot{180, 200};
const engine::Color kSlotColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kDiaColor = engine::Color::FromRgba8(140, 180, 230);
const engine::Color kEnergyColor = engine::Color::FromRgba8(240, 200, 110);
const engine::Color kAffordable = engine::Color::FromRgba8(255, 255, 255);
const engine::Color kShort = engine::Color::FromRgba8(255, 0, 0);
} // namespace

void UILimitedGoods::OnEnable() {
    // An enable that comes before Build has finished is ignored, since the slots, the timer and
    // the refresh label may not exist yet. The next enable does the work.
    if (!built_) {
        return;
    }
    engine::Ref<UILimitedGoods> self(this);
    auto refresh = [self](int64_t) {
        if (self) {
            self->UpdateSlots();
        }
    };
    // Both balances matter, because a slot is priced in either currency and its text colour
    // depends on what the player holds.
    shown_ += GameEvents::OnChangedDia().Subscribe(refresh);
    shown_ += GameEvents::OnChangedEnergy().Subscribe(refresh);
    shown_ += LimitedGoods::Instance().onChanged.Subscribe([self] {
        if (self) {
            self->UpdateSlots();
        }
    });
    // This comes after the subscriptions, so a change raised while the goods are brought up to
    // date is heard too.
    SetUI();
}

void UILimitedGoods::OnDisable() {
    // Without this, every new showing would add another set of handlers and each change would
    // redraw several times over.
    shown_.Clear();
}

void UILimitedGoods::SetUI() {
    // The goods are brought up to date first, so that the slots are drawn from the new offers.
    LimitedGoods::Instance().SetUI();
    UpdateSlots();
}

void UILimitedGoods::UpdateSlots() {
    auto& goods = LimitedGoods::Instance();
    const auto offers = goods.ShopProducts();
    const auto& asset = RecordView::GetAssetData();
    // The loop runs over the slots and not the offers: with 7 offers, slots 0 to 6 are filled and
    // the rest hidden. Offers beyond the last slot are not drawn.
    for (size_t i = 0; i < slots.size(); ++i) {
        auto& slot = slots[i];
        const bool has = i < offers.size();
        slot.root->SetActive(has);
        if (!has) {
            continue;
        }
        const auto& offer = offers[i];
        const auto price = goods.PriceOf(offer);
        const bool energy = offer.cost == SavedItemInfo::Cost::Energy;
        slot.iconSprite->SetSprite(GameResLoader::BoardItem(offer.group, offer.value));
        slot.purchaseValue->SetText(std::to_string(price));
        if (slot.currencyIcon) {
            slot.currencyIcon->SetSprite(energy ? GameResLoader::Energy() : GameResLoader::Dia());
        }
        // An exact balance is enough: at a price of 30, a balance of 30 is white and 29 is red.
        // The colour only informs; the button is disabled by a sold-out mark, not by a lack of
        // funds.
        slot.purchaseValue->SetColor((energy ? asset.Energy : asset.Dia) >= price ? kAffordable
                                                                                  : kShort);
        slot.productSoldOut->SetActive(offer.purchased);
        slot.btnBuy->SetInteractable(!offer.purchased);
        if (auto* image = slot.btnBuy->gameObject().GetComponent<engine::Image>()) {
            image->SetColor(energy ? kEnergyColor : kDiaColor);
        }
    }
    if (refreshText) {
        refreshText->SetColor(asset.Dia >= LimitedGoods::kRefreshCost ? kAffordable : kShort);
    }
}

void UILimitedGoods::FixedUpdate() {
    auto& goods = LimitedGoods::Instance();
    const auto left = goods.RemainTime();
    // At zero or below the period is over, so the goods are renewed and the timer is left alone
    // until the next step, when it can show the new time.
    if (left <= engine::TimeSpan::Zero()) {
        SetUI();
        return;
    }
    if (timer) {
        timer->SetTimerText(left);
    }
}

void UILimitedGoods::OnClickSlot(size_t index) {
    const auto offers = LimitedGoods::Instance().ShopProducts();
    // The offers are read afresh at the tap, and a slot without one does nothing. The purchase
    // goes by the offer's id, so it does not depend on the position once it is handed over.
    if (index >= offers.size()) {
        return;
    }
    LimitedGoods::Instance().Buy(offers[index].id);
    UpdateSlots();
}

void UILimitedGoods::OnClick() {
    // The paid redraw. The cost is not checked in this view; the red refresh price is only a hint.
    LimitedGoods::Instance().OnClick();
    UpdateSlots();
}

namespace {

// A price button's face: the currency's picture, then the amount beside it.
engine::Text* PriceLabel(engine::Button& button, engine::SpritePtr currency) {
    auto& t = button.transform();
    const auto size = t.rectTransform()->rect();
    // The icon leaves 10 above and below. On a 150 by 54 button it is 34 wide and centred at -75 +
    // 12 + 17 = -46.
    const float iconSize = size.height - 20;
    auto* icon = UIFactory::Rect("imgCurrency", &t, {iconSize, iconSize},
                                 {-size.width / 2 + 12 + iconSize / 2, 0});
    auto* image = UIFactory::Picture(icon, std::move(currency));
    image->SetRaycastTarget(false);
    // The label is found by its child name and used unchecked, so that name has to match what
    // UIFactory::Button creates.
    auto* label = t.Find("txtLabel")->rectTransform();
    // The label takes the room right of the icon. For the 150-wide button left is 12 + 34 + 4 =
    // 50, the width is 150 - 50 - 10 = 90 and the centre is 20, so it spans -25 to 65 and keeps 10
    // free at the right edge.
    const float left = 12 + iconSize + 4;
    label->SetSizeDelta({size.width - left - 10, size.height});
    label->SetAnchoredPosition({(left - 10) / 2, 0});
    return label->gameObject().GetComponent<engine::Text>();
}

} // namespace

UILimitedGoods* UILimitedGoods::Build(engine::Transform* parent, float width) {
    auto* go = UIFactory::Rect("limitedGoods", parent, {width, kHeight});
    auto* view = go->AddComponent<UILimitedGoods>();
    auto& t = go->transform();
    UIFactory::Label("txtHeader", &t, {300, 44}, {-width / 2 + 160, kHeight / 2 - 30},
                     "shop_section_limited", 28)
        ->SetBold(true);
    view->timer = UILeftTimer::BuildRow("timer", &t, {120, 40}, {60, kHeight / 2 - 30}, 26,
                                        engine::Color::FromRgba8(60, 52, 46), false);
    auto* refresh = UIFactory::Button("btnRefresh", &t, {150, 56},
                                      {width / 2 - 80, kHeight / 2 - 30}, "", kDiaColor);
    view->btnRefresh = refresh;
    view->refreshText = PriceLabel(*refresh, GameResLoader::Dia());
    view->refreshText->SetText(std::to_string(LimitedGoods::kRefreshCost));
    engine::Ref<UILimitedGoods> self(view);
    view->clicks_ += UIFactory::OnClick(refresh, view, &UILimitedGoods::OnClick);
    const int count = LimitedGoods::kDiaSlots + LimitedGoods::kEnergySlots;
    for (int i = 0; i < count; ++i) {
        // Three columns, filled row by row. The columns lie at -200, 0 and 200 and the rows at
        // 200, -20 and -240, so slot 5 (column 2, row 1) is at (200, -20).
        const float x = (static_cast<float>(i % 3) - 1) * (kSlot.x + 20);
        const float y = kHeight / 2 - 80 - kSlot.y / 2 - static_cast<float>(i / 3) * (kSlot.y + 20);
        auto* slotGo = UIFactory::Rect(fmt::format("slot{}", i), &t, kSlot, {x, y});
        UIFactory::Panel(slotGo, kSlotColor, GameArt::kHudPanelPath);
        Slot slot;
        slot.root = slotGo;
        auto* icon = UIFactory::Rect("icon", &slotGo->transform(), {100, 100}, {0, 30});
        slot.iconSprite = icon->AddComponent<engine::Image>();
        slot.iconSprite->SetPreserveAspect(true);
        slot.iconSprite->SetRaycastTarget(false);
        auto* buy =
            UIFactory::Button("btnBuy", &slotGo->transform(), {150, 54}, {0, -62}, "", kDiaColor);
        slot.btnBuy = buy;
        slot.purchaseValue = PriceLabel(*buy, GameResLoader::Dia());
        // PriceLabel gives the icon this name; the two must change together. UpdateSlots needs the
        // image to switch between the currencies.
        slot.currencyIcon =
            buy->transform().Find("imgCurrency")->gameObject().GetComponent<engine::Image>();
        auto* soldOut = UIFactory::Rect("productSoldOut", &slotGo->transform(), kSlot);
        // The veil lets touches through. What stops a second purchase is the button, which
        // UpdateSlots makes non-interactable.
        UIFactory::Panel(soldOut, engine::Color::FromRgba8(60, 52, 46, 150), GameArt::kHudPanelPath)
            ->SetRaycastTarget(false);
        UIFactory::Label("txtSoldOut", &soldOut->transform(), {170, 40}, {}, "shop_sold_out", 28,
                         engine::Color::FromRgba8(255, 255, 255));
        soldOut->SetActive(false);
        slot.productSoldOut = soldOut;
        // The index is captured by value, so each button keeps its own slot number after the loop
        // has moved on.
        view->clicks_ += buy->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickSlot(static_cast<size_t>(i));
            }
        });
        view->slots.push_back(std::move(slot));
    }
    // Set last, when all slots are in place, because OnEnable takes it as leave to draw them.
    view->built_ = true;
    return view;
}

} // namespace game
