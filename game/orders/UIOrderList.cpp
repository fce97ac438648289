/*
 * Runs the scrolling row of orders: it turns released orders into cells, keeps their sequence and
 * scroll position, and takes finished cells back for reuse. Init follows Build; it subscribes to
 * the events, starts the first fill and adds the reward and re-order cells. cells_ holds the cells
 * in use and inactiveCells_ the spare ones, while the sequence lives in the sibling order under
 * rootListCell, counted from startSiblingIdx_. Changes to the row go through UpdateCellsPosition,
 * which puts the fixed places right, asks for a new layout and marks the cached first order stale.
 */
#include "game/orders/UIOrderList.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/json/StateReport.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/data/GameEvents.h"
#include "game/data/RecordView.h"
#include "game/orders/OrderArt.h"
#include "game/orders/OrderBarLinks.h"
#include "game/orders/OrderManager.h"
#include "game/ui/GenerateCellsFromData.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/UIFactory.h"
#include "game/ui/ViewSwitch.h"

namespace game {

namespace {

constexpr const char* kSource = "UIOrderList";

// Orders with a trigger number, or without an origin, are named after the trigger: numbers 5 and 2
// give "order_5_2_Evt". Others use origin and order number, so origin 1000 and order 3 give
// "order_1000_3".
std::string CellName(const Order& order) {
    const auto& p = order.Prop;
    if (p.triggerOrderNum != 0 || p.originGroup == 0) {
        return "order_" + std::to_string(p.triggerTotalOrderNum) + "_" +
               std::to_string(p.triggerOrderNum) + "_Evt";
    }
    return "order_" + std::to_string(p.originGroup) + "_" + std::to_string(p.orderNum);
}

} // namespace

void UIOrderList::Init(OrderManager& mgr, std::shared_ptr<IOrderBoard> board) {
    // A second call would subscribe everything twice, so a set mgr_ ends it here.
    if (mgr_) {
        return;
    }
    mgr_ = &mgr;
    board_ = std::move(board);
    // The handlers below hold this reference instead of the bare pointer, so an event that arrives
    // after the bar has gone does nothing.
    engine::Ref<UIOrderList> self(this);
    auto& ctr = mgr.Ctr();
    subscriptions_ += ctr.OnReleaseOrder().Subscribe([self](const Order& order) {
        if (self) {
            self->InsertOrder(order);
        }
    });
    subscriptions_ += GameEvents::OnAddedOrderOrigin().Subscribe([self](int32_t group) {
        if (self) {
            self->InsertOrder(group);
        }
    });
    // A delivery held back by the repeat rule, and every order that shows, may be due for a
    // scripted order event of its origin.
    auto checkEvent = [self](int32_t originGroup) {
        if (self && self->mgr_) {
            self->mgr_->Ctr().CheckEventOrder(originGroup);
        }
    };
    subscriptions_ += GameEvents::OnFixedOrderComplete().Subscribe(checkEvent);
    subscriptions_ += GameEvents::OnNewOrderAppear().Subscribe(checkEvent);
    subscriptions_ += GameEvents::OnOrderCellUpdate().Subscribe([self] {
        if (self) {
            self->GetFirstOrderCellOrder();
        }
    });
    subscriptions_ += GameEvents::OnChangedGold().Subscribe([self](int64_t gold) {
        // tmpGold_ drops repeats of the same amount. Gold can bring the go-to-building cell up
        // here but does not take it away; that happens in OnEnable or when the player taps it.
        if (self && gold != self->tmpGold_) {
            self->tmpGold_ = gold;
            if (IsPurchasableAnything()) {
                self->VisibleOutGameCell(true);
            }
        }
    });
    // The board opens: at the end of start-up and back from the street.
    subscriptions_ += GameEvents::OnCompleteInitGame().Subscribe([self] {
        if (self) {
            self->ScrollToCompleteOrder();
        }
    });
    subscriptions_ += GameEvents::OnSwitchInOut().Subscribe([self](GameMode mode) {
        if (self && mode == GameMode::InGame) {
            self->ScrollToCompleteOrder();
        }
    });
    // The fill is started ahead of the reward and re-order cells because startSiblingIdx_ is taken
    // from the row's child count, which those cells would change.
    engine::StartTask(*this, InitCells());
    VisibleOutGameCell(IsPurchasableAnything());
    InitHighLevelRewards();
    InitReOrderCell();
    InitSideCells();
    report_ = engine::StateReport::Add(
        "orders", [self] { return self ? self->Report() : nlohmann::ordered_json(); });
    board_->CheckOrderItems();
}

engine::Task<> UIOrderList::InitCells() {
    if (!rootListCell) {
        co_return;
    }
    // The template is the last child; it shows the first order.
    startSiblingIdx_ = rootListCell->transform().childCount() - 1;
    engine::Ref<UIOrderList> self(this);
    GenerateCellsFromData::InitializeCell<Order, UIOrderListCell> init =
        [self](const Order& order, UIOrderListCell& cell) {
            if (self) {
                // A generated cell is entered in cells_ before it is set up; cells the generator
                // has no order for go to the spare list below and are the first that
                // GetOrCreateCell hands out.
                self->cells_.emplace_back(&cell);
                self->InitCell(order, cell);
            }
        };
    GenerateCellsFromData::UnInitializeCell<UIOrderListCell> uninit =
        [self](UIOrderListCell& cell) {
            if (self) {
                self->inactiveCells_.emplace_back(&cell);
            }
        };
    // Built before it is awaited: temporaries inside a co_await expression are not safe with
    // every compiler we build with.
    auto fill = GenerateCellsFromData(startSiblingIdx_, 0)
                    .AsyncGenerate<Order, UIOrderListCell>(mgr_->Ctr().ActiveOrders(), rootListCell,
                                                           std::move(init), std::move(uninit));
    co_await std::move(fill);
    // These steps wait for the fill to finish, so the first order, the item marks and whatever
    // OnCellsBuilt sets off find the generated cells in place.
    GetFirstOrderCellOrder();
    board_->CheckOrderItems();
    OnCellsBuilt();
}

// Used for generated, new and reused cells alike. Assigning the callbacks again replaces those
// from a cell's earlier use, and the callbacks and services are in place before the cell gets its
// order.
void UIOrderList::InitCell(const Order& order, UIOrderListCell& cell) {
    cell.gameObject().SetName(CellName(order));
    engine::Ref<UIOrderList> self(this);
    cell.OnStartOrderComplete = [self] {
        if (self) {
            self->OnStartOrderComplete();
        }
    };
    cell.OnFinishOrderComplete = [self](UIOrderListCell* c) {
        if (self) {
            self->OnFinishOrderComplete(c);
        }
    };
    cell.OnCompletePossible = [self](UIOrderListCell& c) {
        if (self) {
            self->OnCompletePossible(c);
        }
    };
    cell.onDestroy = [self](UIOrderListCell* c) {
        if (self) {
            self->OnDestroyCell(c);
        }
    };
    UIOrderListCell::Services services;
    services.board = board_;
    services.flyLayer = flyLayer;
    services.deliverOrder = [self](const Order& o) {
        if (self && self->mgr_) {
            self->mgr_->DeliverOrder(o);
        }
    };
    cell.SetServices(std::move(services));
    cell.SetOrder(&order);
}

UIOrderListCell& UIOrderList::GetOrCreateCell() {
    UIOrderListCell* cell = nullptr;
    // Spare references whose cell no longer exists are thrown away on the way. The loop stops at
    // the first living cell, or with an empty list, and then a new one is built.
    while (!inactiveCells_.empty() && !cell) {
        cell = inactiveCells_.front().get();
        inactiveCells_.pop_front();
    }
    if (cell) {
        cell->gameObject().SetActive(true);
    } else {
        cell = UIOrderListCell::Build(rootListCell ? &rootListCell->transform() : &transform());
    }
    // The cell counts as in use from here on, before it has its new order, so code that walks
    // cells_ has to test order() as well.
    cells_.emplace_back(cell);
    return *cell;
}

void UIOrderList::InsertOrder(const Order& order) {
    // While delivered items fly into their cell the row holds still; orders released meanwhile
    // come in once the cell has gone.
    if (std::any_of(cells_.begin(), cells_.end(),
                    [](const auto& c) { return c && c->isOrderComplete(); })) {
        heldBack_.push_back(order);
        return;
    }
    // The lock is let go at the end of the insert effect's callback, not at the end of this
    // method, so input stays off while the cell comes in.
    InputSwitch::Lock();
    auto& cell = GetOrCreateCell();
    // New orders go in front of the other order cells but behind the reward, side and fixed-order
    // cells.
    cell.transform().SetSiblingIndex(OrderCellFrontSiblingIdx());
    InitCell(order, cell);
    if (auto* root = cell.transform().childCount() > 0 ? cell.transform().GetChild(0) : nullptr) {
        // The cell's inner root starts at zero width and height, so it does not flash at full size
        // before the effect takes over.
        root->SetLocalScale({0, 0, 1});
    }
    engine::Ref<UIOrderList> self(this);
    // The caller's reference may be gone when the effect ends, so the callback keeps a copy of the
    // order.
    Order shown = order;
    cell.InsertEffect(true, [self, shown] {
        // The listeners run inside the try so that an exception from one of them is logged and the
        // input lock below is still released.
        try {
            GameEvents::OnNewOrderAppear().Raise(shown.OriginGroup());
            GameEvents::OnOrderStart().Raise(shown);
            if (self) {
                self->UpdateCellsPosition();
            }
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "UIOrderList_InsertOrder_Error :: {}", e.what());
        }
        InputSwitch::Release();
    });
}

