// The order bar's side cells: the general placement of other features' cells at the row's
// start, the daily quests' cell, the customer quests' cells and the fixed-order cell.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/FixedOrderManager.h"
#include "game/orders/QuestManager.h"
#include "game/orders/UICustomerQuest.h"
#include "game/orders/UIDailyQuest.h"
#include "game/orders/UIOrderList.h"
#include "game/ui/UIScrollViewButtonEvent.h"

namespace game {

namespace {
constexpr const char* kCustomQuest = "CustomQuest";
constexpr const char* kFixedOrder = "FixedOrder";
} // namespace

// The live order cells in the order they stand in the row, which need not be the order of cells_.
// Dead references are dropped first, because the sort dereferences both sides.
std::vector<engine::Ref<UIOrderListCell>> UIOrderList::Cells() const {
    std::vector<engine::Ref<UIOrderListCell>> row;
    for (const auto& cell : cells_) {
        if (cell) {
            row.push_back(cell);
        }
    }
    std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) {
        return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
    });
    return row;
}

// --- side cells -------------------------------------------------------------------------------

void UIOrderList::AddSideCell(engine::GameObject& cell) {
    // Adding a cell twice is harmless: a second entry would make SideCellCount too high and push
    // the fixed-order cell too far back.
    if (std::any_of(sideCells_.begin(), sideCells_.end(),
                    [&](const auto& c) { return c.get() == &cell; })) {
        return;
    }
    if (rootListCell && cell.transform().parent() != &rootListCell->transform()) {
        cell.transform().SetParent(&rootListCell->transform(), false);
    }
    sideCells_.emplace_back(&cell);
    UpdateCellsPosition();
}

void UIOrderList::RemoveSideCell(const engine::GameObject& cell) {
    // Compared by address alone; references whose object has died go in the same sweep.
    std::erase_if(sideCells_, [&](const auto& c) { return !c || c.get() == &cell; });
    UpdateCellsPosition();
}

int UIOrderList::SideCellCount() const {
    return static_cast<int>(
        std::count_if(sideCells_.begin(), sideCells_.end(), [](const auto& c) { return !!c; }));
}

// Runs the action at once when the order cells stand, otherwise keeps it for OnCellsBuilt, which
// runs the waiting ones in the order they came.
void UIOrderList::WhenCellsBuilt(std::function<void()> action) {
    if (cellsBuilt_) {
        action();
        return;
    }
    whenCellsBuilt_.push_back(std::move(action));
}

void UIOrderList::PlaceSideCells() {
    // Dead cells go before the loop, which dereferences each entry.
    std::erase_if(sideCells_, [](const auto& c) { return !c; });
    if (!cellsBuilt_ || !rootListCell) {
        return;
    }
    // Each is put at the start in turn, so the newest stands first.
    for (const auto& cell : sideCells_) {
        // With A then B in the list and a start index of 2, A goes to 2, then B goes to 2 and
        // pushes A to 3.
        cell->transform().SetSiblingIndex(startSiblingIdx_);
    }
    // The fixed-order cell stands before the order cells while it offers an order; hidden, it
    // waits at the row's end, out of the order cells' way.
    if (fixedOrderCell_ && fixedOrderCell_->order()) {
        // Leaves room for the side cells and the reward cells: a start of 2, two side cells and
        // one reward give index 5.
        fixedOrderCell_->transform().SetSiblingIndex(
            startSiblingIdx_ + SideCellCount() + static_cast<int>(highLevelRewardCells_.size()));
    } else if (fixedOrderCell_) {
        fixedOrderCell_->transform().SetAsLastSibling();
    }
}

void UIOrderList::InitSideCells() {
    // The handlers capture this Ref and test it, since the events are global and the quest cell's
    // button may outlive the bar.
    engine::Ref<UIOrderList> self(this);
    auto updateQuests = [self] {
        if (self) {
            self->UpdateQuestCell();
        }
    };
    if (questCell_) {
        questCell_->onClick = [self] {
            if (self) {
                self->OnClickQuestCell();
            }
        };
    }
    sideSubscriptions_ += GameEvents::OnCompleteDailyQuest().Subscribe(updateQuests);
    sideSubscriptions_ += GameEvents::OnCompletePossibleDailyQuest().Subscribe(updateQuests);
    sideSubscriptions_ +=
        GameEvents::OnUpdateQuest().Subscribe([updateQuests](GameActionType) { updateQuests(); });
    sideSubscriptions_ += GameEvents::OnNextDay().Subscribe([self] {
        if (!self) {
            return;
        }
        // The controller's tick runs before the cell is redrawn, so the counts shown are those
        // after it.
        if (auto* quests = QuestManager::Current()) {
            quests->Ctr().UpdateEverySecond();
        }
        self->UpdateQuestCell();
        // A new day brings the fixed line back when today's ten were delivered.
        if (self->fixedOrderCell_ && !self->fixedOrderCell_->order()) {
            self->InitFixedOrderCell();
        }
    });
    // The first fill, so the cell does not wait for an event to show its state.
    UpdateQuestCell();
}

