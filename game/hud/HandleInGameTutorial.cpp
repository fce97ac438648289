#include "game/hud/HandleInGameTutorial.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UnLockContent.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/hud/InGameUI.h"
#include "game/orders/OrderBarLinks.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListCell.h"
#include "game/outgame/OutGameBuild.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

constexpr const char* kSource = "HandleInGameTutorial";
constexpr double kStepPause = 0.5;
constexpr double kPointerWarmUp = 1.2;
// The holes' sizes are given for a 1080-wide screen; the overlay's canvas is 720 wide.
constexpr float Hole(float size) {
    return size * 720.f / 1080.f;
}

struct GuidedStep {
    const char* message;
    int ax, ay, bx, by;
};
// Steps 0, 1 and 3: the item to drag and the cell it must go to.
constexpr GuidedStep kGuided[4] = {
    {"tutorial_msg_1", 3, 4, 4, 4},
    {"tutorial_msg_2", 4, 4, 2, 4},
    {},
    {"tutorial_msg_4", 5, 5, 5, 4},
};
constexpr const char* kGeneratorMessage = "tutorial_msg_3";
constexpr const char* kOrderMessage = "tutorial_msg_5";

constexpr const char* kStreetMessage = "tutorial_msg_7";
constexpr const char* kHireMessage = "tutorial_msg_8";
constexpr double kStreetGuideDelay = 0.4;

UIOrderList* Bar() {
    auto* ui = InGameUI::Instance();
    return ui != nullptr ? ui->OrderList() : nullptr;
}

// The first order on screen: the leftmost shown cell, one that can be delivered first. The
// bar keeps the cells it took back among its own, hidden, and its list is not in screen order.
UIOrderListCell* FirstOrderCell() {
    auto* bar = Bar();
    if (bar == nullptr) {
        return nullptr;
    }
    UIOrderListCell* best = nullptr;
    auto better = [&best](UIOrderListCell* cell) {
        if (best == nullptr) {
            return true;
        }
        bool clear = cell->order()->IsClearPossible();
        bool bestClear = best->order()->IsClearPossible();
        if (clear != bestClear) {
            return clear;
        }
        return cell->transform().position().x < best->transform().position().x;
    };
    for (const auto& cell : bar->Cells()) {
        if (cell && cell->gameObject().activeInHierarchy() && cell->order() && better(cell.get())) {
            best = cell.get();
        }
    }
    return best;
}

// The start board's items that the guided steps use, opened when the tutorial is skipped.
struct GuidedItem {
    int x, y;
    int32_t group, value;
};
constexpr GuidedItem kGuidedItems[] = {
    {3, 4, 200, 1}, {4, 4, 200, 1}, {2, 4, 200, 2}, {5, 5, 1, 1}, {5, 4, 1, 1}};

} // namespace

HandleInGameTutorial* HandleInGameTutorial::Current() {
    return GameRun::Registered<HandleInGameTutorial>();
}

int HandleInGameTutorial::TutorialIdx() {
    return static_cast<int>(UserAPI::GetLogData(kIndexKey, 0));
}

bool HandleInGameTutorial::Enabled() {
    auto* settings = GameRun::FindCurrent<Settings>();
    return settings == nullptr || settings->enabled;
}

void HandleInGameTutorial::Start() {
    GameRun::Replace(this);
    if (!Enabled()) {
        engine::StartTask(*this, Skip());
        return;
    }
    // The first order waits for its guided step.
    if (auto* hold = GameRun::FindCurrent<UIOrderListCell::DeliveryHold>()) {
        hold->held = [] { return TutorialIdx() <= 3; };
    }
    engine::StartTask(*this, Begin());
}

void HandleInGameTutorial::OnDestroy() {
    if (auto* hold = GameRun::FindCurrent<UIOrderListCell::DeliveryHold>()) {
        hold->held = nullptr;
    }
    GameRun::Unregister(this);
}