void UIOrderList::InsertOrder(int32_t originGroup) {
    if (!mgr_) {
        return;
    }
    auto& ctr = mgr_->Ctr();
    // Generators register again every run; only an origin that never ordered queues its
    // first order, so restarts do not pile orders up in the queue.
    if (ctr.GetTotalOrderNum(originGroup) == 0) {
        // The -1 stands where InsertEventOrder passes its event group: this is an ordinary order,
        // not one tied to an event.
        ctr.CreateOrder(originGroup, -1);
    }
    // A bar short of the two orders a game starts with (the first generator registers after
    // the bar has started) is topped up and shown at once: nothing else would release it.
    if (cells_.size() < kFewestOrders) {
        ctr.TopUpOrders(kFewestOrders);
    }
}

void UIOrderList::RefreshCells() {
    // Walks a copy, so the loop stays valid if a cell's update changes cells_. Cells with a
    // delivery under way are left alone.
    for (const auto& cell : std::vector(cells_)) {
        if (cell && !cell->isOrderComplete()) {
            cell->UpdateUI();
        }
    }
    if (board_) {
        board_->CheckOrderItems();
    }
}

void UIOrderList::InsertEventOrder(int32_t originGroup, int32_t eventGroup) {
    if (mgr_) {
        mgr_->Ctr().CreateOrder(originGroup, eventGroup);
    }
}

