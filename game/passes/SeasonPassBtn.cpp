/*
 * Drives the season pass's side button on the street. Attach builds the parts; the owner then
 * fills in the callbacks and calls Refresh, which decides visibility and caches the theme's screen
 * in passView_. That cached screen serves both the red dot and the tap, so a change of season
 * reaches them at the next Refresh. In between, Update rewrites the time left once per interval
 * and progress events recheck the dot.
 */
#include "game/passes/SeasonPassBtn.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/data/GameEvents.h"
#include "game/data/TimeProvider.h"
#include "game/passes/UISeasonPass.h"
#include "game/ui/UIFactory.h"

namespace game {

// Shows the two largest useful units and drops the rest: 26 hours 40 minutes reads "1d 02h". A
// time already past has no positive days or hours, so it falls to the last line, where the clamps
// turn -90 seconds into "00m 00s".
std::string SeasonPassBtn::FormatLeftTime(engine::TimeSpan left) {
    if (left.Days() > 0) {
        return fmt::format("{}d {:02}h", left.Days(), left.Hours());
    }
    if (left.Hours() > 0) {
        return fmt::format("{:02}h {:02}m", left.Hours(), left.Minutes());
    }
    return fmt::format("{:02}m {:02}s", std::max(0, left.Minutes()), std::max(0, left.Seconds()));
}

void SeasonPassBtn::Refresh() {
    const auto* state = currentActive ? currentActive() : nullptr;
    // A callback that is not set counts as a no, so the button stays hidden until currentActive,
    // isOutGame and isUnlocked are all supplied.
    const bool show = state && state->canOpen && isOutGame && isOutGame() && isUnlocked &&
                      isUnlocked(state->type);
    if (show) {
        if (icon && iconOf) {
            icon->SetSprite(iconOf(state->type));
        }
        passView_ = engine::Ref<UISeasonPass>(viewOf ? viewOf(state->type) : nullptr);
        // Refresh runs many times, so the subscription is made once and kept; otherwise each
        // showing would add another handler.
        if (!progress_.active()) {
            engine::Ref<SeasonPassBtn> self(this);
            progress_ = GameEvents::OnSeasonPassProgress().Subscribe(
                [self](bool reached, SeasonPassQuest* quest) {
                    if (self) {
                        self->CheckIndicator(reached, quest);
                    }
                });
        }
        CheckIndicator(false, nullptr);
        // A full interval makes the next Update write the time at once instead of a second later.
        sinceUpdate_ = UPDATE_INTERVAL;
        SetLeftTime();
    }
    gameObject().SetActive(show);
}

void SeasonPassBtn::Update() {
    sinceUpdate_ += engine::Time::Get().unscaledDeltaTime;
    if (sinceUpdate_ >= UPDATE_INTERVAL) {
        sinceUpdate_ = 0;
        SetLeftTime();
    }
}

void SeasonPassBtn::SetLeftTime() {
    const auto* state = currentActive ? currentActive() : nullptr;
    if (!state || !leftTimeText) {
        return;
    }
    leftTimeText->SetText(FormatLeftTime(state->CloseTime - TimeProvider::Now()));
}

// The event's arguments are ignored: the dot depends on the whole screen's state, so Refresh can
// call this with false and null. Without a screen the dot is off.
void SeasonPassBtn::CheckIndicator(bool, SeasonPassQuest*) {
    if (indicator) {
        indicator->SetActive(passView_ && passView_->IsRewardable());
    }
}

void SeasonPassBtn::OnPress() {
    if (passView_) {
        passView_->Open();
    }
}

SeasonPassBtn* SeasonPassBtn::Attach(engine::GameObject& button) {
    // Layout: the theme's icon fills the side button, the time left runs under it and the red
    // dot sits at its top right corner.
    auto* btn = button.AddComponent<SeasonPassBtn>();
    auto* iconGo = UIFactory::Rect("icon", &button.transform(), {72, 72}, {0, 8});
    btn->icon = iconGo->AddComponent<engine::Image>();
    btn->icon->SetPreserveAspect(true);
    btn->leftTimeText =
        UIFactory::Label("leftTimeText", &button.transform(), {120, 26}, {0, -44}, "", 18);
    auto* dot = UIFactory::Rect("indicator", &button.transform(), {26, 26}, {36, 36});
    UIFactory::Panel(dot, engine::Color::FromRgba8(220, 70, 60));
    dot->SetActive(false);
    btn->indicator = dot;
    // A side button without a Button component still gets its icon, time and dot, but no tap.
    if (auto* press = button.GetComponent<engine::Button>()) {
        btn->click_ = UIFactory::OnClick(press, btn, &SeasonPassBtn::OnPress);
    }
    return btn;
}

} // namespace game