engine::Task<> HandleInGameTutorial::Skip() {
    co_await engine::Tasks::WaitUntil([] {
        auto* board = BoardController::Current();
        return board != nullptr && board->IsInitialized() && board->GetCell(0, 0) != nullptr;
    });
    board_ = BoardController::Current();
    isInitialize_ = true;
    if (TutorialIdx() >= kRestStep) {
        co_return;
    }
    if (TutorialIdx() < kLastStep) {
        for (const auto& guided : kGuidedItems) {
            auto* cell = board_->GetCell(guided.x, guided.y);
            auto* item = cell != nullptr ? cell->Item() : nullptr;
            if (item != nullptr && item->Group() == guided.group && item->Value() == guided.value) {
                PrepareItem(*cell);
            }
        }
    }
    UserAPI::UpdateLogData(kIndexKey, kRestStep);
    // Once, so the skipped tutorial stays skipped (the guided items stay open) after a restart.
    UserAPI::SaveAllData(false);
}

void HandleInGameTutorial::OnDisable() {
    waiting_ = false;
}

engine::Task<> HandleInGameTutorial::Begin() {
    co_await engine::Tasks::WaitUntil([] { return BoardController::Current() != nullptr; });
    co_await engine::Tasks::WaitUntil(
        [] { return BoardController::Current()->GetCell(0, 0) != nullptr; });
    co_await engine::Tasks::WaitUntil(
        [] { return UIViews::Instance() != nullptr && UIViews::Instance()->focus; });
    board_ = BoardController::Current();
    focus_ = UIViews::Instance()->focus;
    engine::StartTask(*this, ProgressTutorial());
    isInitialize_ = true;
}

void HandleInGameTutorial::EnableAllItemInput(bool value) {
    engine::StartTask(*this, EnableAllItemInputTask(value));
}

engine::Task<> HandleInGameTutorial::EnableAllItemInputTask(bool value) {
    if (!isInitialize_) {
        co_await engine::Tasks::WaitUntil([this] { return isInitialize_; });
    }
    if (!board_) {
        co_return;
    }
    board_->ForEachCell([value](BoardCellBehaviour& cell) {
        cell.ForceMergeTarget.reset();
        if (auto* item = cell.Item()) {
            item->SetInputEnable(value);
            item->PreventDrag = false;
        }
    });
}

engine::Task<> HandleInGameTutorial::ProgressTutorial() {
    waiting_ = true;
    co_await engine::Tasks::Delay(kStepPause);
    waiting_ = false;
    const int step = TutorialIdx();
    engine::Log::Info(kSource, "step {}", step);
    try {
        switch (step) {
        case 0:
        case 1:
        case 3: {
            const auto& guided = kGuided[step];
            co_await GuidedMerge(step, guided.ax, guided.ay, guided.bx, guided.by);
            break;
        }
        case 2:
            GeneratorTap();
            break;
        case 4:
            co_await FirstOrder();
            break;
        case 5:
            GoToStreetStep();
            break;
        case 6:
            HireManagerStep();
            break;
        default: {
            // A feature's spotlight on screen keeps the board until its tap; the board opens
            // again once no spotlight shows or waits.
            EnableAllItemInput(!focus_->IsShowingOrQueued());
            auto done = engine::Tasks::WaitUntil(
                [this] { return !focus_ || !focus_->IsShowingOrQueued(); });
            co_await std::move(done);
            EnableAllItemInput(true);
            break;
        }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "step {} stopped: {}", step, e.what());
        ExceptionLogger::LogException(e);
    }
    isInitOpenTuto_ = true;
}

void HandleInGameTutorial::PrepareItem(BoardCellBehaviour& cell) {
    auto* item = cell.Item();
    if (item == nullptr || (!item->IsBox && !item->IsFreeze)) {
        return;
    }
    // The first coffee machines start wrapped; the guided merges are what open them.
    item->SetBox(false);
    item->SetFreezeItem(false);
    if (board_) {
        board_->SaveData(cell.X(), cell.Y(), false);
    }
}

