/*
 * Shows the free-diamond offer and takes a click through the rewarded ad to the payout.
 * ShopFreeDia holds the count and the waits; the cell keeps only command_, which is set while an
 * ad request runs and blocks another one. OnClickBtn decides how the ad is asked for, OpenRewardAd
 * runs the command, and its callbacks pay through Rewarded, clear command_ and redraw with
 * UpdateUI. Between clicks, FixedUpdate watches for the daily reset or the end of a wait.
 */
#include "game/shop/UIShopFreeDiaCell.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/StringUtil.h"
#include "game/data/TimeProvider.h"
#include "game/data/art/GameArt.h"
#include "game/hud/InGameUI.h"
#include "game/hud/NPayIconSwapper.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/RewardAdSources.h"
#include "game/shop/ShopDaily.h"
#include "game/shop/ShopFreeDia.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {
const engine::Color kCellColor = engine::Color::FromRgba8(255, 244, 214);
const engine::Color kButtonColor = engine::Color::FromRgba8(120, 170, 220);
} // namespace

void UIShopFreeDiaCell::OnEnable() {
    // OnEnable runs again whenever the cell's tab is shown, so the flag keeps the next-day handler
    // from being added twice. The redraw and the preload below are repeated each time.
    if (!started_) {
        started_ = true;
        engine::Ref<UIShopFreeDiaCell> self(this);
        subscriptions_ += GameEvents::OnNextDay().Subscribe([self] {
            if (self) {
                self->UpdateUI();
            }
        });
    }
    UpdateUI();
    CommandRewardAD::Preload(placementKey);
}

void UIShopFreeDiaCell::UpdateUI() {
    // Both calls come before the count is read, because they can change the state shown: a passed
    // reset changes the count and a passed wait frees the button.
    ShopFreeDia::UpdateDlc();
    ShopFreeDia::ClearPassedWait();
    const auto count = ShopFreeDia::ReceiveCount();
    if (txtCount) {
        txtCount->SetText(fmt::format("{} / {}", count, ShopFreeDia::FREE_COUNT));
    }
    if (fillImage) {
        // The casts keep this from being an integer division, which would give 0 for any count
        // below the full one. Two claims out of five fill 0.4 of the gauge.
        fillImage->SetFillAmount(static_cast<float>(count) /
                                 static_cast<float>(ShopFreeDia::FREE_COUNT));
    }
    const bool full = count >= ShopFreeDia::FREE_COUNT;
    if (btnState) {
        // An ad request under way keeps the button off even if a redraw comes in the middle of it,
        // for example from the next-day event.
        btnState->SetInteractable(ShopFreeDia::IsReceivePossible() && !command_);
    }
    if (txtRemainTime) {
        // The countdown and the message take the same place in the cell, so exactly one of them is
        // active: the countdown once all claims are used, the message before that.
        txtRemainTime->gameObject().SetActive(full);
        if (full) {
            const auto now = TimeProvider::Now();
            txtRemainTime->SetText(StringUtil::ToHourMinSec(ShopDaily::NextReset(now) - now));
        }
    }
    if (txtMsg) {
        txtMsg->gameObject().SetActive(!full);
    }
    CheckAdPopcorn();
}

void UIShopFreeDiaCell::FixedUpdate() {
    const auto count = ShopFreeDia::ReceiveCount();
    // With the claims used up only the daily reset matters, so it is polled here. A changed count
    // means the reset came and the whole cell is redrawn; otherwise just the countdown text is
    // renewed.
    if (count >= ShopFreeDia::FREE_COUNT) {
        ShopFreeDia::UpdateDlc();
        if (ShopFreeDia::ReceiveCount() != count) {
            UpdateUI();
        } else if (txtRemainTime) {
            const auto now = TimeProvider::Now();
            txtRemainTime->SetText(StringUtil::ToHourMinSec(ShopDaily::NextReset(now) - now));
        }
    } else if (ShopFreeDia::ClearPassedWait()) {
        // Below the full count the cell waits for the pause between claims to end, and redraws
        // only in the step that clears it.
        UpdateUI();
    }
}

void UIShopFreeDiaCell::CheckAdPopcorn() {
    if (!npayBox) {
        return;
    }
    const auto* sources = IRewardAdSources::Current();
    npayBox->SetActive(ShopFreeDia::IsReceivePossible() && sources && sources->IsPayTarget());
}

