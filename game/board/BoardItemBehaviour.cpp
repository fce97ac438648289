/*
 * Runs a single item on the merge board, from being built as a stack of picture layers to being
 * pressed, dragged, dropped, levelled up, bubbled and destroyed. Pointer callbacks turn a press
 * into a tap, a held repeat or a drag, and hand the outcome to the board's shared click, drag and
 * collision handlers. The selection lives in the controller, so two items learn of each other
 * through SelectedItem(). SetProp sets the identity and what derives from it, while UpdateItem
 * applies the picture, which lets a level-up swap the two at different moments. Box, freeze and
 * bubble are separate states that restrict input and tinting.
 */
#include "game/board/BoardItemBehaviour.h"

#include <cmath>
#include <random>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemClickHandler.h"
#include "game/board/BoardItemCollisionHandler.h"
#include "game/board/BoardItemDragHandler.h"
#include "game/board/BoardLayers.h"
#include "game/board/BoardMagicArt.h"
#include "game/board/BoardMagicPotItemBehaviour.h"
#include "game/board/BoardMagicTool.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/EventPassParticles.h"
#include "game/board/UIGameInventory.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameSound.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/art/GameArt.h"
#include "game/ui/InGameBubbleMessage.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kSource = "BoardItemBehaviour";
// The item that replaces an expired bubble, and the guide cursor's generator.
constexpr int32_t kExpiredBubbleGroup = 501;
constexpr int32_t kGuideGroup = 200;
constexpr int32_t kGuideValue = 3;
// A percentage: SetEventPass draws a number from 0 to 99 and marks the item when it is below this.
constexpr int kEventPassChance = 25;

// Bubble finish times are stored in these same ticks, so the two can be subtracted directly.
int64_t NowTicks() {
    return TimeProvider::Now().Ticks();
}

// The alpha tells two greys apart: frozen items use 0.8, items switched off by SetItemActivate use
// 0.5.
engine::Color Grey(float alpha) {
    return {0.5f, 0.5f, 0.5f, alpha};
}

} // namespace

BoardItemBehaviour::BoardItemBehaviour() = default;
BoardItemBehaviour::~BoardItemBehaviour() = default;

BoardItemBehaviour* BoardItemBehaviour::SelectedItem() {
    // The main board's selection lives with its controller; there is one board per run.
    auto* board = BoardController::Current();
    return board ? board->SelectedItem() : nullptr;
}

bool BoardItemBehaviour::IsOrigin() const {
    return prop_->mergeItemType == MergeItemType::Origin;
}

bool BoardItemBehaviour::IsMagicPot() const {
    return prop_->mergeItemType == MergeItemType::MagicPot;
}

bool BoardItemBehaviour::IsMagicToolItem() const {
    auto t = prop_->mergeItemType;
    // Relies on the enum order: whatever lies between Wand and Opener counts as a tool, so a
    // non-tool kind must not be inserted there. Dart is tested by itself.
    return (t >= MergeItemType::MagicTool_Wand && t <= MergeItemType::MagicTool_Opener) ||
           t == MergeItemType::MagicTool_Dart;
}

bool BoardItemBehaviour::IsConsumeItem() const {
    auto t = prop_->mergeItemType;
    return t == MergeItemType::Energy || t == MergeItemType::Star || t == MergeItemType::Gold ||
           t == MergeItemType::Dia;
}

// --- input ---------------------------------------------------------------------------------

Vec2 BoardItemBehaviour::PointerScreen() const {
    return engine::Input::Get().mousePosition();
}

