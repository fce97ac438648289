/*
 * Shows the auto-collect button once the street has enough floors, and decides on a tap whether
 * the cat may fly. While enabled it listens for reward changes and new floors to refresh the badge
 * and its own visibility. An owner of the product flies at once; otherwise the tap goes to the
 * offer screen, or to the one free flight when there is no such screen.
 */
#include "game/outgame/HolyCatBtn.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/data/GameEvents.h"
#include "game/data/RecordView.h"
#include "game/outgame/AutoCatRecord.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/OutGameArt.h"
#include "game/outgame/OutGameController.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Color;

// An entry alone is not enough: one with a purchaseTime of 0 counts as not owned.
bool HolyCatBtn::OwnsProduct() {
    const auto& bought = RecordView::GetPurchase().InAppData;
    auto it = bought.find(kProductSku);
    return it != bought.end() && it->second.purchaseTime > 0;
}

bool HolyCatBtn::FreeUseSpent() {
    // Here the key's presence is what counts, whatever value is stored with it.
    return RecordView::GetPurchase().OneTimeFreeData.contains(kProductSku);
}

HolyCatBtn* HolyCatBtn::Build(engine::Transform* parent, OutGameController& ctr, HolyCat& cat) {
    // The button's holder stays enabled so it can follow the row; its body shows and hides.
    auto* holder = UIFactory::Rect("HolyCatBtn", parent, {90, 90});
    auto& rt = *holder->transform().rectTransform();
    rt.SetAnchors({1, 0}, {1, 0});
    rt.SetAnchoredPosition({-166, 66});
    auto* btn = holder->AddComponent<HolyCatBtn>();
    btn->ctr_ = &ctr;
    btn->holyCat = &cat;
    auto* button = UIFactory::Button("btnHolyCat", &holder->transform(), {90, 90}, {}, "",
                                     Color::FromRgba8(250, 226, 180));
    btn->body_ = &button->gameObject();
    auto* icon = UIFactory::Rect("icon", &button->transform(), {80, 80}, {0, 6});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load(OutGameArt::kHolyCat));
    // Taps go through the icon to the button.
    image->SetRaycastTarget(false);
    UIFactory::Label("txtName", &button->transform(), {120, 28}, {0, -40}, "outgame_auto_cat", 18,
                     Color::FromRgba8(60, 52, 46));
    auto* badge = UIFactory::Rect("indicator", &button->transform(), {40, 40}, {38, 38});
    UIFactory::Panel(badge, Color::FromRgba8(0xD9, 0x4A, 0x3A));
    btn->qty = UIFactory::Label("qty", &badge->transform(), {40, 40}, {}, "", 22, Color::White());
    btn->indicator = badge;
    auto* hint = UIFactory::Rect("pointer", &button->transform(), {40, 40}, {-60, 0});
    UIFactory::Label("txtArrow", &hint->transform(), {40, 40}, {}, "", 36,
                     Color::FromRgba8(0xE0, 0x8A, 0x2E))
        ->SetText("\u25B6");
    btn->pointer = hint;
    btn->click_ = UIFactory::OnClick(button, btn, &HolyCatBtn::OnPointerClick);
    return btn;
}

void HolyCatBtn::UpdateVisible() {
    // The count must exceed kMinBuilds; exactly that many floors still hide the button.
    bool show = ctr_ && ctr_->BuildCount() > kMinBuilds;
    if (body_ && body_->activeSelf() != show) {
        body_->SetActive(show);
    }
}

void HolyCatBtn::OnEnable() {
    UpdateVisible();
    engine::Ref<HolyCatBtn> self(this);
    reward_ = GameEvents::OnChangeOutMetaReward().Subscribe([self] {
        if (self) {
            self->OnUpdateIndicatorUI();
        }
    });
    added_ = GameEvents::OnAddedOutGameBuild().Subscribe([self](int32_t) {
        if (self) {
            self->UpdateVisible();
            self->OnUpdateIndicatorUI();
        }
    });
    // Changes raised while the button was disabled were not heard, so the badge is brought up to
    // date now.
    OnUpdateIndicatorUI();
    if (pointer) {
        // The hint shows only to a player who still has the free flight and does not own the
        // product.
        pointer->SetActive(!FreeUseSpent() && !OwnsProduct());
    }
}

void HolyCatBtn::OnDisable() {
    reward_.Reset();
    added_.Reset();
}

void HolyCatBtn::OnUpdateIndicatorUI() {
    int count = holyCat ? holyCat->GetActiveRewardCount() : 0;
    if (qty) {
        qty->SetText(std::to_string(count));
    }
    if (indicator) {
        indicator->SetActive(count > 0);
    }
}

void HolyCatBtn::OnPointerClick() {
    // Any tap hides the hint, even while the cat is flying. The next OnEnable shows it again if
    // its conditions still hold.
    if (pointer) {
        pointer->SetActive(false);
    }
    if (!holyCat || holyCat->isPlaying()) {
        return;
    }
    if (OwnsProduct()) {
        GameEvents::OnPlayAutoCat().Raise();
        StartAutoCat();
        return;
    }
    // Raised for the tap itself, so listeners hear it even if the offer opens and no flight
    // follows.
    GameEvents::OnPlayAutoCat().Raise();
    engine::Ref<HolyCatBtn> self(this);
    // The offer may call this later, so it checks that the button still exists.
    auto start = [self] {
        if (self) {
            self->StartAutoCat();
        }
    };
    if (auto* offer = IAutoCatOffer::Current()) {
        offer->OpenAutoCatOffer(start);
        return;
    }
    // Without the offer screen the one free flight is still the player's.
    if (!FreeUseSpent()) {
        // The free use is recorded before the flight starts, so breaking off the flight does not
        // give it back.
        AutoCatRecord::SpendFreeUse();
        start();
        return;
    }
    engine::Log::Info("HolyCat", "the cat's offer is not available");
}

void HolyCatBtn::StartAutoCat() {
    if (holyCat) {
        holyCat->StartMoveHolyCat();
    }
}

} // namespace game
