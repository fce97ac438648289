/*
 * Runs the life of one item on an event board: its table row, its picture, and the press, drag and
 * release that move it. A press notes the start point, a large enough move lifts the item, Update
 * then carries it along with the pointer, and the release lets the board's drop rules decide or
 * pins it back. Row changes go through SetProp, which also selects the item and works out the next
 * level; UpdateItem must follow to change the picture. While putting_ is set, presses and moves
 * are ignored.
 */
#include "game/events/EventItemBehaviour.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardManager.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventCellBehaviour.h"
#include "game/events/EventMission.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// A dragged item is drawn a little larger, over the other cells.
constexpr float kDragScale = 1.4f;

} // namespace

EventItemBehaviour* EventItemBehaviour::SelectedItem() {
    auto* board = EventBoardController::Current();
    return board ? board->Selected() : nullptr;
}

// The board link and the capped marker are set before SetProp, because SetProp selects the item on
// the board and shows or hides the marker. A freshly built item is therefore the selected one,
// though its cursor starts hidden and it has no cell yet.
EventItemBehaviour* EventItemBehaviour::Build(EventBoardController& board,
                                              const BoardItemProperty& prop, engine::Vec2 size) {
    auto* go = UIFactory::Rect("item", &board.transform(), size);
    go->SetTag(kTag);
    auto* item = go->AddComponent<EventItemBehaviour>();
    item->board = &board;
    auto* cursor = UIFactory::Fill("goSelectedCursor", &go->transform(), {-6, -6}, {6, 6});
    UIFactory::Panel(cursor, engine::Color::FromRgba8(90, 170, 255, 230))->SetRaycastTarget(false);
    cursor->SetActive(false);
    item->goSelectedCursor = cursor;
    auto* picture = UIFactory::Fill("sprItem", &go->transform(), {4, 4}, {-4, -4});
    item->sprItem = picture->AddComponent<engine::Image>();
    item->sprItem->SetPreserveAspect(true);
    item->sprItem->SetRaycastTarget(false);
    auto* capped = UIFactory::Rect("goLastValue", &go->transform(), {size.x * 0.3f, size.y * 0.3f},
                                   {size.x * 0.33f, size.y * 0.33f});
    UIFactory::Panel(capped, engine::Color::FromRgba8(250, 200, 80))->SetRaycastTarget(false);
    item->goLastValue = capped;
    item->SetProp(&prop);
    item->UpdateItem();
    return item;
}

// The row must not be null and is kept by pointer, so it has to outlive the item. The picture is
// left alone, which lets LevelUp hold back the new one until the old has shrunk away.
void EventItemBehaviour::SetProp(const BoardItemProperty* itemProps) {
    prop_ = itemProps;
    if (board) {
        board->SetSelected(this);
    }
    auto& seen = UserAPI::GetCollectionData().boardCollection;
    // The underscore keeps pairs apart: group 1 value 12 gives "1_12", group 11 value 2 gives
    // "11_2".
    auto key = std::to_string(prop_->group) + "_" + std::to_string(prop_->value);
    if (!seen.contains(key)) {
        seen.insert_or_assign(key, true);
    }
    UpdateLastValue();
}

void EventItemBehaviour::UpdateItem() {
    if (sprItem && prop_) {
        sprItem->SetSprite(GameResLoader::BoardItem(prop_, false));
    }
}

// Without a mission there is no cap. With a current mission that asks for level 5, a level 4 item
// may still rise and a level 5 item may not.
bool EventItemBehaviour::CanUpgrade() const {
    auto* mission = board ? board->Mission() : nullptr;
    return mission == nullptr || mission->GetValue(prop_->value);
}

void EventItemBehaviour::UpdateLastValue() {
    const auto* next = board ? board->Mgr().GetNextValueProp(prop_->group, prop_->value) : nullptr;
    // Needs both a following row in the chain and room under the cap. The marker therefore shows
    // for the top of a chain as well as for an item held back by the mission.
    upgradeProp_ = next && CanUpgrade() ? next : nullptr;
    if (goLastValue) {
        goLastValue->SetActive(upgradeProp_ == nullptr);
    }
}

void EventItemBehaviour::LevelUp() {
    if (upgradeProp_ == nullptr) {
        return;
    }
    // SetProp also replaces upgradeProp_ with the row after the new one, so from here on prop_ is
    // the raised level.
    SetProp(upgradeProp_);
    // The pop: down to nothing, the new picture, up past its size and back, on real time.
    putting_ = true;
    // The callback runs about 0.15 seconds later, when the item may already be destroyed; the Ref
    // is tested there instead of using a bare this.
    engine::Ref<EventItemBehaviour> self(this);
    // Scaling the picture rather than the whole item keeps the pop apart from the drag scale,
    // which is set on the item's own transform.
    auto& picture = sprItem ? sprItem->transform() : transform();
    auto pop = engine::Tweens::Sequence();
    pop.Append(engine::Tweens::Scale(picture, 0.f, 0.15f).SetUpdate(engine::TimeKind::Real))
        .AppendCallback([self] {
            if (self) {
                // Touches work again as soon as the picture is swapped, while the remaining 0.43
                // seconds of growing and settling still play.
                self->putting_ = false;
                self->UpdateItem();
            }
        })
        .Append(engine::Tweens::Scale(picture, 1.3f, 0.2f)
                    .SetEase(engine::Ease::OutCirc)
                    .SetUpdate(engine::TimeKind::Real))
        .Append(engine::Tweens::Scale(picture, 1.f, 0.23f)
                    .SetEase(engine::Ease::OutCirc)
                    .SetUpdate(engine::TimeKind::Real));
    VisibleSelectedCursor(true);
    if (board) {
        board->Mgr().UpgradeItem(prop_->group, prop_->value);
    }
}