// Selects the item and arms a tap, a hold or a drag; OnPointerMove and OnPointerUp decide which
// one it becomes. Boxed and frozen items ignore the press, while a bubble can still be selected.
void BoardItemBehaviour::OnPointerDown() {
    if (putting_ || !InputEnable || IsBox || IsFreeze) {
        return;
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    GameEvents::SelectItem().Raise();
    // Has to come before SetSelectedItem below: it finds the earlier item through SelectedItem()
    // to hide that item's cursor, and would find this one instead if the selection had already
    // moved.
    VisibleSelectedCursor(true);
    auto* previous = SelectedItem();
    // SelectedCount tells a first press from a repeated one. Pressing an unselected item leaves
    // its count alone, pressing it again while selected adds 1, and pressing another item puts the
    // old one back to 0.
    if (previous != nullptr && previous != this) {
        previous->SelectedCount = 0;
    } else if (previous == this) {
        ++SelectedCount;
    }
    if (Board) {
        Board->SetSelectedItem(this);
    }
    // The drop of this press is resolved against where the item is now, never against a cell
    // an earlier drag left behind.
    collideCell_ = WrappedCell;
    // A bubble answers on the press itself and returns before pointerDown_ is set, so this press
    // arms neither a drag nor the hold repeat.
    if (IsBubble()) {
        HandleClick();
        return;
    }
    pointerDown_ = true;
    inputPosition_ = PointerScreen();
    if (Board && Board->bubbleMessage) {
        Board->bubbleMessage->Hide();
    }
    VisibleGuideCursor(false);
    if (sprItemObject) {
        Tweens::Kill(&sprItemObject->transform());
        Tweens::Scale(sprItemObject->transform(), 1.4f, 0.2f);
    }
    // Holding an origin item repeats its click. The flag must be set before the task starts,
    // because the task gives up when it finds it cleared.
    if (IsOrigin()) {
        StopPressDownThrottle();
        throttleRunning_ = true;
        StartTask(*this, PressDownThrottle());
    }
}

// Waits kThrottleDelay, then clicks once per kThrottleInterval until the pointer is released, a
// drag begins or the flag is cleared.
engine::Task<> BoardItemBehaviour::PressDownThrottle() {
    auto wait = engine::Tasks::Delay(kThrottleDelay);
    co_await wait;
    // The press may have ended or become a drag during the wait, so the state is read again before
    // the first repeat.
    if (!throttleRunning_ || !pointerDown_ || dragging_) {
        throttleRunning_ = false;
        co_return;
    }
    // From here OnPointerMove refuses to start a drag, and OnPointerUp skips its own click so that
    // the release does not add one more.
    throttling_ = true;
    while (throttleRunning_ && pointerDown_ && !dragging_) {
        // HandleClick runs the after-selected action for a count above 0. Fixing it at 1 makes
        // each repeat act, even when the hold began on an item that was not selected yet.
        SelectedCount = 1;
        HandleClick();
        auto next = engine::Tasks::Delay(kThrottleInterval);
        co_await next;
    }
    throttling_ = false;
    throttleRunning_ = false;
}

void BoardItemBehaviour::StopPressDownThrottle() {
    throttleRunning_ = false;
    if (sprItemObject) {
        Tweens::Scale(sprItemObject->transform(), 1.f, 0.15f);
    }
}

// Turns a press into a drag once the pointer has moved more than kDragThreshold. After that
// dragging_ blocks this method, and Update moves the item.
void BoardItemBehaviour::OnPointerMove() {
    if (putting_ || PreventDrag || !pointerDown_ || throttling_ || dragging_) {
        return;
    }
    // Measured from the press point, so a slow drag starts as surely as a quick one.
    if ((PointerScreen() - inputPosition_).Length() > kDragThreshold) {
        SetOrder(kOrderDrag);
        dragging_ = true;
        if (onDragStart) {
            onDragStart(*this);
        }
        VisibleSelectedCursor(false);
        if (Board) {
            Board->DragHandler().DragStart(*this);
        }
    }
    GameEvents::SelectItem().Raise();
}

// Settles the press in a fixed order: choose the target cell, offer the item to the inventory,
// resolve the drop, end the drag, and only then treat the release as a tap.
void BoardItemBehaviour::OnPointerUp() {
    if (putting_ || !InputEnable) {
        return;
    }
    // Kept in a local because dragging_ is cleared further down, before the tap test that still
    // needs to know.
    bool dragged = dragging_;
    if (dragged) {
        VisibleSelectedCursor(true);
        CheckGuideCursor();
    }
    if (sprItemObject) {
        Tweens::Kill(&sprItemObject->transform());
        auto seq = Tweens::Sequence();
        seq.Append(Tweens::Scale(sprItemObject->transform(), 0.8f, 0.15f));
        seq.Append(Tweens::Scale(sprItemObject->transform(), 1.f, 0.15f));
    }
    pointerDown_ = false;
    SetOrder(kOrderRest);

    // Only a drag can land anywhere but the item's own cell, and only on a cell the item still
    // covers as it is let go.
    BoardCellBehaviour* own = WrappedCell.get();
    BoardCellBehaviour* target = own;
    if (dragged && collideCell_ && collider && collideCell_.get() != own) {
        auto* area = collideCell_->gameObject().GetComponent<engine::Collider2D>();
        if (area != nullptr && collider->IsTouching(*area)) {
            target = collideCell_.get();
        }
    }
    // Let go over the inventory's icon, the item is put away unless the icon refuses it; a
    // refused item drops on the board as usual.
    bool stored = false;
    // Limited to the main board, because the inventory icon is looked up globally and an item may
    // belong to another board.
    if (dragged && Board && Board.get() == BoardController::Current()) {
        if (auto* icon = UIGameInventory::Current()) {
            stored = icon->HandleDrop(*this);
        }
    }
    std::exception_ptr failure;
    // A plain tap also passes through here, with target equal to own. A stored item skips the
    // resolver.
    if (Board && !stored) {
        try {
            Board->CollisionHandler().HandlePutCollide(own, target);
        } catch (...) {
            // Held back instead of thrown at once, so that the drag clean-up below runs first.
            failure = std::current_exception();
        }
    }

    // The drag ends whatever the drop did, so a failed drop never leaves the item following
    // the pointer or refusing the next press.
    if (dragged) {
        if (Board) {
            Board->DragHandler().DragFinish(*this);
        }
        dragging_ = false;
        if (onDragStop) {
            onDragStop(*this);
        }
        GameEvents::SelectItem().Raise();
    }
    if (failure) {
        // Puts the item back on its cell after a failed drop, but only if that cell still lists
        // it, as the resolver may have changed the cell before it failed.
        if (WrappedCell && WrappedCell->Item() == this) {
            WrappedCell->PinItem(this, true, {});
        }
        throttling_ = false;
        std::rethrow_exception(failure);
    }

    // A release beyond the threshold is no tap even when no drag started, which can happen while
    // PreventDrag is set.
    if (!throttling_ && (PointerScreen() - inputPosition_).Length() <= kDragThreshold && !dragged) {
        HandleClick();
        auto kind = prop_->mergeItemType;
        // A count of 1 or more means the item was already selected when pressed. Energy, star,
        // gold and dia then collect at any level, a customer quest item only when it has no next
        // level.
        if (SelectedCount >= 1 &&
            (IsConsumeItem() || (kind == MergeItemType::CustomerQuest && !IsUpgradePossible()))) {
            HandleDoubleClick();
        }
    }
    // A top-level currency or quest item is collected by a double tap: say so at the item.
    if (!throttling_ && prop_ && !IsUpgradePossible() &&
        (IsConsumeItem() || prop_->mergeItemType == MergeItemType::CustomerQuest) && Board &&
        gameObject().activeInHierarchy()) {
        Board->ShowMessage("vl_doubleClick", transform().position());
    }
    throttling_ = false;
    throttleRunning_ = false;
}

// Keeps a dragged item under the pointer and ends a bubble whose time has run out.
void BoardItemBehaviour::Update() {
    if (dragging_) {
        if (auto* camera = engine::Camera::main()) {
            Vec3 world = camera->ScreenToWorldPoint({PointerScreen().x, PointerScreen().y, 0});
            // A lower z is nearer the camera, so -3 holds the dragged item in front of layers
            // lying near 0.
            transform().SetPosition({world.x, world.y, -3});
        }
    }
    // A playing ad holds the expiry back. Testing for a finish time above 0 is needed because an
    // item without a bubble also has a negative remainder.
    if (BubbleFinishTime > 0 && !isAdPlaying_ && RemainBubbleTicks() < 0) {
        // Cleared first, so this branch runs once per bubble and IsBubble() is already false for
        // the replacement, the save and the click below.
        BubbleFinishTime = 0;
        if (goBubble) {
            goBubble->SetActive(false);
            ShowBurst(effBubbleUnlock.get());
            GameSound::Vibrate(GameSound::VibeOptions::Pop);
            GameSound::PlayEffect("unlockBubble", 0.5f);
        }
        if (goAd) {
            goAd->SetActive(false);
        }
        ReplacementItem(kExpiredBubbleGroup, 1);
        if (WrappedCell && Board) {
            Board->SaveData(WrappedCell->X(), WrappedCell->Y(), false);
        }
        if (SelectedItem() == this) {
            HandleClick();
        }
    }
}

void BoardItemBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!dragging_ || other == nullptr ||
        !other->gameObject().CompareTag(BoardCellBehaviour::kTag)) {
        return;
    }
    if (auto* cell = other->gameObject().GetComponent<BoardCellBehaviour>()) {
        // The cell entered last becomes the drop candidate, even if the item overlaps several.
        collideCell_ = cell;
        HoverTest(*cell, true);
    }
}

