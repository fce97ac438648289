/*
 * Shows one level of a season pass as a row: the level number, a connector to the next level, and
 * the free and premium rewards with their claim buttons. Build creates the row and wires its taps,
 * SetCell gives it a level's data and the track, and UpdateUI then draws it, so SetCell has to
 * come before UpdateUI. The cell holds no claim state of its own: what can be claimed, what has
 * been received and what is locked is asked of the track on each refresh. A tap either claims
 * through the track, redraws that half of the row and calls OnClickReward, or shows a message that
 * says why nothing was claimed.
 */
#include "game/passes/UISeasonPassCell.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/data/GameSound.h"
#include "game/orders/OrderArt.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Horizontal centres of the two reward columns. The tap area, claim button and dim of a column
// share one value and so stay aligned. The 300-wide premium area spans 0 to 300 and the 120-wide
// free area -170 to -50, so the two don't overlap.
constexpr float kPremiumX = 150;
constexpr float kFreeX = -110;

// Start point handed to the track with a claim. It is the position of the whole cell, so it is the
// same whichever button or area was tapped.
engine::Vec3 FromOf(engine::Component& c) {
    return c.transform().position();
}

} // namespace

// Only stores the data; nothing on screen changes until UpdateUI runs. The track is kept as a
// plain pointer, so it must outlive its use here.
void UISeasonPassCell::SetCell(const SeasonPassProperty& prop, SeasonPassTrack& track) {
    property_ = prop;
    track_ = &track;
}

// False until SetCell has supplied a track, so an unbound cell offers no claim.
bool UISeasonPassCell::CanGetFree() const {
    return track_ && track_->CanGetFree(property_.level);
}

bool UISeasonPassCell::CanGetPremium() const {
    return track_ && track_->CanGetPremium(property_.level);
}

void UISeasonPassCell::UpdateUI() {
    if (!track_) {
        return;
    }
    if (level) {
        level->SetText(std::to_string(property_.level));
    }
    if (slider) {
        // The fill's parent is the connector, so this hides bar and background together. With a
        // PassCount of 30, level 29 still shows its connector and level 30, having no next level,
        // does not.
        slider->transform().parent()->gameObject().SetActive(property_.level < track_->PassCount());
        // A refresh during FillAnimation must leave the amount to the tween, or the bar would
        // jump. Otherwise the bar is either full or empty: at currentLevel 3, levels 1 and 2 are
        // full and level 3 is empty.
        if (!tweener_.IsActive()) {
            slider->SetFillAmount(property_.level < track_->CurrentPass()->currentLevel ? 1.f
                                                                                        : 0.f);
        }
    }
    UpdateFreeCell();
    UpdatePremiumCell();
}

void UISeasonPassCell::UpdateFreeCell() {
    const bool can = CanGetFree();
    if (freeBtn) {
        freeBtn->SetActive(can);
    }
    if (freeCell) {
        freeCell->SetCell(property_.basicRewardProperty, can);
    }
    if (freeGetDim) {
        freeGetDim->SetActive(track_ && track_->IsFreeReceived(property_.level));
    }
}

// Reward cells are pooled: the list grows to the largest reward count seen and never shrinks.
// Going from three rewards to one reuses the first cell and hides the other two.
void UISeasonPassCell::UpdatePremiumCell() {
    const bool can = CanGetPremium();
    if (premiumPanel) {
        const auto& rewards = property_.premiumRewardProperty;
        while (premiumCells_.size() < rewards.size()) {
            premiumCells_.emplace_back(
                UISeasonPassRewardCell::Build(&premiumPanel->transform(), {}));
        }
        const float step = UISeasonPassRewardCell::kSize + 8;
        // Centres the row of rewards on the panel. Three rewards sit at -step, 0 and +step, two at
        // -step/2 and +step/2. The size becomes a float before 1 is subtracted, because an
        // unsigned zero would wrap round.
        const float first = -(static_cast<float>(rewards.size()) - 1) * step / 2;
        for (size_t i = 0; i < premiumCells_.size(); ++i) {
            auto& cell = premiumCells_[i];
            if (!cell) {
                continue;
            }
            cell->gameObject().SetActive(i < rewards.size());
            if (i < rewards.size()) {
                cell->transform().rectTransform()->SetAnchoredPosition(
                    {first + step * static_cast<float>(i), 0});
                cell->SetCell(rewards[i], can);
            }
        }
    }
    if (premiumBtn) {
        premiumBtn->SetActive(can);
    }
    if (premiumGetDim) {
        premiumGetDim->SetActive(track_ && track_->IsPremiumReceived(property_.level));
    }
    // Either purchased tier removes the lock; a cell without a track stays locked.
    if (lockGo) {
        lockGo->SetActive(!track_ || !track_->IsAnyPurchased());
    }
}

