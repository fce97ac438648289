/*
 * Runs a popup whose single button changes role: it opens the partner's link, waits out a
 * cooldown, then pays energy once the account is confirmed as linked. The flags isCooldown_,
 * canReceiveReward_ and hadReward_ decide both what a tap does and how Redraw paints the button,
 * so a change to them needs a Redraw after it. A tap on the link starts Cooldown, which ends in
 * CheckReward, and a confirmed link makes the next tap reach ReceiveReward. The link and reward
 * marks are kept by FreeCashManager and read again on opening.
 */
#include "game/services/UIFreeCash.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Tasks.h"
#include "game/data/GameItemProvider.h"
#include "game/data/PlatformServices.h"
#include "game/services/FreeCashManager.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "UIFreeCash";
constexpr engine::Vec2 kPanel{600, 620};
const engine::Color kPanelColor = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kDefaultColor = engine::Color::FromRgba8(110, 150, 200);
const engine::Color kRewardColor = engine::Color::FromRgba8(110, 170, 120);
const engine::Color kReceivedColor = engine::Color::FromRgba8(170, 170, 170);
const engine::Color kDisabledColor = engine::Color::FromRgba8(200, 200, 200);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);
} // namespace

bool UIFreeCash::CanShowFreeCash() {
    return FreeCashManager::ValidateWhiteList() && !FreeCashManager::HasReceivedReward();
}

void UIFreeCash::OnWillOpen() {
    hadReward_ = FreeCashManager::HasReceivedReward();
    isLinked_ = FreeCashManager::HasClickedLink();
    // An earlier confirmation is not carried over; it has to be earned again by the check below.
    // During a cooldown no check is started here, because Cooldown runs one itself when it ends.
    canReceiveReward_ = false;
    Redraw();
    if (isLinked_ && !hadReward_ && !isCooldown_) {
        engine::StartTask(*this, CheckReward());
    }
}

void UIFreeCash::Redraw() {
    const char* text = "btn_freecash_popup";
    engine::Color color = kDefaultColor;
    // The order is the priority: the cooldown hides a ready reward, and a ready reward hides the
    // received state. Only the ready state changes the text.
    if (isCooldown_) {
        color = kDisabledColor;
    } else if (canReceiveReward_) {
        text = "btn_reward";
        color = kRewardColor;
    } else if (hadReward_) {
        color = kReceivedColor;
    }
    if (txtButton) {
        txtButton->SetText(StringTables::Current().Get(text));
    }
    if (imgButton) {
        imgButton->SetColor(color);
    }
}

void UIFreeCash::OnClickAction() {
    if (isCooldown_) {
        return;
    }
    if (canReceiveReward_) {
        ReceiveReward();
        return;
    }
    OpenLink();
}

void UIFreeCash::OpenLink() {
    // The mark is stored before the page opens, so a later opening of the popup can start the
    // check without another tap.
    FreeCashManager::SetLinked(true);
    isLinked_ = true;
    FreeCashManager::ApplyToRTDB();
    Log::Info(kLog, "[FreeCash] Link clicked, applied to RTDB");
    PlatformServices::Instance().device().OpenUrl(FreeCashManager::LinkUrl());
    engine::StartTask(*this, Cooldown());
}

engine::Task<> UIFreeCash::Cooldown() {
    isCooldown_ = true;
    Redraw();
    Log::Info(kLog, "[FreeCash] Cooldown started (60s)");
    auto wait = engine::Tasks::Delay(COOLDOWN_DURATION);
    co_await wait;
    // Cleared before the redraw, which would otherwise paint the button as disabled. The button
    // therefore works again while the check is still running.
    isCooldown_ = false;
    Log::Info(kLog, "[FreeCash] Cooldown ended, starting reward check...");
    Redraw();
    auto check = CheckReward();
    co_await check;
}

engine::Task<> UIFreeCash::CheckReward() {
    // Both OnWillOpen and Cooldown can start this, so a second run leaves at once and only one
    // asks at a time.
    if (isChecking_) {
        co_return;
    }
    isChecking_ = true;
    for (int attempt = 1; attempt <= MAX_RETRY_COUNT; ++attempt) {
        // Tested before every attempt, since the reward may have been settled during the wait.
        if (canReceiveReward_ || FreeCashManager::HasReceivedReward()) {
            break;
        }
        Log::Info(kLog, "[FreeCash] Reward check attempt {}/{}", attempt, MAX_RETRY_COUNT);
        // Turns the callback into something the coroutine can await. The callback holds a copy,
        // and the awaited task comes from this one, so the copies have to share one result. If the
        // callback is not called, the wait does not end.
        engine::TaskCompletionSource<bool> answer;
        FreeCashManager::CheckAccountLinked(
            [answer](bool linked) mutable { answer.TrySetResult(linked); });
        auto linkedTask = answer.task();
        if (co_await linkedTask) {
            Log::Info(kLog, "[FreeCash] Account linked confirmed! Reward available.");
            canReceiveReward_ = true;
            Redraw();
            break;
        }
        Log::Info(kLog, "[FreeCash] Not linked yet. Retrying...");
        // The last attempt leaves before the delay, so a limit of 3 would mean three questions and
        // two waits.
        if (attempt == MAX_RETRY_COUNT) {
            Log::Info(kLog, "[FreeCash] Max retry reached. Reactivating button.");
            Redraw();
            break;
        }
        auto wait = engine::Tasks::Delay(RETRY_INTERVAL);
        co_await wait;
    }
    isChecking_ = false;
}

void UIFreeCash::ReceiveReward() {
    // Paid once for the partner's mark: the flag that ends the offer is saved with the energy.
    if (!canReceiveReward_ || FreeCashManager::HasReceivedReward()) {
        return;
    }
    // Both flags change before the grant, so a repeated call is turned away by the test above.
    // With canReceiveReward_ still set, Redraw would go on offering the reward.
    canReceiveReward_ = false;
    hadReward_ = true;
    GameItemProvider::Provide(ItemType::Energy, REWARD_ENERGY_AMOUNT);
    FreeCashManager::SetHadReward(true);
    Redraw();
    Log::Info(kLog, "[FreeCash] Reward received: {} energy", REWARD_ENERGY_AMOUNT);
    Close();
}

UIFreeCash* UIFreeCash::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("freeCash", parent);
    auto* view = root->AddComponent<UIFreeCash>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;

    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    UIFactory::Label("txtTitle", &panel->transform(), {540, 70}, {0, 230}, "freecash_title", 40)
        ->SetBold(true);
    auto* desc =
        UIFactory::Label("txtDesc", &panel->transform(), {520, 200}, {0, 70}, "freecash_desc", 28);
    desc->SetResizeTextForBestFit(true);
    desc->SetResizeTextMinSize(16);
    desc->SetResizeTextMaxSize(28);
    // The label starts empty because Redraw fills it in from the string table when the popup
    // opens.
    auto* action = UIFactory::Button("btnAction", &panel->transform(), {360, 110}, {0, -170}, "",
                                     kDefaultColor);
    view->imgButton = action->GetComponent<engine::Image>();
    view->txtButton =
        action->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    auto* close = UIFactory::CloseButton(&panel->transform(), {76, 76},
                                         {kPanel.x / 2 - 30, kPanel.y / 2 - 30}, kCloseColor);
    view->clicks_ += UIFactory::OnClick(action, view, &UIFreeCash::OnClickAction);
    view->clicks_ += UIFactory::OnClick(close, view, &UIFreeCash::Close);
    root->SetActive(false);
    return view;
}

} // namespace game
