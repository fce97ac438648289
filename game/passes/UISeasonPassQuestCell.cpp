/*
 * Draws one quest and, when its goal is reached, claims it and hands the reward's presentation to
 * the pass screen. SetQuest binds and empties the gauge, then UpdateUI fills in the texts and ends
 * either in the finished look or in ProgressAnimation. For a claimable quest that method claims at
 * once and queues a request holding two tasks, FillTo for the gauge and AfterClaim for the
 * aftermath. AfterClaim calls UpdateUI again, so a repeating quest goes round the same path. The
 * gauge tween is shared by these steps, and each one stops or completes it before changing the
 * fill.
 */
#include "game/passes/UISeasonPassQuestCell.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "game/orders/OrderArt.h"
#include "game/passes/SeasonPassDesc.h"
#include "game/passes/SeasonPassQuest.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/passes/UISeasonPass.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILeftTimer.h"

namespace game {

namespace {

const auto kInk = engine::Color::FromRgba8(60, 52, 46);

// Gives the gauge fill between 0 and 1. A value of 3 with a goal of 5 gives 0.6, and 7 with a goal
// of 5 is cut to 5 and gives 1. A goal of zero or less counts as full, which also avoids dividing
// by zero.
float Target(const SeasonPassQuest& quest) {
    if (quest.Goal() <= 0) {
        return 1.f;
    }
    return std::clamp(static_cast<float>(std::min(quest.Value(), quest.Goal())) /
                          static_cast<float>(quest.Goal()),
                      0.f, 1.f);
}

} // namespace

// Only binds and empties the gauge; UpdateUI has to follow to draw the quest. The pointer is kept
// without ownership and read again in Update, so the quest must live as long as the binding.
void UISeasonPassQuestCell::SetQuest(SeasonPassQuest* quest, UISeasonPass& seasonPass) {
    quest_ = quest;
    seasonPass_ = engine::Ref<UISeasonPass>(&seasonPass);
    // A fill still running for the previous quest would otherwise go on writing to the emptied
    // gauge.
    fillTweener_.Kill();
    currentFillAmount_ = 0;
    if (gauge) {
        gauge->SetFillAmount(0);
    }
}

void UISeasonPassQuestCell::UpdateUI() {
    if (!quest_ || !seasonPass_ || !seasonPass_->Track()) {
        return;
    }
    auto [sprite, nameId] = SeasonPassDesc::ActionSource(quest_->Prop().ActionType);
    if (questIcon) {
        questIcon->SetSprite(sprite);
    }
    if (questName) {
        questName->SetText(StringTables::Current().Get(nameId));
    }
    if (reward) {
        reward->SetText("+" + std::to_string(seasonPass_->Track()->QuestPoints(*quest_)));
    }
    if (remainTime) {
        remainTime->gameObject().SetActive(!quest_->IsInfiniteQuest());
    }
    if (gaugeValue) {
        // The shown value is capped at the goal, so 7 with a goal of 5 reads "5 / 5".
        gaugeValue->SetText(
            fmt::format("{} / {}", std::min(quest_->Value(), quest_->Goal()), quest_->Goal()));
    }
    if (completeDim) {
        completeDim->SetActive(quest_->IsComplete());
    }
    // A quest that is already complete goes to the end of the list with a full gauge and no
    // animation. Everything else goes through ProgressAnimation, which may claim it.
    if (quest_->IsComplete()) {
        transform().SetAsLastSibling();
        seasonPass_->ArrangeQuestCells();
        fillTweener_.Kill();
        currentFillAmount_ = 1;
        if (gauge) {
            gauge->SetFillAmount(1);
        }
    } else {
        ProgressAnimation();
    }
}

// Calling this can change the player's record, not just the picture: a quest that can be completed
// is claimed here.
void UISeasonPassQuestCell::ProgressAnimation() {
    if (!quest_ || !gauge || !seasonPass_ || !seasonPass_->Track()) {
        return;
    }
    // The target is taken before ClaimQuest and carried by value, so the gauge shows the progress
    // as it stood before the claim.
    const float target = Target(*quest_);
    // With nothing to claim, the gauge moves on its own and no request goes to the pass screen.
    if (!quest_->IsCompletePossible()) {
        engine::StartTask(*this, FillTo(target), engine::TaskEnd::OnDisable);
        return;
    }
    // The claim happens now and the points reach the record at once; the screen shows them
    // after this cell's gauge has filled.
    const int32_t points = seasonPass_->Track()->ClaimQuest(*quest_);
    // The request may run after this cell is gone, so both tasks test the reference before using
    // it. They read their captures from the closure and not from the coroutine frame, so the
    // request must be kept alive until they finish.
    engine::Ref<UISeasonPassQuestCell> self(this);
    UISeasonPass::PointAddRequest req;
    req.points = points;
    req.cell = engine::Ref<engine::GameObject>(&gameObject());
    req.fillAnim = [self, target]() -> engine::Task<> {
        if (self) {
            auto fill = self->FillTo(target);
            co_await std::move(fill);
        }
    };
    req.callback = [self]() -> engine::Task<> {
        if (self) {
            auto after = self->AfterClaim();
            co_await std::move(after);
        }
    };
    seasonPass_->AddPoints(std::move(req));
}

engine::Task<> UISeasonPassQuestCell::FillTo(float target) {
    // An earlier fill is brought to its end first, so the new one starts from where that one was
    // heading.
    fillTweener_.Complete();
    if (!gauge) {
        co_return;
    }
    engine::Ref<engine::Image> image = gauge;
    fillTweener_ = engine::Tweens::To(
                       *gauge, [image] { return image ? image->fillAmount() : 0.f; },
                       [image](float v) {
                           if (image) {
                               image->SetFillAmount(v);
                           }
                       },
                       target, 0.7f)
                       .SetEase(engine::Ease::OutQuad);
    // Holds the target from the start of the tween, not the fill currently on screen.
    currentFillAmount_ = target;
    // The task ends only when the tween does, so whoever awaits it continues after the gauge has
    // stopped moving.
    while (fillTweener_.IsActive()) {
        co_await engine::Tasks::NextFrame();
    }
}

// Runs as the request's callback. It leaves the claimed look on screen for 0.45 seconds before the
// row is reset or moved.
engine::Task<> UISeasonPassQuestCell::AfterClaim() {
    if (!quest_) {
        co_return;
    }
    if (completeDim) {
        completeDim->SetActive(quest_->IsComplete());
    }
    co_await engine::Tasks::Delay(0.45);
    // The binding is checked again because it can change during the delay.
    if (!quest_) {
        co_return;
    }
    // A repeating quest stays in place and empties its gauge, so the UpdateUI below fills it from
    // zero with whatever progress remains. If the goal is met again, that call claims again. Other
    // quests move to the end of the list.
    if (quest_->IsInfiniteQuest()) {
        fillTweener_.Kill();
        currentFillAmount_ = 0;
        if (gauge) {
            gauge->SetFillAmount(0);
        }
    } else {
        transform().SetAsLastSibling();
        if (seasonPass_) {
            seasonPass_->ArrangeQuestCells();
        }
    }
    UpdateUI();
}

void UISeasonPassQuestCell::Update() {
    if (remainTime && quest_ && !quest_->IsInfiniteQuest()) {
        // The time left is held at zero once the period has passed, so the timer is never given a
        // negative span.
        remainTime->SetTimerText(quest_->RemainTime() > engine::TimeSpan::Zero()
                                     ? quest_->RemainTime()
                                     : engine::TimeSpan::Zero());
    }
}

UISeasonPassQuestCell* UISeasonPassQuestCell::Build(engine::Transform* parent) {
    // Layout: the action's icon on the left, its name and gauge in the middle with the time
    // left under them, the points on the right; the claimed mark covers the row.
    auto* go = UIFactory::Rect("questCell", parent, {kWidth, kHeight});
    auto* cell = go->AddComponent<UISeasonPassQuestCell>();
    UIFactory::Panel(UIFactory::Rect("bg", &go->transform(), {kWidth, kHeight - 8}),
                     engine::Color::FromRgba8(250, 240, 222), OrderArt::kPanel);
    // Offsets are measured from the row's centre: with a width of 640 the icon sits at -270, and
    // the points box further down at 240.
    auto* icon = UIFactory::Rect("questIcon", &go->transform(), {64, 64}, {-kWidth / 2 + 50, 0});
    cell->questIcon = icon->AddComponent<engine::Image>();
    cell->questIcon->SetPreserveAspect(true);
    cell->questName =
        UIFactory::Label("questName", &go->transform(), {360, 28}, {-40, 24}, "", 22, kInk);
    auto* bar = UIFactory::Rect("gaugeBar", &go->transform(), {360, 26}, {-40, -6});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("gauge", &bar->transform(), {3, 3}, {-3, -3});
    cell->gauge =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(120, 200, 120), OrderArt::kPanel);
    cell->gauge->SetType(engine::Image::Type::Filled);
    cell->gauge->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->gauge->SetFillAmount(0);
    cell->gaugeValue =
        UIFactory::Label("gaugeValue", &bar->transform(), {360, 26}, {}, "", 18, kInk);
    cell->remainTime =
        UILeftTimer::BuildRow("remainTime", &go->transform(), {360, 22}, {-40, -34}, 16, kInk);
    auto* points = UIFactory::Rect("points", &go->transform(), {110, 60}, {kWidth / 2 - 80, 0});
    UIFactory::Panel(points, engine::Color::FromRgba8(255, 222, 120), OrderArt::kPanel);
    cell->reward = UIFactory::Label("reward", &points->transform(), {110, 60}, {}, "", 26, kInk);
    auto* dim = UIFactory::Rect("completeDim", &go->transform(), {kWidth, kHeight - 8});
    UIFactory::Panel(dim, engine::Color::FromRgba8(60, 52, 46, 120), OrderArt::kPanel);
    UIFactory::Label("check", &dim->transform(), {kWidth, kHeight - 8}, {}, "", 48,
                     engine::Color::White())
        ->SetText("\u2713");
    dim->SetActive(false);
    cell->completeDim = dim;
    return cell;
}

} // namespace game