// Runs the connector from the amount it shows now up to full, so a bar at 0.4 continues from
// there. Any earlier tween is killed first, so that two never write the same image.
void UISeasonPassCell::FillAnimation(float duration) {
    if (!slider) {
        return;
    }
    tweener_.Kill();
    // The callbacks capture references and test them before use, since the image or the cell may
    // be gone by the time the tween calls back.
    engine::Ref<engine::Image> image = slider;
    engine::Ref<UISeasonPassCell> self(this);
    tweener_ = engine::Tweens::To(
                   *slider, [image] { return image ? image->fillAmount() : 0.f; },
                   [image](float v) {
                       if (image) {
                           image->SetFillAmount(v);
                       }
                   },
                   1.f, duration)
                   .OnComplete([self] {
                       // Once the fill is done, the whole cell is read from the track again.
                       if (self) {
                           self->UpdateUI();
                       }
                   });
}

// Completes a running fill, so that a cell hidden midway isn't left with a half-filled bar.
void UISeasonPassCell::OnDisable() {
    tweener_.Complete();
}

// Shows the text for a string id in the shared one-button popup. Does nothing when the views or
// the popup don't exist.
void UISeasonPassCell::Alert(const char* id) {
    auto* views = UIViews::Instance();
    if (!views || !views->messagePopup) {
        return;
    }
    views->messagePopup->SetMessage(StringTables::Current().Get(id)).SetOneButton();
    views->messagePopup->OpenImmediate();
}

// Handler for both the free button and the area around the reward. When nothing can be claimed it
// passes to CheckFreeReward and returns without calling OnClickReward.
void UISeasonPassCell::GetFreeReward() {
    if (!track_ || !CanGetFree()) {
        CheckFreeReward();
        return;
    }
    // Only a Paid result plays the sound. The redraw and OnClickReward below follow any result, so
    // the cell shows the track's state even when the claim didn't pay.
    if (track_->GetFreeReward(property_.level, FromOf(*this)) == SeasonPassTrack::Claim::Paid) {
        GameSound::PlayEffect("levelReward", 0.5f);
    }
    UpdateFreeCell();
    if (OnClickReward) {
        OnClickReward();
    }
}

void UISeasonPassCell::CheckFreeReward() {
    if (!CanGetFree()) {
        Alert("level_up_reward_msg_2");
    }
}

void UISeasonPassCell::GetPremiumReward() {
    if (!track_ || !CanGetPremium()) {
        CheckPremiumReward();
        return;
    }
    if (track_->GetPremiumReward(property_.level, FromOf(*this)) == SeasonPassTrack::Claim::Paid) {
        GameSound::PlayEffect("levelReward", 0.5f);
    }
    UpdatePremiumCell();
    if (OnClickReward) {
        OnClickReward();
    }
}

// Picks the message by purchase first: without a purchased tier, or without a track, it asks for
// the purchase even if the level isn't reached either. With a tier purchased, the level message
// appears only while the reward can't be claimed.
void UISeasonPassCell::CheckPremiumReward() {
    if (track_ && track_->IsAnyPurchased()) {
        if (!CanGetPremium()) {
            Alert("level_up_reward_msg_2");
        }
        return;
    }
    Alert("alert_purchase_pass");
}