// Brings the row back to its start and then runs onComplete. Without a row the continuation runs
// at once, because callers may have locked the input and count on it to release it.
void UIOrderList::ScrollFirst(std::function<void()> onComplete, float seconds) {
    if (!rootListCell) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Cleared before the running scroll is ended: that scroll's continuation may call
    // UpdateCellsPosition, which would otherwise ask for a scroll to the front order and work
    // against this one.
    keepFrontOrder_ = false;
    auto& rect = *rootListCell->transform().rectTransform();
    // A scroll still running ends at once with its continuation, so no caller's work is lost
    // (a reward cell waiting to come in, the input it locked).
    engine::Tweens::Kill(&rootListCell->transform(), true);
    if (scroll_) {
        scroll_->StopMovement();
    }
    // The tween is tied to the row's transform with SetTarget, so the Kill calls here and in
    // ScrollToCompleteOrderSteps find it.
    engine::Tweens::AnchorPosX(rect, 0, seconds)
        .SetTarget(rootListCell->transform())
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) {
                onComplete();
            }
        });
}

void UIOrderList::ScrollToCompleteOrder() {
    keepFrontOrder_ = true;
    KeepFrontOrderInView();
}

// Many cell changes in a row lead to one scroll: while a request is waiting, further ones return
// here. keepFrontOrder_ is the wish to follow the front order, and frontOrderScrollPending_ says
// that a task is already on its way.
void UIOrderList::KeepFrontOrderInView() {
    if (!keepFrontOrder_ || frontOrderScrollPending_) {
        return;
    }
    frontOrderScrollPending_ = true;
    engine::StartTask(*this, ScrollToCompleteOrderSteps());
}

engine::Task<> UIOrderList::ScrollToCompleteOrderSteps() {
    // The cells that come in as the board opens (rewards, quests) land in 0.3 s.
    auto settle = engine::Tasks::Delay(kSettleSeconds);
    co_await settle;
    // Cleared before the tests below, so that a request which ends without scrolling does not
    // block later ones.
    frontOrderScrollPending_ = false;
    // A row held still for a delivery's flights moves once it is let go (its refresh asks
    // again).
    if (!keepFrontOrder_ || !rootListCell || !scroll_ || scroll_->isDragging() ||
        !scroll_->enabled()) {
        co_return;
    }
    auto& content = *rootListCell->transform().rectTransform();
    // The sizes and corners read next are only right once changes still waiting for layout have
    // been applied.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const float x = CompleteOrderScrollX();
    // Zero means there is nothing to bring into view, so the row stays where it is. A difference
    // of half a unit or less is not worth a tween either.
    if (x < 0 && std::abs(x - content.anchoredPosition().x) > 0.5f) {
        engine::Tweens::Kill(&rootListCell->transform(), true);
        scroll_->StopMovement();
        engine::Tweens::AnchorPosX(content, x, 0.15f).SetTarget(rootListCell->transform());
    }
}

