/*
 * Shows seven-day gift pages backed by a DailyCheckIn model, and runs a guided tour after one of
 * them closes. Three screens share UIDailyAbstract, which builds the page, loads the model's rows
 * into the cells on opening and redraws them after each claim attempt. A tap goes from the cell to
 * Receive, and the model decides whether it counts. UIDailyDimSum adds a timer that closes the
 * page and resets the model. UIDailyGift2 listens for its own closing and then walks through the
 * tour steps, each one starting the next from a button press or a screen's opening.
 */
#include "game/hud/UIDailyGift.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/StringUtil.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameMain.h"
#include "game/outgame/UIBuildCharacterDetail.h"
#include "game/outgame/UIBuildWorkItemDetail.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIButtonPressEffect.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kSource = "UIDailyGift";
// Layout: a 680 x 940 page; days 1 to 6 in two rows of three, day 7 across the bottom.
constexpr float kPageWidth = 680;
constexpr float kPageHeight = 940;
constexpr engine::Vec2 kCellSize{200, 250};
constexpr engine::Vec2 kDay7Size{640, 220};
constexpr float kIconSize = 70;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
const engine::Color kCellColor = engine::Color::FromRgba8(250, 236, 212);
const engine::Color kClaimColor = engine::Color::FromRgba8(104, 176, 110);

// Day 1 lands at (-216, 205) and day 5, in column 1 of row 1, at (0, -61). Day 7 sits at (0,
// -320), its top edge at -210, which leaves 24 units below the second row's bottom at -186.
engine::Vec2 CellPosition(int day) {
    if (day == 7) {
        return {0, -kPageHeight / 2 + 40 + kDay7Size.y / 2};
    }
    int column = (day - 1) % 3;
    int row = (day - 1) / 3;
    return {(static_cast<float>(column) - 1) * (kCellSize.x + 16),
            kPageHeight / 2 - 140 - kCellSize.y / 2 - static_cast<float>(row) * (kCellSize.y + 16)};
}

// The value matters only for board items, where it holds the identity to parse; one that does not
// parse gives no picture. Other kinds are looked up by type alone.
engine::SpritePtr RewardIcon(ItemType type, const std::string& value) {
    if (type == ItemType::BoardItem) {
        if (auto id = GameResLoader::ParseIdentity(value)) {
            // Reward boxes are rows of the board's item data, not of the plain item table.
            auto* board = BoardController::Current();
            // Without a board, or when the board has no such item, the picture is found from the
            // two parts of the identity.
            const auto* row = board ? board->Mgr().GetItemProp(id->first, id->second) : nullptr;
            return row ? GameResLoader::BoardItem(row, false)
                       : GameResLoader::BoardItem(id->first, id->second);
        }
        return nullptr;
    }
    return GameResLoader::Item(type, "");
}

} // namespace

// --- a day ---------------------------------------------------------------------------------

UIDailyGiftCell* UIDailyGiftCell::Build(engine::Transform* parent, int day,
                                        UIDailyAbstract& screen) {
    // Day 7 gets the wide cell, and the label, mark and button below take their places from this
    // size, so both shapes share one layout.
    auto size = day == 7 ? kDay7Size : kCellSize;
    auto* go = UIFactory::Rect("day_" + std::to_string(day), parent, size, CellPosition(day));
    UIFactory::Panel(go, kCellColor);
    auto* cell = go->AddComponent<UIDailyGiftCell>();
    cell->screen_ = &screen;
    cell->txtDay = UIFactory::Label("txtDay", &go->transform(), {size.x, 40}, {0, size.y / 2 - 28},
                                    "", 26, kInk);
    cell->rewards = UIFactory::Rect("rewards", &go->transform(), {size.x, kIconSize + 30}, {0, 8});
    auto* mark = UIFactory::Rect("goCompleteMark", &go->transform(), size);
    // The veil covers the whole cell and lets touches through.
    UIFactory::Panel(mark, engine::Color::FromRgba8(120, 110, 100, 150))->SetRaycastTarget(false);
    UIFactory::Label("txtDone", &mark->transform(), {size.x, 60}, {}, "", 48,
                     engine::Color::White())
        ->SetText("\u2713");
    mark->SetActive(false);
    cell->goCompleteMark = mark;
    cell->btnReceive = UIFactory::Button("btnReceive", &go->transform(), {160, 56},
                                         {0, -size.y / 2 + 40}, "daily_gift_claim", kClaimColor);
    cell->btnReceive->gameObject().AddComponent<UIButtonPressEffect>();
    // Starts hidden, because which day may be claimed is known only when UpdateCells asks the
    // model.
    cell->btnReceive->gameObject().SetActive(false);
    cell->click_ = UIFactory::OnClick(cell->btnReceive, cell, &UIDailyGiftCell::OnClickReceive);
    return cell;
}

