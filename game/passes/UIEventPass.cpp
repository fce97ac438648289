/*
 * Shows one event pass as a scrolling list of reward rows with a level, a points bar, a countdown
 * and buttons to buy the pass line or a level. SetType picks the pass, and opening runs SetUp when
 * needed, where GenerateCells binds the manager's pass and fills the rows. The screen first draws
 * the last level it has shown, kept by EventPassRewards, and a tap on the level-up notice plays
 * the step to the level really reached. Claims go from the cells through EventPassRewards, and
 * closing with all rewards taken, or the time running out, ends the run through the manager.
 * ResetData unbinds the screen, so the next opening sets it up again.
 */
#include "game/passes/UIEventPass.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/json/EnumNames.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/data/TimeProvider.h"
#include "game/orders/OrderArt.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/IPassStore.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILeftTimer.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kLog = "UIEventPass";
const auto kInk = engine::Color::FromRgba8(60, 52, 46);
// Both speeds are units per second, and a tween's duration is distance divided by speed: the dim
// covers 200 units in 0.2 s, the list covers 400 units in 0.5 s.
constexpr float kDimSpeed = 1000;
constexpr float kScrollSpeed = 800;

// Y of the dim's top edge when the given level is the last one reached, measured down from the top
// of the list. Level 0 gives -60, and each further level moves it down by one kRowGap, which
// leaves the rows of the reached levels uncovered.
float RowTop(int32_t level) {
    return -UIEventPass::kRowGap * static_cast<float>(level) - 60;
}

} // namespace

// --- level-up button --------------------------------------------------------------------------

void UIEventPassLevelUpButton::SetButton(UIEventPass& screen) {
    screen_ = engine::Ref<UIEventPass>(&screen);
    // SetUp calls SetButton again after each ResetData, so an active subscription is kept. A
    // second one would buy two levels for one tap.
    if (!click_.active()) {
        if (auto* button = GetComponent<engine::Button>()) {
            click_ = UIFactory::OnClick(button, this, &UIEventPassLevelUpButton::OnClick);
        }
    }
    UpdateQty();
}

