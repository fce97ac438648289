/*
 * Shows a tappable ad-removal banner and a slot that swaps it with a second banner. The two Build
 * functions create the widgets; after that the OnEnable methods decide what is visible, so a
 * change in ownership or in the offer wall is picked up the next time the object is enabled. A tap
 * looks up its target view by name, opens it if found and closes the screen around the banner.
 */
#include "game/shop/Remove_Banner.h"

#include "game/data/RecordView.h"
#include "game/shop/UIAdRemove.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"

namespace game {

namespace {
const engine::Color kRemoveColor = engine::Color::FromRgba8(250, 210, 120);
const engine::Color kFreeCashColor = engine::Color::FromRgba8(140, 210, 160);

bool OwnsAdRemoval() {
    return RecordView::GetPurchase().InAppData.contains(UIAdRemove::SKU);
}
} // namespace

void Remove_Banner::Awake() {
    // A view that is already set is kept; only an empty one is filled from the parents.
    if (!view) {
        if (auto* holder = gameObject().GetComponentInParent<ViewController>()) {
            view = engine::Ref<ViewController>(holder);
        }
    }
}

void Remove_Banner::OnEnable() {
    gameObject().transform().SetLocalScale(fixedScale);
    if (OwnsAdRemoval()) {
        // An owner's banner turns itself off here, before it registers for language changes.
        gameObject().SetActive(false);
        return;
    }
    ApplyTitle();
    // The callback tests this Ref first, so a language change after the banner is destroyed does
    // nothing.
    engine::Ref<Remove_Banner> self(this);
    UILocalizationRefreshHub::OnRegister(this, [self] {
        if (self) {
            self->ApplyTitle();
        }
    });
}

void Remove_Banner::OnDisable() {
    UILocalizationRefreshHub::OnUnregister(this);
}

int Remove_Banner::TitleIndex(LangCodes code) {
    switch (code) {
    case LangCodes::Kr:
        return 1;
    case LangCodes::Jp:
        return 2;
    case LangCodes::Cn:
    case LangCodes::Tw:
        return 3;
    case LangCodes::En:
        return 0;
    }
    // A value outside the listed codes falls back to English. ApplyTitle uses the result as an
    // unchecked index into four titles, so it must stay within 0 to 3.
    return 0;
}

void Remove_Banner::ApplyTitle() {
    if (!titleBase) {
        return;
    }
    titleBase->SetText(titles[static_cast<size_t>(TitleIndex(LanguageDropBox::CurrentLangCode()))]);
}

void Remove_Banner::OnClick() {
    auto* views = UIViews::Instance();
    if (auto* offer = views ? views->Find("adRemove") : nullptr) {
        offer->Open();
    }
    if (view) {
        view->Close();
    }
}

Remove_Banner* Remove_Banner::Build(engine::Transform* parent, engine::Vec2 size) {
    auto* button = UIFactory::Button("removeBanner", parent, size, {}, "", kRemoveColor);
    auto* banner = button->gameObject().AddComponent<Remove_Banner>();
    if (auto* label = button->transform().Find("txtLabel")) {
        banner->titleBase =
            engine::Ref<engine::Text>(label->gameObject().GetComponent<engine::Text>());
    }
    // The title as each language's artwork spells it.
    banner->titles = {"No more ads!", "광고 없이 즐기기", "広告なしで遊ぼう", "无广告畅玩"};
    banner->clicks_ += UIFactory::OnClick(button, banner, &Remove_Banner::OnClick);
    return banner;
}

void BannerSlotController::OnEnable() {
    // With no partner, or a wall that cannot show, the ad-removal banner gets the slot. For an
    // owner of the ad removal the slot then stays empty, because Remove_Banner turns itself off.
    const auto* partner = IPartnerRewards::Current();
    const bool freeCash = partner && partner->OfferWallCanShow();
    if (freeCashBanner) {
        freeCashBanner->SetActive(freeCash);
    }
    if (removeBanner) {
        removeBanner->SetActive(!freeCash);
    }
}

BannerSlotController* BannerSlotController::Build(engine::Transform* parent, engine::Vec2 size) {
    auto* go = UIFactory::Rect("bannerSlot", parent, size);
    auto* slot = go->AddComponent<BannerSlotController>();
    // Remove_Banner scales itself by 0.7 when enabled, so the size is divided by the same factor:
    // a 350-wide slot builds a 500-wide banner that is drawn 350 wide. Change this together with
    // fixedScale.
    const engine::Vec2 scaled{size.x / 0.7f, size.y / 0.7f};
    slot->removeBanner = engine::Ref<engine::GameObject>(
        &Remove_Banner::Build(&go->transform(), scaled)->gameObject());
    auto* freeCash = UIFactory::Button("freeCashBanner", &go->transform(), size, {},
                                       "free_cash_banner_title", kFreeCashColor);
    slot->freeCashBanner = engine::Ref<engine::GameObject>(&freeCash->gameObject());
    engine::Ref<engine::GameObject> self(go);
    slot->clicks_ += freeCash->onClick.Subscribe([self] {
        auto* views = UIViews::Instance();
        if (auto* wall = views ? views->Find("freeCash") : nullptr) {
            wall->Open();
        }
        if (auto* holder = self ? self->GetComponentInParent<ViewController>() : nullptr) {
            holder->Close();
        }
    });
    return slot;
}

} // namespace game
