/*
 * Shows the daily wheel, offers the button that fits its current state and turns it onto the slot
 * that DailyRoulette has already drawn. A click asks the model for a slot, SpinAndStop animates
 * towards it, and the end of the tween has the reward paid and the buttons and slots refreshed.
 * spinning_ and preventClose are both set for the length of a spin and guard the clicks and the
 * closing. BindButton ties a button outside the screen to it, and UpdateButton keeps that button's
 * visibility and badge current. OnWillOpen must initialize the model before the buttons and slots
 * are read from it.
 */
#include "game/events/UIRoulette.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/task/TimeKind.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/board/IBoardServices.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/TimeProvider.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"

namespace game {

namespace {

// Layout: a 640 x 1000 page: the wheel of radius 230 in the middle, the buttons below it.
constexpr engine::Vec2 kPage{640, 1000};
constexpr float kWheel = 500;
constexpr float kSlotRadius = 170;
// The countdown shows whole minutes, so a refresh every 10 seconds keeps it at most about that far
// behind.
constexpr double kTimerSeconds = 10;
// Compared with ">", so level 2 still hides the side button and level 3 shows it.
constexpr int32_t kButtonLevel = 2;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

UIRoulette* UIRoulette::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIRoulette>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), kPage);
    UIFactory::Panel(page, engine::Color::FromRgba8(250, 246, 255));
    UIFactory::Label("txtTitle", &page->transform(), {kPage.x - 160, 50}, {0, kPage.y / 2 - 46},
                     "roulette_title", 34, kInk);
    view->_timer = UIFactory::Label("_timer", &page->transform(), {kPage.x - 160, 30},
                                    {0, kPage.y / 2 - 90}, "", 22, kInk);
    auto* wheel = UIFactory::Rect("_roulette", &page->transform(), {kWheel, kWheel}, {0, 70});
    UIFactory::Panel(wheel, engine::Color::FromRgba8(255, 232, 200), GameArt::kBubblePath)
        ->SetRaycastTarget(false);
    view->_roulette = wheel;
    // Slots run clockwise from the top: slot 0 is at 90 degrees, offset (0, 170), and slot 2 at 0
    // degrees, offset (170, 0). The cells are children of the wheel, so they turn with it.
    for (int i = 0; i < RouletteData::kSlots; ++i) {
        // Slot i sits where a turn of 45 degrees per slot brings it under the pointer.
        const float angle = (90.f - 45.f * static_cast<float>(i)) * 3.14159265f / 180.f;
        auto* cell =
            UIFactory::Rect(fmt::format("cell_{}", i), &wheel->transform(), {96, 110},
                            {kSlotRadius * std::cos(angle), kSlotRadius * std::sin(angle)});
        auto* icon = UIFactory::Rect("icon", &cell->transform(), {70, 70}, {0, 14});
        view->cells_[i].icon = icon->AddComponent<engine::Image>();
        view->cells_[i].icon->SetPreserveAspect(true);
        view->cells_[i].icon->SetRaycastTarget(false);
        view->cells_[i].qty =
            UIFactory::Label("qty", &cell->transform(), {96, 28}, {0, -36}, "", 22, kInk);
    }
    // Child of the page, not of the wheel, so it stays still during a spin. Its height offset is
    // 70 + 250 + 10 = 330, just above the wheel's upper edge.
    auto* pointer =
        UIFactory::Rect("pointer", &page->transform(), {36, 48}, {0, 70 + kWheel / 2 + 10});
    UIFactory::Panel(pointer, engine::Color::FromRgba8(230, 70, 60))->SetRaycastTarget(false);
    engine::Ref<UIRoulette> self(view);
    // Makes one of the spin buttons. The outer lambda borrows page and view only while Build runs;
    // the click handler keeps its own copies of self and the member pointer, as it lives on
    // afterwards.
    auto button = [&](const char* name, const char* label, float x, engine::Color color,
                      void (UIRoulette::*handler)()) {
        auto* b = UIFactory::Button(name, &page->transform(), {220, 84}, {x, -300}, label, color);
        view->subs_ += b->onClick.Subscribe([self, handler] {
            if (self) {
                (self.get()->*handler)();
            }
        });
        return &b->gameObject();
    };
    view->btnFree = button("btnFree", "roulette_free", 0, engine::Color::FromRgba8(120, 190, 120),
                           &UIRoulette::OnClickFreeRoulette);
    view->btnAd = button("btnAd", "roulette_ad", -125, engine::Color::FromRgba8(120, 170, 220),
                         &UIRoulette::OnClickAdRoulette);
    view->btnDia = button("btnDia", "", 125, engine::Color::FromRgba8(190, 150, 230),
                          &UIRoulette::OnClickDiaRoulette);
    // The diamond button is built without a text because its label carries the price, which
    // UpdateRouletteInteraction writes.
    if (auto* label = view->btnDia->transform().Find("txtLabel")) {
        view->_diaQtyText = label->gameObject().GetComponent<engine::Text>();
    }
    auto* close = UIFactory::Button("btnClose", &page->transform(), {220, 70}, {0, -410},
                                    "btn_close", engine::Color::FromRgba8(200, 120, 110));
    view->btnClose = &close->gameObject();
    // Clicks are ignored while the wheel turns, in addition to the button being hidden then.
    view->subs_ += close->onClick.Subscribe([self] {
        if (self && !self->spinning_) {
            self->Close();
        }
    });
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

