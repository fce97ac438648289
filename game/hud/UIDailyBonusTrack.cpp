/*
 * Draws a row of reward cells from a DailyBonusTrack model and turns taps into claims. Build lays
 * out the page and stores the model, Init makes one cell per model row, and each opening refreshes
 * the cells and scrolls to the one next in line. UpdateUI derives the cell states from the model's
 * next index and finish tick, so a change to the model must be followed by it. A tap travels from
 * the cell to OnClickBtn, which claims at once or after a video. Between redraws a waiting cell
 * counts down by itself in Update.
 */
#include "game/hud/UIDailyBonusTrack.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/board/IBoardServices.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/StringUtil.h"
#include "game/data/TimeProvider.h"
#include "game/hud/InGameUI.h"
#include "game/hud/NPayIconSwapper.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIButtonPressEffect.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 700 x 620 page with the row of cells across it and the progress bar below.
constexpr float kPageWidth = 700;
constexpr float kPageHeight = 620;
constexpr engine::Vec2 kCellSize{150, 220};
constexpr float kGap = 14;
// A cell takes 164 units with its gap, so three cells (14 + 3 * 164 = 506) fit in the 640 width
// and a fourth (670) makes the row scroll.
constexpr engine::Vec2 kViewport{640, 250};
constexpr float kScaleSeconds = 0.4f;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
const engine::Color kCellColor = engine::Color::FromRgba8(250, 236, 212);
const engine::Color kClaimColor = engine::Color::FromRgba8(104, 176, 110);
const engine::Color kAdColor = engine::Color::FromRgba8(96, 150, 220);

// Measured from the content's left edge, with a gap before the first cell: index 0 gives 14 + 75 =
// 89, index 1 gives 253, index 3 gives 581. Init's content width and the scroll position rest on
// the same spacing, so change them together.
float CellCentreX(int index) {
    return kGap + static_cast<float>(index) * (kCellSize.x + kGap) + kCellSize.x / 2;
}

engine::SpritePtr RewardIcon(const RewardProperty& row) {
    if (row.itemType == ItemType::BoardItem) {
        if (auto id = GameResLoader::ParseIdentity(row.itemValue)) {
            // Reward boxes are rows of the board's item data, not of the plain item table.
            auto* board = BoardController::Current();
            // This row is the board's item data and hides the parameter of the same name. Without
            // a board, or without such an item on it, the picture is looked up by the two parts of
            // the identity instead.
            const auto* row = board ? board->Mgr().GetItemProp(id->first, id->second) : nullptr;
            return row ? GameResLoader::BoardItem(row, false)
                       : GameResLoader::BoardItem(id->first, id->second);
        }
        // A board item whose value does not parse gets no picture.
        return nullptr;
    }
    return GameResLoader::Item(row.itemType, row.itemValue);
}

} // namespace

// Expects InitializeProgress to have set the total. A total of zero gives an empty bar instead of
// a division by zero; 3 of 10 gives a fill of 0.3 and the text "3/10".
void RewardTrackProgress::ProgressUpdate(int rewardIndex) {
    if (progressSlider) {
        progressSlider->SetFillAmount(totalRewards_ > 0 ? static_cast<float>(rewardIndex) /
                                                              static_cast<float>(totalRewards_)
                                                        : 0.f);
    }
    if (progressText) {
        progressText->SetText(fmt::format("{}/{}", rewardIndex, totalRewards_));
    }
}

// --- a cell --------------------------------------------------------------------------------