void BoardItemBehaviour::OnTriggerExit2D(engine::Collider2D* other) {
    if (!dragging_ || other == nullptr ||
        !other->gameObject().CompareTag(BoardCellBehaviour::kTag)) {
        return;
    }
    if (auto* cell = other->gameObject().GetComponent<BoardCellBehaviour>()) {
        // The candidate in collideCell_ is kept on leaving; OnPointerUp checks that the colliders
        // still touch before it uses it.
        HoverTest(*cell, false);
    }
}

// Lights a cell the dragged item could act on: a merge, a tool over an active item, or a pot that
// accepts it. Leaving switches the light off without asking why it was on.
void BoardItemBehaviour::HoverTest(BoardCellBehaviour& cell, bool entering) {
    if (!entering) {
        cell.VisibleMergeEffect(false);
        return;
    }
    if (&cell == WrappedCell.get() || !Board || !WrappedCell) {
        return;
    }
    if (Board->CollisionHandler().CheckMergeAvailable(cell, *WrappedCell)) {
        cell.VisibleMergeEffect(true);
    } else if (IsMagicToolItem() && cell.Item() != nullptr && cell.Item()->Activate) {
        // The cast yields null for an empty cell as well as for an ordinary item, so neither needs
        // a separate test.
        cell.VisibleMergeEffect(true);
    } else if (auto* pot = dynamic_cast<BoardMagicPotItemBehaviour*>(cell.Item());
               pot && pot->Pot() && pot->Pot()->IsPotMergeable(*this)) {
        cell.VisibleMergeEffect(true);
    }
}