void UIDailyGiftCell::SetGift(const GiftProperty& row) {
    // Keeps the address, not a copy, so the row must stay alive while the cell shows it.
    // OnWillOpen compares this address to tell whether the cell needs redrawing.
    prop_ = &row;
    if (txtDay) {
        txtDay->SetText(StringTables::Current().Get("daily_gift_day", {row.day}));
    }
    if (rewards) {
        auto& root = rewards->transform();
        // Destroyed at the end of the frame: hidden at once so the new ones stand alone.
        for (int i = root.childCount() - 1; i >= 0; --i) {
            auto& child = root.GetChild(i)->gameObject();
            child.SetActive(false);
            engine::GameObject::Destroy(&child);
        }
        // Icons are spread evenly around the middle, 110 units apart: one sits at 0, two at -55
        // and 55, three at -110, 0 and 110. With no rewards the loop does not run, so count - 1 is
        // never taken from zero.
        const auto count = row.rewardTypes.size();
        for (size_t i = 0; i < count; ++i) {
            float x =
                (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * (kIconSize + 40);
            auto* icon = UIFactory::Rect("reward_" + std::to_string(i), &root,
                                         {kIconSize, kIconSize}, {x, 14});
            auto* image = icon->AddComponent<engine::Image>();
            // The type list sets how many rewards are drawn. The value and quantity lists may be
            // shorter: a missing value becomes an empty string and a missing quantity 0.
            const std::string value = i < row.rewardValues.size() ? row.rewardValues[i] : "";
            image->SetSprite(RewardIcon(row.rewardTypes[i], value));
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            int64_t qty = i < row.rewardQtys.size() ? row.rewardQtys[i] : 0;
            // Day 7 formats its quantity as currency units, the other days print the plain number.
            UIFactory::Label("txtQty", &icon->transform(), {kIconSize + 40, 30},
                             {0, -kIconSize / 2 - 12}, "", 22, kInk)
                ->SetText(row.day == 7 ? StringUtil::ToCurrencyUnit(qty) : std::to_string(qty));
        }
    }
    // A new gift starts unmarked, so UpdateCells has to run afterwards to bring back the mark of a
    // day already claimed.
    VisibleCompleteMark(false);
}

void UIDailyGiftCell::VisibleCompleteMark(bool visible) {
    if (goCompleteMark) {
        goCompleteMark->SetActive(visible);
    }
}

void UIDailyGiftCell::VisibleBtn(bool visible) {
    if (btnReceive) {
        btnReceive->gameObject().SetActive(visible);
    }
}

void UIDailyGiftCell::SetReceiveEnable(bool enable) {
    if (btnReceive) {
        btnReceive->SetInteractable(enable);
    }
}

void UIDailyGiftCell::OnClickReceive() {
    // A tap counts only while the button is shown and enabled and the cell has both a gift and a
    // screen.
    if (!btnReceive || !btnReceive->interactable() || !btnReceive->gameObject().activeSelf() ||
        prop_ == nullptr || screen_ == nullptr) {
        return;
    }
    screen_->Receive(*this);
}

// --- the screen ----------------------------------------------------------------------------

bool UIDailyAbstract::Receive(UIDailyGiftCell& cell) {
    // A cell without a gift never reaches Claim. On a refusal the cells are still redrawn, so a
    // button left over from an older state falls in line with the model.
    if (cell.Gift() == nullptr || !model_->Claim(*cell.Gift())) {
        UpdateCells();
        return false;
    }
    // Read back from the model after the claim, which swaps today's button for the complete mark.
    UpdateCells();
    GameSound::PlayEffect("pop", 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    return true;
}

void UIDailyAbstract::OnWillOpen() {
    // Brings the model up to date before its rows and day are read below.
    model_->CheckDay();
    // The rows of the week in force: the daily gift's later weeks show their own rows at once.
    auto rows = model_->Rows();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) {
            continue;
        }
        // Cells beyond the last row are hidden: with five rows, days 6 and 7 disappear.
        bool has = i < rows.size();
        cells[i]->gameObject().SetActive(has);
        // Compares addresses, so an unchanged week keeps its icons, and a row edited in place
        // would not be drawn again.
        if (has && cells[i]->Gift() != rows[i]) {
            cells[i]->SetGift(*rows[i]);
        }
    }
    // Has to come after the loop, because SetGift clears the complete mark.
    UpdateCells();
}