engine::Task<> HandleInGameTutorial::GuidedMerge(int step, int ax, int ay, int bx, int by) {
    const std::string message = kGuided[step].message;
    GameAnalytics::CustomEvent(message, false);
    merged_ =
        GameEvents::OnMerged().Subscribe([this](int32_t group) { OnFinishTutorialStep(group); });
    EnableAllItemInput(false);
    co_await engine::Tasks::WaitUntil(
        [this, ax, ay, bx, by] { return board_->GetCell(ax, ay) && board_->GetCell(bx, by); });
    // The all-off pass above runs first; the step's own item is switched on after it.
    co_await engine::Tasks::NextFrame();
    engine::Ref<BoardCellBehaviour> a(board_->GetCell(ax, ay));
    engine::Ref<BoardCellBehaviour> b(board_->GetCell(bx, by));
    if (!a->Item() || !b->Item()) {
        engine::Log::Warn(kSource, "the items of step {} are not on the board", step);
        // Nothing to merge: the board goes back to the player rather than staying shut.
        EnableAllItemInput(true);
        co_return;
    }
    if (step == 3) {
        if (auto* generator = board_->FindItem(kGeneratorGroup, kGeneratorValue)) {
            generator->StopPressDownThrottle();
        }
    }
    PrepareItem(*a);
    PrepareItem(*b);
    a->Item()->SetInputEnable(true);
    a->ForceMergeTarget = b;
    auto& focus = *focus_;
    focus.SetTarget(&a->Item()->gameObject(), &b->Item()->gameObject(), Hole(450), {});
    if (step == 0 || !isInitOpenTuto_) {
        co_await engine::Tasks::Delay(kPointerWarmUp);
    }
    if (!a || !b || !a->Item() || !b->Item() || TutorialIdx() != step) {
        co_return;
    }
    focus.SetPointer(&a->Item()->gameObject(), &b->Item()->gameObject())
        .ShowMsg(message, "")
        .SetFocusHit(false);
    focus.Open();
}

void HandleInGameTutorial::GeneratorTap() {
    GameAnalytics::CustomEvent(kGeneratorMessage, false);
    generated_ = GameEvents::OnGenerateBoardItem().Subscribe(
        [this](const BoardItemProperty&) { OnFinishTutorialStep(0); });
    moved_ = GameEvents::OnMovedBoardItem().Subscribe(
        [this](BoardItemBehaviour& item) { OnPinnedItem(item); });
    EnableAllItemInput(false);
    engine::Ref<HandleInGameTutorial> self(this);
    // After the all-off pass.
    engine::StartTask(*this, [](engine::Ref<HandleInGameTutorial> self) -> engine::Task<> {
        co_await engine::Tasks::NextFrame();
        if (!self || TutorialIdx() != 2) {
            co_return;
        }
        auto* generator = self->board_->FindItem(kGeneratorGroup, kGeneratorValue);
        if (generator == nullptr) {
            engine::Log::Warn(kSource, "no coffee machine to tap; the board is the player's");
            self->OnFinishTutorialStep(0);
            co_return;
        }
        generator->SetInputEnable(true);
        generator->PreventDrag = true;
        generator->Select();
        self->focus_->SetTarget(&generator->gameObject(), Hole(400), {})
            .SetPointer()
            .ShowMsg(kGeneratorMessage, "")
            .SetFocusHit(false);
        self->focus_->Open();
    }(self));
}

void HandleInGameTutorial::OnPinnedItem(BoardItemBehaviour& item) {
    if (TutorialIdx() != 2 || item.Group() != kGeneratorGroup || item.Value() != kGeneratorValue ||
        !focus_) {
        return;
    }
    item.SetInputEnable(true);
    focus_->SetTarget(&item.gameObject(), Hole(220), {})
        .SetPointer()
        .ShowMsg(kGeneratorMessage, "")
        .SetFocusHit(false);
    focus_->Open();
}