// --- taps ----------------------------------------------------------------------------------

void BoardItemBehaviour::HandleClick() {
    if (SelectedCount > 0) {
        HandleActionAfterSelected();
    }
    if (Board) {
        Board->ClickHandler().Click(*this);
    }
    VisibleGuideCursor(false);
}

void BoardItemBehaviour::HandleDoubleClick() {
    if (InputEnable && Board) {
        Board->ClickHandler().DoubleClick(*this);
    }
}

// Selects from code what a press would select. The raised count makes the next HandleClick run the
// after-selected action.
void BoardItemBehaviour::Select() {
    VisibleSelectedCursor(true);
    if (Board) {
        Board->SetSelectedItem(this);
    }
    ++SelectedCount;
    GameEvents::SelectItem().Raise();
}

// --- identity ------------------------------------------------------------------------------

void BoardItemBehaviour::SetProp(const BoardItemProperty* itemProps) {
    if (itemProps == nullptr) {
        return;
    }
    prop_ = itemProps;
    gameObject().SetName("BoardItem");
    // No next row means the item is at its top level; IsUpgradePossible, LevelUp and the
    // last-value badge build on this.
    upgradeProp_ = Mgr ? Mgr->GetNextValueProp(prop_->group, prop_->value) : nullptr;
    if (goLastValue) {
        goLastValue->SetActive(upgradeProp_ == nullptr);
    }
    if (prop_->mergeItemType == MergeItemType::CustomerQuest && upgradeProp_ == nullptr) {
        GameSound::PlayEffect("customQuestMerge", 0.5f);
    }
    // One hundredth of the reward with the fraction dropped: a reward of 250 sells for 2, and one
    // of 99 for 0.
    salePrice_ = static_cast<int32_t>(static_cast<float>(prop_->reward) * 0.01f);
    // Rebuilt on each identity change, since the tool is created from the kind and value; an item
    // that stops being a tool ends up with none.
    magicTool_.reset();
    if (IsMagicToolItem()) {
        magicTool_ = std::make_unique<BoardMagicTool>(*this, prop_->mergeItemType, prop_->value);
        OpenNewMagicItem(prop_->mergeItemType);
    }
    VisibleGuideCursor(false);
    // Early in the tutorial each origin item is reported, later only those of value 3 or more. At
    // index 7, for example, value 2 is passed over and value 3 is added.
    if (IsOrigin() && (UserAPI::GetLogData("tutorial/idx", 0) < 5 || prop_->value >= 3)) {
        if (auto* links = IBoardLinks::Current()) {
            links->AddOrderOrigin(prop_->group);
        }
    }
    if (UserAPI::IsLoaded()) {
        auto& collection = UserAPI::GetCollectionData().boardCollection;
        // try_emplace reports true only when the key was absent, so the new-origin popup opens on
        // the first sight of that group and value.
        bool firstSight =
            collection.try_emplace(ItemIdentity::Text(prop_->group, prop_->value), true).second;
        if (firstSight && IsOrigin()) {
            UIOpenInfoView::OpenNewOriginItem(*prop_);
        }
    }
    GameEvents::OnChangedPass().Raise();
    GameEvents::OnGetBoardItem().Raise(*this);
    // Runs last, when the row, next level, price and tool are all in place.
    OnInit();
}

void BoardItemBehaviour::OpenNewMagicItem(MergeItemType type) {
    auto name = GameUnlockContents::UnLockMagicItems(type);
    auto* views = UIViews::Instance();
    // Returns before the log is written, so an introduction that cannot be shown now is still due
    // the next time such a tool appears.
    if (name.empty() || !UserAPI::IsLoaded() || views == nullptr ||
        views->Find(UIOpenInfoView::kBookName) == nullptr) {
        return;
    }
    const std::string key = "magic_" + name;
    if (UserAPI::GetLogData(key, 0) == 1) {
        return;
    }
    UserAPI::UpdateLogData(key, 1);
    UIOpenInfoView::OpenItemBook(prop_->group, prop_->value, false);
    // The tool's own popup, with its clip, follows once the book is closed.
    UIOpenInfoView::OpenNewMagicItem(*prop_);
}