void UIEventPassLevelUpButton::UpdateQty() {
    if (!screen_ || !screen_->PassSO()) {
        return;
    }
    // The price depends on the level the pass is at now, so it has to be read again after each
    // level change. A price of zero or less means no level is for sale, and the button hides.
    const int32_t price = screen_->PassSO()->CurrentLevelDia(screen_->CurrentLevel());
    if (price <= 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    currentDiaQty_ = price;
    if (lvText) {
        lvText->SetText(fmt::format("{}", price));
    }
}

void UIEventPassLevelUpButton::OnClick() {
    if (!screen_ || !screen_->PassSO() || !screen_->Manager() || currentDiaQty_ <= 0) {
        return;
    }
    // The manager spends the diamonds through the wallet and raises the level-up itself.
    if (!screen_->Manager()->BuyLevel(screen_->Type(), *screen_->PassSO())) {
        return;
    }
    // The bought level raises CurrentLevel but not the stored PrevLevel, so UpdateLevel now shows
    // the level-up notice, just as for a level earned with points.
    screen_->UpdateLevel();
    UpdateQty();
}

// --- screen -----------------------------------------------------------------------------------

UIEventPass& UIEventPass::SetType(EventPassType type) {
    auto it = eventPassSOs.find(type);
    // An unknown type leaves the screen on its present pass, and setting the same type again keeps
    // the rows and the binding. A real change resets first, since the cell data and the binding
    // belong to the old pass.
    if (it != eventPassSOs.end() && currentPassSo_ != &it->second) {
        ResetData();
        currentPassSo_ = &it->second;
    }
    return *this;
}

// The manager's record of the run, or null until GenerateCells has found one and again after
// ResetData. It is looked up on each call rather than kept, so callers must check for null. Level
// and points read as 0 while it is null.
const EventPass* UIEventPass::BoundPass() const {
    return bound_ && manager_ && currentPassSo_ ? manager_->GetEventPass(Type()) : nullptr;
}

int32_t UIEventPass::CurrentLevel() const {
    const auto* pass = BoundPass();
    return pass ? pass->currentLevel : 0;
}

int32_t UIEventPass::CurrentPoints() const {
    const auto* pass = BoundPass();
    return pass ? pass->currentPoints : 0;
}

// The last level whose unlocking this screen has played, not the level below the current one. A
// value lower than CurrentLevel means there are levels the player has not been shown yet.
int32_t UIEventPass::PrevLevel() const {
    return EventPassRewards::PrevLevel(Type());
}

void UIEventPass::Init() {
    SetUp();
}

void UIEventPass::SetUp() {
    // Set before the work starts, so a setup that throws is logged and not tried again at the next
    // opening. ResetData clears it.
    setUp_ = true;
    try {
        // Has to come before the price and the level button: it sets bound_, and without that
        // BoundPass is null, which would leave the price empty and the level at 0.
        GenerateCells();
        if (priceText) {
            const auto* pass = BoundPass();
            auto* store = IPassStore::Current();
            priceText->SetText(pass && store ? store->PriceText(pass->sku) : std::string());
        }
        if (levelUpButton) {
            levelUpButton->SetButton(*this);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kLog, "[UIEventPass] Init failed: {}", e.what());
    }
}

void UIEventPass::GenerateRewardProps() {
    if (currentPassSo_) {
        data_ = EventPassRewards::GenerateRewardProps(*currentPassSo_);
    }
}

// Can be called repeatedly: row objects are built once and reused, their cells are filled again
// from data_, and surplus rows are hidden rather than destroyed. SetUp, a purchase and ResetPasses
// all come through here.
void UIEventPass::GenerateCells() {
    // Binding waits until the manager has a pass of this type. If there is none yet the rows are
    // still filled, and a later call can bind.
    if (!bound_ && manager_ && currentPassSo_) {
        bound_ = manager_->GetEventPass(Type()) != nullptr;
    }
    if (!currentPassSo_ || !rootCell) {
        return;
    }
    if (data_.empty()) {
        GenerateRewardProps();
    }
    engine::Ref<UIEventPass> self(this);
    // Reads the manager and the pass when the tap comes, not when the row is built. Rows reused
    // after SetType therefore claim from the pass then shown. A tap that outlives the screen gets
    // Over.
    auto claim = [self](const EventPassCellProperty& cell, engine::Vec3 from) {
        if (!self || !self->manager_ || !self->currentPassSo_) {
            return EventPassRewards::Claim::Over;
        }
        return EventPassRewards::TryClaim(*self->manager_, *self->currentPassSo_, cell, from);
    };
    auto& root = rootCell->transform();
    for (size_t i = 0; i < data_.size(); ++i) {
        if (rows_.size() <= i) {
            auto* row = UIEventPassRow::Build(&root);
            row->gameObject().SetName("eventPassRow_" + std::to_string(i + 1));
            auto& rect = *row->transform().rectTransform();
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
            // Y of the row's centre: half a gap below the header for row 0, and 2.5 gaps below it
            // for row 2.
            rect.SetAnchoredPosition({0, -kTopInset - kRowGap * (static_cast<float>(i) + 0.5f)});
            for (auto& cell : row->cells) {
                cell->claim = claim;
            }
            rows_.emplace_back(row);
        }
        rows_[i]->gameObject().SetActive(true);
        rows_[i]->SetCells(data_[i]);
    }
    for (size_t i = data_.size(); i < rows_.size(); ++i) {
        rows_[i]->gameObject().SetActive(false);
    }
    if (finalRow) {
        auto finals = EventPassRewards::FinalCells(*currentPassSo_);
        for (auto& cell : finalRow->cells) {
            cell->claim = claim;
        }
        finalRow->SetCells(finals);
        if (finalRow->lvText) {
            finalRow->lvText->SetText("\u2605");
        }
        auto& rect = *finalRow->transform().rectTransform();
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        // The final row takes the slot after the last normal row. With 10 rows its centre is 10.5
        // gaps below the header.
        rect.SetAnchoredPosition(
            {0, -kTopInset - kRowGap * (static_cast<float>(data_.size()) + 0.5f)});
        finalRow->transform().SetAsLastSibling();
        finalRow->gameObject().SetActive(true);
    }
    // The final row counts as one more slot, so 10 rows need 11 gaps, plus the header and a margin
    // of 20. The height must follow data_, or the list would scroll too short or too far.
    root.rectTransform()->SetSizeDelta(
        {0, kTopInset + kRowGap * static_cast<float>(data_.size() + 1) + 20});
    if (levelDim) {
        // Rows built above were added after the dim, and the final row was just moved to the end.
        // The dim has to go last again to lie over them and take their taps.
        levelDim->transform().SetAsLastSibling();
        levelDim->SetActive(CurrentLevel() < EventPassRewards::kLevelCount);
    }
}

void UIEventPass::OnWillOpen() {
    // Set up again after a run ended (the base runs Init only on the first open).
    if (!setUp_) {
        SetUp();
    }
    UpdateLevel();
    if (purchaseBtn) {
        purchaseBtn->SetActive(!EventPassRewards::IsPurchased(Type()));
    }
    if (titleText) {
        titleText->SetText(GameString::Get("title_" + engine::EnumToString(Type())));
    }
}

// Draws the state as last shown to the player and offers the notice when more levels were reached
// since. It does not store the new level; UpdateToNewProgress does that, so the notice and its
// sound return at each call until then.
void UIEventPass::UpdateLevel() {
    if (data_.empty()) {
        GenerateRewardProps();
    }
    UpdatePrevProgress();
    const int32_t cur = CurrentLevel();
    const int32_t prev = PrevLevel();
    if (levelUpGo) {
        levelUpGo->SetActive(prev < cur);
    }
    if (prev < cur) {
        GameSound::PlayEffect("eventPassLevelUp", 0.7f);
        GameSound::Vibrate(GameSound::VibeOptions::Pop);
    }
    if (levelTexts[0]) {
        // The larger value guards against an unbound pass, whose current level reads as 0: with 6
        // stored, the text still says 6.
        levelTexts[0]->SetText(fmt::format("{}", std::max(cur, prev)));
    }
    if (levelTexts[1]) {
        levelTexts[1]->SetText(fmt::format("{}", prev));
    }
    if (levelDim) {
        levelDim->SetActive(std::max(cur, prev) < EventPassRewards::kLevelCount);
    }
    if (levelUpButton) {
        levelUpButton->UpdateQty();
    }
}

void UIEventPass::ShowPoints(int32_t points, int32_t target, bool animate) {
    if (pointProgressText) {
        pointProgressText->SetText(fmt::format("{}/{}", points, target));
    }
    if (!pointImage) {
        return;
    }
    // Points 30 of 120 fill 0.25, and 150 of 120 is cut to 1. A target of zero or less counts as
    // full, which also avoids dividing by zero.
    const float to = target > 0 ? std::clamp(static_cast<float>(points) / target, 0.f, 1.f) : 1.f;
    // A tween still running would overwrite the amount set below.
    bar_.Kill();
    if (!animate) {
        pointImage->SetFillAmount(to);
        return;
    }
    engine::Ref<engine::Image> image = pointImage;
    bar_ = engine::Tweens::To(
               *pointImage, [image] { return image ? image->fillAmount() : 0.f; },
               [image](float v) {
                   if (image) {
                       image->SetFillAmount(v);
                   }
               },
               to, 0.4f)
               .SetEase(engine::Ease::OutQuad);
}

void UIEventPass::PlaceDim(int32_t level, bool animate) {
    if (!levelDim) {
        return;
    }
    auto* rect = levelDim->transform().rectTransform();
    // The animated move ends 5 units lower than a direct placement at the same level.
    const float top = animate ? RowTop(level) - 5 : RowTop(level);
    dimMove_.Kill();
    if (!animate) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, top});
        return;
    }
    const float distance = std::abs(rect->anchoredPosition().y - top);
    dimMove_ = engine::Tweens::AnchorPosY(*rect, top, distance / kDimSpeed)
                   .SetEase(engine::Ease::OutQuad)
                   .SetLink(*levelDim);
}

