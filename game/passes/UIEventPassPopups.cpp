/*
 * Drives the popups at the two ends of a pass run. The start popup begins the run in OnDidOpen,
 * not on its button: it uses up its permission to open, has the manager activate the type,
 * prepares the pass screen when the run is new, and then raises the events. The end popup shows
 * the title given through SetTitle and brings in its confirm button with a delay. Both are built
 * hidden and added to the views under a name.
 */
#include "game/passes/UIEventPassPopups.h"

#include "engine/json/EnumNames.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/data/GameEvents.h"
#include "game/data/GameString.h"
#include "game/data/TimeProvider.h"
#include "game/orders/OrderArt.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/UIEventPass.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILeftTimer.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

const auto kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

// The type is part of the name, so each type's popup has its own entry in the views.
std::string UIEventPassStartPopup::ViewName(EventPassType type) {
    return "eventPassStart_" + engine::EnumToString(type);
}

// The flag lives in EventPassManager under the type, not in this object, so it can be read or set
// there without the popup.
bool UIEventPassStartPopup::CanOpen() const {
    return EventPassManager::CanOpenStartPopup(eventPassType);
}

void UIEventPassStartPopup::SetCanOpen(bool value) {
    EventPassManager::SetCanOpenStartPopup(eventPassType, value);
}

void UIEventPassStartPopup::OnDidOpen() {
    // Cleared before anything can return early, so one opening uses up the flag even when the
    // manager is missing or refuses the run.
    SetCanOpen(false);
    if (!manager) {
        return;
    }
    // Has to be read before the activation, because afterwards a new run and one already going
    // look the same.
    const bool wasRunning = manager->IsActive(eventPassType);
    if (!manager->TryActivateEventPass(eventPassType)) {
        return;
    }
    // Only a new run resets the screen; one already going is left as it is. The type is set first
    // because ResetPasses takes no argument and works on the screen's current type.
    if (!wasRunning && passScreen) {
        passScreen->SetType(eventPassType);
        passScreen->ResetPasses();
    }
    pass_ = manager->GetEventPass(eventPassType);
    // Board items roll their marks; the order bar shows the cell.
    GameEvents::OnEventPassActivate().Raise();
    GameEvents::OnEventPassDeActivate().Raise(eventPassType);
}

void UIEventPassStartPopup::FixedUpdate() {
    // pass_ stays null until OnDidOpen has activated the run, so the timer is left alone while the
    // popup is opening.
    if (pass_ && timer) {
        timer->SetTimerText(pass_->endTime - TimeProvider::Now());
    }
}

UIEventPassStartPopup* UIEventPassStartPopup::Build(UIViews& views, EventPassType type) {
    // Layout: a card with the pass's title, what it gives, the time left and the go button.
    const std::string name = ViewName(type);
    auto* root = UIFactory::Fill(name, &views.transform());
    auto* view = root->AddComponent<UIEventPassStartPopup>();
    view->eventPassType = type;
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {600, 560});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto& p = page->transform();
    UIFactory::Label("txtTitle", &p, {540, 60}, {0, 210}, "title_" + engine::EnumToString(type), 36,
                     kInk);
    UIFactory::Label("txtDesc", &p, {520, 220}, {0, 40},
                     "event_pass_start_desc_" + engine::EnumToString(type), 24, kInk);
    view->timer = UILeftTimer::BuildRow("timer", &p, {300, 40}, {0, -110}, 24, kInk);
    auto* go =
        OrderArt::Soften(UIFactory::Button("btnStart", &p, {260, 84}, {0, -200}, "event_pass_start",
                                           engine::Color::FromRgba8(104, 176, 110)));
    // The button only closes the popup, as the run has already started by the time it can be read.
    view->clicks_ += UIFactory::OnClick(go, view, &UIEventPassStartPopup::Close);
    root->SetActive(false);
    views.Add(name, view);
    return view;
}

// Returns the popup itself, so a caller can set the title and open it in one expression.
UIEventPassEnd& UIEventPassEnd::SetTitle(EventPassType type) {
    if (title) {
        title->SetText(GameString::Get("title_" + engine::EnumToString(type)));
    }
    return *this;
}

void UIEventPassEnd::OnWillOpen() {
    if (confirmBtn) {
        // Shrunk to nothing before the popup appears; otherwise the button would show at full size
        // and then jump when OnDidOpen starts to scale it.
        confirmBtn->transform().SetLocalScale({0, 0, 1});
    }
}

void UIEventPassEnd::OnDidOpen() {
    if (confirmBtn) {
        // Waits half a second and grows for another half, so the button reaches full size about
        // one second after opening. The link ties the tween to the button's lifetime.
        engine::Tweens::Scale(confirmBtn->transform(), 1.f, 0.5f)
            .SetDelay(0.5f)
            .SetEase(engine::Ease::OutQuad)
            .SetLink(*confirmBtn);
    }
}

UIEventPassEnd* UIEventPassEnd::Build(UIViews& views) {
    // Layout: a card with the pass's title, the end line and the confirm button.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIEventPassEnd>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {600, 480});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto& p = page->transform();
    view->title = UIFactory::Label("title", &p, {540, 60}, {0, 170}, "", 36, kInk);
    UIFactory::Label("txtDesc", &p, {520, 180}, {0, 20}, "event_pass_end_desc", 24, kInk);
    auto* confirm = OrderArt::Soften(UIFactory::Button("confirmBtn", &p, {240, 80}, {0, -160},
                                                       "event_pass_confirm",
                                                       engine::Color::FromRgba8(104, 176, 110)));
    view->confirmBtn = &confirm->gameObject();
    view->clicks_ += UIFactory::OnClick(confirm, view, &UIEventPassEnd::Close);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