// Second stage of the set-up, run once when the order cells exist: it makes the fixed-order cell,
// brings in the customer quests and then lets the waiting side cells in.
void UIOrderList::OnCellsBuilt() {
    if (cellsBuilt_) {
        return;
    }
    // Set before the work below: PlaceSideCells and the customer quest insertion do nothing
    // without it, and a WhenCellsBuilt call made by a waiting action then runs directly.
    cellsBuilt_ = true;
    if (rootListCell && !fixedOrderCell_) {
        auto* cell = UIOrderListCell::Build(&rootListCell->transform());
        cell->gameObject().SetName("fixedOrderCell");
        // Starts hidden; InitFixedOrderCell below decides whether there is an order to show.
        cell->gameObject().SetActive(false);
        fixedOrderCell_ = cell;
        engine::Ref<UIOrderList> self(this);
        UIOrderListCell::Services services;
        services.board = board_;
        services.flyLayer = flyLayer;
        // The manager is looked up at delivery, so the service holds no pointer that could go
        // stale.
        services.deliverOrder = [](const Order& order) {
            if (auto* fixed = FixedOrderManager::Current()) {
                fixed->DeliverOrder(order);
            }
        };
        cell->SetServices(std::move(services));
        // A fixed delivery keeps the row scrolling and the cell in its place; once its flights
        // have landed the next fixed order comes in, or the cell goes for the day.
        cell->onDestroy = [self](UIOrderListCell* c) {
            if (self && c && c == self->fixedOrderCell_.get() && c->isOrderComplete()) {
                self->OnFixedOrderDelivered();
            }
        };
        if (auto* fixed = FixedOrderManager::Current()) {
            sideSubscriptions_ += fixed->Ctr().OnInsertFixedOrder.Subscribe([self](const Order& o) {
                if (self) {
                    self->InsertFixedOrder(o);
                }
            });
        }
    }
    InitFixedOrderCell();
    InitCustomerQuest();
    // The queue is emptied before the first action runs, so the loop walks a list of its own that
    // no action can change.
    for (auto& action : std::exchange(whenCellsBuilt_, {})) {
        action();
    }
    UpdateCellsPosition();
}

// --- the daily quests' cell -------------------------------------------------------------------

void UIOrderList::UpdateQuestCell() {
    // Redraws the daily cell from the quest controller and shows or hides it. Without a cell or a
    // manager there is nothing to draw.
    auto* quests = QuestManager::Current();
    if (!questCell_ || !quests) {
        return;
    }
    auto& ctr = quests->Ctr();
    int complete = ctr.CompleteQuestCount();
    int total = ctr.TotalQuestCount();
    questCell_->UpdateCount(complete, total);
    bool totalOpen = ctr.IsReceivePossibleTotalReward();
    // With 5 of 5 claimed the cell stays while the total reward is open and goes once that is
    // taken. A total of 0 hides it too, unless the total reward is open.
    bool visible = complete < total || totalOpen;
    auto& t = questCell_->transform();
    // Read before SetActive below, so the pop-in plays just when the cell comes from hidden and
    // not at each count change.
    bool wasShown = questCell_->gameObject().activeSelf();
    if (visible) {
        questCell_->gameObject().SetActive(true);
        if (!wasShown) {
            t.SetLocalScale({0, 0, 1});
            engine::Tweens::Kill(&t);
            engine::Tweens::Scale(t, 1.f, 0.3f).SetEase(engine::Ease::OutBack);
        }
    } else if (wasShown) {
        engine::Tweens::Kill(&t);
        engine::Ref<UIOrderListQuestCell> cell = questCell_;
        // The object stays active while it shrinks and is switched off at the end; switching it
        // off now would cut the effect short.
        engine::Tweens::Scale(t, 0.f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([cell] {
            if (cell) {
                cell->gameObject().SetActive(false);
            }
        });
    }
    questCell_->VisibleIndicator(ctr.HasCompletePossible() || totalOpen);
    // The cell's coming or going shifts the orders behind it, so the view is adjusted and the
    // row's layout marked for a rebuild.
    KeepFrontOrderInView();
    if (rootListCell) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(*rootListCell->transform().rectTransform());
    }
}