// Gives the content's x at which the front order cell is fully visible, zero or below, since the
// row moves left to show what lies further right. A missing, hidden or empty front cell gives 0.
float UIOrderList::CompleteOrderScrollX() const {
    if (!rootListCell || !scroll_) {
        return 0;
    }
    const auto& parent = rootListCell->transform();
    const int front = OrderCellFrontSiblingIdx();
    auto* child = front < parent.childCount() ? parent.GetChild(front) : nullptr;
    auto* cell = child ? child->gameObject().GetComponent<UIOrderListCell>() : nullptr;
    auto* cellRect = child ? child->rectTransform() : nullptr;
    auto* view = scroll_->transform().rectTransform();
    if (!cell || !cell->order() || !cellRect || !view || !child->gameObject().activeSelf()) {
        return 0;
    }
    // The cell's right edge from the row's left end, with the row's own spacing after it.
    engine::Vec3 corners[4];
    cellRect->GetWorldCorners(corners);
    // The content's pivot is at its left edge, so a local x is already the distance from the row's
    // start.
    const float right = parent.InverseTransformPoint(corners[2]).x + kRowSpacing;
    const float viewWidth = view->rect().width;
    const float rowWidth = parent.rectTransform()->rect().width;
    // The shift ends where the row ends. With a view 600 wide and a right edge at 900, a row of
    // 1500 gives min(300, 900) and the result -300; a row of 800 gives min(300, 200) and -200.
    const float d = std::min(right - viewWidth, rowWidth - viewWidth);
    return d > 0 ? -d : 0;
}

// The first place for an order cell. With the start at 2, two reward cells, no side cells and a
// fixed order showing, it is 2 + 2 + 0 + 1 = 5. Reward cells are counted by the size of their
// list, so one that goes has to leave the list before this is used again.
int UIOrderList::OrderCellFrontSiblingIdx() const {
    return startSiblingIdx_ + static_cast<int>(highLevelRewardCells_.size()) + SideCellCount() +
           (fixedOrderCell_ && fixedOrderCell_->order() ? 1 : 0);
}

void UIOrderList::InitHighLevelRewards() {
    // The rewards are copied out first: each insertion calls KeepHighLevelReward, and the walk
    // over the record should be over by then. Entries with group 0 hold no reward and are skipped.
    std::vector<ContentsData::HighLevelReward> saved;
    for (const auto& [key, reward] : RecordView::GetContentsData().highLevelRewards) {
        if (reward.group != 0) {
            saved.push_back(reward);
        }
    }
    for (const auto& reward : saved) {
        InsertHighLevelReward(reward.group, reward.value, false);
    }
}

void UIOrderList::InsertHighLevelReward(int32_t group, int32_t value, bool checkKey) {
    if (!mgr_) {
        return;
    }
    auto& ctr = mgr_->Ctr();
    // With checkKey set, a pair the order controller already has is turned away. Start-up passes
    // false, because its pairs come from the record itself and still need their cells.
    if (checkKey && ctr.HasHighLevelReward(group, value)) {
        return;
    }
    // A record read back at start-up may already have its cell.
    if (std::any_of(highLevelRewardCells_.begin(), highLevelRewardCells_.end(), [&](const auto& c) {
            return c && c->group() == group && c->value() == value;
        })) {
        return;
    }
    // Released in the scroll's continuation. If another reward comes in during the scroll,
    // ScrollFirst ends that scroll with its continuation, so the earlier cell is built and its
    // lock released at once.
    InputSwitch::Lock();
    ctr.KeepHighLevelReward(group, value);
    engine::Ref<UIOrderList> self(this);
    ScrollFirst(
        [self, group, value] {
            if (self && self->rootListCell) {
                engine::Ref<UIOrderList> bar = self;
                auto* cell = UIOrderListHighLevelReward::Build(
                    &self->rootListCell->transform(), [bar] { return bar && bar->IsDragging(); });
                // Goes to the first place after the fixed cells, so the latest reward stands in
                // front of the earlier ones.
                cell->transform().SetSiblingIndex(self->startSiblingIdx_);
                cell->SetItem(group, value);
                engine::Ref<UIOrderListHighLevelReward> held(cell);
                cell->onReceive = [bar, held, group, value] {
                    if (bar && bar->mgr_) {
                        bar->mgr_->Ctr().DropHighLevelReward(group, value);
                    }
                    if (bar) {
                        // Taken off the list before UpdateCellsPosition runs, since the places of
                        // the order cells are counted from the list's size. References to cells
                        // that are already gone are cleared out in the same pass.
                        std::erase_if(bar->highLevelRewardCells_,
                                      [&](const auto& c) { return !c || c.get() == held.get(); });
                    }
                    if (held) {
                        engine::GameObject::Destroy(&held->gameObject());
                    }
                    if (bar) {
                        bar->UpdateCellsPosition();
                    }
                };
                self->highLevelRewardCells_.emplace_back(cell);
                self->UpdateCellsPosition();
            }
            InputSwitch::Release();
        },
        0.3f);
}