void BoardItemBehaviour::UpdateItem() {
    if (sprItem && prop_) {
        sprItem->SetSprite(
            engine::Resources::Load(std::string(GameArt::kItemPrefix) + prop_->resource));
    }
    CheckGuideCursor();
}

// Changes identity and picture at once, without an animation or a save; Update saves the cell
// itself afterwards. An unknown row, or one with group 0, leaves the item as it is.
void BoardItemBehaviour::ReplacementItem(int32_t group, int32_t value) {
    const BoardItemProperty* row = Mgr ? Mgr->GetItemProp(group, value) : nullptr;
    if (row == nullptr || row->group == 0) {
        return;
    }
    SetProp(row);
    UpdateItem();
}

// Moves the item to its next level. Identity, events and the manager's count change at once, while
// the picture follows when the shrink ends.
void BoardItemBehaviour::LevelUp() {
    if (upgradeProp_ == nullptr || Mgr == nullptr) {
        return;
    }
    // Blocks presses and switches the collider off until the callback below, 0.15 seconds later.
    SetPutting(true);
    OnLevelUpStart();
    SetProp(upgradeProp_);
    SetEventPass(false, true);
    // SetProp has just looked up the level after the new one, so null here means this step reached
    // the top. Going from 4 to 5 in a chain of 5 gives the stronger vibration.
    if (upgradeProp_ == nullptr) {
        GameSound::Vibrate(GameSound::VibeOptions::Peek);
    }
    GameEvents::SelectItem().Raise();
    GameEvents::OnGenerateBoardItem().Raise(*prop_);

    // Pop: shrink away, show the new picture, bounce back; on real time like every board pop.
    Tweens::Kill(&transform());
    // The item can be destroyed while the tween runs; the reference then tests false and the
    // callback does nothing.
    engine::Ref<BoardItemBehaviour> self(this);
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::Scale(transform(), 0.f, 0.15f));
    seq.AppendCallback([self] {
        if (self) {
            self->SetPutting(false);
            self->UpdateItem();
        }
    });
    seq.Append(Tweens::Scale(transform(), 1.3f, 0.2f).SetEase(Ease::OutCirc));
    seq.Append(Tweens::Scale(transform(), 1.f, 0.23f).SetEase(Ease::OutCirc));
    seq.SetUpdate(engine::TimeKind::Real);

    if (Board) {
        Board->ClickHandler().Click(*this);
    }
    VisibleSelectedCursor(true);
    OnUpgrade();
    Mgr->UpgradeItem(prop_->group, prop_->value);
}

// --- states --------------------------------------------------------------------------------

void BoardItemBehaviour::SetBox(bool value) {
    if (!goBox) {
        return;
    }
    if (sprItemObject) {
        sprItemObject->SetActive(!value);
    }
    goBox->SetActive(value);
    IsBox = value;
}

// Opening a box leaves the item frozen, not free. The picture SetBox hid returns after a short
// wait, once the burst has begun.
void BoardItemBehaviour::ClearBox() {
    if (!IsBox || !goBox) {
        return;
    }
    IsBox = false;
    goBox->SetActive(false);
    ShowBurst(effExplosion.get());
    SetFreezeItem(true);
    StartTask(*this, ShowAfterBoxOpens());
}

engine::Task<> BoardItemBehaviour::ShowAfterBoxOpens() {
    auto wait = engine::Tasks::Delay(0.3f);
    co_await wait;
    if (sprItemObject) {
        sprItemObject->SetActive(true);
        // Starts from zero because the picture was hidden at its former size and would otherwise
        // appear without growing.
        sprItemObject->transform().SetLocalScale({0, 0, 1});
        Tweens::Scale(sprItemObject->transform(), 1.f, 0.3f).SetEase(Ease::OutBack);
    }
}

void BoardItemBehaviour::SetFreezeItem(bool value) {
    IsFreeze = value;
    if (sprItem) {
        sprItem->SetColor(value ? Grey(0.8f) : engine::Color::White());
    }
    if (goFreeze) {
        goFreeze->SetActive(value);
    }
}