void UIOrderList::OnClickQuestCell() {
    // A finger that scrolls or drags the row may come up on the cell; that must not open the
    // screen.
    if (UIScrollViewButtonEvent::scrolling() || IsDragging()) {
        return;
    }
    UIDailyQuest::OpenScreen();
}

// --- customer quests --------------------------------------------------------------------------

int UIOrderList::CustomerQuestCount() {
    const auto& records = RecordView::GetQuestData().customerQuests;
    if (records.size() == 0) {
        return 0;
    }
    const auto& last = (records.end() - 1)->second;
    return last.customerOpen && !last.customerEnd ? 1 : 0;
}

// Subscribes to quests coming and going, then makes cells for those already running. It has to be
// called once per bar, as a second call would subscribe the handlers again.
void UIOrderList::InitCustomerQuest() {
    auto* mgr = CustomerQuestManager::Current();
    if (!mgr) {
        return;
    }
    engine::Ref<UIOrderList> self(this);
    sideSubscriptions_ += GameEvents::OnAddedCustomerQuest().Subscribe([self](int32_t id) {
        if (self) {
            self->InsertCustomerQuest(id);
        }
    });
    sideSubscriptions_ += GameEvents::OnRemovedCustomerQuest().Subscribe([self](int32_t id) {
        if (self) {
            self->RemoveCustomerQuest(id);
        }
    });
    const auto& records = RecordView::GetQuestData().customerQuests;
    std::vector<int32_t> dropped;
    for (const auto& quest : mgr->Quests()) {
        int32_t id = quest->CharacterId();
        auto it = records.find(id);
        // A quest without a record, or with an ended one, gets no cell; neither case is an error.
        if (it == records.end() || it->second.customerEnd) {
            continue;
        }
        if (CustomerQuestManager::IsStoryCharacter(id)) {
            InsertCustomerQuest(id);
        } else {
            engine::Log::Error(kCustomQuest,
                               "a quest record of character {} is not of the story "
                               "line; it is dropped",
                               id);
            // Collected now and dropped after the loop, so that removing a record cannot disturb
            // the containers being walked.
            dropped.push_back(id);
        }
    }
    for (int32_t id : dropped) {
        CustomerQuestManager::DropRecord(id);
    }
}

// Checks the character, scrolls the row to its start and builds the cell in the scroll's callback.
// A character that already has a cell is skipped silently; one outside the story line, or without
// a quest row, is logged.
void UIOrderList::InsertCustomerQuest(int32_t characterId) {
    if (std::any_of(customerQuestCells_.begin(), customerQuestCells_.end(),
                    [&](const auto& c) { return c && c->CharacterId() == characterId; })) {
        return;
    }
    if (!CustomerQuestManager::IsStoryCharacter(characterId)) {
        engine::Log::Error(kCustomQuest, "[CustomQuest] out of index characterID : {}",
                           characterId);
        return;
    }
    auto* mgr = CustomerQuestManager::Current();
    if (!mgr || !mgr->GetPropAtCharacter(characterId)) {
        engine::Log::Error(kCustomQuest,
                           "[CustomQuest] not found from customQuestManager PropAtCharacter :: {}",
                           characterId);
        return;
    }
    engine::Ref<UIOrderList> self(this);
    ScrollFirst(
        [self, characterId] {
            // The state is checked again here because the callback may run later: the bar may be
            // gone by then, or a second insert for the same character may have passed the first
            // check too and built its cell.
            if (!self || !self->rootListCell) {
                return;
            }
            if (!self->cellsBuilt_) {
                engine::Log::Error(kCustomQuest, "[CustomQuest] Cells Count is empty or null");
                return;
            }
            if (std::any_of(self->customerQuestCells_.begin(), self->customerQuestCells_.end(),
                            [&](const auto& c) { return c && c->CharacterId() == characterId; })) {
                return;
            }
            auto* cell = UIOrderListCustomerQuestCell::Build(&self->rootListCell->transform());
            try {
                // Whether it has no quest or throws, the new cell is destroyed before it enters a
                // list, so no half-filled cell stays in the row.
                if (!cell->SetCustomerQuest(characterId)) {
                    engine::GameObject::Destroy(&cell->gameObject());
                    return;
                }
            } catch (const std::exception& e) {
                engine::Log::Error(kCustomQuest, "[CustomQuest] Error in SetCustomerQuest: {}",
                                   e.what());
                engine::GameObject::Destroy(&cell->gameObject());
                return;
            }
            engine::Ref<UIOrderList> bar = self;
            cell->onClick = [bar](UIOrderListCustomerQuestCell& c) {
                if (!bar || bar->IsDragging() || UIScrollViewButtonEvent::scrolling() ||
                    c.CharacterId() == 0) {
                    return;
                }
                // The quest may be cleared and its cell removed while the screen is open, so the
                // screen's callback holds a Ref and redraws the progress just if the cell still
                // lives.
                engine::Ref<UIOrderListCustomerQuestCell> held(&c);
                UICustomerQuest::OpenFor(c.CharacterId(), UICustomerQuest::UIType::ListMode,
                                         [held] {
                                             if (held) {
                                                 held->UpdateProgress();
                                             }
                                         });
            };
            // Kept in two lists: this one finds the cell by character or item group, the side list
            // gives it its place. RemoveCustomerQuest takes it out of both.
            self->customerQuestCells_.emplace_back(cell);
            self->AddSideCell(cell->gameObject());
        },
        0.3f);
}