void UIOrderList::InitReOrderCell() {
    if (orderCell_ || !rootListCell) {
        return;
    }
    engine::Ref<UIOrderList> self(this);
    auto* cell = ReOrderCell::Build(&rootListCell->transform(),
                                    [self] { return self && self->IsDragging(); });
    cell->OnActivate = [self] {
        if (self) {
            self->HandleReOrderCellActivate();
        }
    };
    cell->OnInactivate = [self] {
        if (self) {
            self->HandleReOrderCellInactivate();
        }
    };
    cell->OnDayChange = [self] {
        // A new day matters while the cell is greyed; an active one has nothing to switch back on.
        if (self && !self->isReorderCellActive_) {
            self->HandleReOrderCellActivate();
        }
    };
    cell->OnReOrder = [self] {
        if (self) {
            self->Refresh();
        }
    };
    orderCell_ = cell;
    // Set to true before the count is looked at, because HandleReOrderCellInactivate does nothing
    // for a cell that is already inactive.
    isReorderCellActive_ = true;
    cell->transform().SetAsLastSibling();
    cell->gameObject().SetActive(true);
    if (cell->CurrentCount() <= 0) {
        HandleReOrderCellInactivate();
    }
    UpdateCellsPosition();
}

// With none left the cell stays in the row, greyed: hidden, it could not notice the next day.
void UIOrderList::HandleReOrderCellActivate() {
    if (isReorderCellActive_ || !orderCell_) {
        return;
    }
    isReorderCellActive_ = true;
    if (auto* group = orderCell_->gameObject().GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(1);
    }
    UpdateCellsPosition();
}

void UIOrderList::HandleReOrderCellInactivate() {
    if (!isReorderCellActive_ || !orderCell_) {
        return;
    }
    isReorderCellActive_ = false;
    auto* group = orderCell_->gameObject().GetComponent<engine::CanvasGroup>();
    // The group is added the first time the cell is greyed; a cell that has not been greyed has
    // none, which HandleReOrderCellActivate allows for.
    if (!group) {
        group = orderCell_->gameObject().AddComponent<engine::CanvasGroup>();
    }
    group->SetAlpha(0.45f);
    UpdateCellsPosition();
}

void UIOrderList::RemoveReOrderCell() {
    if (!orderCell_) {
        return;
    }
    auto* cell = orderCell_.get();
    cell->OnActivate = {};
    cell->OnInactivate = {};
    cell->OnDayChange = {};
    cell->OnReOrder = {};
    engine::GameObject::Destroy(&cell->gameObject());
    // InitReOrderCell builds a cell only while this is empty, so clearing it is what lets Refresh
    // put up a new one.
    orderCell_ = nullptr;
    isReorderCellActive_ = false;
    UpdateCellsPosition();
}

void UIOrderList::Refresh() {
    if (!mgr_) {
        return;
    }
    InputSwitch::Lock();
    RemoveReOrderCell();
    // OnDestroyCell removes the cell from cells_, so the loop runs over a copy. The cells are put
    // away before RefreshOrders, which leaves them free for the orders that follow.
    for (const auto& cell : std::vector(cells_)) {
        OnDestroyCell(cell.get());
    }
    mgr_->Ctr().RefreshOrders();
    InitReOrderCell();
    InputSwitch::Release();
}

bool UIOrderList::IsPurchasableAnything() {
    auto* links = IOrderBarLinks::Current();
    return links != nullptr && links->IsPurchasableAnything();
}

void UIOrderList::VisibleOutGameCell(bool value) {
    if (!outGameCell) {
        return;
    }
    outGameCell->SetActive(value);
    UpdateCellsPosition();
    // outGameFlag_ is set when the scroll ends and cleared in OnClickOutGame. Until the player
    // taps the cell, later gold changes therefore keep it visible without pulling the row back
    // again.
    if (!value || outGameFlag_) {
        return;
    }
    // Once each time the cell shows, the row goes back to its start so the player sees it.
    engine::Ref<UIOrderList> self(this);
    ScrollFirst([self] {
        if (self) {
            self->outGameFlag_ = true;
            self->UpdateCellsPosition();
        }
    });
}

void UIOrderList::OnClickOutGame() {
    // A touch that is dragging the row does not count as a tap on the cell.
    if (IsDragging()) {
        return;
    }
    if (outGameCell) {
        outGameCell->SetActive(false);
    }
    outGameFlag_ = false;
    UpdateCellsPosition();
    ViewSwitch::ToOutGame();
}

void UIOrderList::OnEnable() {
    // Back from the building view: the cell goes when nothing can be bought any more.
    if (mgr_ && !IsPurchasableAnything() && outGameCell) {
        outGameCell->SetActive(false);
    }
}

// Positions come from the layout group; this settles the sibling order and asks for a rebuild. The
// re-order cell is moved last after the side cells are placed, so it closes the row. The scroll
// asked for at the top runs later, after its delay, and so sees the finished row.
void UIOrderList::UpdateCellsPosition() {
    KeepFrontOrderInView();
    PlaceSideCells();
    if (orderCell_) {
        orderCell_->transform().SetAsLastSibling();
    }
    if (rootListCell) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(*rootListCell->transform().rectTransform());
    }
    GetFirstOrderCellOrder();
}

