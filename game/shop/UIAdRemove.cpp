/*
 * Offers the removal of ads for a price and shows the diamonds that come with it. IsDue tells
 * whether the popup should appear, Build creates it hidden, and OnWillOpen fills in the reward and
 * price on each opening. The buy button starts a purchase command, whose callback closes the popup
 * when the purchase was paid.
 */
#include "game/shop/UIAdRemove.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/art/GameArt.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPCatalogue.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/UIFactory.h"
#include "game/unlocks/GameOpenSequence.h"

namespace game {

namespace {

constexpr engine::Vec2 kPanel{600, 640};
const engine::Color kPanelColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kBuyColor = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);

// Reads the amount from the catalogue, so the popup follows a change of the row. It takes the
// first item of the row, which must therefore be the diamonds; without a matching row or items it
// gives 0.
int32_t RewardDiamonds() {
    for (const auto& row : IAPCatalogue::Build()) {
        if (row.sku == UIAdRemove::SKU && !row.provideItems.empty()) {
            return row.provideItems.front().qty;
        }
    }
    return 0;
}

} // namespace

// All three conditions must hold. The log entry defaults to 0, so a player without a SHOW_AD
// record is not due, and the value has to be exactly 1.
bool UIAdRemove::IsDue() {
    const auto& bought = RecordView::GetPurchase().InAppData;
    return !bought.contains(SKU) &&
           !GameOpenSequence::Instance().GetPopupOpened(EOpenPopupSequenceType::RemoveAds) &&
           RecordView::GetLogData("SHOW_AD", 0) == 1;
}

void UIAdRemove::OnWillOpen() {
    if (rewardValue) {
        rewardValue->SetText(std::to_string(RewardDiamonds()));
    }
    if (price) {
        price->SetText(InAppPurchase::GetInstance().GetLocalizePrice(SKU));
    }
}

void UIAdRemove::OnPurchase() {
    engine::Ref<UIAdRemove> self(this);
    // The member keeps the command alive after this method returns. The answer may come later, so
    // the callback tests the view before closing it.
    command_ = std::make_shared<CommandPurchaseIAP>(SKU, [self](bool paid) {
        if (paid && self) {
            self->Close();
        }
    });
    command_->Execute(100, {}, false);
}

UIAdRemove* UIAdRemove::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("adRemove", parent);
    auto* view = root->AddComponent<UIAdRemove>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    auto* title = UIFactory::Label("txtTitle", &panel->transform(), {540, 70}, {0, 250},
                                   "adremove_title", 40);
    title->SetBold(true);
    auto* desc =
        UIFactory::Label("txtDesc", &panel->transform(), {520, 120}, {0, 150}, "adremove_desc", 26);
    // Best fit lets a longer translation shrink from size 26 down to 16 inside the fixed 520 by
    // 120 box.
    desc->SetResizeTextForBestFit(true);
    desc->SetResizeTextMinSize(16);
    desc->SetResizeTextMaxSize(26);

    auto* icon = UIFactory::Rect("imgDia", &panel->transform(), {150, 150}, {-70, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Dia());
    image->SetPreserveAspect(true);
    // The icon must not take touches meant for what lies beneath it.
    image->SetRaycastTarget(false);
    view->rewardValue =
        UIFactory::Label("rewardValue", &panel->transform(), {200, 80}, {90, 0}, "", 52);
    view->rewardValue->SetBold(true);

    auto* buy =
        UIFactory::Button("btnPurchase", &panel->transform(), {320, 110}, {0, -200}, "", kBuyColor);
    buy->GetComponent<engine::Image>()->SetSprite(engine::Resources::Load(GameArt::kHudPanelPath));
    // The button is made with an empty text and its label is looked up by name, so this has to
    // match the child name that UIFactory::Button gives. OnWillOpen writes the price there.
    view->price = buy->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    // Placed 30 inside the panel's top right corner: 600 / 2 - 30 gives 270 and 640 / 2 - 30 gives
    // 290.
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30}, kCloseColor);

    view->clicks_ += UIFactory::OnClick(buy, view, &UIAdRemove::OnPurchase);
    view->clicks_ += UIFactory::OnClick(close, view, &UIAdRemove::Close);
    root->SetActive(false);
    return view;
}

} // namespace game
