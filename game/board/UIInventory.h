#pragma once
// The inventory screen: a grid of 64 cells with the fill gauge, four ways of sorting and three
// column counts (both kept as settings). The first cells show the stored items; then come the
// free slots, the next slot for diamonds, the next one for rewarded ads (up to the 16th slot)
// and hidden cells. Tapping an item books the free board cell nearest the selected item and
// marks the item to go back; the chosen items land on the board when the screen closes.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/InventoryManager.h"
#include "game/ui/ViewController.h"

namespace game {

class BoardCellBehaviour;

// One cell of the inventory screen.
class UIInventoryCell : public engine::Component {
public:
    enum class Look { Item, Empty, Paid, Ad, Hidden };

    void Initialize(int32_t index, InventoryManager& manager);
    void SetInventoryItem(const InventoryItem& item);
    void SetEmpty();
    void SetPaid();
    void SetAd();
    void SetAddSlot();
    void UpdatePaidQty();
    void UpdateAdCount();
    void OnClick();

    Look look() const { return look_; }
    int32_t index() const { return index_; }

    // Set by the screen: an item chosen to go back (with its booked cell), and a slot bought.
    std::function<void(const InventoryItem&, BoardCellBehaviour&)> onReturn;
    std::function<void()> onUnlock;

    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::GameObject> goPlus;
    engine::Ref<engine::GameObject> goCost;
    engine::Ref<engine::Text> txtCost;
    engine::Ref<engine::GameObject> goAd;
    engine::Ref<engine::Text> txtAd;
    engine::Ref<engine::GameObject> goCrown;

    static UIInventoryCell* Build(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(Look look);
    void BuyWithAd();

    InventoryManager* manager_ = nullptr;
    int32_t index_ = 0;
    Look look_ = Look::Hidden;
    InventoryItem item_;
    bool adShowing_ = false;
    engine::Subscription diaChanged_;
    engine::Subscription click_;
};

class AnimatedLayoutGroup;

class UIInventory : public ViewController {
public:
    enum class SortingType : int32_t { Default = 0, Level = 1, Origin = 2, Object = 3 };
    static constexpr int32_t kSortCount = 4;
    static constexpr const char* kSortingKey = "option.inventorySorting";
    static constexpr const char* kLayoutKey = "option.inventoryLayout";

    // The running board's screen, or none.
    static UIInventory* Current();

    // Reads the settings and makes the cells (one frame); once, when the board is first shown.
    void GenerateInventory();
    void UpdateCells();
    void OnToggleValueChanged(int32_t index, bool isOn);
    void OnLayoutToggleChanged(int32_t index, bool isOn);
    void OnReturn(const InventoryItem& item, BoardCellBehaviour& cell);

    SortingType currentType() const { return currentType_; }
    int32_t currentLayout() const { return currentLayout_; }
    // The items in the order the cells show them.
    std::vector<InventoryItem> ShownItems() const;
    UIInventoryCell* Cell(int32_t index) const;

    // The order in which a sort shows the items (Default keeps storage order).
    static std::vector<InventoryItem> Sorted(std::vector<InventoryItem> items, SortingType type);

    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::GridLayoutGroup> grid;
    // Glides the cells to their places when the column count changes.
    engine::Ref<AnimatedLayoutGroup> animatedGrid;
    // The grid's object, holding the cells (the first is the template of the rest).
    engine::Ref<engine::GameObject> cellParent;
    std::array<engine::Ref<engine::Toggle>, kSortCount> sortToggles;
    std::array<engine::Ref<engine::Toggle>, 3> layoutToggles;
    std::vector<engine::Ref<UIInventoryCell>> cells;

    static UIInventory* Build(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnWillOpen() override;
    void OnClose() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Task<> GenerateCells();
    // The grid's cells, made up to the full count where some are missing.
    void TakeCells();
    void UpdateSorting();
    void UpdateLayout();

    SortingType currentType_ = SortingType::Default;
    int32_t currentLayout_ = 4;
    bool generated_ = false;
    engine::SubscriptionSet toggles_;
    engine::Subscription close_;
};

} // namespace game