void UIOrderList::GetFirstOrderCellOrder() {
    // Nothing is looked up here; FirstOrder does the search the next time it is asked.
    firstOrderStale_ = true;
}

// Finds the first order in the row that is neither being delivered nor ready to deliver. The
// pointer leads to the bar's own copy, not to the cell's order, and its content may change with
// the next call after a row change. Null means that no such order is in the row.
const Order* UIOrderList::FirstOrder() const {
    // Looked for when asked, not at every cell's change: a long row changes cell by cell.
    if (firstOrderStale_) {
        firstOrderStale_ = false;
        firstCellOrder_.reset();
        for (const auto* cell : OrderCellsInRowOrder()) {
            if (!cell->isOrderComplete() && !cell->order()->IsClearPossible()) {
                firstCellOrder_ = *cell->order();
                break;
            }
        }
    }
    return firstCellOrder_ ? &*firstCellOrder_ : nullptr;
}

// Tells whether a shown order wants this item. Orders already being delivered no longer count, for
// the fixed order as well as for the others.
bool UIOrderList::IsAsked(int32_t group, int32_t value) const {
    auto asks = [&](const UIOrderListCell* cell) {
        if (!cell || !cell->order() || cell->isOrderComplete()) {
            return false;
        }
        const auto& items = cell->order()->Items;
        return std::any_of(items.begin(), items.end(), [&](const Order::OrderItem& i) {
            return i.Group == group && i.Value == value;
        });
    };
    // The fixed order's items are asked for too.
    if (asks(fixedOrderCell_.get())) {
        return true;
    }
    return std::any_of(cells_.begin(), cells_.end(), [&](const auto& cell) {
        if (!cell || !cell->order() || cell->isOrderComplete()) {
            return false;
        }
        const auto& items = cell->order()->Items;
        return std::any_of(items.begin(), items.end(), [&](const Order::OrderItem& i) {
            return i.Group == group && i.Value == value;
        });
    });
}

void UIOrderList::OnStartOrderComplete() {
    if (!scroll_) {
        return;
    }
    InputSwitch::Lock();
    scroll_->StopMovement();
    // Switching the scroll off keeps the cell still while items fly to it.
    // ScrollToCompleteOrderSteps also tests for this and leaves the row alone;
    // OnFinishOrderComplete switches it on again and asks anew through UpdateCellsPosition.
    scroll_->SetEnabled(false);
}

void UIOrderList::OnFinishOrderComplete(UIOrderListCell* cell) {
    InputSwitch::Release();
    if (scroll_) {
        scroll_->SetEnabled(true);
    }
    if (cell) {
        // The finished cell goes to the end so the others close up; UpdateCellsPosition then puts
        // the re-order cell behind it again.
        cell->transform().SetAsLastSibling();
    }
    UpdateCellsPosition();
}

void UIOrderList::OnCompletePossible(UIOrderListCell& cell) {
    // An order that can now be delivered moves ahead of the other orders, which makes it the one
    // the row scrolls to when it follows the front order.
    cell.transform().SetSiblingIndex(OrderCellFrontSiblingIdx());
    UpdateCellsPosition();
}

void UIOrderList::OnDestroyCell(UIOrderListCell* cell) {
    if (!cell) {
        engine::Log::Error(kSource, "UIOrderList_OnDestroyCell :: UIOrderListCell is Null");
        return;
    }
    // The cell is not destroyed here but put away for GetOrCreateCell.
    ReturnCell(cell);
}

void UIOrderList::ReturnCell(UIOrderListCell* cell) {
    auto it = std::find_if(cells_.begin(), cells_.end(),
                           [cell](const auto& c) { return c.get() == cell; });
    // A cell that has already been returned is no longer in cells_, so a second call ends here and
    // it cannot enter the spare list twice.
    if (it == cells_.end()) {
        return;
    }
    // Taken before the cell is put away; it decides below whether the orders that waited for this
    // delivery may come in.
    bool wasDelivering = cell->isOrderComplete();
    cells_.erase(it);
    cell->UnRegisterEvents();
    // Ends a running tween with its continuation, so work waiting on it is not lost. The cell is
    // already off cells_ by then.
    engine::Tweens::Kill(&cell->transform(), true);
    cell->gameObject().SetActive(false);
    inactiveCells_.emplace_back(cell);
    if (board_) {
        board_->CheckOrderItems();
    }
    if (wasDelivering) {
        // The list is emptied before the loop, because InsertOrder puts an order back on it when
        // another cell is still delivering.
        for (const auto& order : std::exchange(heldBack_, {})) {
            InsertOrder(order);
        }
    }
}