// Unlocks rows from up to, but not including, to, one after another: each row's callback starts
// the next. done runs once the range ends or the rows run out, so a level above the row count
// still finishes. If the screen is gone midway the chain stops and done is not called. Callers
// pass true for levels shown before and false for newly reached ones.
void UIEventPass::UnlockRows(int32_t from, int32_t to, bool isUnlocked,
                             std::function<void()> done) {
    if (from >= to || from >= static_cast<int32_t>(rows_.size())) {
        if (done) {
            done();
        }
        return;
    }
    engine::Ref<UIEventPass> self(this);
    auto next = [self, from, to, isUnlocked, done] {
        if (self) {
            self->UnlockRows(from + 1, to, isUnlocked, done);
        }
    };
    if (rows_[from]) {
        rows_[from]->UnlockProgress(isUnlocked, next);
    } else {
        next();
    }
}

void UIEventPass::UpdatePrevProgress() {
    if (!currentPassSo_) {
        return;
    }
    const int32_t prev = PrevLevel();
    const int32_t t = currentPassSo_->CurrentLevelPoint(prev);
    PlaceDim(prev, false);
    UnlockRows(0, prev, true, nullptr);
    if (t != 0) {
        // With level 3 shown and 5 reached, the bar for level 3 stands full, because its target
        // was passed. The real points belong to level 5 and appear in UpdateToNewProgress.
        if (prev < CurrentLevel()) {
            ShowPoints(t, t, false);
        } else {
            ShowPoints(CurrentPoints(), t, true);
        }
    } else {
        // No target is left at this level, so the previous level's target is shown as completed,
        // for example 200/200.
        const int32_t u = currentPassSo_->CurrentLevelPoint(prev - 1);
        ShowPoints(u, u, false);
    }
}