void EventItemBehaviour::VisibleSelectedCursor(bool show) {
    if (goSelectedCursor) {
        goSelectedCursor->SetActive(show);
    }
}

engine::Vec2 EventItemBehaviour::PointerScreen() const {
    return engine::Input::Get().mousePosition();
}

void EventItemBehaviour::OnPointerDown() {
    if (putting_) {
        return;
    }
    VisibleSelectedCursor(true);
    pointerDown_ = true;
    inputPosition_ = PointerScreen();
    if (board) {
        board->SetSelected(this);
    }
}

// Below the threshold the reference point moves along with the pointer, so the distance is
// measured from the previous call and not from the press. Two moves of 1.5 points start nothing; a
// single move of 3 points starts the drag.
void EventItemBehaviour::OnPointerMove() {
    if (putting_ || !pointerDown_ || dragging_) {
        return;
    }
    auto now = PointerScreen();
    if (std::hypot(now.x - inputPosition_.x, now.y - inputPosition_.y) > CheckDraggingDistance) {
        dragging_ = true;
        // Moved directly under the board and made the last child, so that it is drawn over the
        // cells.
        transform().SetParent(&board->transform(), true);
        transform().SetAsLastSibling();
        transform().SetLocalScale({kDragScale, kDragScale, 1});
        VisibleSelectedCursor(false);
    } else {
        inputPosition_ = now;
    }
}

void EventItemBehaviour::Update() {
    if (!dragging_ || !board) {
        return;
    }
    auto pointer = PointerScreen();
    transform().SetPosition({pointer.x, pointer.y, 0});
    auto* over = board->CellAt(pointer);
    // The whole grid is visited each frame so that the highlight goes out on a cell the pointer
    // has just left. With the pointer off the board no cell matches and all are switched off.
    for (int x = 0; x < EventBoardController::BOARD_X_LEN; ++x) {
        for (int y = 0; y < EventBoardController::BOARD_Y_LEN; ++y) {
            auto* cell = board->GetCell(x, y);
            cell->VisibleMergeEffect(
                cell == over && cell != WrappedCell.get() && WrappedCell &&
                EventDropResolver<EventCellBehaviour>::CheckEventMergeAvailable(*WrappedCell,
                                                                                *cell));
        }
    }
}

void EventItemBehaviour::OnPointerUp() {
    if (putting_) {
        pointerDown_ = false;
        return;
    }
    // Kept before the flags are cleared, since a plain tap must skip the drop handling below.
    bool wasDragging = dragging_;
    pointerDown_ = false;
    dragging_ = false;
    transform().SetLocalScale({1, 1, 1});
    auto* own = WrappedCell.get();
    if (wasDragging && board && own) {
        auto* target = board->CellAt(PointerScreen());
        if (target) {
            target->VisibleMergeEffect(false);
        }
        // The target is null when the release is outside the board. When the rules report the drop
        // as not handled, the item returns to the cell it came from.
        if (!board->DropRules().HandleEventPutCollide(own, target)) {
            own->PinItem(this);
        }
    }
    // Starting a drag hid the cursor, so it is shown again here.
    VisibleSelectedCursor(true);
    auto* mission = board ? board->Mission() : nullptr;
    // Reached after a tap as well as after a drag: the message goes out whenever the item's level
    // is the one the current mission wants.
    if (mission && mission->CanCompleteMission(prop_->value) && board->onMessage) {
        board->onMessage("vl_doubleClick");
    }
}

// Acts only on the selected item that sits on a cell. isPrevent_ is set before the item is removed
// and is not cleared here, so a further double tap on the same item cannot deliver or pay twice.
void EventItemBehaviour::HandleDoubleClick() {
    if (SelectedItem() != this || isPrevent_ || !board || !WrappedCell) {
        return;
    }
    auto* mission = board->Mission();
    switch (prop_->mergeItemType) {
    case MergeItemType::Object:
        if (mission && mission->CanCompleteMission(prop_->value)) {
            isPrevent_ = true;
            // The level is read out first because RemoveItem destroys this item; the selection is
            // then cleared so the board does not keep pointing at it.
            int32_t level = prop_->value;
            WrappedCell->RemoveItem();
            board->SetSelected(nullptr);
            mission->Deliver(level);
        }
        break;
    case MergeItemType::Energy:
    // Resource items pay out whatever the current mission asks for.
    case MergeItemType::Dia: {
        isPrevent_ = true;
        ItemType kind =
            prop_->mergeItemType == MergeItemType::Energy ? ItemType::Energy : ItemType::Dia;
        int32_t reward = prop_->reward;
        WrappedCell->RemoveItem();
        board->SetSelected(nullptr);
        GameItemProvider::Provide(kind, reward);
        break;
    }
    default:
        break;
    }
}

} // namespace game
