/*
 * Shows one level of the pass as a row of reward cells with a badge and a bar. SetCells hands each
 * cell its reward, and the cell asks EventPassRewards for the purchased and received state on each
 * redraw instead of keeping a copy. A tap goes through the checks in OnClick to the claim
 * callback, which the owner has to set, and the cell then redraws. UnlockProgress fills the bar
 * and reports through its callback, so a caller can play rows one after another. ResetProgress
 * empties the bar and clears the received marks.
 */
#include "game/passes/UIEventPassRow.h"

#include <fmt/format.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/data/StringUtil.h"
#include "game/orders/OrderArt.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UIScrollViewButtonEvent.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

const auto kBadgeOn = engine::Color::FromRgba8(246, 180, 70);
const auto kBadgeOff = engine::Color::FromRgba8(190, 180, 170);

} // namespace

// --- cell -------------------------------------------------------------------------------------

void UIEventPassCell::SetCell(const EventPassCellProperty& property) {
    property_ = property;
    // Needed because SetCells switches off cells it has no reward for, and a later list may use
    // them again.
    gameObject().SetActive(true);
    UpdateCell();
}

// A cell without a reward answers false, so callers that care have to check HasProperty first.
bool UIEventPassCell::IsReceived() const {
    return property_ && EventPassRewards::IsReceived(*property_);
}

// Writes only the stored state. The caller has to run UpdateCell for the received mark to follow,
// as ResetKey does.
void UIEventPassCell::SetIsReceived(bool received) {
    if (property_) {
        EventPassRewards::SetReceived(*property_, received);
    }
}

// The purchase is kept per event type, so buying the pass line opens the pass cells of every row
// of that type at their next UpdateCell.
bool UIEventPassCell::passPurchased() const {
    return property_ && EventPassRewards::IsPurchased(property_->eventType);
}

void UIEventPassCell::UpdateCell() {
    if (!property_) {
        return;
    }
    if (lockGo) {
        // Only pass-line cells can be locked; a free cell hides the lock whether or not the line
        // is bought.
        lockGo->SetActive(property_->passCellType == PassCellType::Pass && !passPurchased());
    }
    if (receivedDim) {
        receivedDim->SetActive(IsReceived());
    }
    const auto& reward = property_->rewardProperty;
    if (icon) {
        icon->SetSprite(GameResLoader::Item(reward.itemType, reward.itemValue));
    }
    if (qtyText) {
        qtyText->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(reward.qty)));
    }
}

void UIEventPassCell::OnClick() {
    // The scrolling test keeps a drag over the list from claiming the reward under the finger.
    if (!property_ || IsReceived() || UIScrollViewButtonEvent::scrolling()) {
        return;
    }
    // A locked cell explains itself with a message and returns before the claim, so nothing is
    // marked as received.
    if (property_->passCellType == PassCellType::Pass && !passPurchased()) {
        GameSound::Vibrate(GameSound::VibeOptions::Pop);
        if (auto* views = UIViews::Instance(); views && views->messagePopup) {
            views->messagePopup->SetMessage(GameString::Get("alert_purchase_pass")).SetOneButton();
            views->messagePopup->OpenImmediate();
        }
        return;
    }
    if (!claim) {
        return;
    }
    if (claim(*property_, transform().position()) == EventPassRewards::Claim::Granted) {
        GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    }
    // Redrawn whatever the claim answered, so the received mark follows the stored state and not
    // the answer.
    UpdateCell();
}

void UIEventPassCell::ResetKey() {
    if (!property_) {
        return;
    }
    SetIsReceived(false);
    UpdateCell();
}

