/*
 * Shows how far the bound pass has got and keeps that view current until its time runs out.
 * SetType takes a copy of the pass state, subscribes to quest progress and draws the first values.
 * After that, progress events lead to CheckIndicator for the count, red dot and gauge, while
 * Update calls SetLeftTime about once a second. The copied state doubles as the "still running"
 * flag, so once it is cleared the countdown stops until SetType binds again.
 */
#include "game/passes/UISeasonPassOrderListCell.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameEvents.h"
#include "game/data/TimeProvider.h"
#include "game/orders/OrderArt.h"
#include "game/passes/SeasonPassBtn.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/passes/UISeasonPass.h"
#include "game/ui/UIFactory.h"

namespace game {

void UISeasonPassOrderListCell::SetType(const SeasonPassState* state, UISeasonPass* pass) {
    // Both arguments are needed; if either is null the cell is unbound and hidden. A progress
    // subscription made earlier stays, and CheckIndicator then returns at once because seasonPass_
    // is empty.
    if (!state || !pass) {
        currentState_.reset();
        seasonPass_ = {};
        gameObject().SetActive(false);
        return;
    }
    // The state is copied, so the caller's pointer is not needed after this call.
    currentState_ = *state;
    seasonPass_ = engine::Ref<UISeasonPass>(pass);
    if (icon && passIconSo) {
        icon->SetSprite(passIconSo->GetIcon(state->type));
    }
    pass->Initialize();
    // One subscription serves every later binding, because the handler reads seasonPass_ when the
    // event arrives. Subscribing again on each SetType is therefore unnecessary.
    if (!progress_.active()) {
        engine::Ref<UISeasonPassOrderListCell> self(this);
        progress_ = GameEvents::OnSeasonPassProgress().Subscribe(
            [self](bool reached, SeasonPassQuest* quest) {
                if (self) {
                    self->CheckIndicator(reached, quest);
                }
            });
    }
    // The cell is shown before SetLeftTime runs, since that call hides it again if the pass has
    // already closed. In the opposite order an expired pass would stay visible.
    gameObject().SetActive(true);
    CheckIndicator(false, nullptr);
    sinceUpdate_ = UPDATE_INTERVAL;
    SetLeftTime();
}

// The event's arguments are ignored and the values are read afresh from the pass, which is why
// SetType can call this with false and null.
void UISeasonPassOrderListCell::CheckIndicator(bool, SeasonPassQuest*) {
    if (!seasonPass_) {
        return;
    }
    const int32_t finished = seasonPass_->FinishedCount();
    if (progressText) {
        progressText->SetText(fmt::format("{} / {}", finished, SeasonPassTrack::kCountedQuests));
    }
    if (indicator) {
        indicator->SetActive(seasonPass_->IsRewardable());
    }
    if (progress) {
        // The previous tween is stopped first so that two tweens never write the same gauge. The
        // new one starts from the fill shown now: with 3 of 9 quests finished it runs to about
        // 0.33 in 0.2 seconds. The casts matter, as integer division would give 0 until all were
        // finished.
        tween_.Kill();
        engine::Ref<engine::Image> image = progress;
        tween_ = engine::Tweens::To(
            *progress, [image] { return image ? image->fillAmount() : 0.f; },
            [image](float v) {
                if (image) {
                    image->SetFillAmount(v);
                }
            },
            static_cast<float>(finished) / static_cast<float>(SeasonPassTrack::kCountedQuests),
            0.2f);
    }
}

void UISeasonPassOrderListCell::Update() {
    if (!currentState_) {
        return;
    }
    // Unscaled time keeps the countdown refreshing even when game time is slowed or paused. The
    // text comes from the clock, so resetting the counter to 0 instead of carrying the excess over
    // causes no drift.
    sinceUpdate_ += engine::Time::Get().unscaledDeltaTime;
    if (sinceUpdate_ >= UPDATE_INTERVAL) {
        sinceUpdate_ = 0;
        SetLeftTime();
    }
}

void UISeasonPassOrderListCell::SetLeftTime() {
    if (!currentState_) {
        return;
    }
    const auto left = currentState_->CloseTime - TimeProvider::Now();
    if (left <= engine::TimeSpan::Zero()) {
        // Clearing the state before raising the event makes further calls return early, so the bar
        // is told once per binding that this cell has gone.
        currentState_.reset();
        gameObject().SetActive(false);
        GameEvents::OnUpdateOrderListCell().Raise();
        return;
    }
    if (remainText) {
        remainText->SetText(SeasonPassBtn::FormatLeftTime(left));
    }
}

void UISeasonPassOrderListCell::OnPress() {
    if (seasonPass_) {
        seasonPass_->OpenImmediate();
    }
}

UISeasonPassOrderListCell* UISeasonPassOrderListCell::Build(engine::Transform* parent) {
    // Layout: the order bar's side-cell size; the icon at the top, the quests' gauge with its
    // count under it, the time left at the bottom and the red dot at the top right.
    auto frame = OrderArt::BuildSideCell("seasonPassCell", "btnSeasonPass", parent, kSize,
                                         engine::Color::FromRgba8(250, 232, 206));
    auto* cell = frame.root->AddComponent<UISeasonPassOrderListCell>();
    auto* button = frame.button;
    auto& b = button->transform();
    auto* iconGo = UIFactory::Rect("icon", &b, {56, 56}, {0, 22});
    cell->icon = iconGo->AddComponent<engine::Image>();
    cell->icon->SetPreserveAspect(true);
    auto* bar = UIFactory::Rect("bar", &b, {96, 20}, {0, -18});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("progress", &bar->transform(), {2, 2}, {-2, -2});
    cell->progress =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(120, 200, 120), OrderArt::kPanel);
    cell->progress->SetType(engine::Image::Type::Filled);
    cell->progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->progress->SetFillAmount(0);
    cell->progressText = UIFactory::Label("progressText", &bar->transform(), {96, 20}, {}, "", 14);
    cell->remainText = UIFactory::Label("remainText", &b, {108, 22}, {0, -42}, "", 15);
    auto* dot = UIFactory::Rect("indicator", &b, {22, 22}, {44, 46});
    UIFactory::Panel(dot, engine::Color::FromRgba8(220, 70, 60));
    dot->SetActive(false);
    cell->indicator = dot;
    cell->click_ = UIFactory::OnClick(button, cell, &UISeasonPassOrderListCell::OnPress);
    // The cell starts hidden and only SetType with a pass shows it.
    frame.root->SetActive(false);
    return cell;
}

} // namespace game
