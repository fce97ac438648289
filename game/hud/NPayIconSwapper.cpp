/*
 * Chooses between a button icon's own picture and a point service's art by region and by how far
 * the feature's claims have gone. Attach sets the component up and remembers the original picture;
 * enabling the icon or calling Refresh decides again. Progress is read anew each time, so a claim
 * shows only after the next refresh.
 */
#include "game/hud/NPayIconSwapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/data/RecordView.h"
#include "game/hud/DailyBonusTrack.h"
#include "game/ui/Reward_Encourage.h"

namespace game {

engine::SpritePtr NPayIconSwapper::NPaySprite() {
    return engine::Resources::Load("Img/PointService/NPay");
}

engine::SpritePtr NPayIconSwapper::PayPaySprite() {
    return engine::Resources::Load("Img/PointService/PayPay");
}

// Returns null when the button, its "imgIcon" or the image is missing. A swapper already there is
// returned as it is, and keeps its first condition.
NPayIconSwapper* NPayIconSwapper::Attach(engine::GameObject* button, SwapCondition condition) {
    auto* iconTr = button ? button->transform().Find("imgIcon") : nullptr;
    auto* image = iconTr ? iconTr->gameObject().GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) {
        return nullptr;
    }
    auto* swapper = iconTr->gameObject().GetComponent<NPayIconSwapper>();
    if (swapper == nullptr) {
        swapper = iconTr->gameObject().AddComponent<NPayIconSwapper>();
        // If OnEnable runs inside AddComponent, `icon` is still null and it changes nothing, so
        // the steps below do its work.
        swapper->icon = image;
        swapper->npaySprite = NPaySprite();
        swapper->paypaySprite = PayPaySprite();
        swapper->condition = condition;
        // Added to a shown icon: remember its own art and swap now.
        if (!swapper->originalSprite_) {
            // Must come before Refresh, or the point art would be remembered as the original.
            swapper->originalSprite_ = image->sprite();
        }
        swapper->Refresh();
    }
    return swapper;
}

void NPayIconSwapper::RefreshOn(engine::GameObject* button) {
    if (auto* swapper = button ? button->GetComponentInChildren<NPayIconSwapper>(true) : nullptr) {
        swapper->Refresh();
    }
}

void NPayIconSwapper::OnEnable() {
    if (icon && !originalSprite_) {
        originalSprite_ = icon->sprite();
    }
    Refresh();
}

std::string NPayIconSwapper::Region() {
    auto* partner = IPartnerRewards::Current();
    return partner ? partner->AdCountryCode() : std::string();
}

bool NPayIconSwapper::ShouldSwap() const {
    const auto region = Region();
    if (region != "KR" && region != "JP") {
        return false;
    }
    switch (condition) {
    case SwapCondition::ShopFreeDia:
        // Counts 0 to 4 swap; the fifth claim brings the old icon back.
        return RecordView::GetLogData(kShopFreeDiaCountKey, 0) < kShopFreeDiaClaims;
    case SwapCondition::DailyBonusTrack:
        // A missing record reads as -1, so the art shows from before the first claim through index
        // 10.
        return RecordView::GetLogData(DailyBonusTrack::kReceivedIdxKey, -1) <= kBonusTrackLastIdx;
    case SwapCondition::Always:
    default:
        return true;
    }
}

void NPayIconSwapper::Refresh() {
    if (ShouldSwap()) {
        Swap();
    } else {
        Restore();
    }
}

void NPayIconSwapper::Swap() {
    if (!icon) {
        return;
    }
    const auto region = Region();
    if (region == "KR" && npaySprite) {
        icon->SetSprite(npaySprite);
    } else if (region == "JP" && paypaySprite) {
        icon->SetSprite(paypaySprite);
    }
}

void NPayIconSwapper::Restore() {
    if (icon && originalSprite_) {
        icon->SetSprite(originalSprite_);
    }
}

} // namespace game