// A non-zero finish time puts the item in a bubble, zero pops it. Type 1 shows the ad badge.
void BoardItemBehaviour::SetBubble(int64_t finishTicks, int32_t bubbleItemType, bool isAd) {
    if (finishTicks != 0) {
        BubbleType = bubbleItemType;
        BubbleFinishTime = finishTicks;
        if (goAd) {
            goAd->SetActive(bubbleItemType == 1);
        }
        if (goBubble) {
            goBubble->SetActive(true);
        }
        if (effBubbleUnlock) {
            effBubbleUnlock->SetActive(false);
        }
        GameEvents::OnBubbleOrderReCheck().Raise(*prop_);
        // An item that has not been placed yet has no cell record to write, so saving waits until
        // it has a cell.
        if (WrappedCell && Board) {
            Board->SaveData(WrappedCell->X(), WrappedCell->Y(), false);
        }
        return;
    }
    // Must precede the order check below, so that the cell sees an item that is no longer a
    // bubble.
    BubbleFinishTime = 0;
    if (goBubble) {
        goBubble->SetActive(false);
    }
    ShowBurst(effBubbleUnlock.get());
    GameSound::Vibrate(GameSound::VibeOptions::Pop);
    if (isAd && Board) {
        // Timed by the board and capturing nothing, so the sound does not depend on this item
        // still existing.
        Board->StartDelayed(0.1f, [] { GameSound::PlayEffect("unlockBubble", 0.5f); });
    } else {
        GameSound::PlayEffect("unlockBubble", 0.5f);
    }
    if (goAd) {
        goAd->SetActive(false);
    }
    if (WrappedCell) {
        WrappedCell->CheckOrderItem();
    }
    if (auto* links = IBoardLinks::Current()) {
        links->SetDailyQuestProgress(GameActionType::Blast_BUBBLE_ITEM, 1);
    }
    GameEvents::OnGenerateBoardItem().Raise(*prop_);
}

int64_t BoardItemBehaviour::RemainBubbleTicks() const {
    return BubbleFinishTime - NowTicks();
}

bool BoardItemBehaviour::IsBubble() const {
    return BubbleFinishTime > 0;
}

void BoardItemBehaviour::SetItemActivate(bool value) {
    // Box, bubble and freeze keep their own look. The flag is stored regardless, and HoverTest
    // reads it for tools.
    if (!IsBox && !IsBubble() && !IsFreeze && sprItem) {
        sprItem->SetColor(value ? engine::Color::White() : Grey(0.5f));
    }
    Activate = value;
}

// Rolls or sets the event-pass mark. Even a successful roll counts only for an ordinary object of
// value 2 or more, outside a bubble, while a pass other than EnergyFever is active.
void BoardItemBehaviour::SetEventPass(bool isSetted, bool checkRandom) {
    if (IsOrigin() || !sprEventPass) {
        return;
    }
    if (checkRandom && !isSetted) {
        isSetted = std::uniform_int_distribution<int>(0, 99)(engine::Engine::Current().random()) <
                   kEventPassChance;
    }
    // The old mark is removed before the conditions are tested, so each early return below leaves
    // the item unmarked.
    sprEventPass->transform().SetLocalScale({0, 0, 1});
    sprEventPass->SetActive(false);
    passType_ = EventPassType::None;
    auto* links = IBoardLinks::Current();
    if (!isSetted || prop_->mergeItemType != MergeItemType::Object || prop_->value < 2 ||
        IsBubble() || links == nullptr) {
        return;
    }
    EventPassType type = EventPassType::None;
    if (!links->TryGetActiveEventPass(type, TimeProvider::Now()) ||
        type == EventPassType::EnergyFever) {
        return;
    }
    if (auto* sprite = sprEventPass->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetSprite(
            engine::Resources::Load(std::string("Img/EventPass/") + engine::EnumToString(type)));
    }
    sprEventPass->SetActive(true);
    Tweens::Scale(sprEventPass->transform(), EVENT_PASS_SIZE, 0.5f).SetEase(Ease::OutBack);
    passType_ = type;
}

void BoardItemBehaviour::GetEventPassReward() {
    if (!IsEventPassSetted()) {
        return;
    }
    // Pays one less than the item's value, so value 4 emits 3. This must read passType_ before it
    // is cleared below.
    if (auto* particles = IEventPassParticles::Current(); particles && prop_ && prop_->value > 1) {
        particles->EmitParticle(passType_, transform().position(), prop_->value - 1);
    }
    passType_ = EventPassType::None;
    SetEventPass(false, false);
}

// --- looks ---------------------------------------------------------------------------------

