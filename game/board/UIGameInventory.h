#pragma once
// The inventory's icon on the board screen. An item dragged onto it and let go there is put
// away (a generator keeps its battery cycle and its lock; a generator whose timed unlock is
// running, a timed one already opened, or an item in a bubble, is refused and goes back to the
// board). The items the player chooses on the inventory screen wait here with the free cells
// booked for them, and go to those cells when the screen closes; pausing the game before that
// puts them back into the inventory and frees the cells.

#include <cstdint>
#include <deque>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"

namespace game {

class BoardCellBehaviour;
class BoardController;
class BoardItemBehaviour;
struct InventoryItem;

class UIGameInventory : public engine::Component {
public:
    // What a drop onto the icon may do with the item.
    enum class LockState : int32_t { Storable = 0, AlreadyUnlocked = 1, Unlocking = 2 };

    // The running board's icon, or none.
    static UIGameInventory* Current();

    // Where items coming out of the inventory start their flight, in world units.
    engine::Vec3 IconWorldPos() const;
    // The pointer is over the icon (as a drag ends there).
    bool IsPointerOver() const;
    // What storing this item would meet.
    static LockState IsLockProcessingItem(const BoardItemBehaviour& item);

    // A drag of the item ended at the pointer: when it is over the icon, the item is stored,
    // or refused with its message (and then the drop goes on as a drop on the board). Whether
    // the drop is done with.
    bool HandleDrop(BoardItemBehaviour& item);
    // Stores the item: it leaves its cell when there is room, else it goes back to it.
    bool AddItem(BoardItemBehaviour& item);

    // The items chosen to go back, with their booked cells, and carrying them out.
    void AddReturnItem(const InventoryItem& item, BoardCellBehaviour& cell);
    int32_t ReturnCount() const { return static_cast<int32_t>(returns_.size()); }
    void ReturnItems();
    void CancelReturnItems();

    engine::Ref<engine::Text> txtCount;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    BoardController* Board() const;
    void Pulse();

    std::deque<std::pair<int32_t, engine::Ref<BoardCellBehaviour>>> returns_;
    engine::Subscription report_;
};

} // namespace game
