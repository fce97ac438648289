/*
 * Sells the starter pack within a limited time. The end of the window is stored through
 * OfferRecords under kFinishKey, and the static methods work from it, so the countdown can be read
 * without a popup. Init opens the first window, and FixedUpdate redraws the time and closes the
 * popup at zero.
 */
#include "game/shop/UIStarterPack.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameLog.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/shop/IAPController.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIProductItem.h"
#include "game/ui/UIFactory.h"

namespace game {

bool UIStarterPack::Purchased() {
    return RecordView::GetPurchase().InAppData.contains(kSku) ||
           IAPController::Instance().GetPurchaseCount(kSku) > 0;
}

void UIStarterPack::InitPurchaseStatus() {
    // Only a window that was never set has no ticks. One that ran out keeps its old end and isn't
    // reopened here.
    if (OfferRecords::WindowEnd(kFinishKey).Ticks() <= 0) {
        AddBuyableTime();
    }
}

void UIStarterPack::AddBuyableTime() {
    const auto end = TimeProvider::Now() + engine::TimeSpan(kWindowHours, 0, 0);
    OfferRecords::SetWindowEnd(kFinishKey, end);
}

engine::TimeSpan UIStarterPack::RemainTime() {
    const auto end = OfferRecords::WindowEnd(kFinishKey);
    if (end.Ticks() <= 0) {
        return engine::TimeSpan::Zero();
    }
    // Negative once the window has run out, so callers compare with zero or less.
    return end - TimeProvider::Now();
}

std::string UIStarterPack::RemainText() {
    const auto left = RemainTime();
    // Clamped so that a passed window reads 00:00:00. Hours aren't split into days: 169509 seconds
    // give 47:05:09.
    const auto seconds =
        left > engine::TimeSpan::Zero() ? static_cast<int64_t>(left.TotalSeconds()) : int64_t{0};
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void UIStarterPack::Init() {
    if (_pdItem) {
        engine::Ref<UIStarterPack> self(this);
        _pdItem->onComplete = [self] {
            // The HUD is refreshed even if the popup is already gone.
            if (auto* ui = InGameUI::Instance(); ui && ui->hud) {
                ui->hud->CheckStarterPack();
            }
            if (self && self->isOpen()) {
                self->Close();
            }
        };
    }
    InitPurchaseStatus();
}

void UIStarterPack::OnWillOpen() {
    GameLog::VisitContent("starter_pack");
}

void UIStarterPack::FixedUpdate() {
    if (txtTime) {
        txtTime->SetText(RemainText());
    }
    if (RemainTime() <= engine::TimeSpan::Zero() && isOpen()) {
        Close();
    }
}

UIStarterPack* UIStarterPack::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("starterPack", parent, {640, 560}, "iap_name_qz_pack_starter");
    auto* view = frame.root->AddComponent<UIStarterPack>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    view->txtTime = UIFactory::Label("txtTime", &p, {300, 50}, {0, 160}, "", 34);
    view->_pdItem = UIProductItem::Build(&p, kSku, {580, 150}, {0, -40});
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIStarterPack::Close);
    frame.root->SetActive(false);
    return view;
}

} // namespace game