void BoardItemBehaviour::VisibleSelectedCursor(bool value) {
    if (!goSelectedCursor) {
        return;
    }
    if (value) {
        // The nested call passes false and so goes straight to the hiding branch; it cannot
        // recurse further.
        auto* other = SelectedItem();
        if (other != nullptr && other != this) {
            other->VisibleSelectedCursor(false);
        }
        auto& t = goSelectedCursor->transform();
        if (!goSelectedCursor->activeSelf()) {
            goSelectedCursor->SetActive(true);
            t.SetLocalScale({0, 0, 1});
            Tweens::Scale(t, 1.f, 0.3f).SetDelay(0.1f).SetEase(Ease::OutBack);
        } else {
            t.SetLocalScale({1, 1, 1});
        }
    } else {
        goSelectedCursor->SetActive(false);
    }
}

void BoardItemBehaviour::VisibleGuideCursor(bool value) {
    if (!goGuideCursor) {
        return;
    }
    auto& t = goGuideCursor->transform();
    // The pulse loops without end, so it has to be killed before the cursor is hidden or
    // restarted.
    Tweens::Kill(&t);
    goGuideCursor->SetActive(value);
    if (value) {
        t.SetLocalScale({1, 1, 1});
        Tweens::Scale(t, 1.3f, 0.3f).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void BoardItemBehaviour::VisibleLevel(bool value) {
    if (!txtLevel) {
        return;
    }
    txtLevel->SetActive(value);
    if (value && prop_) {
        BoardMagicArt::SetLabel(*txtLevel, "LV." + std::to_string(prop_->value), 0.1f, 0.15f,
                                kOrderRest);
    }
}

// Points at one particular generator until the log says something was spawned. Before the user
// data is loaded, nothing counts as spawned.
void BoardItemBehaviour::CheckGuideCursor() {
    bool spawned = UserAPI::IsLoaded() && GameLog::IsSpawned();
    VisibleGuideCursor(prop_ && prop_->group == kGuideGroup && prop_->value == kGuideValue &&
                       !spawned);
}

void BoardItemBehaviour::StartMergeAlert(BoardItemBehaviour& matchItem) {
    if (!sprItemObject) {
        return;
    }
    Vec3 d = matchItem.transform().position() - transform().position();
    Vec2 dir{d.x, d.y};
    float len = dir.Length();
    // Items at the same spot have no direction, so the nudge becomes zero instead of dividing by
    // zero. An offset of (3, 4) has length 5 and gives (0.6, 0.8), a move of about (0.08, 0.10).
    dir = len < 0.00001f ? Vec2{} : dir / len;
    mergeAlertSequence_.Kill();
    auto& t = sprItemObject->transform();
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(t, {0.13f * dir.x, 0.13f * dir.y, 0}, 0.3f));
    seq.Append(Tweens::Scale(t, 1.4f, 0.5f));
    // One pass lasts 0.8 seconds. Six alternating passes take 4.8 seconds and, being an even
    // number, end with the picture back at rest.
    seq.SetLoops(6, engine::LoopType::Yoyo);
    seq.OnComplete([] { GameEvents::SelectItem().Raise(); });
    mergeAlertSequence_ = seq;
}

// Killing the sequence leaves the picture wherever it was, so scale and position are restored by
// hand.
void BoardItemBehaviour::StopMergeAlert() {
    mergeAlertSequence_.Kill();
    if (sprItemObject) {
        sprItemObject->transform().SetLocalScale({1, 1, 1});
        sprItemObject->transform().SetLocalPosition({0, 0, 0});
    }
}

void BoardItemBehaviour::SetOrder(int order) {
    SetSortOrders(order);
}

void BoardItemBehaviour::SetSortOrders(int order) {
    // Hidden layers are included, so a box, bubble or cursor shown later already has the right
    // order. The layers share one order and are told apart by their z.
    for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetSortingOrder(order);
    }
}

void BoardItemBehaviour::SetPutting(bool value) {
    if (!collider) {
        return;
    }
    putting_ = value;
    collider->SetEnabled(!value);
}

void BoardItemBehaviour::ShowBurst(engine::GameObject* effect) {
    if (effect == nullptr) {
        return;
    }
    auto& t = effect->transform();
    // Stops an earlier burst, whose completion would otherwise hide the effect in the middle of
    // the new one.
    Tweens::Kill(&t);
    effect->SetActive(true);
    t.SetLocalScale({0.4f, 0.4f, 1});
    engine::Ref<engine::GameObject> ref(effect);
    Tweens::Scale(t, 1.4f, 0.35f).SetEase(Ease::OutQuad).OnComplete([ref] {
        if (ref) {
            ref->SetActive(false);
        }
    });
}

// --- life ----------------------------------------------------------------------------------

void BoardItemBehaviour::Start() {
    if (effExplosion) {
        effExplosion->SetActive(false);
    }
    // A freeze set between building and this first call must survive, so the frost is hidden only
    // for an unfrozen item.
    if (goFreeze && !IsFreeze) {
        goFreeze->SetActive(false);
    }
    CheckGuideCursor();
}