UISeasonPassCell* UISeasonPassCell::Build(engine::Transform* parent) {
    // Layout: the level badge on the left with the connector running down to the next level,
    // the free reward in the middle and the premium rewards on the right, each with its claim
    // button below; tapping a reward that cannot be claimed says why.
    auto* go = UIFactory::Rect("passCell", parent, {kWidth, kHeight});
    auto* cell = go->AddComponent<UISeasonPassCell>();
    UIFactory::Panel(UIFactory::Rect("bg", &go->transform(), {kWidth, kHeight - 8}),
                     engine::Color::FromRgba8(255, 250, 240), OrderArt::kPanel);

    // As tall as the cell but centred half a height lower, so it runs from the middle of this row
    // to the middle of the next one.
    auto* line =
        UIFactory::Rect("connector", &go->transform(), {10, kHeight}, {-260, -kHeight / 2});
    UIFactory::Panel(line, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("slider", &line->transform());
    cell->slider =
        UIFactory::Panel(fillGo, engine::Color::FromRgba8(255, 186, 84), OrderArt::kPanel);
    cell->slider->SetType(engine::Image::Type::Filled);
    cell->slider->SetFillMethod(engine::Image::FillMethod::Vertical);
    cell->slider->SetFillAmount(0);
    auto* badge = UIFactory::Rect("levelBadge", &go->transform(), {64, 64}, {-260, 0});
    UIFactory::Panel(badge, engine::Color::FromRgba8(120, 176, 226), OrderArt::kPanel);
    cell->level = UIFactory::Label("level", &badge->transform(), {64, 64}, {}, "", 30,
                                   engine::Color::White());

    // A fully transparent button over the reward. It still takes taps while the claim button is
    // hidden, which is how the player gets to the message.
    auto* freeArea = UIFactory::Button("freeArea", &go->transform(), {120, 120}, {kFreeX, 6}, "",
                                       engine::Color::FromRgba8(0, 0, 0, 0));
    cell->freeCell = UISeasonPassRewardCell::Build(&freeArea->transform(), {0, 10});
    auto* freeBtn = OrderArt::Soften(UIFactory::Button("freeBtn", &go->transform(), {110, 40},
                                                       {kFreeX, -48}, "season_pass_claim",
                                                       engine::Color::FromRgba8(104, 176, 110)));
    cell->freeBtn = &freeBtn->gameObject();
    auto* freeDim = UIFactory::Rect("freeGetDim", &go->transform(), {120, 120}, {kFreeX, 6});
    UIFactory::Panel(freeDim, engine::Color::FromRgba8(60, 52, 46, 140), OrderArt::kPanel);
    UIFactory::Label("check", &freeDim->transform(), {120, 120}, {}, "", 54, engine::Color::White())
        ->SetText("\u2713");
    cell->freeGetDim = freeDim;

    auto* premiumArea = UIFactory::Button("premiumArea", &go->transform(), {300, 120},
                                          {kPremiumX, 6}, "", engine::Color::FromRgba8(0, 0, 0, 0));
    auto* panel = UIFactory::Rect("premiumPanel", &premiumArea->transform(), {300, 100}, {0, 10});
    cell->premiumPanel = panel;
    auto* premiumBtn = OrderArt::Soften(UIFactory::Button("premiumBtn", &go->transform(), {110, 40},
                                                          {kPremiumX, -48}, "season_pass_claim",
                                                          engine::Color::FromRgba8(230, 160, 60)));
    cell->premiumBtn = &premiumBtn->gameObject();
    auto* premiumDim =
        UIFactory::Rect("premiumGetDim", &go->transform(), {300, 120}, {kPremiumX, 6});
    UIFactory::Panel(premiumDim, engine::Color::FromRgba8(60, 52, 46, 140), OrderArt::kPanel);
    UIFactory::Label("check", &premiumDim->transform(), {300, 120}, {}, "", 54,
                     engine::Color::White())
        ->SetText("\u2713");
    cell->premiumGetDim = premiumDim;
    auto* lock = UIFactory::Rect("lockGo", &go->transform(), {44, 44}, {kPremiumX + 130, 40});
    UIFactory::Panel(lock, engine::Color::FromRgba8(150, 140, 130), OrderArt::kPanel);
    UIFactory::Label("txtLock", &lock->transform(), {44, 44}, {}, "season_pass_lock", 16,
                     engine::Color::White());
    cell->lockGo = lock;

    // The smaller font fits the 40-high claim buttons. A button without a child named txtLabel
    // keeps its own size.
    for (auto* button : {freeBtn, premiumBtn}) {
        if (auto* label = button->transform().Find("txtLabel")) {
            label->gameObject().GetComponent<engine::Text>()->SetFontSize(22);
        }
    }
    // Button and area share one handler per column, which decides between claim and message. The
    // subscriptions are kept in the cell's own set.
    cell->clicks_ += UIFactory::OnClick(freeBtn, cell, &UISeasonPassCell::GetFreeReward);
    cell->clicks_ += UIFactory::OnClick(freeArea, cell, &UISeasonPassCell::GetFreeReward);
    cell->clicks_ += UIFactory::OnClick(premiumBtn, cell, &UISeasonPassCell::GetPremiumReward);
    cell->clicks_ += UIFactory::OnClick(premiumArea, cell, &UISeasonPassCell::GetPremiumReward);
    return cell;
}

} // namespace game
