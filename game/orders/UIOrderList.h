#pragma once
// The order bar: the scrolled row of order cells above the board. It builds a cell per shown
// order when the game starts, shows every order the engine releases at the front of the row
// with its pop-in, takes delivered cells back into a pool, and keeps track of the first order
// that cannot be delivered yet. It also holds the go-to-building cell (first in the row), the
// one-time rewards for a chain's top item (before the order cells) and the re-order cell (last
// in the row). Beside them stand the daily quests' cell, the side cells of other features (the
// customer quests' among them) and the fixed-order cell (UIOrderListSideCells.cpp). Its orders
// and the row's cells are reported to the test driver's dump.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/Order.h"
#include "game/data/tables/ItemData.h"
#include "game/orders/IOrderBoard.h"
#include "game/orders/ReOrderCell.h"
#include "game/orders/UIOrderListCell.h"
#include "game/orders/UIOrderListCustomerQuestCell.h"
#include "game/orders/UIOrderListHighLevelReward.h"
#include "game/orders/UIOrderListQuestCell.h"
#include <nlohmann/json.hpp>

namespace game {

class OrderManager;

class UIOrderList : public engine::Component {
public:
    // Scene references: the parent of every cell of the row, and the layer delivered items
    // fly on.
    engine::Ref<engine::GameObject> rootListCell;
    engine::Ref<engine::GameObject> flyLayer;
    // The go-to-building cell, the first child of the row.
    engine::Ref<engine::GameObject> outGameCell;

    // Starts the bar over the order engine and the board: the shown orders get their cells,
    // and from now on every released order comes in here.
    void Init(OrderManager& mgr, std::shared_ptr<IOrderBoard> board);

    // The order cells in use, in the order they stand in the row (front first).
    std::vector<engine::Ref<UIOrderListCell>> Cells() const;
    // The first order, in row order, that cannot be delivered yet; none when all can.
    const Order* FirstOrder() const;
    // Whether a shown order asks for the item (the board highlights such items).
    bool IsAsked(int32_t group, int32_t value) const;
    engine::GameObject* Root() const { return rootListCell.get(); }
    // The row index of the first order cell, and where new and deliverable orders go.
    int StartSiblingIdx() const { return startSiblingIdx_; }
    // After the saved high-level rewards.
    int OrderCellFrontSiblingIdx() const;

    // Shows a cell for the order at the front of the order cells.
    void InsertOrder(const Order& order);
    // Asks the engine for an order of a new origin, or one carrying an event chain.
    void InsertOrder(int32_t originGroup);
    void InsertEventOrder(int32_t originGroup, int32_t eventGroup);
    // Every cell re-reads the board (once the board has laid out its items).
    void RefreshCells();
    // Scrolls the row back to its start.
    void ScrollFirst(std::function<void()> onComplete = {}, float seconds = 0.1f);
    // Once the row has settled, scrolls it just far enough that the front order cell stands
    // whole at the strip's right end; a row whose front order shows from its start stays. Run
    // whenever the board opens (start-up, back from the street), so however many side cells
    // stand first the player sees an order. Until the player drags the row or a feature
    // scrolls it to its start (ScrollFirst), every change of the row does it again: a cell
    // that comes in later does not push the order out.
    void ScrollToCompleteOrder();
    // The row's left end in the strip for that (0 or less), from the row as laid out now.
    float CompleteOrderScrollX() const;
    // Re-places the cells after a change of the row.
    void UpdateCellsPosition();

    // The one-time reward for a chain's top item: saved at once, its cell shows after the row
    // has scrolled to its start. With `checkKey` an item already waiting gets no second cell.
    void InsertHighLevelReward(int32_t group, int32_t value, bool checkKey);
    const std::vector<engine::Ref<UIOrderListHighLevelReward>>& HighLevelRewardCells() const {
        return highLevelRewardCells_;
    }

    // The go-to-building cell: shown while something on the shop floors can be bought; its
    // tap goes to the building view.
    void VisibleOutGameCell(bool value);
    void OnClickOutGame();
    static bool IsPurchasableAnything();

    // The re-order cell: made once, greyed while no re-order is left today; a confirmed
    // re-order takes every order cell back and asks the engine for new orders.
    ReOrderCell* ReOrder() const { return orderCell_.get(); }
    bool IsReorderCellActive() const { return isReorderCellActive_; }
    void Refresh();

    // Whether the player is dragging the row (taps on its cells are ignored then).
    bool IsDragging() const { return scroll_ && scroll_->isDragging(); }

    // The season pass's cell, made by the passes and placed right after the go-to-building
    // cell. The bar asks the passes to bind it (UpdateSeasonPassCell) at its start, on every new
    // day and when a pass starts; a cell that hides itself rearranges the row.
    engine::Ref<engine::GameObject> seasonPassCell;
    void SetSeasonPassCell(engine::GameObject* cell, std::function<void()> update);
    void UpdateSeasonPassCell();

    // Handlers of the cells' notifications.
    void OnStartOrderComplete();
    void OnFinishOrderComplete(UIOrderListCell* cell);
    void OnCompletePossible(UIOrderListCell& cell);
    void OnDestroyCell(UIOrderListCell* cell);