// Returns the cells in use that have an order, from left to right, so callers can use order()
// without a test. Spare cells are children of the row too, but they are not in the held set and
// drop out.
std::vector<const UIOrderListCell*> UIOrderList::OrderCellsInRowOrder() const {
    std::unordered_set<const UIOrderListCell*> held;
    for (const auto& cell : cells_) {
        if (cell && cell->order()) {
            held.insert(cell.get());
        }
    }
    // One walk along the row's children, so a long row costs its length, not its square.
    std::vector<const UIOrderListCell*> row;
    const engine::Transform& parent = rootListCell ? rootListCell->transform() : transform();
    for (int i = 0; i < parent.childCount() && !held.empty(); ++i) {
        const auto* cell = parent.GetChild(i)->gameObject().GetComponent<UIOrderListCell>();
        if (cell && held.erase(cell) > 0) {
            row.push_back(cell);
        }
    }
    // A cell held elsewhere for the moment (none is, today) follows the row.
    for (const auto& cell : cells_) {
        if (cell && held.contains(cell.get())) {
            row.push_back(cell.get());
        }
    }
    return row;
}

nlohmann::ordered_json UIOrderList::Report() const {
    const auto row = OrderCellsInRowOrder();
    auto orders = nlohmann::ordered_json::array();
    for (const auto* cell : row) {
        const auto& p = cell->order()->Prop;
        nlohmann::ordered_json entry;
        entry["cell"] = cell->gameObject().name();
        entry["origin"] = p.originGroup;
        entry["number"] = p.orderNum;
        // An origin of 0 marks an event order, which is told apart by its trigger numbers instead,
        // for example "5_2".
        if (p.originGroup == 0) {
            entry["event"] =
                std::to_string(p.triggerTotalOrderNum) + "_" + std::to_string(p.triggerOrderNum);
        }
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : cell->order()->Items) {
            items.push_back(
                {{"group", item.Group}, {"value", item.Value}, {"marked", item.Success}});
        }
        entry["items"] = std::move(items);
        entry["deliverable"] = cell->order()->IsClearPossible();
        entry["delivering"] = cell->isOrderComplete();
        orders.push_back(std::move(entry));
    }
    nlohmann::ordered_json out;
    out["orders"] = std::move(orders);
    out["queued"] = RecordView::GetOrderData().pendingOrders.size();
    auto rewards = nlohmann::ordered_json::array();
    for (const auto& cell : highLevelRewardCells_) {
        if (cell) {
            rewards.push_back({{"group", cell->group()}, {"value", cell->value()}});
        }
    }
    out["highLevelRewards"] = std::move(rewards);
    out["outGameCell"] = outGameCell && outGameCell->activeSelf();
    out["row"] = RowReport();
    // The part of the screen the row shows through; a cell outside it is cut off.
    if (scroll_) {
        out["strip"] = ScreenRect(scroll_->gameObject());
    }
    if (orderCell_) {
        // Left out when there is no re-order cell, just as the strip above depends on the scroll
        // view.
        out["reorder"] = {{"left", orderCell_->CurrentCount()},
                          {"price", orderCell_->NeedProfit()},
                          {"active", isReorderCellActive_}};
    }
    return out;
}

void UIOrderList::OnDestroy() {
    // Cleared first, so no event and no report request reaches the bar while it is being taken
    // down.
    subscriptions_.Clear();
    report_.Reset();
    // The row goes with the bar; the re-order cell only stops reporting to it.
    if (auto* cell = orderCell_.get()) {
        cell->OnActivate = {};
        cell->OnInactivate = {};
        cell->OnDayChange = {};
        cell->OnReOrder = {};
    }
}

void UIOrderList::SetSeasonPassCell(engine::GameObject* cell, std::function<void()> update) {
    if (!cell || !rootListCell) {
        return;
    }
    seasonPassCell = cell;
    seasonPassCellUpdate_ = std::move(update);
    cell->transform().SetParent(&rootListCell->transform(), false);
    const int after = outGameCell ? outGameCell->transform().GetSiblingIndex() + 1 : 0;
    // Directly behind the go-to-building cell: with that one at 0 the new cell takes 1 and the
    // quest cell moves to 2.
    cell->transform().SetSiblingIndex(after);
    // Placed after the order cells were laid out: they start one place later now.
    if (startSiblingIdx_ > 0) {
        ++startSiblingIdx_;
    }
    engine::Ref<UIOrderList> self(this);
    auto update_ = [self] {
        if (self) {
            self->UpdateSeasonPassCell();
        }
    };
    seasonPassCellSubs_ += GameEvents::OnNextDay().Subscribe(update_);
    seasonPassCellSubs_ += GameEvents::OnSeasonPassStart().Subscribe(update_);
    seasonPassCellSubs_ += GameEvents::OnUpdateOrderListCell().Subscribe([self] {
        if (self) {
            self->UpdateCellsPosition();
        }
    });
    UpdateSeasonPassCell();
}