UIDailyBonusTrackCell* UIDailyBonusTrackCell::Build(engine::Transform* parent, int index,
                                                    UIDailyBonusTrack& screen) {
    // The x position counts from the left edge of the parent, which is why Build passes a
    // left-middle anchor here and gives the content the same one.
    auto* go = UIFactory::Rect("cell_" + std::to_string(index), parent, kCellSize,
                               {CellCentreX(index), 0}, {0, 0.5f});
    UIFactory::Panel(go, kCellColor);
    auto* cell = go->AddComponent<UIDailyBonusTrackCell>();
    cell->screen_ = &screen;
    cell->index_ = index;
    auto* icon = UIFactory::Rect("imgItem", &go->transform(), {80, 80}, {0, 40});
    cell->imgItem = icon->AddComponent<engine::Image>();
    cell->imgItem->SetPreserveAspect(true);
    cell->imgItem->SetRaycastTarget(false);
    cell->txtQty = UIFactory::Label("txtQty", &go->transform(), {140, 32}, {0, -16}, "", 24, kInk);
    cell->goReceiveBtn = UIFactory::Button("btnReceive", &go->transform(), {128, 52}, {0, -76},
                                           "daily_bonus_claim", kClaimColor);
    cell->goAdBtn = UIFactory::Button("btnAd", &go->transform(), {128, 52}, {0, -76},
                                      "daily_bonus_watch", kAdColor);
    // Both buttons share one handler, and OnClickBtn picks the path from the cell's ad flag. The
    // two sit at the same spot, so SetButtons must never show both.
    for (auto* button : {cell->goReceiveBtn.get(), cell->goAdBtn.get()}) {
        button->gameObject().AddComponent<UIButtonPressEffect>();
        engine::Ref<UIDailyBonusTrackCell> self(cell);
        cell->clicks_ += button->onClick.Subscribe([self] {
            if (self && self->screen_) {
                self->screen_->OnClickBtn(*self);
            }
        });
    }
    // The countdown box takes the buttons' place in the cell. The state methods reach it as the
    // parent of txtRemainTime, so the label has to stay its direct child.
    auto* box = UIFactory::Rect("goRemainTime", &go->transform(), {128, 44}, {0, -76});
    UIFactory::Panel(box, engine::Color::FromRgba8(226, 214, 196));
    cell->txtRemainTime =
        UIFactory::Label("txtRemainTime", &box->transform(), {128, 40}, {}, "", 24, kInk);
    box->SetActive(false);
    auto* mark = UIFactory::Rect("goCheckMark", &go->transform(), kCellSize);
    // The veil covers the whole cell and takes no raycasts, so it does not catch touches meant for
    // what lies under it.
    UIFactory::Panel(mark, engine::Color::FromRgba8(120, 110, 100, 150))->SetRaycastTarget(false);
    UIFactory::Label("txtDone", &mark->transform(), {100, 60}, {}, "", 48, engine::Color::White())
        ->SetText("\u2713");
    mark->SetActive(false);
    cell->goCheckMark = mark;
    return cell;
}

// Sets the ad flag that SetButtons reads, so it has to run before the first state method; Init
// keeps that order.
void UIDailyBonusTrackCell::SetItem(int idx, const RewardProperty& row, bool ad) {
    index_ = idx;
    ad_ = ad;
    if (imgItem) {
        imgItem->SetSprite(RewardIcon(row));
    }
    if (txtQty) {
        txtQty->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(row.qty)));
    }
}

// The ad flag picks the button and the other one is hidden and disabled in the same call. For a
// video cell, show and enable both true leave goAdBtn visible and usable and goReceiveBtn off.
void UIDailyBonusTrackCell::SetButtons(bool show, bool enable) {
    if (goReceiveBtn) {
        goReceiveBtn->gameObject().SetActive(show && !ad_);
        goReceiveBtn->SetInteractable(enable && !ad_);
    }
    if (goAdBtn) {
        goAdBtn->gameObject().SetActive(show && ad_);
        goAdBtn->SetInteractable(enable && ad_);
    }
}

void UIDailyBonusTrackCell::ScaleTo(float scale) {
    // Ends a scale still running on this cell first, so that two tweens do not pull it to
    // different sizes when states change within 0.4 seconds.
    engine::Tweens::Kill(&transform(), true);
    engine::Tweens::Scale(transform(), engine::Vec3{scale, scale, 1}, kScaleSeconds)
        .SetEase(engine::Ease::OutQuad);
}

void UIDailyBonusTrackCell::SetReceived() {
    // Zero means no countdown is running. Without this reset Update would go on and later call
    // Activate on a cell already claimed.
    finishTime_ = 0;
    goCheckMark->SetActive(true);
    txtRemainTime->transform().parent()->gameObject().SetActive(false);
    SetButtons(false, false);
    ScaleTo(0.8f);
}

void UIDailyBonusTrackCell::DeActivate() {
    finishTime_ = 0;
    goCheckMark->SetActive(false);
    txtRemainTime->transform().parent()->gameObject().SetActive(false);
    // The button stays visible but cannot be used, which sets a cell further along the row apart
    // from a claimed one, where it is hidden.
    SetButtons(true, false);
    ScaleTo(0.8f);
}

void UIDailyBonusTrackCell::Activate() {
    finishTime_ = 0;
    goCheckMark->SetActive(false);
    txtRemainTime->transform().parent()->gameObject().SetActive(false);
    SetButtons(true, true);
    ScaleTo(1);
}

void UIDailyBonusTrackCell::SetRemainTime(int64_t finishTicks) {
    finishTime_ = finishTicks;
    goCheckMark->SetActive(false);
    txtRemainTime->transform().parent()->gameObject().SetActive(true);
    SetButtons(false, false);
    ScaleTo(1);
    // Fills in the label at once, so the box does not show old text until the next frame. If the
    // time has already passed, this same call ends in Activate.
    Update();
}