// On day 3 with nothing received yet, days 1 and 2 carry the mark, day 3 shows its button and the
// later days show neither; once received, day 3 changes to the mark. Earlier days are marked by
// their position alone, without asking whether each was claimed.
void UIDailyAbstract::UpdateCells() {
    int day = model_->Day();
    bool received = model_->Received();
    for (size_t i = 0; i < cells.size(); ++i) {
        auto* cell = cells[i].get();
        if (!cell) {
            continue;
        }
        int n = static_cast<int>(i) + 1;
        if (n < day) {
            cell->VisibleCompleteMark(true);
            cell->VisibleBtn(false);
        } else if (n == day) {
            cell->VisibleCompleteMark(received);
            cell->VisibleBtn(!received);
            cell->SetReceiveEnable(!received);
        } else {
            cell->VisibleCompleteMark(false);
            cell->VisibleBtn(false);
        }
    }
}

// Shared by the three Build functions. The cells it makes are empty; their gifts arrive in
// OnWillOpen, which needs model_ to be set by then.
void UIDailyAbstract::BuildPage(const std::string& titleId) {
    tweenType = TweenType::Popup;
    showDim = true;
    dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236));
    UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 160, 60},
                     {0, kPageHeight / 2 - 56}, titleId, 38, kInk);
    auto* close = UIFactory::CloseButton(&page->transform(), {64, 64},
                                         {kPageWidth / 2 - 48, kPageHeight / 2 - 48},
                                         engine::Color::FromRgba8(200, 120, 110));
    rootCell = UIFactory::Rect("rootCell", &page->transform(), {kPageWidth, kPageHeight});
    // The order matters: UpdateCells takes the cell at index i for day i + 1, and OnWillOpen gives
    // it row i.
    for (int day = 1; day <= 7; ++day) {
        cells.emplace_back(UIDailyGiftCell::Build(&rootCell->transform(), day, *this));
    }
    clicks_ += UIFactory::OnClick(close, this, &UIDailyAbstract::Close);
}

// The model is kept as a plain pointer and has to outlive the view. The root is switched off
// before it is registered, so the page stays hidden until something opens it.
UIDailyGift* UIDailyGift::Build(UIViews& views, DailyCheckIn& model) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIDailyGift>();
    view->model_ = &model;
    view->BuildPage("daily_gift_title");
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

UIDailyGift2* UIDailyGift2::Build(UIViews& views, DailyCheckIn& model) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIDailyGift2>();
    view->model_ = &model;
    view->BuildPage("star_gift_title");
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

UIDailyDimSum* UIDailyDimSum::Build(UIViews& views, DailyCheckIn& model) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIDailyDimSum>();
    view->model_ = &model;
    view->BuildPage("dimsum_gift_title");
    // Finds the page by the name BuildPage gave it; if the two names differ, the timer label is
    // not made and UpdateTime does nothing.
    if (auto* page = root->transform().Find("Panel")) {
        view->remainTimer = UIFactory::Label("remainTimer", page, {300, 34},
                                             {0, kPageHeight / 2 - 104}, "", 24, kInk);
    }
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