// Stops the hold repeat and the merge hint, and withdraws the item from the selection so that the
// bottom bar does not go on describing it.
void BoardItemBehaviour::OnDestroy() {
    onDragStart = nullptr;
    throttleRunning_ = false;
    mergeAlertSequence_.Kill();
    if (Board && Board->SelectedItem() == this) {
        Board->SetSelectedItem(nullptr);
        if (Board->onDescribe) {
            Board->onDescribe(nullptr);
        }
    }
    WrappedCell.reset();
}

} // namespace game

namespace game {

namespace {

// One picture layer of an item, in the item's own units, nearer the camera as `z` falls.
engine::GameObject* Layer(engine::Transform& parent, const char* name, std::string_view sprite,
                          float size, engine::Vec2 at, float z, bool active) {
    auto* go = engine::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition({at.x, at.y, z});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(sprite));
    renderer->SetSize({size, size});
    go->SetActive(active);
    return go;
}

} // namespace

// Creates the object with the behaviour its kind needs, adds the layers and applies the row. It
// sets no WrappedCell; placing the item is left to the caller.
BoardItemBehaviour* BoardItemBehaviour::Build(BoardController& board, const BoardItemProperty& prop,
                                              int64_t originId) {
    auto* go = engine::GameObject::Create("BoardItem", board.CellRoot());
    go->SetTag(kTag);
    go->SetLayer(BoardLayers::kItem);
    BoardItemBehaviour* item = nullptr;
    if (prop.mergeItemType == MergeItemType::Origin) {
        item = go->AddComponent<BoardOriginItemBehaviour>();
    } else if (prop.mergeItemType == MergeItemType::MagicPot) {
        item = go->AddComponent<BoardMagicPotItemBehaviour>();
    } else {
        item = go->AddComponent<BoardItemBehaviour>();
    }
    // Set before SetProp, which asks the manager for the next level.
    item->Board = &board;
    item->Mgr = &board.Mgr();
    item->OriginId = originId;
    auto* area =
        go->AddComponent<engine::BoxCollider2D>(engine::Vec2{kColliderSize, kColliderSize});
    // A trigger reports overlaps through the enter and exit callbacks without pushing other items
    // away.
    area->isTrigger = true;
    item->collider = area;

    auto& t = go->transform();
    std::string picture = std::string(GameArt::kItemPrefix) + prop.resource;
    auto* sprite = Layer(t, "sprItem", picture, 0.9f, {0, 0}, 0, true);
    item->sprItemObject = sprite;
    item->sprItem = sprite->GetComponent<engine::SpriteRenderer>();
    item->goBox = Layer(t, "goBox", BoardArt::kBoxCover, 0.92f, {0, 0}, -0.01f, false);
    item->goFreeze = Layer(t, "goFreeze", BoardArt::kFrost, 0.96f, {0, 0}, -0.02f, false);
    item->goBubble = Layer(t, "goBubble", GameArt::kBubblePath, 1.12f, {0, 0}, -0.03f, false);
    item->goAd = Layer(t, "goAd", BoardArt::kAd, 0.32f, {0.3f, 0.3f}, -0.04f, false);
    item->goLastValue =
        Layer(t, "goLastValue", BoardArt::kLastValue, 0.3f, {-0.32f, 0.32f}, -0.04f, false);
    item->goSelectedCursor =
        Layer(t, "goSelectedCursor", BoardArt::kCursor, 1.1f, {0, 0}, -0.05f, false);
    item->goGuideCursor = Layer(t, "goGuideCursor", BoardArt::kGuide, 1.0f, {0, 0}, -0.05f, false);
    item->effExplosion = Layer(t, "effExplosion", BoardArt::kBurst, 1.1f, {0, 0}, -0.06f, false);
    item->effBubbleUnlock =
        Layer(t, "effBubbleUnlock", BoardArt::kBurst, 1.1f, {0, 0}, -0.06f, false);
    // The picture here is a placeholder; SetEventPass loads the one for the active pass before
    // showing the layer.
    item->sprEventPass =
        Layer(t, "sprEventPass", "Img/EventPass/Mileage", 1.0f, {0.3f, -0.3f}, -0.04f, false);
    item->txtLevel = engine::GameObject::Create("txtLevel", &t);
    item->txtLevel->transform().SetLocalPosition({0, -0.36f, -0.045f});
    item->txtLevel->SetActive(false);

    // Comes after the layers exist, since it switches the last-value badge and the guide cursor.
    // The picture, box state and drawing order follow.
    item->SetProp(&prop);
    item->UpdateItem();
    item->SetBox(false);
    item->SetOrder(kOrderRest);
    return item;
}

} // namespace game