void UIEventPass::UpdateToNewProgress() {
    if (!currentPassSo_) {
        return;
    }
    const int32_t prev = PrevLevel();
    const int32_t cur = CurrentLevel();
    if (levelUpGo) {
        levelUpGo->SetActive(false);
    }
    if (prev >= cur) {
        return;
    }
    // Uses the level reached, and the dim starts from where UpdatePrevProgress placed it, so it
    // slides over all the new levels in one move.
    AutoScrollWithLevelDim(cur);
    if (pointImage) {
        bar_.Kill();
        // ShowPoints animates from the present fill, so the bar is emptied first to grow from zero
        // for the new level. The old tween is killed so it cannot refill it.
        pointImage->SetFillAmount(0);
    }
    if (levelTexts[1]) {
        levelTexts[1]->SetText(fmt::format("{}", cur));
    }
    const int32_t t = currentPassSo_->CurrentLevelPoint(cur);
    if (t != 0) {
        ShowPoints(CurrentPoints(), t, true);
    } else if (pointImage) {
        pointImage->SetFillAmount(1);
    }
    // The level shown is stored at once: a screen closed mid-way does not replay the levels.
    const EventPassType type = Type();
    EventPassRewards::SetPrevLevel(type, cur);
    // prev was read before the stored level changed, so the range is still the new part: from 2 to
    // 5 it unlocks rows 2, 3 and 4, then raises the event once.
    UnlockRows(prev, cur, false, [] { GameEvents::OnEventPassLevelUp().Raise(); });
}

void UIEventPass::AutoScrollWithLevelDim(int32_t currentLevel) {
    if (!rootCell) {
        return;
    }
    // No normal row is left to cover, so the dim goes and the list stays where it is.
    if (currentLevel >= static_cast<int32_t>(rows_.size())) {
        if (levelDim) {
            levelDim->SetActive(false);
        }
        return;
    }
    PlaceDim(currentLevel, true);
    auto* content = rootCell->transform().rectTransform();
    // Levels below 5 keep the list at its first position. From 5 on it moves one gap per level, so
    // level 7 scrolls three gaps past kTopInset and keeps a few reached rows in view.
    const float to =
        currentLevel < 5 ? kTopInset : static_cast<float>(currentLevel - 4) * kRowGap + kTopInset;
    const float distance = std::abs(content->anchoredPosition().y - to);
    scroll_.Kill();
    scroll_ = engine::Tweens::AnchorPosY(*content, to, distance / kScrollSpeed)
                  .SetEase(engine::Ease::OutQuad)
                  .SetLink(*rootCell);
}

