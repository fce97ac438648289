/*
 * Shows the permanent passes as four tabs over a shared bottom area. Build creates the widgets and
 * registers the screen while it is inactive; Setup must hand over the manager before Init can bind
 * tab position i to pass i + 1. From then on OnClickMenu chooses currentContent and selectedPass,
 * and the event handlers, the purchase's answer and OnWillOpen go through Refresh, which redraws
 * from those two fields. The screen keeps no progress of its own: the widgets read it back from
 * the passes.
 */
#include "game/passes/UIPass.h"

#include <string>

#include <fmt/format.h>

#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/orders/OrderArt.h"
#include "game/passes/IPassStore.h"
#include "game/passes/PassManager.h"
#include "game/passes/UIPassContent.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UITag.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr float kPageWidth = 700;
constexpr float kPageHeight = 1100;

} // namespace

bool UIPass::IsResetMessageShown() {
    return PassManager::ResetMessageShown();
}

// True also marks the reset message as shown, so both checks in ShowResetPopup stop it; false
// clears only the flag and leaves an earlier mark in place.
UIPass& UIPass::SetIsNewUser(bool value) {
    isNewUser_ = value;
    if (value) {
        PassManager::MarkResetMessageShown();
    }
    return *this;
}

void UIPass::PreInit() {
    Init();
    // Set after Init, so this flag does not make the tab choice inside Init play its sound; later
    // taps do.
    preInit_ = true;
}

void UIPass::Init() {
    // Init can be reached through PreInit and again as the override, and a second run would
    // subscribe every handler twice. Without a manager it returns before built_ is set, so a later
    // call can still do the work.
    if (built_ || !manager_) {
        return;
    }
    built_ = true;
    for (size_t i = 0; i < contents.size(); ++i) {
        // Passes are numbered from 1 and tabs from 0, so the third tab (i = 2) asks for pass 3. A
        // missing pass hides its tab button and leaves its content unbound.
        auto* pass = manager_->GetPass(static_cast<int32_t>(i + 1));
        if (i < btns.size() && btns[i]) {
            btns[i]->SetActive(pass != nullptr);
        }
        if (pass && contents[i]) {
            contents[i]->SetPass(*manager_, *pass);
        }
    }
    engine::Ref<UIPass> self(this);
    auto refresh = [self] {
        if (self) {
            self->Refresh();
        }
    };
    subs_ += GameEvents::OnChangedPass().Subscribe(refresh);
    subs_ += GameEvents::OnUserLevelUp().Subscribe([refresh](int32_t) { refresh(); });
    subs_ += GameEvents::OnOrderComplete().Subscribe([refresh](auto&&...) { refresh(); });
    // A merge is counted right after it is announced: the rows look again a frame later.
    subs_ += GameEvents::OnMerged().Subscribe([self](auto&&...) {
        if (self && self->isOpen()) {
            engine::Ref<UIPass> again = self;
            // The screen is passed as a parameter, not captured: a coroutine keeps its parameters
            // in its own frame, while captures belong to the lambda object, which is gone once
            // this handler returns.
            auto later = [](engine::Ref<UIPass> screen) -> engine::Task<> {
                co_await engine::Tasks::NextFrame();
                if (screen) {
                    screen->Refresh();
                }
            };
            engine::StartTask(*self, later(again), engine::TaskEnd::OnDisable);
        }
    });
    // Choosing the first tab gives currentContent and selectedPass their first values, which
    // Refresh depends on.
    OnClickMenu(0);
}

void UIPass::Refresh() {
    // The rows wait for an open screen, while the bottom area is redrawn whenever a pass is
    // selected.
    if (isOpen() && currentContent) {
        currentContent->UpdateUI();
    }
    if (selectedPass) {
        UpdateBottomUI(*selectedPass);
    }
}

void UIPass::OnClickMenu(int idx) {
    // Walking over every tab switches the old one off and the new one on in one go. An idx outside
    // the range hides all contents but leaves currentContent and selectedPass as they were.
    for (size_t i = 0; i < contents.size(); ++i) {
        const bool selected = static_cast<int>(i) == idx;
        if (contents[i]) {
            contents[i]->gameObject().SetActive(selected);
        }
        if (i < btns.size() && btns[i]) {
            if (auto* tag = btns[i]->GetComponent<UITag>()) {
                tag->OnSelect(selected);
            }
        }
        if (selected && contents[i]) {
            currentContent = contents[i];
            // Null when Init found no pass for this tab; the bottom area then keeps what it showed
            // before.
            selectedPass = contents[i]->GetPass();
            contents[i]->UpdateUI();
            if (selectedPass) {
                UpdateBottomUI(*selectedPass);
            }
        }
    }
    if (preInit_ || isInit()) {
        GameSound::PlayEffect("spawn", 0.5f);
    }
}