void UIOrderList::RemoveCustomerQuest(int32_t characterId) {
    auto it = std::find_if(customerQuestCells_.begin(), customerQuestCells_.end(),
                           [&](const auto& c) { return c && c->CharacterId() == characterId; });
    if (it == customerQuestCells_.end()) {
        return;
    }
    // Copied out first, as the erase invalidates the iterator. The cell then leaves the side list
    // before its object is destroyed, so the placing no longer counts it. An unknown character
    // ends above without effect.
    engine::Ref<UIOrderListCustomerQuestCell> cell = *it;
    customerQuestCells_.erase(it);
    RemoveSideCell(cell->gameObject());
    engine::GameObject::Destroy(&cell->gameObject());
}

// Finds the running quest that collects items of this group; the first match wins, and null means
// no cell wants the item.
UIOrderListCustomerQuestCell* UIOrderList::GetCustomerQuestCell(int32_t mergeItemGroup) const {
    for (const auto& cell : customerQuestCells_) {
        if (cell && cell->quest() && cell->quest()->Prop.mergeItemGroup == mergeItemGroup) {
            return cell.get();
        }
    }
    return nullptr;
}

// Offers a board item to the quest that collects its group. False means it was not taken, so the
// caller still has it.
bool UIOrderList::HandInQuestItem(const BoardItemProperty& item, engine::Vec3 from) {
    auto* cell = GetCustomerQuestCell(item.group);
    auto* mgr = CustomerQuestManager::Current();
    // AddQuestMergeItem stands last because it changes the quest: it must not count an item when
    // there is no cell to fly to.
    if (!cell || !mgr || !mgr->AddQuestMergeItem(item)) {
        return false;
    }
    // Counted already: the flight only shows it.
    engine::Ref<UIOrderListCustomerQuestCell> target(cell);
    GameEffect::Throw(GameResLoader::BoardItem(&item, false), from, cell->transform().position(), 1,
                      0.15f, 9, [target] {
                          // The cell may go while the item flies; the bump is then skipped, but
                          // the sound still plays.
                          if (target) {
                              target->Bump();
                          }
                          GameSound::PlayEffect("getCustomQuestItem", 0.7f);
                      });
    return true;
}

// --- the fixed-order cell ---------------------------------------------------------------------

void UIOrderList::UpdateFixedOrderCell() {
    // Brings the fixed-order cell in line with the controller: no order while the cell is not to
    // be shown, otherwise the saved order or a new one.
    auto* fixed = FixedOrderManager::Current();
    if (!fixedOrderCell_) {
        return;
    }
    if (!fixed || !fixed->Ctr().IsCellShown()) {
        if (fixedOrderCell_->order()) {
            fixedOrderCell_->SetOrder(nullptr);
        }
        return;
    }
    auto& ctr = fixed->Ctr();
    // An order already active in the record is loaded again, so a restart does not swap it for
    // another; a new one is created just when none is active.
    auto order = RecordView::GetOrderData().activeFixedOrder ? ctr.SetLoadCurrentOrder()
                                                             : ctr.CreateNewOrder();
    if (!order) {
        fixedOrderCell_->SetOrder(nullptr);
        return;
    }
    fixedOrderCell_->SetOrder(&*order);
    if (auto* root = fixedOrderCell_->transform().childCount() > 0
                         ? fixedOrderCell_->transform().GetChild(0)
                         : nullptr) {
        // This path plays no entry effect, so the content is set to full size directly, whatever
        // scale it had before.
        root->SetLocalScale({1, 1, 1});
    }
}

