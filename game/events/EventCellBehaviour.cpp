/*
 * Links one board cell with the item on it and animates items thrown to it. The link has two ends,
 * the cell's reference and the item's WrappedCell, which SetItem sets together. A throw pins and
 * saves the item first and only then plays its flight, so the board's state does not depend on the
 * animation.
 */
#include "game/events/EventCellBehaviour.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventItemBehaviour.h"

namespace game {

// The position can be set once, while both coordinates are still negative; later calls are
// ignored.
void EventCellBehaviour::SetPos(int32_t x, int32_t y) {
    if (x_ >= 0 || y_ >= 0) {
        return;
    }
    x_ = x;
    y_ = y;
}

// Does not clear the cell that the item came from; that cell needs its own ReleaseItem. Passing
// nullptr clears this cell's end of the link only.
void EventCellBehaviour::SetItem(EventItemBehaviour* item, bool isSave) {
    VisibleMergeEffect(false);
    item_ = item;
    if (item != nullptr) {
        item->WrappedCell = this;
    }
    if (isSave && board_) {
        board_->SaveData(x_, y_, false);
    }
}

// Does not save, so callers that change the board must do that themselves. Position and scale are
// reset after the parent changes, so that nothing carries over from the item's former place.
void EventCellBehaviour::PinItem(EventItemBehaviour* item) {
    if (item == nullptr) {
        return;
    }
    SetItem(item, false);
    item->transform().SetParent(&transform(), false);
    if (auto* rect = item->transform().rectTransform()) {
        rect->SetAnchoredPosition({0, 0});
    }
    item->transform().SetLocalScale({1, 1, 1});
}

void EventCellBehaviour::ThrowItem(EventItemBehaviour* item, engine::Vec2 startScreen,
                                   float curveRange, int tweenType) {
    if (item == nullptr) {
        return;
    }
    // Taking the cell before the flight keeps a second throw from choosing it, and a game closed
    // in mid-flight keeps the item.
    PinItem(item);
    if (board_) {
        board_->SaveData(x_, y_, false);
    }
    auto area = transform().rectTransform()->worldRect();
    engine::Vec2 end{area.x + area.width / 2, area.y + area.height / 2};
    engine::Vec2 way{end.x - startScreen.x, end.y - startScreen.y};
    float length = std::hypot(way.x, way.y);
    // The item is already in place, and a zero length would divide by zero below.
    if (length < 1) {
        return;
    }
    // Zero asks for a random bend of 0.2 to 0.4 of the way's length.
    if (curveRange == 0) {
        curveRange =
            std::uniform_real_distribution<float>(0.2f, 0.4f)(engine::Engine::Current().random());
    }
    // The bend goes to one side of the way, or the other when it would leave the screen.
    engine::Vec2 side{-way.y / length, way.x / length};
    // From (400, 100) to (700, 500) the length is 500 and the side (-0.8, 0.6). A range of 0.2
    // bends by 100, which moves the control point from the middle (550, 300) to (470, 360).
    float bend = curveRange * length;
    engine::Vec2 control{(startScreen.x + end.x) / 2 + side.x * bend,
                         (startScreen.y + end.y) / 2 + side.y * bend};
    if (control.x <= 0 || control.x >= kScreenWidth) {
        control = {(startScreen.x + end.x) / 2 - side.x * bend,
                   (startScreen.y + end.y) / 2 - side.y * bend};
    }
    item->SetPutting(true);
    // The item may be destroyed during the flight, so the callbacks test this reference before
    // they use it.
    engine::Ref<EventItemBehaviour> ref(item);
    // Shared by the getter and the setter, which both outlive this call.
    auto progress = std::make_shared<float>(0.f);
    engine::Tweens::To<float>(
        [progress] { return *progress; },
        [ref, startScreen, control, end, progress](float p) {
            *progress = p;
            if (!ref) {
                return;
            }
            // A quadratic curve through the bend; the item shrinks from twice its size.
            float q = 1 - p;
            // Halfway, the control point weighs one half and each end a quarter, so the path
            // strays from the straight line by half the bend.
            engine::Vec2 at{q * q * startScreen.x + 2 * q * p * control.x + p * p * end.x,
                            q * q * startScreen.y + 2 * q * p * control.y + p * p * end.y};
            ref->transform().SetPosition({at.x, at.y, 0});
            // The scale is 1.5 halfway and about 1.05 just before 0.95, where it snaps to 1.
            float scale = p >= 0.95f ? 1.f : 2.f - std::clamp(p, 0.f, 1.f);
            ref->transform().SetLocalScale({scale, scale, 1});
        },
        1.f, length / kThrowSpeed)
        .SetEase(tweenType == 1 ? engine::Ease::InCubic : engine::Ease::InOutCubic)
        .SetTarget(item->transform())
        .OnComplete([ref] {
            if (!ref) {
                return;
            }
            // The flight moved the item by screen position, so it is set back to the cell's exact
            // centre and size.
            ref->SetPutting(false);
            if (auto* rect = ref->transform().rectTransform()) {
                rect->SetAnchoredPosition({0, 0});
            }
            ref->transform().SetLocalScale({1, 1, 1});
        });
}

// Leaves the item itself alone, so it also suits an item that now lives in another cell.
void EventCellBehaviour::ReleaseItem() {
    item_.reset();
    if (board_) {
        board_->SaveData(x_, y_, false);
    }
}

void EventCellBehaviour::RemoveItem() {
    if (auto* item = item_.get()) {
        item->WrappedCell.reset();
        engine::GameObject::Destroy(&item->gameObject());
    }
    ReleaseItem();
}

// Looks only at the four direct neighbours, so nullptr does not mean that the board is full. A
// coin toss decides whether top or right goes first; bottom and left follow in that order.
EventCellBehaviour* EventCellBehaviour::SearchNearestEmptyCell() const {
    bool topFirst = std::uniform_int_distribution<int>(0, 1)(engine::Engine::Current().random());
    const engine::Ref<EventCellBehaviour>* order[4] = {topFirst ? &Nearby.top : &Nearby.right,
                                                       topFirst ? &Nearby.right : &Nearby.top,
                                                       &Nearby.bottom, &Nearby.left};
    for (const auto* side : order) {
        if (auto* cell = side->get(); cell && cell->IsEmpty()) {
            return cell;
        }
    }
    return nullptr;
}

void EventCellBehaviour::VisibleMergeEffect(bool visible) {
    if (goMergeAvailableEff) {
        goMergeAvailableEff->gameObject().SetActive(visible);
    }
}

} // namespace game