engine::Task<> HandleInGameTutorial::FirstOrder() {
    GameAnalytics::CustomEvent(kOrderMessage, false);
    co_await engine::Tasks::WaitUntil([] { return FirstOrderCell() != nullptr; });
    engine::Ref<UIOrderListCell> cell(FirstOrderCell());
    EnableAllItemInput(false);
    cell->UpdateCompleteBtn();
    // The hole goes where the button has come to rest on screen.
    // Built before it is awaited: GCC 12 may destroy the temporaries of a co_await expression
    // twice, and this one holds a handle.
    auto settled = engine::Tasks::WaitUntil([cell] {
        auto* body = cell ? cell->CompleteBtn() : nullptr;
        return !cell || (body != nullptr && body->activeInHierarchy() &&
                         body->transform().localScale().x >= 1);
    });
    co_await std::move(settled);
    auto* button = cell ? cell->CompleteBtn() : nullptr;
    if (button == nullptr) {
        EnableAllItemInput(true);
        co_return;
    }
    engine::Ref<HandleInGameTutorial> self(this);
    const int64_t sales = UserAPI::GetPassData().salesCount;
    focus_->SetTarget(button, Hole(400), [self, cell] {
        if (cell) {
            cell->OnClickComplete();
        }
        if (self && TutorialIdx() == 4) {
            self->OnFinishTutorialStep(0);
            if (auto* generator = self->board_->FindItem(kGeneratorGroup, kGeneratorValue)) {
                generator->VisibleGuideCursor(true);
            }
        }
    });
    focus_->SetPointer().ShowMsg(kOrderMessage, "");
    focus_->Open();
    // A delivery made another way (the bar's own button, a script) ends the step as well.
    co_await engine::Tasks::WaitUntil(
        [sales] { return UserAPI::GetPassData().salesCount > sales || TutorialIdx() != 4; });
    if (TutorialIdx() == 4) {
        OnFinishTutorialStep(0);
    }
}

void HandleInGameTutorial::GoToStreetStep() {
    streetGuideShown_ = false;
    // This step leads the way to the street; the street button's own spotlight would say the
    // same a second time.
    GameUnlockContents::FinishTutorial("outgame");
    EnableAllItemInput(true);
    gold_ = GameEvents::OnChangedGold().Subscribe([this](int64_t) { OnChangedGold(); });
    OnChangedGold();
}

void HandleInGameTutorial::OnChangedGold() {
    auto* links = GameRun::FindCurrent<IOrderBarLinks>();
    if (TutorialIdx() != 5 || streetGuideShown_ || links == nullptr ||
        !links->IsPurchasableAnything()) {
        return;
    }
    engine::StartTask(*this, ProgressGotoOutGameTutorial());
}

engine::Task<> HandleInGameTutorial::ProgressGotoOutGameTutorial() {
    GameAnalytics::CustomEvent(kStreetMessage, false);
    UserAPI::GetContentsData().UnLockContents.insert_or_assign(UnLockContent::OutGame, true);
    auto* bar = Bar();
    if (!ViewSwitch::IsInGame() || bar == nullptr) {
        co_return;
    }
    streetGuideShown_ = true;
    bool scrolled = false;
    bar->ScrollFirst([&scrolled] { scrolled = true; });
    co_await engine::Tasks::WaitUntil([&scrolled] { return scrolled; });
    co_await engine::Tasks::Delay(kStreetGuideDelay);
    bar = Bar();
    auto* cell = bar != nullptr && bar->outGameCell ? bar->outGameCell.get() : nullptr;
    if (cell == nullptr || !cell->activeInHierarchy() || TutorialIdx() != 5) {
        // Nothing to point at yet: the next gold change tries again.
        streetGuideShown_ = false;
        co_return;
    }
    // A feature's spotlight on screen goes first.
    co_await engine::Tasks::WaitUntil([this] { return !focus_ || !focus_->IsShowingOrQueued(); });
    if (!focus_ || TutorialIdx() != 5) {
        streetGuideShown_ = false;
        co_return;
    }
    auto* target =
        cell->transform().childCount() > 0 ? &cell->transform().GetChild(0)->gameObject() : cell;
    EnableAllItemInput(false);
    engine::Ref<HandleInGameTutorial> self(this);
    focus_->SetTarget(target, Hole(450), [self] {
        if (!self || TutorialIdx() != 5) {
            return;
        }
        self->OnFinishTutorialStep(0);
        if (auto* bar = Bar()) {
            bar->OnClickOutGame();
        }
        self->EnableAllItemInput(true);
    });
    focus_->SetPointer().ShowMsg(kStreetMessage, "");
    focus_->Open();
}