// Runs only while finishTime_ is set. When the time has passed the cell activates itself, without
// waiting for the screen's next UpdateUI.
void UIDailyBonusTrackCell::Update() {
    if (finishTime_ == 0) {
        return;
    }
    auto left = engine::TimeSpan(finishTime_ - TimeProvider::Now().Ticks());
    if (left < engine::TimeSpan::Zero()) {
        Activate();
        return;
    }
    // Fractions of a second are cut off and minutes do not roll over into hours: 65.9 seconds
    // shows 01:05, and 3725 seconds shows 62:05.
    auto seconds = static_cast<int64_t>(left.TotalSeconds());
    txtRemainTime->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
}

// --- the screen ----------------------------------------------------------------------------

void UIDailyBonusTrack::Init() {
    // The cell's place in the row is also its model index, which Claim later receives. The active
    // state set here is provisional, since OnWillOpen runs UpdateUI.
    for (int i = 0; i < model_->RowCount(); ++i) {
        auto* cell = UIDailyBonusTrackCell::Build(&cellContainer->transform(), i, *this);
        cell->SetItem(i, *model_->Row(i), DailyBonusTrack::IsAdCell(i));
        cell->Activate();
        cells_.emplace_back(cell);
    }
    // One leading gap plus 164 per row, which leaves a gap after the last cell too: 10 rows give
    // 14 + 1640 = 1654.
    float width = kGap + static_cast<float>(model_->RowCount()) * (kCellSize.x + kGap);
    cellContainer->transform().rectTransform()->SetSizeDelta({width, kCellSize.y});
    engine::Ref<UIDailyBonusTrack> self(this);
    nextDay_ = GameEvents::OnNextDay().Subscribe([self] {
        if (self && self->model_) {
            // The model is refreshed first because both calls after it read its next index.
            self->model_->UpdateDlc();
            self->UpdateUI();
            self->ScrollToCurrentCell();
        }
    });
    if (rewardTrackProgress) {
        rewardTrackProgress->InitializeProgress(model_->RowCount());
    }
}

void UIDailyBonusTrack::OnEnable() {
    engine::Component::OnEnable();
    // Build adds the component before it stores the model, so an enable that comes that early
    // finds no model here.
    if (model_) {
        model_->UpdateDlc();
    }
}

void UIDailyBonusTrack::OnWillOpen() {
    IBoardServices::PreloadAd(placementKey);
    UpdateUI();
    ScrollToCurrentCell();
}

void UIDailyBonusTrack::UpdateUI() {
    // With a next index of 2, cells 0 and 1 are received, cell 2 is claimable or waiting, and the
    // later ones are disabled. An index past the last row marks the whole row received.
    int n = model_->NextIndex();
    int64_t now = TimeProvider::Now().Ticks();
    for (auto& cell : cells_) {
        if (!cell) {
            continue;
        }
        int i = cell->Index();
        if (i < n) {
            cell->SetReceived();
        } else if (i > n) {
            // Before the first claim there is no wait, so the finish tick counts only once
            // something has been received.
            cell->DeActivate();
        } else if (model_->ReceivedIdx() < 0 || model_->FinishTimeTick() <= now) {
            cell->Activate();
        } else {
            cell->SetRemainTime(model_->FinishTimeTick());
            // Passes the remaining time on to listeners outside this screen; raised only when the
            // current cell is waiting.
            GameEvents::OnRemainingTimeChanged().Raise(model_->GetRemainingTime());
        }
    }
    if (rewardTrackProgress) {
        // Capped at the row count so that the bar and its text stop at full, such as 10/10.
        rewardTrackProgress->ProgressUpdate(std::min(n, model_->RowCount()));
    }
}

void UIDailyBonusTrack::ScrollToCurrentCell() {
    int n = model_->NextIndex();
    if (!scrollRect || n < 0 || n >= static_cast<int>(cells_.size())) {
        return;
    }
    // Puts the current cell in the middle of the viewport as far as the ends allow. With 10 rows
    // the range is 1654 - 640 = 1014, so index 3 gives (581 - 320) / 1014, about 0.26, while index
    // 0 comes out negative and is clamped to 0.
    float width = cellContainer->transform().rectTransform()->sizeDelta().x;
    float range = width - kViewport.x;
    // A row that fits the viewport has nowhere to scroll, and a range of zero would be divided by
    // below.
    if (range <= 0) {
        return;
    }
    scrollRect->SetHorizontalNormalizedPosition(
        std::clamp((CellCentreX(n) - kViewport.x / 2) / range, 0.f, 1.f));
}