    // Layout: the bar's height and its distance below the top of the screen (the HUD's bar).
    static constexpr float kHeight = 116;
    static constexpr float kTopOffset = 124;
    // Room kept at the bar's left end for the event box's cell, so the row starts beside it.
    static constexpr float kLeadingInset = 104;
    // Room kept at its right end (the daily quests' cell stands in the row itself).
    static constexpr float kTrailingInset = 0;
    static constexpr int kSortingOrder = 10;
    // The gap between the row's cells, and at its ends.
    static constexpr int kRowSpacing = 6;
    // How long the row is left to settle before it scrolls to the front order.
    static constexpr float kSettleSeconds = 0.3f;
    // The orders a bar shows at the least while any generator can order.
    static constexpr size_t kFewestOrders = 2;
    static UIOrderList* Build(engine::Transform* parent);

    // Side cells: the cells of other features that stand at the row's start, after the
    // go-to-building cell and before the fixed-order cell and the order cells. The newest
    // stands first. Every layout refresh keeps them there; a destroyed one drops out.
    void AddSideCell(engine::GameObject& cell);
    void RemoveSideCell(const engine::GameObject& cell);
    int SideCellCount() const;
    // Runs the action once the order cells are built (the row's start index is known then):
    // at once when they are.
    void WhenCellsBuilt(std::function<void()> action);
    bool CellsBuilt() const { return cellsBuilt_; }

    // The daily quests' cell (after the go-to-building cell): shown while a quest is open or the
    // total reward can still be taken, with a badge while something can be claimed.
    UIOrderListQuestCell* QuestCell() const { return questCell_.get(); }
    void UpdateQuestCell();
    void OnClickQuestCell();

    // The customer quests' cells, one per running quest.
    void InitCustomerQuest();
    void InsertCustomerQuest(int32_t characterId);
    void RemoveCustomerQuest(int32_t characterId);
    UIOrderListCustomerQuestCell* GetCustomerQuestCell(int32_t mergeItemGroup) const;
    const std::vector<engine::Ref<UIOrderListCustomerQuestCell>>& CustomerQuestCells() const {
        return customerQuestCells_;
    }
    // 1 while the latest customer-quest record runs, else 0.
    static int CustomerQuestCount();
    // The player hands a quest item in from the board: counted by the running quest of its
    // chain, its picture flies from `from` (a screen point) to the quest's cell. False, with
    // nothing counted, when no cell or quest takes it.
    bool HandInQuestItem(const BoardItemProperty& item, engine::Vec3 from);

    // The fixed-order cell, after the side cells and before the order cells: shown while the
    // fixed line offers an order.
    UIOrderListCell* FixedOrderCell() const { return fixedOrderCell_.get(); }
    void InitFixedOrderCell();
    void InsertFixedOrderCell();
    void InsertFixedOrder(const Order& order);
    void ReturnTodayFixedOrder();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // One cell per shown order, one a frame; start-up goes on meanwhile.
    engine::Task<> InitCells();
    engine::Task<> ScrollToCompleteOrderSteps();
    void KeepFrontOrderInView();
    bool keepFrontOrder_ = false;
    bool frontOrderScrollPending_ = false;
    void InitHighLevelRewards();
    void InitReOrderCell();
    void RemoveReOrderCell();
    void HandleReOrderCellActivate();
    void HandleReOrderCellInactivate();
    void InitCell(const Order& order, UIOrderListCell& cell);
    UIOrderListCell& GetOrCreateCell();
    void ReturnCell(UIOrderListCell* cell);
    // Marks the first order for a new look when it is next asked for.
    void GetFirstOrderCellOrder();
    nlohmann::ordered_json Report() const;

    OrderManager* mgr_ = nullptr;
    std::shared_ptr<IOrderBoard> board_;
    engine::Ref<engine::ScrollRect> scroll_;
    std::vector<engine::Ref<UIOrderListCell>> cells_;
    std::deque<engine::Ref<UIOrderListCell>> inactiveCells_;
    mutable std::optional<Order> firstCellOrder_;
    mutable bool firstOrderStale_ = true;
    std::vector<Order> heldBack_;
    std::vector<engine::Ref<UIOrderListHighLevelReward>> highLevelRewardCells_;
    // The cells holding an order, in the row's order (front first).
    std::vector<const UIOrderListCell*> OrderCellsInRowOrder() const;
    int startSiblingIdx_ = 0;
    int64_t tmpGold_ = -1;
    bool outGameFlag_ = false;
    engine::Ref<ReOrderCell> orderCell_;
    bool isReorderCellActive_ = false;
    engine::SubscriptionSet subscriptions_;
    engine::Subscription report_;
    engine::Subscription outGameClick_;

    // The side cells, the daily quests' cell, the customer quests' cells and the fixed-order
    // cell.
    void InitSideCells();
    void OnCellsBuilt();
    void PlaceSideCells();
    void UpdateFixedOrderCell();
    void OnFixedOrderDelivered();
    nlohmann::ordered_json RowReport() const;
    static nlohmann::ordered_json ScreenRect(const engine::GameObject& go);
    std::vector<engine::Ref<engine::GameObject>> sideCells_;
    std::vector<std::function<void()>> whenCellsBuilt_;
    bool cellsBuilt_ = false;
    engine::Ref<UIOrderListQuestCell> questCell_;
    std::vector<engine::Ref<UIOrderListCustomerQuestCell>> customerQuestCells_;
    engine::Ref<UIOrderListCell> fixedOrderCell_;
    engine::SubscriptionSet sideSubscriptions_;
    std::function<void()> seasonPassCellUpdate_;
    engine::SubscriptionSet seasonPassCellSubs_;
};

} // namespace game