void HandleInGameTutorial::HireManagerStep() {
    EnableAllItemInput(true);
    engine::StartTask(*this, WatchHireSpot());
}

engine::Task<> HandleInGameTutorial::WatchHireSpot() {
    // The street shows a hire spot once a floor is fully decorated, also one made before this
    // step began (a restart at this step); the guide points at it whenever the street shows it
    // and nothing else is highlighted.
    engine::GameObject* spot = nullptr;
    while (TutorialIdx() == 6) {
        co_await engine::Tasks::WaitUntil([this, &spot] {
            if (TutorialIdx() != 6) {
                return true;
            }
            spot = ViewSwitch::IsInGame() ? nullptr : engine::GameObject::Find("btnHire");
            return spot != nullptr && spot->activeInHierarchy() && focus_ &&
                   !focus_->IsShowingOrQueued();
        });
        if (TutorialIdx() != 6 || spot == nullptr) {
            co_return;
        }
        ProgressHireManager(*spot);
        co_await engine::Tasks::WaitUntil(
            [this] { return !focus_ || !focus_->IsShowingOrQueued(); });
    }
}

void HandleInGameTutorial::ProgressHireManager(engine::GameObject& target) {
    if (TutorialIdx() != 6 || !focus_) {
        return;
    }
    GameAnalytics::CustomEvent(kHireMessage, false);
    if (auto* front = ViewController::GetFocusedView(); front && front != focus_.get()) {
        front->Close();
    }
    engine::Ref<HandleInGameTutorial> self(this);
    engine::Ref<engine::GameObject> spot(&target);
    focus_->SetTarget(&target, Hole(500), [self, spot] {
        if (!self || TutorialIdx() != 6) {
            return;
        }
        self->OnFinishTutorialStep(0);
        // The first wage is made up when the diamonds earned so far fall short of it (the
        // first levels and the finished floor's reward may not reach it), so the guided hire
        // can always be made; then the tap goes on to the spot and opens the hire screen.
        auto* frame =
            spot && spot->transform().parent()
                ? spot->transform().parent()->gameObject().GetComponent<OutGameBuildFrame>()
                : nullptr;
        auto* build = frame ? frame->GetBuild() : nullptr;
        auto* wallet = UserController::Instance();
        if (build != nullptr && wallet != nullptr) {
            const int64_t short_ = build->Character().CostDia() - UserAPI::GetAssetData().Dia;
            if (short_ > 0) {
                engine::Log::Info(kSource, "the first manager's wage: {} diamonds made up", short_);
                wallet->AddDia(short_);
            }
        }
        if (auto* button = spot ? spot->GetComponent<engine::Button>() : nullptr) {
            button->Press();
        }
    });
    focus_->SetPointer().ShowMsg(kHireMessage, "");
    focus_->Open();
}

void HandleInGameTutorial::Unsubscribe() {
    merged_ = {};
    generated_ = {};
    moved_ = {};
    gold_ = {};
}

void HandleInGameTutorial::OnFinishTutorialStep(int32_t) {
    UserAPI::UpdateLogData(kIndexKey, TutorialIdx() + 1);
    // Stored at once (on the next frame, once the merge or delivery that ended the step has
    // changed the record): the board keeps its cells as they change, and a step stored behind
    // them would, after the game is killed, start again on a board that no longer fits it.
    engine::Ref<HandleInGameTutorial> self(this);
    engine::MainThread::Post([self] {
        if (!self || !UserAPI::IsLoaded()) {
            return;
        }
        try {
            UserAPI::SaveAllData(false);
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "saving the tutorial's step failed: {}", e.what());
            ExceptionLogger::LogException(e);
        }
    });
    Unsubscribe();
    EnableAllItemInput(false);
    engine::StartTask(*this, ProgressTutorial());
    if (focus_ && focus_->IsShowingOrQueued()) {
        focus_->Close();
    }
}

} // namespace game