void UIOrderList::InitFixedOrderCell() {
    // The order is settled before the placing, because PlaceSideCells puts the cell in front or at
    // the row's end depending on whether it has one.
    UpdateFixedOrderCell();
    UpdateCellsPosition();
}

void UIOrderList::InsertFixedOrderCell() {
    UpdateCellsPosition();
}

// Puts in the order the controller announces through OnInsertFixedOrder. Unlike
// UpdateFixedOrderCell it takes the order as given and plays the entry effect.
void UIOrderList::InsertFixedOrder(const Order& order) {
    auto* fixed = FixedOrderManager::Current();
    if (!fixedOrderCell_ || !fixed || !fixed->Ctr().IsCellShown()) {
        return;
    }
    fixedOrderCell_->SetOrder(&order);
    fixedOrderCell_->InsertEffect(false, {});
    UpdateCellsPosition();
    // Raised as the new order comes in, once the cell holds it and stands in its place; it carries
    // the new order's originGroup.
    GameEvents::OnFixedOrderComplete().Raise(order.Prop.originGroup);
}

// Runs when a delivered order's flights have landed, through the cell's onDestroy. It asks the
// controller for the next order and clears the cell if none takes over.
void UIOrderList::OnFixedOrderDelivered() {
    auto* fixed = FixedOrderManager::Current();
    if (!fixed) {
        ReturnTodayFixedOrder();
        return;
    }
    // An error while making the next order is logged and goes no further, so the check below still
    // runs and the cell does not stay behind with its delivered order.
    try {
        if (fixed->Ctr().HasNextOrder()) {
            fixed->Ctr().CreateOrder();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kFixedOrder, "Fixed Order is Error.. :: {}", e.what());
    }
    // Still complete means that no next order has replaced the delivered one, whether none was
    // left or its creation failed.
    if (fixedOrderCell_ && fixedOrderCell_->isOrderComplete()) {
        ReturnTodayFixedOrder();
    }
}

void UIOrderList::ReturnTodayFixedOrder() {
    if (fixedOrderCell_) {
        // Without an order the cell no longer counts as offering one, so the placing that follows
        // sends it to the row's end.
        fixedOrderCell_->SetOrder(nullptr);
    }
    UpdateCellsPosition();
}

// --- the dump ---------------------------------------------------------------------------------

nlohmann::ordered_json UIOrderList::RowReport() const {
    // Lists the visible cells in sibling order, each with its kind, name and screen rectangle;
    // without a row the list is empty.
    auto row = nlohmann::ordered_json::array();
    if (!rootListCell) {
        return row;
    }
    const auto& parent = rootListCell->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        auto& go = parent.GetChild(i)->gameObject();
        if (!go.activeSelf()) {
            continue;
        }
        std::string kind = "side";
        // Known cells are told by identity before the component tests: the fixed-order cell is a
        // UIOrderListCell as well and would otherwise be listed as "order". What matches nothing
        // stays "side".
        if (questCell_ && &go == &questCell_->gameObject()) {
            kind = "dailyQuest";
        } else if (outGameCell && &go == outGameCell.get()) {
            kind = "outGame";
        } else if (fixedOrderCell_ && &go == &fixedOrderCell_->gameObject()) {
            kind = "fixedOrder";
        } else if (go.GetComponent<UIOrderListCell>()) {
            kind = "order";
        } else if (go.GetComponent<UIOrderListCustomerQuestCell>()) {
            kind = "customerQuest";
        } else if (go.GetComponent<UIOrderListHighLevelReward>()) {
            kind = "highLevelReward";
        } else if (go.GetComponent<ReOrderCell>()) {
            kind = "reorder";
        }
        row.push_back({{"kind", kind}, {"name", go.name()}, {"rect", ScreenRect(go)}});
    }
    return row;
}

nlohmann::ordered_json UIOrderList::ScreenRect(const engine::GameObject& go) {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) {
        // Becomes a JSON null, so an object without a rect is still listed.
        return nullptr;
    }
    // Screen pixels from the top-left, as a screenshot's rows run; whole pixels.
    const auto r = rect->worldRect();
    // The world rect's y grows upwards, so the top is measured from the screen's height: with a
    // height of 1920 and a yMax of 300 it is 1620.
    const float top = static_cast<float>(engine::Screen::Get().height) - r.yMax();
    // An array of x, top, width and height; lround takes halves away from zero, so 10.5 becomes
    // 11.
    return {std::lround(r.x), std::lround(top), std::lround(r.width), std::lround(r.height)};
}

} // namespace game