UIEventPassCell* UIEventPassCell::Build(engine::Transform* parent, engine::Vec2 position) {
    // Layout: a square reward button with the quantity under the icon; the lock and the
    // received mark cover it.
    auto* button =
        OrderArt::Soften(UIFactory::Button("eventPassCell", parent, {kSize, kSize}, position, "",
                                           engine::Color::FromRgba8(250, 240, 222)));
    auto* cell = button->gameObject().AddComponent<UIEventPassCell>();
    button->gameObject().AddComponent<UIScrollViewButtonEvent>();
    auto* iconGo = UIFactory::Rect("icon", &button->transform(), {60, 60}, {0, 10});
    cell->icon = iconGo->AddComponent<engine::Image>();
    cell->icon->SetPreserveAspect(true);
    cell->icon->SetRaycastTarget(false);
    cell->qtyText = UIFactory::Label("txtQty", &button->transform(), {kSize, 24}, {0, -34}, "", 18);
    cell->qtyText->SetRaycastTarget(false);
    auto* lock = UIFactory::Rect("lockGo", &button->transform(), {kSize, kSize});
    // An alpha of 170 out of 255 is about two thirds, so the reward stays visible through the
    // lock.
    UIFactory::Panel(lock, engine::Color::FromRgba8(150, 140, 130, 170), OrderArt::kPanel);
    UIFactory::Label("txtLock", &lock->transform(), {kSize, 30}, {}, "season_pass_lock", 18,
                     engine::Color::White());
    cell->lockGo = lock;
    auto* done = UIFactory::Rect("receivedDim", &button->transform(), {kSize, kSize});
    UIFactory::Panel(done, engine::Color::FromRgba8(60, 52, 46, 140), OrderArt::kPanel);
    UIFactory::Label("check", &done->transform(), {kSize, kSize}, {}, "", 44,
                     engine::Color::White())
        ->SetText("\u2713");
    cell->receivedDim = done;
    lock->SetActive(false);
    done->SetActive(false);
    cell->click_ = UIFactory::OnClick(button, cell, &UIEventPassCell::OnClick);
    return cell;
}

// --- row --------------------------------------------------------------------------------------

void UIEventPassRow::SetCells(const std::vector<EventPassCellProperty>& list) {
    // Rewards go to cells by position. Two rewards in a row of three cells fill the first two and
    // hide the third, which still holds its earlier reward.
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) {
            continue;
        }
        if (i < list.size()) {
            cells[i]->SetCell(list[i]);
        } else {
            cells[i]->gameObject().SetActive(false);
        }
    }
    if (lvText && !list.empty()) {
        // idx counts from zero, so the first level, with idx 0, reads 1.
        lvText->SetText(fmt::format("{}", list.front().idx + 1));
    }
}

bool UIEventPassRow::IsRowReceived() const {
    for (const auto& cell : cells) {
        // Hidden cells are skipped because they may still hold a reward from an earlier list. A
        // locked pass-line cell does count, so a row with an unclaimed one is not complete even if
        // the line was never bought. A row with nothing to show counts as received.
        if (cell && cell->HasProperty() && cell->gameObject().activeSelf() && !cell->IsReceived()) {
            return false;
        }
    }
    return true;
}

void UIEventPassRow::SetBadge(bool enabled) {
    if (levelGo) {
        levelGo->SetColor(enabled ? kBadgeOn : kBadgeOff);
    }
}

void UIEventPassRow::ResetProgress() {
    // The tweens are stopped first, or a running fill would write its next value over the zero set
    // below.
    fill_.Kill();
    pop_.Kill();
    if (progressBar) {
        progressBar->SetFillAmount(0);
    }
    SetBadge(false);
    for (auto& cell : cells) {
        if (cell) {
            cell->ResetKey();
        }
    }
}