// Takes over a button built elsewhere; null just clears the stored one. The visibility depends on
// the game mode and the level and the badge on the roulette's state, so changes of all three lead
// to UpdateButton.
void UIRoulette::BindButton(engine::GameObject* button) {
    button_ = button;
    if (!button) {
        return;
    }
    // The badge child marks a button that already has its pictures, so they are not added twice.
    if (!button->transform().Find("indecator")) {
        auto* icon = UIFactory::Rect("icon", &button->transform(), {60, 60});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetSprite(GameResLoader::Item(ItemType::Dia, ""));
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        auto* badge = UIFactory::Rect("indecator", &button->transform(), {24, 24}, {30, 30});
        UIFactory::Panel(badge, engine::Color::FromRgba8(230, 70, 60))->SetRaycastTarget(false);
        badge_ = badge;
    }
    engine::Ref<UIRoulette> self(this);
    if (auto* press = button->GetComponent<engine::Button>()) {
        subs_ += press->onClick.Subscribe([self] {
            if (self && !self->isOpen()) {
                self->OpenImmediate();
            }
        });
    }
    subs_ += GameEvents::OnSwitchInOut().Subscribe([self](GameMode) {
        if (self) {
            self->UpdateButton();
        }
    });
    subs_ += GameEvents::OnUserLevelUp().Subscribe([self](int32_t) {
        if (self) {
            self->UpdateButton();
        }
    });
    if (auto* roulette = DailyRoulette::Current()) {
        subs_ += roulette->ChangeRewardValue.Subscribe([self] {
            if (self) {
                self->UpdateButton();
            }
        });
    }
    UpdateButton();
}

void UIRoulette::UpdateButton() {
    auto* roulette = DailyRoulette::Current();
    if (!button_ || !roulette) {
        return;
    }
    const bool show = !ViewSwitch::IsInGame() && RecordView::GetLevelData().Level > kButtonLevel;
    // Touches the active state only on a real change.
    if (button_->activeSelf() != show) {
        button_->SetActive(show);
    }
    if (!show) {
        return;
    }
    // The day's checks run while the button shows.
    roulette->Initialize();
    // The badge is read after Initialize, so it reflects the state that the day's checks leave.
    if (badge_) {
        badge_->SetActive(roulette->FreeAvailable());
    }
}

void UIRoulette::OnWillOpen() {
    if (auto* roulette = DailyRoulette::Current()) {
        roulette->Initialize();
    }
    IBoardServices::PreloadAd(DailyRoulette::kAdPlacement);
    UpdateRouletteInteraction();
    // Taken over before InitCell, which then sees no change of wheel and fills the slots at once
    // instead of animating them while the screen opens.
    shownWheel_ = DailyRoulette::Current() ? DailyRoulette::Current()->CurrentWheel()
                                           : ERouletteRewardConsumeType::Free;
    InitCell();
    timerLeft_ = 0;
    TimeFormat();
}

void UIRoulette::OnClose() {
    UpdateButton();
}

// Free shows the free button alone, Ads shows the ad and diamond buttons side by side, and any
// other state shows the diamond button alone. It also ends the lock that SpinAndStop puts on
// closing.
void UIRoulette::UpdateRouletteInteraction() {
    auto* roulette = DailyRoulette::Current();
    if (!roulette) {
        return;
    }
    auto wheel = roulette->CurrentWheel();
    btnFree->SetActive(wheel == ERouletteRewardConsumeType::Free);
    btnAd->SetActive(wheel == ERouletteRewardConsumeType::Ads);
    btnDia->SetActive(wheel != ERouletteRewardConsumeType::Free);
    btnClose->SetActive(true);
    if (_diaQtyText) {
        _diaQtyText->SetText(fmt::format("\u25C6 {}", roulette->DiaPrice()));
    }
    preventClose = false;
}