// Time is up when the label reads exactly "00:00:00", so whatever writes it must keep that
// two-digit format. Until then, or while isUpdating is off, the call has no effect.
void UIDailyDimSum::UpdateTime() {
    if (!isUpdating || !remainTimer || remainTimer->text() != "00:00:00") {
        return;
    }
    Close();
    model_->ResetReceive();
}

void UIDailyDimSum::OnDisable() {
    // Stops UpdateTime from acting on a label that still reads zero after the page has gone.
    isUpdating = false;
    ViewController::OnDisable();
}

// --- the star tour -------------------------------------------------------------------------

void UIDailyGift2::OnEnable() {
    ViewController::OnEnable();
    engine::Ref<UIDailyGift2> self(this);
    // Subscribed anew on each enable, because StartStarTutorial drops the subscription when it
    // runs.
    closeTour_ = onCloseEvent.Subscribe([self] {
        if (self) {
            self->StartStarTutorial();
        }
    });
}

void UIDailyGift2::StartStarTutorial() {
    // Dropped first, so one opening leads to at most one attempt at the tour.
    closeTour_.Reset();
    // The model class decides whether a tour is due, and this is asked before looking for the
    // street.
    if (!DailyCheckIn::TakeStarTour()) {
        return;
    }
    auto* street = engine::GameObject::Find("OutGameMain");
    auto* main = street ? street->GetComponent<OutGameMain>() : nullptr;
    auto* ctr = main ? main->Ctr() : nullptr;
    if (!street || !street->activeInHierarchy() || !ctr) {
        engine::Log::Info(kSource, "the street is not showing; no star tour");
        return;
    }
    engine::Ref<UIDailyGift2> self(this);
    ctr->OnMoveScrollRect(MoveBuildId, [self] {
        // Looked up inside the callback, once the street has been moved to that floor, and the
        // screen is tested again because time may have passed.
        auto* frame = engine::GameObject::Find("Frame_" + std::to_string(MoveBuildId));
        if (!self || !frame) {
            return;
        }
        // With the floor's manager already at work the tour starts at its gold.
        auto* hire = frame->transform().Find("btnHire");
        if (hire && hire->gameObject().activeInHierarchy()) {
            self->StepOneMoveRect(*frame);
        } else {
            self->StepFourOpenUpgrade(*frame);
        }
    });
}

namespace {

// Does nothing for a target that is gone or carries no button, so a tour step can press without
// checking first.
void PressButton(const engine::Ref<engine::GameObject>& target) {
    if (auto* button = target ? target->GetComponent<engine::Button>() : nullptr) {
        button->Press();
    }
}

// Gives null for a path that does not exist and also for an object that is hidden, be it by itself
// or through a parent. The steps use this to see whether their target is on show.
engine::GameObject* ActiveChild(engine::GameObject& root, const char* path) {
    auto* found = root.transform().Find(path);
    return found && found->gameObject().activeInHierarchy() ? &found->gameObject() : nullptr;
}

} // namespace

// Points the focus overlay at a target, shows its message and hands over the action that carries
// the tour on. Steps one and four open it queued, the others at once. Without an overlay the
// action is dropped and the tour stops there.
void UIDailyGift2::Show(engine::GameObject& target, float radius, const char* messageId,
                        std::function<void()> action, bool queued) {
    auto* views = UIViews::Instance();
    if (!views || !views->focus) {
        return;
    }
    views->focus->SetTarget(&target, radius, std::move(action));
    // By its id: the balloon looks the text up, and again when the language changes.
    views->focus->ShowMsg(messageId, "").SetFocusHit(true);
    if (queued) {
        views->focus->Open();
    } else {
        views->focus->OpenImmediate();
    }
}

