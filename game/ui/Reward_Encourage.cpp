/*
 * Builds a popup that offers two rewards and hands the player's answer to a callback supplied by
 * the caller. Open looks the popup up among the registered views, stores the callbacks through
 * RewardChoice and then shows it. The two reward handlers set chosen_, run their callback and
 * close; OnClose reads the same flag to tell a choice from a dismissal. One popup object serves
 * many openings, so OnWillOpen has to reset that state first.
 */
#include "game/ui/Reward_Encourage.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
const engine::Color kPanelColor = engine::Color::FromRgba8(250, 240, 226);
const engine::Color kNormalColor = engine::Color::FromRgba8(120, 170, 220);
const engine::Color kPartnerColor = engine::Color::FromRgba8(120, 190, 120);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);
} // namespace

// Replaces the three callbacks together, so one left out by this caller becomes empty instead of
// surviving from an earlier opening.
Reward_Encourage& Reward_Encourage::RewardChoice(std::function<void()> success,
                                                 std::function<void()> fail,
                                                 std::function<void()> close) {
    success_ = std::move(success);
    fail_ = std::move(fail);
    close_ = std::move(close);
    return *this;
}

void Reward_Encourage::OnWillOpen() {
    // Reset before the early return below: a flag still set from the last opening would keep
    // OnClose from running close_.
    chosen_ = false;
    if (!logoImage) {
        return;
    }
    // With no partner service attached, or a country code other than "KR", the logo takes
    // paypaySprite. Both "sprites" are tint colours, hence SetColor.
    const auto* partner = IPartnerRewards::Current();
    const bool korea = partner && partner->AdCountryCode() == "KR";
    logoImage->SetColor(korea ? npaySprite : paypaySprite);
}

void Reward_Encourage::OnClose() {
    if (!chosen_) {
        // Set before the call, so a callback that leads back into OnClose does not run a second
        // time.
        chosen_ = true;
        // The copy keeps the function alive while it runs, even if the callback stores new actions
        // through RewardChoice.
        if (auto action = close_) {
            action();
        }
    }
}

void Reward_Encourage::OnClickNormalReward() {
    chosen_ = true;
    // The action may open another screen; it runs first, as the caller expects.
    if (auto action = fail_) {
        action();
    }
    Close();
}

void Reward_Encourage::OnClickNaverReward() {
    // Marked as chosen before the action runs, so that OnClose stays quiet whether the action or
    // the Close below shuts the popup.
    chosen_ = true;
    if (auto action = success_) {
        action();
    }
    Close();
}

bool Reward_Encourage::UseEncourage() {
    const auto* partner = IPartnerRewards::Current();
    return partner && partner->UseEncourage();
}

bool Reward_Encourage::Open(std::function<void()> success, std::function<void()> fail,
                            std::function<void()> close) {
    auto* views = UIViews::Instance();
    // A missing registry and a missing popup end the same way: null here, and false to the caller.
    auto* popup = views ? views->Get<Reward_Encourage>("rewardEncourage") : nullptr;
    if (popup == nullptr) {
        return false;
    }
    popup->RewardChoice(std::move(success), std::move(fail), std::move(close)).OpenImmediate();
    return true;
}

Reward_Encourage* Reward_Encourage::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("rewardEncourage", parent);
    auto* panel = UIFactory::Rect("Panel", &root->transform(), {560, 520});
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    auto* view = root->AddComponent<Reward_Encourage>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = panel->transform();
    UIFactory::Label("txtTitle", &p, {420, 60}, {0, 210}, "reward_choice_title", 34)->SetBold(true);
    auto* logo = UIFactory::Rect("logoImage", &p, {200, 70}, {0, 110});
    view->logoImage = UIFactory::Panel(logo, view->paypaySprite, GameArt::kHudPanelPath);
    UIFactory::Label("txtMsg", &p, {480, 80}, {0, 20}, "reward_choice_msg", 24);
    // The two choices sit side by side: 240 wide and centred at -130 and 130, they span -250 to
    // -10 and 10 to 250, leaving a gap of 20.
    auto* partner = UIFactory::Button("btnNaverReward", &p, {240, 90}, {-130, -160},
                                      "reward_choice_partner", kPartnerColor);
    auto* normal = UIFactory::Button("btnNormalReward", &p, {240, 90}, {130, -160},
                                     "reward_choice_normal", kNormalColor);
    auto* close = UIFactory::Button("btnClose", &p, {70, 70}, {235, 215}, "", kCloseColor);
    if (auto* label = close->transform().Find("txtLabel")) {
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->SetText("X");
        }
    }
    view->clicks_ += UIFactory::OnClick(partner, view, &Reward_Encourage::OnClickNaverReward);
    view->clicks_ += UIFactory::OnClick(normal, view, &Reward_Encourage::OnClickNormalReward);
    // Bound straight to Close, which leaves chosen_ false, so OnClose treats it as a dismissal and
    // runs close_.
    view->clicks_ += UIFactory::OnClick(close, view, &Reward_Encourage::Close);
    // Hidden last, once the parts and click handlers are in place; Open shows it later.
    root->SetActive(false);
    return view;
}

} // namespace game
