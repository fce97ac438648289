/*
 * Builds a tappable banner and pays its gift when the player returns. Build creates the widgets
 * and connects the tap but does not call InitBanner, which has to run as well: it reads whether
 * the gift was already taken and starts listening for focus. After that OpenURL arms the gift and
 * the next gain of focus calls ReceiveReward.
 */
#include "game/services/Quill_Ory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameResLoader.h"
#include "game/data/PlatformServices.h"
#include "game/services/CrossPromotionGift.h"
#include "game/services/ServiceConfig.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
constexpr const char* kLog = "Quill_Ory";
const engine::Color kBannerColor = engine::Color::FromRgba8(120, 160, 210);
constexpr engine::Vec2 kBannerPosition{60, 180};
const engine::Color kGiftColor = engine::Color::FromRgba8(230, 110, 100);
constexpr engine::Vec2 kBannerSize{100, 90};
constexpr engine::Vec2 kGiftSize{36, 36};
constexpr engine::Vec2 kGiftPosition{38, 34};
constexpr engine::Vec2 kLabelSize{92, 58};
constexpr engine::Vec2 kLabelPosition{0, -14};
// Compares the label's upper edge with the mark's lower edge, both measured from one origin: -14 +
// 58 / 2 = 15 against 34 - 36 / 2 = 16, which leaves one unit between them.
static_assert(kLabelPosition.y + kLabelSize.y / 2 <= kGiftPosition.y - kGiftSize.y / 2,
              "the gift's mark covers none of the banner's text");
} // namespace

void Quill_Ory::InitBanner() {
    hadReceive_ = CrossPromotionGift::Taken();
    if (gift) {
        gift->SetActive(!hadReceive_);
    }
    // The player comes back from the store link: the armed gift pays.
    focus_ = engine::Engine::Current().onApplicationFocus.Subscribe([this](bool focused) {
        // Focus also returns after interruptions that had nothing to do with the banner, so only a
        // tap before it counts.
        if (focused && armed_ && !hadReceive_) {
            ReceiveReward();
        }
    });
}

void Quill_Ory::OpenURL() {
    // Armed before the link opens, so a focus change reported during that call already finds the
    // flag set.
    armed_ = true;
    if (!storeURL.empty()) {
        PlatformServices::Instance().device().OpenUrl(storeURL);
    }
}

// The banner is settled whether or not Take paid: the mark is hidden and both flags are set, so
// later focus changes do not try again.
void Quill_Ory::ReceiveReward() {
    const bool paid = CrossPromotionGift::Take(rewardType, rewardValue);
    if (gift) {
        gift->SetActive(false);
    }
    armed_ = false;
    hadReceive_ = true;
    if (paid) {
        engine::Log::Info(kLog, "the cross-promotion gift was paid");
    }
}

void Quill_Ory::OnDestroy() {
    // The focus handler holds a pointer to this component, so it must be dropped with it.
    focus_ = {};
}

Quill_Ory* Quill_Ory::Build(engine::Transform* parent) {
    // On the pavement at the left, clear of the side buttons, the floor's work items and its
    // claim button.
    auto* button = UIFactory::Button("crossBanner", parent, kBannerSize, kBannerPosition,
                                     "cross_banner_desc", kBannerColor);
    auto& rt = *button->transform().rectTransform();
    rt.SetAnchors({0, 0}, {0, 0});
    // Set again because the position is measured from the anchors, which have just moved to the
    // parent's (0, 0) corner.
    rt.SetAnchoredPosition(kBannerPosition);
    // The text fills the banner below the gift's mark at its top right corner.
    if (auto* label = button->transform().Find("txtLabel")) {
        auto& labelRect = *label->rectTransform();
        labelRect.SetSizeDelta(kLabelSize);
        labelRect.SetAnchoredPosition(kLabelPosition);
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->SetFontSize(18);
            UIFactory::ShrinkToFit(text, 10);
        }
    }
    auto* banner = button->gameObject().AddComponent<Quill_Ory>();
    banner->storeURL = ServiceConfig::FromAssets().crossBannerUrl;
    auto* mark = UIFactory::Rect("gift", &button->transform(), kGiftSize, kGiftPosition);
    UIFactory::Panel(mark, kGiftColor);
    auto* icon = UIFactory::Rect("rewardIcon", &mark->transform(), {30, 30});
    auto* image = icon->AddComponent<engine::Image>();
    // The icon is chosen once from the component's default rewardType; a later change of that
    // field does not update it.
    image->SetSprite(GameResLoader::Item(banner->rewardType, ""));
    image->SetPreserveAspect(true);
    // Keeps the icon from catching taps meant for the button beneath it.
    image->SetRaycastTarget(false);
    banner->gift = mark;
    banner->clicks_ += UIFactory::OnClick(button, banner, &Quill_Ory::OpenURL);
    return banner;
}

} // namespace game