// Needs a visible hire button and a registered hire screen. Lacking either, the tour skips ahead
// to the gold if that is showing.
void UIDailyGift2::StepOneMoveRect(engine::GameObject& frame) {
    auto* hire = ActiveChild(frame, "btnHire");
    auto* views = UIViews::Instance();
    auto* screen = views ? views->Find(UIBuildCharacterDetail::kName) : nullptr;
    if (!hire || !screen) {
        // No manager to hire and no gold to show: the tour ends (its flag is set already).
        if (ActiveChild(frame, "goldWork/btnGold")) {
            StepThreeGetGold(frame);
        }
        return;
    }
    engine::Ref<UIDailyGift2> self(this);
    engine::Ref<engine::GameObject> frameRef(&frame);
    engine::Ref<engine::GameObject> target(hire);
    engine::Ref<ViewController> screenRef(screen);
    Show(
        *hire, 400, "star_tuto_1",
        [self, frameRef, target, screenRef] {
            // The hire screen opens from the button; the next step waits for it to settle.
            if (screenRef) {
                // Set before the button is pressed, so that the screen cannot finish opening
                // before step two is hooked up.
                screenRef->onDidOpen = [self, frameRef] {
                    if (self && frameRef) {
                        self->StepTwoHire(*frameRef);
                    }
                };
            }
            PressButton(target);
        },
        true);
}

void UIDailyGift2::StepTwoHire(engine::GameObject& frame) {
    // This is the hire screen's root object, found by its registered name; the button inside it is
    // looked up next.
    auto* button = engine::GameObject::Find(UIBuildCharacterDetail::kName);
    auto* hire = button ? ActiveChild(*button, "Panel/btn") : nullptr;
    if (!hire) {
        return;
    }
    engine::Ref<UIDailyGift2> self(this);
    engine::Ref<engine::GameObject> frameRef(&frame);
    engine::Ref<engine::GameObject> target(hire);
    Show(
        *hire, 300, "star_tuto_2",
        [self, frameRef, target] {
            PressButton(target);
            if (self && frameRef) {
                // Follows the press in the same call, so the gold button must already be active by
                // then, or step three returns and the tour ends.
                self->StepThreeGetGold(*frameRef);
            }
        },
        false);
}

// Also reached straight from step one when there is nobody to hire. Collecting the gold leads
// directly to step four.
void UIDailyGift2::StepThreeGetGold(engine::GameObject& frame) {
    auto* gold = ActiveChild(frame, "goldWork/btnGold");
    if (!gold) {
        return;
    }
    engine::Ref<UIDailyGift2> self(this);
    engine::Ref<engine::GameObject> frameRef(&frame);
    engine::Ref<engine::GameObject> target(gold);
    Show(
        *gold, 300, "star_tuto_3",
        [self, frameRef, target] {
            PressButton(target);
            if (self && frameRef) {
                self->StepFourOpenUpgrade(*frameRef);
            }
        },
        false);
}

void UIDailyGift2::StepFourOpenUpgrade(engine::GameObject& frame) {
    // The work item itself: while it runs its tap opens the upgrade screen.
    auto* gold = ActiveChild(frame, "goldWork");
    auto* views = UIViews::Instance();
    auto* screen = views ? views->Find(UIBuildWorkItemDetail::kName) : nullptr;
    if (!gold || !screen) {
        return;
    }
    engine::Ref<UIDailyGift2> self(this);
    engine::Ref<engine::GameObject> target(gold);
    engine::Ref<ViewController> screenRef(screen);
    Show(
        *gold, 300, "star_tuto_4",
        [self, target, screenRef] {
            if (screenRef) {
                // As in step one, the handler goes in before the press that opens the screen.
                screenRef->onDidOpen = [self] {
                    if (self) {
                        self->StepFiveUpgrade();
                    }
                };
            }
            PressButton(target);
        },
        true);
}

void UIDailyGift2::StepFiveUpgrade() {
    auto* screen = engine::GameObject::Find(UIBuildWorkItemDetail::kName);
    auto* list = screen ? ActiveChild(*screen, "Panel/vertical") : nullptr;
    if (!list) {
        return;
    }
    // The last step: the empty action starts nothing further, and the wide radius of 900 takes in
    // the whole list instead of one button.
    Show(*list, 900, "star_tuto_5", {}, false);
}

} // namespace game
