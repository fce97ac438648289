#pragma once
// One item on a season event's board: its row of the item table, whether it may still level up
// under the mission ladder's cap, the press, drag and release that the game controller hands
// it, and the double tap that delivers it to the current mission or cashes a resource item.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/data/tables/ItemData.h"

namespace game {

class EventCellBehaviour;
class EventBoardController;

class EventItemBehaviour : public engine::Component {
public:
    static constexpr const char* kTag = "EventBoardItem";
    // Screen points of pointer movement between two frames that start a drag.
    static constexpr float CheckDraggingDistance = 2;

    // The selected item of the open event board, or none.
    static EventItemBehaviour* SelectedItem();

    // Input, as the game controller calls it (no event data).
    void OnPointerDown();
    void OnPointerMove();
    void OnPointerUp();
    void HandleDoubleClick();

    void SetProp(const BoardItemProperty* itemProps);
    void UpdateItem();
    // Refreshes the next-level row under the mission cap and the capped marker.
    void UpdateLastValue();
    bool CanUpgrade() const;
    void LevelUp();

    const BoardItemProperty& Prop() const { return *prop_; }
    int32_t Group() const { return prop_->group; }
    int32_t Value() const { return prop_->value; }
    bool IsUpgradePossible() const { return upgradeProp_ != nullptr; }
    bool Dragging() const { return dragging_; }
    // While set (flying in, levelling up) the item ignores touches.
    bool Putting() const { return putting_; }
    void SetPutting(bool value) { putting_ = value; }
    void VisibleSelectedCursor(bool show);

    engine::Ref<EventCellBehaviour> WrappedCell;
    engine::Ref<EventBoardController> board;
    engine::Ref<engine::Image> sprItem;
    engine::Ref<engine::GameObject> goSelectedCursor;
    engine::Ref<engine::GameObject> goLastValue;

    // Builds an item object (not yet on a cell) for the row.
    static EventItemBehaviour* Build(EventBoardController& board, const BoardItemProperty& prop,
                                     engine::Vec2 size);

protected:
    void Update() override;

private:
    engine::Vec2 PointerScreen() const;

    const BoardItemProperty* prop_ = nullptr;
    const BoardItemProperty* upgradeProp_ = nullptr;
    engine::Vec2 inputPosition_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    bool isPrevent_ = false;
    bool putting_ = false;
};

} // namespace game