void UIShopFreeDiaCell::OnClickBtn() {
    // The claim is tested again here because the button's state dates from the last redraw and may
    // be behind ShopFreeDia.
    if (!btnState || !btnState->interactable() || command_ || !ShopFreeDia::IsReceivePossible()) {
        return;
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    const auto* sources = IRewardAdSources::Current();
    if (!(sources && sources->IsPayTarget())) {
        // The argument is false only on the ways that lead to the partner's points; without a pay
        // partner it is true.
        OpenRewardAd(true);
        return;
    }
    if (!CommandRewardAD::OwnsAdRemoval()) {
        OpenRewardAd(false);
        return;
    }
    // An owner of the ad removal in a paying region chooses: the partner's points come with an
    // ad, the normal reward without one.
    engine::Ref<UIShopFreeDiaCell> self(this);
    const bool opened = Reward_Encourage::Open(
        [self] {
            if (self) {
                self->OpenRewardAd(false);
            }
        },
        [self] {
            if (self) {
                self->OpenRewardAd(true);
            }
        });
    // When the choice can't be opened neither callback will come, so the click falls back to the
    // normal reward instead of being lost.
    if (!opened) {
        OpenRewardAd(true);
    }
}

void UIShopFreeDiaCell::OpenRewardAd(bool skip) {
    engine::Ref<UIShopFreeDiaCell> self(this);
    // Shared by all three callbacks, so that whichever way the command ends the cell is freed.
    // command_ is cleared before the redraw, because UpdateUI keeps the button off as long as it
    // is set.
    auto done = [self] {
        if (self) {
            self->command_ = nullptr;
            self->UpdateUI();
        }
    };
    command_ = std::make_shared<CommandRewardAD>(
        CommandRewardAD::ADType::Max,
        [self, done, skip] {
            if (self) {
                // Paid before done runs, so that the redraw already shows the new count.
                self->Rewarded();
            }
            done();
            // A reward watched for the partner's points shows the point box.
            if (!skip) {
                if (auto* partner = IPartnerRewards::Current()) {
                    partner->OpenPointBox();
                }
            }
        },
        done, done);
    if (btnState) {
        // Nothing redraws the cell between here and the command's end, so the button is switched
        // off by hand.
        btnState->SetInteractable(false);
    }
    // The local copy keeps the command alive until Execute returns, even if a callback clears
    // command_ during the call.
    auto command = command_;
    command->Execute(100, placementKey, skip);
}

void UIShopFreeDiaCell::Rewarded() {
    // A refused payout ends here, so the event and the icon change follow only claims that were
    // really paid.
    if (!ShopFreeDia::Reward()) {
        return;
    }
    GameAnalytics::CustomEvent("Quilly_Shopdia_ads", false);
    // After the fifth free claim the shop's button gives up the point service's art.
    if (ShopFreeDia::ReceiveCount() >= NPayIconSwapper::kShopFreeDiaClaims) {
        if (auto* ui = InGameUI::Instance()) {
            NPayIconSwapper::RefreshOn(ui->btnShop.get());
        }
    }
}

UIShopFreeDiaCell* UIShopFreeDiaCell::Build(engine::Transform* parent, engine::Vec2 size) {
    auto* go = UIFactory::Rect("freeDia", parent, size);
    UIFactory::Panel(go, kCellColor, GameArt::kHudPanelPath);
    auto* cell = go->AddComponent<UIShopFreeDiaCell>();
    // Positions count from the cell's centre. At a width of 620 the left edge is -310, which puts
    // the message's centre at -30 and the button's at 220.
    const float left = -size.x / 2;
    UIFactory::Label("txtTitle", &go->transform(), {300, 36}, {left + 170, size.y / 2 - 26},
                     "shop_free_dia_title", 26);
    auto* icon = UIFactory::Rect("imgDia", &go->transform(), {56, 56}, {left + 50, -10});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::Dia());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    cell->txtDiaQty =
        UIFactory::Label("txtDiaQty", &go->transform(), {60, 30}, {left + 105, -10}, "", 24);
    cell->txtMsg = UIFactory::ShrinkToFit(
        UIFactory::Label("txtMsg", &go->transform(), {260, 30}, {left + 280, 10}, "", 20), 14);
    cell->txtRemainTime =
        UIFactory::Label("txtRemainTime", &go->transform(), {260, 30}, {left + 280, 10}, "", 22);
    auto* gauge = UIFactory::Rect("gauge", &go->transform(), {200, 20}, {left + 260, -30});
    UIFactory::Panel(gauge, engine::Color::FromRgba8(210, 196, 178), GameArt::kHudPanelPath);
    auto* fill = UIFactory::Fill("imgFill", &gauge->transform(), {2, 2}, {-2, -2});
    cell->fillImage =
        UIFactory::Panel(fill, engine::Color::FromRgba8(110, 170, 220), GameArt::kHudPanelPath);
    // The fill amount set in UpdateUI has an effect only on an image of the filled type.
    cell->fillImage->SetType(engine::Image::Type::Filled);
    cell->fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->txtCount =
        UIFactory::Label("txtCount", &go->transform(), {90, 30}, {left + 410, -30}, "", 20);
    auto* box = UIFactory::Rect("npayBox", &go->transform(), {90, 30}, {left + 410, 10});
    UIFactory::Panel(box, engine::Color::FromRgba8(90, 200, 120), GameArt::kHudPanelPath);
    UIFactory::Label("txtPartner", &box->transform(), {90, 28}, {}, "shop_free_dia_partner", 16);
    cell->npayBox = box;
    // Kept as the label's id, so a change of language says it again.
    if (auto* localized = cell->txtMsg->GetComponent<Localize_TMP>()) {
        localized->stringId = "shop_free_dia_msg";
        // The number of claims is passed as the message's argument, so the text follows
        // FREE_COUNT.
        localized->stringIndex = {std::to_string(ShopFreeDia::FREE_COUNT)};
        localized->ManualLocalizeMessage(localized->stringId, localized->stringIndex);
    }
    cell->txtDiaQty->SetText(std::to_string(ShopFreeDia::FREE_DIA_QTY));
    auto* button = UIFactory::Button("btnFreeDia", &go->transform(), {150, 70},
                                     {size.x / 2 - 90, -4}, "shop_free_dia_btn", kButtonColor);
    cell->btnState = button;
    cell->subscriptions_ += UIFactory::OnClick(button, cell, &UIShopFreeDiaCell::OnClickBtn);
    return cell;
}

} // namespace game