// Fills the slots with the rewards of the current wheel. After a spin that moved the day on to
// another wheel, the slots change with an animation; otherwise they are set directly.
void UIRoulette::InitCell() {
    auto* roulette = DailyRoulette::Current();
    if (!roulette) {
        return;
    }
    auto wheel = roulette->CurrentWheel();
    const bool changed = wheel != shownWheel_;
    shownWheel_ = wheel;
    const auto& slots = roulette->Data().Wheel(wheel);
    // Bounded by both lists, so a wheel with fewer rewards than cells leaves the remaining cells
    // as they are.
    for (size_t i = 0; i < cells_.size() && i < slots.size(); ++i) {
        auto& view = cells_[i];
        const auto& slot = slots[i];
        // Copies the cell's references and the reward, because the tween calls this after the loop
        // and its local references are gone.
        auto set = [view, slot] {
            if (view.icon) {
                view.icon->SetSprite(GameResLoader::Item(slot.itemType, slot.itemValue));
            }
            if (view.qty) {
                view.qty->SetText(std::to_string(slot.quantity));
            }
        };
        auto* cell = view.icon ? view.icon->transform().parent() : nullptr;
        if (!changed || !cell) {
            set();
            continue;
        }
        // The change of wheel: each slot shrinks away and pops back with its new reward.
        engine::Tweens::Scale(*cell, 0.f, 0.3f)
            .SetEase(engine::Ease::OutQuad)
            .SetTarget(*cell)
            .OnComplete([cell, set] {
                set();
                // The second tween starts when the first ends, so the reward is swapped at scale
                // 0, where it cannot be seen; both take 0.7 s together.
                engine::Tweens::Scale(*cell, 1.f, 0.4f)
                    .SetEase(engine::Ease::OutBounce)
                    .SetTarget(*cell);
            });
    }
}

// The slot is drawn before the wheel moves. An empty result means no spin, and the screen stays as
// it was.
void UIRoulette::OnClickFreeRoulette() {
    auto* roulette = DailyRoulette::Current();
    if (spinning_ || !roulette) {
        return;
    }
    if (auto slot = roulette->SpinFree()) {
        SpinAndStop(*slot);
    }
}

void UIRoulette::OnClickAdRoulette() {
    auto* roulette = DailyRoulette::Current();
    if (spinning_ || !roulette) {
        return;
    }
    engine::Ref<UIRoulette> self(this);
    // The answer comes through a callback, so the screen is tested again before use; an empty slot
    // starts nothing.
    roulette->SpinAd([self](std::optional<RouletteRewardInfo> slot) {
        if (self && slot) {
            self->SpinAndStop(*slot);
        }
    });
}

void UIRoulette::OnClickDiaRoulette() {
    auto* roulette = DailyRoulette::Current();
    if (spinning_ || !roulette) {
        return;
    }
    if (auto slot = roulette->SpinDia()) {
        SpinAndStop(*slot);
    }
}

// The reward is already decided here; the turn only shows it. The buttons stay hidden until the
// stop handler restores them.
void UIRoulette::SpinAndStop(const RouletteRewardInfo& reward) {
    spinning_ = true;
    preventClose = true;
    btnFree->SetActive(false);
    btnAd->SetActive(false);
    btnDia->SetActive(false);
    btnClose->SetActive(false);
    auto& wheel = _roulette->transform();
    // Each spin starts from 0, as the target is an absolute angle and not an addition to where the
    // last spin ended.
    wheel.SetLocalEulerAngles({0, 0, 0});
    GameSound::PlayEffect("roulette", 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    engine::Ref<UIRoulette> self(this);
    // Payment does not depend on the screen: PayPending is called even when the view is gone. The
    // spinning_ test lets the screen's part run only once, though both completion and kill lead
    // here.
    auto stop = [self] {
        if (auto* roulette = DailyRoulette::Current()) {
            roulette->PayPending();
        }
        if (self && self->spinning_) {
            self->spinning_ = false;
            self->UpdateRouletteInteraction();
            self->InitCell();
        }
    };
    // The target includes 1440 degrees for four turns: a slot rotation of 90 gives 1530. Beyond360
    // is needed for the wheel to run through the full turns.
    engine::Tweens::LocalRotate(wheel, {0, 0, TargetAngle(reward.number)}, kSpinSeconds,
                                engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::TimeKind::Real)
        .SetTarget(wheel)
        .OnComplete(stop)
        .OnKill(stop);
}

void UIRoulette::TimeFormat() {
    auto now = TimeProvider::Now();
    // Time to the next midnight of TimeProvider's clock. At 21:35:30 that is 144.5 minutes, cut to
    // 144 and shown as "02H 24m"; exactly at midnight it reads "24H 00m".
    auto left = now.Date().AddDays(1) - now;
    const auto minutes = static_cast<int64_t>(left.TotalMinutes());
    _timer->SetText(fmt::format("{:02}H {:02}m", minutes / 60, minutes % 60));
}

void UIRoulette::Update() {
    if ((timerLeft_ -= engine::Time::Get().unscaledDeltaTime) <= 0) {
        timerLeft_ = kTimerSeconds;
        TimeFormat();
    }
}

} // namespace game