void UIEventPassRow::UnlockProgress(bool isUnlocked, std::function<void()> done) {
    // Without a bar there is nothing to play, but the callback still runs so that a caller waiting
    // on this row can go on.
    if (!progressBar) {
        if (done) {
            done();
        }
        return;
    }
    // A row reached earlier jumps to its final look. The fill of 1 set here then passes the next
    // check, which runs the callback at once.
    if (isUnlocked) {
        fill_.Kill();
        progressBar->SetFillAmount(1);
        SetBadge(true);
        if (levelGo) {
            levelGo->transform().SetLocalScale({1, 1, 1});
        }
    }
    // A bar at 0.95 or more counts as full, so an unlocked row does not play its sound and badge
    // again.
    if (progressBar->fillAmount() >= 0.95f) {
        if (done) {
            done();
        }
        return;
    }
    engine::Ref<UIEventPassRow> self(this);
    // The setter runs on each tween step, so the flag is shared between the calls. It makes the
    // badge, sound and vibration fire once per fill.
    auto popped = std::make_shared<bool>(false);
    fill_.Kill();
    // Runs from the current fill to 1 at an even pace over half a second. From empty, the 0.3 mark
    // that pops the badge comes after about 0.15 seconds; a bar already past 0.3 pops it on the
    // first step.
    fill_ = engine::Tweens::To(
                *this, [self] { return self ? self->Progress() : 1.f; },
                [self, popped](float v) {
                    if (!self || !self->progressBar) {
                        return;
                    }
                    self->progressBar->SetFillAmount(v);
                    if (!*popped && v >= 0.3f) {
                        *popped = true;
                        self->SetBadge(true);
                        if (self->levelGo) {
                            auto& badge = self->levelGo->transform();
                            badge.SetLocalScale({0.9f, 0.9f, 1});
                            self->pop_ = engine::Tweens::Scale(badge, 1.f, 0.4f)
                                             .SetEase(engine::Ease::OutBounce)
                                             .SetLink(self->levelGo->gameObject());
                        }
                        GameSound::PlayEffect("eventPassProgressUp", 0.5f);
                        GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
                    }
                },
                1.f, 0.5f)
                .SetEase(engine::Ease::Linear)
                .OnComplete([done] {
                    if (done) {
                        done();
                    }
                });
}

UIEventPassRow* UIEventPassRow::Build(engine::Transform* parent) {
    // Layout: the level badge and the bar at the left, the free cell, then the pass-line cells.
    auto* go = UIFactory::Rect("eventPassRow", parent, {660, kHeight});
    auto* row = go->AddComponent<UIEventPassRow>();
    auto* size = go->AddComponent<engine::LayoutElement>();
    // The same height is the screen's kRowGap, so the two have to stay equal for positions
    // computed from the level to match the rows.
    size->SetPreferredHeight(kHeight);
    auto& t = go->transform();
    // As tall as the row, so the bars of neighbouring rows meet and read as one line.
    auto* bar = UIFactory::Rect("progressBar", &t, {14, kHeight}, {-290, 0});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196));
    auto* fillGo = UIFactory::Fill("fill", &bar->transform());
    row->progressBar = UIFactory::Panel(fillGo, engine::Color::FromRgba8(246, 180, 70));
    row->progressBar->SetType(engine::Image::Type::Filled);
    row->progressBar->SetFillMethod(engine::Image::FillMethod::Vertical);
    row->progressBar->SetFillAmount(0);
    auto* badge = UIFactory::Rect("levelGo", &t, {64, 64}, {-290, 0});
    row->levelGo = UIFactory::Panel(badge, kBadgeOff, OrderArt::kPanel);
    row->lvText = UIFactory::Label("lvText", &badge->transform(), {64, 64}, {}, "", 28);
    // The free cell is made first and so has index 0; the list given to SetCells has to start with
    // the free reward.
    row->cells.emplace_back(UIEventPassCell::Build(&t, {-140, 0}));
    row->cells.back()->gameObject().SetName("freeCell");
    // kCells includes the free cell, so this adds two. They sit at x 140 and 260, and the step of
    // 120 leaves a gap of 24 between cells 96 wide.
    for (int i = 1; i < kCells; ++i) {
        row->cells.emplace_back(
            UIEventPassCell::Build(&t, {20.f + 120.f * static_cast<float>(i), 0}));
        row->cells.back()->gameObject().SetName("passCell_" + std::to_string(i));
    }
    return row;
}

} // namespace game