// Runs the callback given to SetSeasonPassCell first, since it may change the cell, and then lets
// the row settle around the result.
void UIOrderList::UpdateSeasonPassCell() {
    if (seasonPassCellUpdate_) {
        seasonPassCellUpdate_();
    }
    UpdateCellsPosition();
}

UIOrderList* UIOrderList::Build(engine::Transform* parent) {
    // Layout: a strip across the screen under the HUD and above the board, beside the event
    // box's cell at its left end; the row scrolls sideways inside it and delivered items fly
    // on a layer over the whole screen.
    OrderArt::Register();
    auto* go = UIFactory::Fill("orderList", parent);
    go->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* bar = go->AddComponent<UIOrderList>();

    auto* strip = UIFactory::Rect("bar", &go->transform(), {0, kHeight},
                                  {(kLeadingInset - kTrailingInset) / 2, -kTopOffset - kHeight / 2},
                                  {0.5f, 1});
    auto& stripRect = *strip->transform().rectTransform();
    stripRect.SetAnchors({0, 1}, {1, 1});
    // The strip is anchored to both sides, so its width is the parent's less the two insets. With
    // insets of 100 and 20 it is 120 narrower and its centre, set above, moves 40 to the right,
    // which leaves 100 free on the left and 20 on the right.
    stripRect.SetSizeDelta({-kLeadingInset - kTrailingInset, kHeight});

    auto* viewport = UIFactory::Fill("scroll", &strip->transform());
    viewport->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgba8(0, 0, 0, 0));
    viewport->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetViewport(viewport->transform().rectTransform());
    bar->scroll_ = scroll;
    engine::Ref<UIOrderList> dragged(bar);
    bar->subscriptions_ += scroll->onBeginDrag.Subscribe([dragged] {
        if (dragged) {
            // Once the player drags the row, it stops following the front order until
            // ScrollToCompleteOrder turns that on again as the board opens.
            dragged->keepFrontOrder_ = false;
        }
    });

    auto* content = engine::GameObject::CreateUI("rootListCell", &viewport->transform());
    auto& contentRect = *content->transform().rectTransform();
    contentRect.SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge the row grows to the right, x = 0 is its start and negative
    // values scroll it; ScrollFirst and CompleteOrderScrollX rely on this.
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, 0});
    contentRect.SetAnchoredPosition({0, 0});
    auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(kRowSpacing);
    row->SetPadding({kRowSpacing, kRowSpacing, 0, 0});
    row->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    // The cells keep their own sizes and the group just sets them side by side. The fitter below
    // makes the content as wide as the cells together, and that width limits the scroll.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(&contentRect);
    bar->rootListCell = content;

    // The go-to-building cell: a shop front the player taps to go and buy decorations.
    constexpr engine::Vec2 kOutGameCell{112, UIOrderListCell::kHeight};
    auto* outGame = UIFactory::Rect("outGameCell", &content->transform(), kOutGameCell);
    auto* outGameSize = outGame->AddComponent<engine::LayoutElement>();
    outGameSize->SetPreferredWidth(kOutGameCell.x);
    outGameSize->SetPreferredHeight(kOutGameCell.y);
    auto* goButton =
        UIFactory::Button("btnOutGame", &outGame->transform(), kOutGameCell - engine::Vec2{4, 4},
                          {}, "order_go_building", engine::Color::FromRgba8(120, 170, 220));
    if (auto* image = goButton->gameObject().GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(OrderArt::kPanel));
    }
    if (auto* label = goButton->transform().Find("txtLabel")) {
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->SetFontSize(20);
        }
    }
    engine::Ref<UIOrderList> self(bar);
    bar->outGameClick_ = goButton->onClick.Subscribe([self] {
        if (self) {
            self->OnClickOutGame();
        }
    });
    // Starts hidden; VisibleOutGameCell in Init decides whether it shows.
    outGame->SetActive(false);
    bar->outGameCell = outGame;
    // The daily quests' cell stands right after the go-to-building cell.
    bar->questCell_ = UIOrderListQuestCell::Build(&content->transform());
    bar->questCell_->gameObject().SetActive(false);
    // The order cells' template, last in the row; the first order takes it.
    auto* templ = UIOrderListCell::Build(&content->transform());
    templ->gameObject().SetName("TemplateCell");
    // Has to remain the last child until InitCells has run, because the order cells' first place
    // is read from its position.
    templ->gameObject().SetActive(false);

    auto* layer = UIFactory::Fill("flyLayer", &go->transform());
    // The layer lies outside the masked viewport, so items on it are not cut off at the strip's
    // edges. InitCell hands it to each cell.
    bar->flyLayer = layer;
    return bar;
}

} // namespace game
