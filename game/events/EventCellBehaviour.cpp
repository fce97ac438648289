#include "game/events/EventCellBehaviour.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventItemBehaviour.h"

namespace game {

void EventCellBehaviour::SetPos(int32_t x, int32_t y) {
    if (x_ >= 0 || y_ >= 0) {
        return;
    }
    x_ = x;
    y_ = y;
}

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