void UIEventPass::OnPurchasePass() {
    const auto* pass = BoundPass();
    auto* store = IPassStore::Current();
    // buying_ blocks a second purchase while the store is still working on the first.
    if (!pass || !store || buying_) {
        return;
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    buying_ = true;
    engine::Ref<UIEventPass> self(this);
    const EventPassType type = Type();
    // The line is granted inside the purchase (before its save); here the screen only follows.
    store->Buy(pass->sku, [self, type](bool success) {
        if (!self) {
            return;
        }
        // Cleared before the checks, so a failed purchase, or a screen switched to another type
        // meanwhile, can buy again. The type check keeps the result of one pass from changing the
        // view of another.
        self->buying_ = false;
        if (!success || !EventPassRewards::IsPurchased(type) || self->Type() != type) {
            return;
        }
        self->GenerateCells();
        if (self->purchaseBtn) {
            self->purchaseBtn->SetActive(false);
        }
    });
}

void UIEventPass::ResetPasses() {
    // The rows must exist to be reset, and they may not if the screen was never opened or its data
    // was dropped.
    if (data_.empty()) {
        GenerateCells();
    }
    for (auto& row : rows_) {
        if (row) {
            row->ResetProgress();
        }
    }
    if (finalRow) {
        for (auto& cell : finalRow->cells) {
            if (cell) {
                cell->ResetKey();
            }
        }
    }
    if (currentPassSo_) {
        // Also the cells no row shows.
        EventPassRewards::ResetRun(*currentPassSo_);
    }
}

// Drops the binding and the cell data but keeps the row objects for reuse. Unlike ResetPasses it
// leaves the final row alone and does not call ResetRun. Clearing setUp_ makes OnWillOpen run
// SetUp again.
void UIEventPass::ResetData() {
    bound_ = false;
    data_.clear();
    for (auto& row : rows_) {
        if (row) {
            row->ResetProgress();
        }
    }
    setUp_ = false;
}

void UIEventPass::OnClose() {
    const auto* pass = BoundPass();
    if (!pass || !manager_ || !currentPassSo_ || !manager_->IsActive(Type())) {
        return;
    }
    // One visible row with something left to take is enough to keep the run going. Hidden rows are
    // leftovers of a longer pass and do not count. AllReceived then decides for the whole pass,
    // since the final row is not in rows_.
    for (const auto& row : rows_) {
        if (row && row->gameObject().activeSelf() && !row->IsRowReceived()) {
            return;
        }
    }
    if (!EventPassRewards::AllReceived(*currentPassSo_)) {
        return;
    }
    // Everything of the run is taken: it ends now, with its end popup.
    manager_->DeactivateEventPass(Type(), true, true);
}

void UIEventPass::FixedUpdate() {
    const auto* pass = BoundPass();
    if (!pass || !manager_) {
        return;
    }
    const auto left = pass->endTime - TimeProvider::Now();
    // A run counts as over when its time is up or when the manager has already stopped processing
    // it, even with time left.
    if (left <= engine::TimeSpan::Zero() || !pass->isProcessing) {
        manager_->DeactivateExpiredPasses();
        // The end handler normally drops the data and closes the screen already.
        if (bound_) {
            // Unbinding comes before Close, so OnClose finds no pass and does not end the run a
            // second time. It also makes the next FixedUpdate return early.
            ResetData();
            if (isOpen()) {
                Close();
            }
        }
        return;
    }
    if (timer) {
        timer->SetTimerText(left);
    }
}

UIEventPass* UIEventPass::Build(UIViews& views) {
    // Layout: the title and the level, points and time at the top; the masked list of rows
    // (child 0 is the list's header, not a row), the final row and the dim over the rows not
    // reached; the pass-line and level buttons at the bottom.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIEventPass>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {720, 1180});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto& p = page->transform();
    view->titleText = UIFactory::Label("titleText", &p, {600, 60}, {0, 548}, "", 36, kInk);
    auto* close =
        UIFactory::CloseButton(&p, {64, 64}, {318, 548}, engine::Color::FromRgba8(220, 110, 90));
    view->clicks_ += UIFactory::OnClick(close, view, &UIEventPass::Close);
    view->levelTexts[0] = UIFactory::Label("levelText", &p, {90, 60}, {-290, 470}, "", 34, kInk);
    view->levelTexts[1] =
        UIFactory::Label("prevLevelText", &p, {90, 30}, {-290, 430}, "", 18, kInk);
    auto* bar = UIFactory::Rect("pointBar", &p, {420, 30}, {-20, 470});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fill = UIFactory::Fill("pointImage", &bar->transform(), {2, 2}, {-2, -2});
    view->pointImage =
        UIFactory::Panel(fill, engine::Color::FromRgba8(246, 180, 70), OrderArt::kPanel);
    // The bar is drawn by fill amount, so the image must be a horizontal Filled one for ShowPoints
    // to have a visible effect.
    view->pointImage->SetType(engine::Image::Type::Filled);
    view->pointImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->pointImage->SetFillAmount(0);
    view->pointProgressText =
        UIFactory::Label("pointProgressText", &bar->transform(), {420, 30}, {}, "", 18, kInk);
    view->timer = UILeftTimer::BuildRow("timer", &p, {200, 30}, {250, 470}, 20, kInk);
    auto* notice = OrderArt::Soften(UIFactory::Button("levelUpGo", &p, {300, 50}, {0, 418},
                                                      "event_pass_level_up",
                                                      engine::Color::FromRgba8(246, 180, 70)));
    view->levelUpGo = &notice->gameObject();
    // The notice is itself the button that plays the new levels. It starts hidden, and UpdateLevel
    // shows it.
    view->clicks_ += UIFactory::OnClick(notice, view, &UIEventPass::UpdateToNewProgress);
    notice->gameObject().SetActive(false);

    auto* rows = UIFactory::VerticalScrollList("scroll", &p, {680, 800}, {0, -10}, "rows").content;
    view->rootCell = rows;
    auto* header =
        UIFactory::Rect("header", &rows->transform(), {660, kTopInset}, {0, 0}, {0.5f, 1});
    UIFactory::Label("txtFree", &header->transform(), {120, 40}, {-140, -kTopInset / 2},
                     "event_pass_free", 20, kInk);
    UIFactory::Label("txtPass", &header->transform(), {240, 40}, {200, -kTopInset / 2},
                     "event_pass_line", 20, kInk);
    // Built once here and kept outside rows_, so the row loops neither hide nor unlock it.
    // GenerateCells fills and places it.
    view->finalRow = engine::Ref<UIEventPassRow>(UIEventPassRow::Build(&rows->transform()));
    view->finalRow->gameObject().SetName("finalRewards");
    // The dim takes the taps of the rows under it.
    auto* dim =
        UIFactory::Rect("levelDim", &rows->transform(), {680, 4000}, {0, RowTop(0)}, {0.5f, 1});
    // With the pivot on the top edge, the y set by PlaceDim is where the dim begins, and its
    // height reaches down over the rows below.
    dim->transform().rectTransform()->SetPivot({0.5f, 1});
    UIFactory::Panel(dim, engine::Color::FromRgba8(40, 34, 30, 120));
    view->levelDim = dim;

    auto* buy = OrderArt::Soften(UIFactory::Button("purchaseBtn", &p, {300, 90}, {-170, -500},
                                                   "event_pass_buy",
                                                   engine::Color::FromRgba8(104, 176, 110)));
    view->purchaseBtn = &buy->gameObject();
    view->priceText =
        UIFactory::Label("priceText", &buy->transform(), {300, 30}, {0, -30}, "", 20, kInk);
    view->clicks_ += UIFactory::OnClick(buy, view, &UIEventPass::OnPurchasePass);
    auto* levelUp = OrderArt::Soften(UIFactory::Button("levelUpButton", &p, {300, 90}, {170, -500},
                                                       "event_pass_buy_level",
                                                       engine::Color::FromRgba8(110, 170, 230)));
    // The button has no screen yet, so UpdateQty does nothing until SetUp calls SetButton.
    view->levelUpButton = engine::Ref<UIEventPassLevelUpButton>(
        levelUp->gameObject().AddComponent<UIEventPassLevelUpButton>());
    view->levelUpButton->lvText =
        UIFactory::Label("lvText", &levelUp->transform(), {300, 30}, {0, -30}, "", 20, kInk);
    // The screen stays hidden until it is opened, and its rows are not built before then.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
