/*
 * Binds one order-bar cell to a pass type and redraws it from the manager's current run. SetType
 * has to come first: it fixes the type and the level settings, and without them the gauge is not
 * drawn and no points are counted. A landed mark goes from OnAttracted to OnAddedLevel, which has
 * the manager add the point and then redraws the gauge. Level-ups announced through the game event
 * reach the same redraw while the component is enabled. FixedUpdate feeds the countdown and has
 * expired runs ended once no time is left.
 */
#include "game/passes/UIEventPassOrderListCell.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/json/EnumNames.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/data/TimeProvider.h"
#include "game/orders/OrderArt.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/UIEventPass.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILeftTimer.h"

namespace game {

void UIEventPassOrderListCell::SetType(EventPassType type) {
    type_ = type;
    passSO_ = nullptr;
    if (eventPass) {
        eventPass->SetType(type);
        // The settings are taken only when the screen really switched to this type. Otherwise
        // passSO_ stays null, which makes ShowProgress and OnAddedLevel return early.
        if (eventPass->Type() == type) {
            passSO_ = eventPass->PassSO();
        }
    }
    if (icon) {
        icon->SetSprite(GameResLoader::EventPassRes(type));
    }
    if (titleText) {
        // Looked up again when the language changes.
        Localize_TMP::Localize(*titleText, engine::EnumToString(type) + "_cell");
    }
    // Not animated, so the gauge does not slide over from the fill of the type bound before.
    ShowProgress(false);
}

// Clearing the type is enough to make Bound() answer null. The texts and the icon keep what they
// last showed.
void UIEventPassOrderListCell::Unbind() {
    type_ = EventPassType::None;
    passSO_ = nullptr;
}

// The run is looked up on each call rather than kept, so callers have to test for null every time.
const EventPass* UIEventPassOrderListCell::Bound() const {
    return passManager && type_ != EventPassType::None ? passManager->GetEventPass(type_) : nullptr;
}

// Zero means no run, no settings, or a level with no target. Callers must not divide by it.
int32_t UIEventPassOrderListCell::CurrentLevelPoint() const {
    const auto* pass = Bound();
    return pass && passSO_ ? passSO_->CurrentLevelPoint(pass->currentLevel) : 0;
}

void UIEventPassOrderListCell::ShowProgress(bool animate) {
    const auto* pass = Bound();
    if (!pass || !passSO_) {
        return;
    }
    progressSequence_.Kill();
    const int32_t t = CurrentLevelPoint();
    float to = 1;
    // With 3 points of 10 the gauge goes to 0.3, and 12 of 10 is held at 1. A zero target skips
    // the division and leaves the gauge full.
    if (t != 0) {
        to = std::clamp(static_cast<float>(pass->currentPoints) / t, 0.f, 1.f);
        if (pointText) {
            pointText->SetText(fmt::format("{}/{}", pass->currentPoints, t));
        }
    } else if (pointText) {
        // A level without a target borrows the one before it: if that level needed 50 points, the
        // label reads 50/50.
        const int32_t u = passSO_->CurrentLevelPoint(pass->currentLevel - 1);
        pointText->SetText(fmt::format("{}/{}", u, u));
    }
    if (lvText) {
        lvText->SetText(fmt::format("{}", pass->currentLevel));
    }
    if (!progressFill) {
        return;
    }
    if (!animate || t == 0) {
        progressFill->SetFillAmount(to);
        return;
    }
    // The tween starts from the fill shown now, so a mark landing during an earlier tween carries
    // on from where that one stopped. The reference is tested at each step because the image may
    // be gone before the 0.3 seconds are over.
    engine::Ref<engine::Image> image = progressFill;
    progressSequence_ = engine::Tweens::To(
        *progressFill, [image] { return image ? image->fillAmount() : 0.f; },
        [image](float v) {
            if (image) {
                image->SetFillAmount(v);
            }
        },
        to, 0.3f);
}

void UIEventPassOrderListCell::UpdateUI() {
    ShowProgress(true);
}

void UIEventPassOrderListCell::OnEnable() {
    engine::Ref<UIEventPassOrderListCell> self(this);
    levelUp_ = GameEvents::OnEventPassLevelUp().Subscribe([self] {
        if (self) {
            self->UpdateUI();
        }
    });
}

void UIEventPassOrderListCell::OnDisable() {
    levelUp_.Reset();
}

void UIEventPassOrderListCell::OnAttracted(EventPassType type) {
    if (!Bound()) {
        return;
    }
    GameSound::PlayEffect("eventPassPop", 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    if (icon) {
        // Marks can land faster than the pulse plays. Finishing the old pulse and setting the
        // scale back to 1 keeps the icon from growing with each mark. The two yoyo loops take it
        // to 1.2 and back in half a second.
        tweener_.Complete();
        engine::Ref<engine::Image> image = icon;
        icon->transform().SetLocalScale({1, 1, 1});
        tweener_ = engine::Tweens::Scale(icon->transform(), 1.2f, 0.25f)
                       .SetLoops(2, engine::LoopType::Yoyo)
                       .SetEase(engine::Ease::OutBounce)
                       .OnComplete([image] {
                           if (image) {
                               image->transform().SetLocalScale({1, 1, 1});
                           }
                       });
    }
    OnAddedLevel(type);
}

void UIEventPassOrderListCell::OnAddedLevel(EventPassType type) {
    if (!Bound() || !passSO_ || !passManager) {
        return;
    }
    progressSequence_.Kill();
    // A mark counts for its own pass only; the manager refuses a run that is over.
    if (type != type_) {
        return;
    }
    // The redraw below has to follow this call, since ShowProgress reads the level and the points
    // from the run itself.
    if (passManager->AddPoint(type, *passSO_)) {
        GameSound::PlayEffect("eventPassLevelUp", 0.5f);
        GameSound::Vibrate(GameSound::VibeOptions::Pop);
    }
    UpdateUI();
}

void UIEventPassOrderListCell::FixedUpdate() {
    const auto* pass = Bound();
    if (!pass || !passManager) {
        return;
    }
    const auto left = pass->endTime - TimeProvider::Now();
    if (left <= engine::TimeSpan::Zero()) {
        // The pointer in pass was fetched before the run is ended here, so the method returns
        // without using it again.
        passManager->DeactivateExpiredPasses();
        if (eventPass) {
            eventPass->ResetData();
        }
        return;
    }
    if (remainTimeText) {
        remainTimeText->SetTimerText(left);
    }
}

void UIEventPassOrderListCell::OnPointerClick() {
    if (!eventPass || type_ == EventPassType::None) {
        return;
    }
    // The screen holds one type at a time and a start popup may have switched it since, so the
    // type is set again before opening.
    eventPass->SetType(type_);
    eventPass->OpenImmediate();
}

UIEventPassOrderListCell* UIEventPassOrderListCell::Build(engine::Transform* parent) {
    // Layout: the order bar's side-cell size; the title and level at the top, the icon, the
    // points' gauge and the time left at the bottom.
    auto frame = OrderArt::BuildSideCell("eventPassCell", "btnEventPass", parent, kSize,
                                         engine::Color::FromRgba8(255, 236, 200));
    auto* cell = frame.root->AddComponent<UIEventPassOrderListCell>();
    auto* button = frame.button;
    auto& b = button->transform();
    cell->titleText =
        UIFactory::ShrinkToFit(UIFactory::Label("titleText", &b, {104, 20}, {0, 44}, "", 14), 10);
    auto* iconGo = UIFactory::Rect("icon", &b, {48, 48}, {-14, 12});
    cell->icon = iconGo->AddComponent<engine::Image>();
    cell->icon->SetPreserveAspect(true);
    // Keeps the icon from catching taps meant for the button under it.
    cell->icon->SetRaycastTarget(false);
    cell->lvText = UIFactory::Label("lvText", &b, {36, 30}, {32, 12}, "", 22);
    auto* bar = UIFactory::Rect("bar", &b, {96, 20}, {0, -22});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("progressFill", &bar->transform(), {2, 2}, {-2, -2});
    cell->progressFill =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(246, 180, 70), OrderArt::kPanel);
    cell->progressFill->SetType(engine::Image::Type::Filled);
    cell->progressFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->progressFill->SetFillAmount(0);
    cell->pointText = UIFactory::Label("pointText", &bar->transform(), {96, 20}, {}, "", 14);
    cell->remainTimeText = UILeftTimer::BuildRow("remainTimeText", &b, {108, 20}, {0, -44}, 14,
                                                 engine::Color::FromRgba8(60, 52, 46));
    cell->click_ = UIFactory::OnClick(button, cell, &UIEventPassOrderListCell::OnPointerClick);
    frame.root->SetActive(false);
    return cell;
}

} // namespace game