// The buy button and the message share one place, so at most one is active. An IAP pass whose paid
// line is already open shows neither.
void UIPass::UpdateBottomUI(const Pass& pass) {
    const bool iap = pass.Prop().paidType == PaidType::IAP;
    if (btnIap) {
        btnIap->SetActive(iap && !pass.HasActivePass());
    }
    if (iap && txtIapPrice) {
        auto* store = IPassStore::Current();
        const std::string price = store ? store->PriceText(pass.Prop().iap) : std::string();
        txtIapPrice->SetText(price);
    }
    if (txtBottomMsg) {
        txtBottomMsg->gameObject().SetActive(!iap);
        if (!iap) {
            // "pass_msg_1" to "pass_msg_4".
            const std::string message = fmt::format("pass_msg_{}", pass.ID());
            txtBottomMsg->SetText(GameString::Get(message));
        }
    }
}

void UIPass::OnClickPassIAP() {
    auto* store = IPassStore::Current();
    if (!store || !selectedPass || buying_ || selectedPass->HasActivePass() ||
        selectedPass->Prop().paidType != PaidType::IAP) {
        return;
    }
    // Set before Buy, so a store that answers at once still finds the flag to clear; set
    // afterwards, it would stay on and block later purchases.
    buying_ = true;
    engine::Ref<UIPass> self(this);
    // The purchase's grant opens the paid line (once, saved with it); this only redraws.
    store->Buy(selectedPass->Prop().iap, [self](bool) {
        // Success and failure are handled alike: the flag is released for another try, and Refresh
        // reads from the pass whether the paid line is open.
        if (self) {
            self->buying_ = false;
            self->Refresh();
        }
    });
}

void UIPass::OnWillOpen() {
    GameLog::VisitContent("pass");
    Refresh();
    ShowResetPopup();
}

void UIPass::ShowResetPopup() {
    if (isNewUser_ || IsResetMessageShown()) {
        return;
    }
    auto* views = UIViews::Instance();
    if (!views || !views->messagePopup) {
        return;
    }
    views->messagePopup->SetMessage(GameString::Get("pass_change_popup_desc")).SetOneButton();
    // The mark is made on confirmation, not on opening, so a popup that goes away unconfirmed can
    // come back the next time the screen opens.
    views->messagePopup->SetConfirmAction([] { PassManager::MarkResetMessageShown(); });
    views->messagePopup->OpenImmediate();
}

UIPass* UIPass::Build(UIViews& views) {
    // Layout: a page with the tab bar at the top, the shown tab's rows in the middle and the
    // buy button or the paid line's message at the bottom.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIPass>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 246, 232), OrderArt::kPanel);
    auto& p = page->transform();
    // Positions count from the page's centre, so half the page size is an edge: the button sits at
    // x = 350 - 48 = 302 and y = 550 - 48 = 502.
    auto* close = OrderArt::Soften(UIFactory::Button("btnClose", &p, {64, 64},
                                                     {kPageWidth / 2 - 48, kPageHeight / 2 - 48},
                                                     "", engine::Color::FromRgba8(200, 120, 110)));
    if (auto* label = close->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("\u2715");
    }
    auto* menu =
        UIFactory::Rect("rootMenu", &p, {kPageWidth - 140, 70}, {-40, kPageHeight / 2 - 60});
    engine::Ref<UIPass> self(view);
    for (int i = 0; i < 4; ++i) {
        // The tab centres are -210, -70, 70 and 210; at a width of 130 that leaves 10 between
        // neighbours.
        auto* tab = OrderArt::Soften(UIFactory::Button(
            "btnTab_" + std::to_string(i + 1), &menu->transform(), {130, 60},
            {-210.f + 140.f * static_cast<float>(i), 0}, "pass_tab_" + std::to_string(i + 1),
            engine::Color::FromRgba8(226, 214, 196)));
        UITag::MakeTab(tab->gameObject());
        view->btns.emplace_back(&tab->gameObject());
        view->subs_ += tab->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickMenu(i);
            }
        });
        // btns and contents grow in the same step, because Init and OnClickMenu use one index for
        // both.
        view->contents.emplace_back(UIPassContent::Build(&p, i + 1));
    }
    auto* buy =
        OrderArt::Soften(UIFactory::Button("btnIap", &p, {300, 80}, {0, -kPageHeight / 2 + 70}, "",
                                           engine::Color::FromRgba8(230, 160, 60)));
    view->btnIap = &buy->gameObject();
    view->txtIapPrice =
        buy->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>();
    view->txtBottomMsg = UIFactory::Label("txtBottomMsg", &p, {kPageWidth - 80, 80},
                                          {0, -kPageHeight / 2 + 70}, "", 22);
    view->subs_ += UIFactory::OnClick(buy, view, &UIPass::OnClickPassIAP);
    view->subs_ += UIFactory::OnClick(close, view, &UIPass::Close);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