void UIDailyBonusTrack::OnClickBtn(UIDailyBonusTrackCell& cell) {
    // Sent before the checks, so a tap that claims nothing is counted as well. The event name
    // counts cells from 1.
    GameAnalytics::CpeCampaignEvents(fmt::format("QZ_DailyBonus_{}", cell.Index() + 1));
    if (!cell.IsAd()) {
        if (!cell.goReceiveBtn || !cell.goReceiveBtn->interactable()) {
            return;
        }
        GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
        GameSound::PlayEffect("pop", 0.5f);
        // The model decides: when it refuses the claim, the row stays as drawn.
        if (model_->Claim(cell.Index())) {
            OnReceiveReward(cell);
        }
        return;
    }
    if (!cell.goAdBtn || !cell.goAdBtn->interactable() || adRunning_) {
        return;
    }
    // One video at a time: a second tap while the first plays is ignored.
    adRunning_ = true;
    engine::Ref<UIDailyBonusTrack> self(this);
    // The video outlasts this call, so the callbacks hold Refs and test them instead of keeping
    // the cell reference.
    engine::Ref<UIDailyBonusTrackCell> target(&cell);
    // In the paying regions the partner's points may come with the video.
    IBoardServices::PartnerRewardedAd(
        placementKey,
        [self, target] {
            if (!self) {
                return;
            }
            // Freed before the claim, so a refused claim or a vanished cell does not block the
            // next video.
            self->adRunning_ = false;
            if (target && self->model_->Claim(target->Index(), true)) {
                GameSound::PlayEffect("pop", 0.5f);
                self->OnReceiveReward(*target);
            }
        },
        [self] {
            // This other callback claims nothing; it only lets the next tap start a video.
            if (self) {
                self->adRunning_ = false;
            }
        });
}

void UIDailyBonusTrack::OnReceiveReward(UIDailyBonusTrackCell&) {
    // The claim has moved the model's next index, so the redraw marks this cell received and the
    // scroll moves on to the following one.
    UpdateUI();
    ScrollToCurrentCell();
    // Past its first claims the track's button gives up the point service's art.
    if (model_ && model_->ReceivedIdx() > NPayIconSwapper::kBonusTrackLastIdx) {
        if (auto* ui = InGameUI::Instance()) {
            NPayIconSwapper::RefreshOn(ui->btnDailyBonusTrack.get());
        }
    }
}

UIDailyBonusTrack* UIDailyBonusTrack::Build(UIViews& views, DailyBonusTrack& model) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIDailyBonusTrack>();
    // Kept as a plain pointer, so the model has to outlive the view.
    view->model_ = &model;
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236));
    UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 160, 60},
                     {0, kPageHeight / 2 - 56}, "daily_bonus_title", 38, kInk);
    // Two lines, shrinking when a language needs more.
    UIFactory::ShrinkToFit(UIFactory::Label("txtInfo", &page->transform(), {kPageWidth - 80, 64},
                                            {0, kPageHeight / 2 - 118}, "daily_bonus_info", 22,
                                            kInk),
                           16);
    auto* close = UIFactory::CloseButton(&page->transform(), {64, 64},
                                         {kPageWidth / 2 - 48, kPageHeight / 2 - 48},
                                         engine::Color::FromRgba8(200, 120, 110));

    auto* viewport = UIFactory::Rect("scroll", &page->transform(), kViewport, {0, 10});
    viewport->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(0, 0, 0, 0));
    viewport->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetViewport(viewport->transform().rectTransform());
    auto* content = engine::GameObject::CreateUI("cells", &viewport->transform());
    auto& contentRect = *content->transform().rectTransform();
    // Anchored and pivoted at the left middle, so the wider size set in Init grows to the right
    // and the cells' x positions stay true.
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({kViewport.x, kCellSize.y});
    contentRect.SetAnchoredPosition({0, 0});
    scroll->SetContent(&contentRect);
    view->scrollRect = scroll;
    view->cellContainer = content;

    auto* bar =
        UIFactory::Rect("progress", &page->transform(), {520, 40}, {0, -kPageHeight / 2 + 80});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196));
    auto* fillGo = UIFactory::Fill("fill", &bar->transform(), {4, 4}, {-4, -4});
    auto* fill = UIFactory::Panel(fillGo, engine::Color::FromRgba8(255, 186, 84));
    // A filled image shows the share of itself given by the fill amount, which is how
    // ProgressUpdate moves the bar without resizing it.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    auto* progress = bar->AddComponent<RewardTrackProgress>();
    progress->progressSlider = fill;
    progress->progressText =
        UIFactory::Label("txtProgress", &bar->transform(), {520, 40}, {}, "", 24, kInk);
    view->rewardTrackProgress = progress;

    view->clicks_ += UIFactory::OnClick(close, view, &UIDailyBonusTrack::Close);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
