/*
 * Shows the inventory as a grid of cells and turns taps into returned items, slots bought with
 * diamonds and slots earned by ads. UpdateCells fills the grid: it reads InventoryManager, sorts
 * the items not chosen to go back and gives each cell a look by its index. Cells answer through
 * onReturn and onUnlock, which lead back to UpdateCells. A chosen item is flagged, queued on the
 * board's icon and leaves the grid, and OnClose has the icon carry the queue out. Sort type and
 * column count are kept in PlayerPrefs.
 */
#include "game/board/UIInventory.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITweens.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/board/IBoardServices.h"
#include "game/board/UIGameBottom.h"
#include "game/board/UIGameInventory.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/MergeItemComparer.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/ui/AnimatedLayoutGroup.h"
#include "game/ui/GenerateCellsFromData.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIScrollViewButtonEvent.h"

namespace game {

namespace {

constexpr engine::Vec2 kPanel{660, 1000};
constexpr engine::Vec2 kViewport{620, 640};
// Indexed by the column count minus 4. With the spacing below a row is 4*100+3*15=445,
// 5*80+4*15=460 or 6*70+5*10=470 wide, so each fits the 620 of the viewport.
constexpr std::array<engine::Vec2, 3> kCellSizes{{{100, 100}, {80, 80}, {70, 70}}};
constexpr engine::Vec2 kSpacingWide{15, 25};
constexpr engine::Vec2 kSpacingNarrow{10, 10};
const engine::Color kCream = engine::Color::FromRgba8(255, 248, 236);
const engine::Color kBrown = engine::Color::FromRgba8(60, 52, 46);
const engine::Color kToggleOff = engine::Color::FromRgba8(200, 186, 168);
const engine::Color kToggleOn = engine::Color::FromRgba8(232, 144, 64);

void Shown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// Null when no board is running or the board has no such item, so callers need a fallback; Kind
// takes such an item for a plain object.
const BoardItemProperty* Row(const InventoryItem& item) {
    auto* board = BoardController::Current();
    return board ? board->Mgr().GetItemProp(item.Group, item.Value) : nullptr;
}

bool AtLastValue(const InventoryItem& item) {
    auto* board = BoardController::Current();
    return board != nullptr && board->Mgr().GetLastValueInProps(item.Group) == item.Value;
}

// Chains whose items sort as one block each, ahead of the numbered chains.
int64_t GroupKey(int32_t group) {
    // Group 202 becomes 202000 and so outranks a group such as 30. Sorted places the larger key
    // first and then reverses the list, so in the finished grid these chains follow the ones with
    // smaller keys.
    return group == 202 || group == 400 || group == 500 || group == 600 ? int64_t{group} * 1000
                                                                        : group;
}

MergeItemType Kind(const InventoryItem& item) {
    auto* row = Row(item);
    return row ? row->mergeItemType : MergeItemType::Object;
}

} // namespace

// --- the cell -------------------------------------------------------------------------------

void UIInventoryCell::Initialize(int32_t index, InventoryManager& manager) {
    index_ = index;
    manager_ = &manager;
}

void UIInventoryCell::Show(Look look) {
    // Set before anything else, because UpdatePaidQty checks look_ and the tap handler chooses its
    // action by it.
    look_ = look;
    // A hidden cell is switched off as a whole, which also ends its diamond subscription through
    // OnDisable.
    gameObject().SetActive(look != Look::Hidden);
    Shown(imgItem ? &imgItem->gameObject() : nullptr, look == Look::Item);
    Shown(goPlus.get(), look == Look::Paid || look == Look::Ad);
    Shown(goCost.get(), look == Look::Paid);
    Shown(goAd.get(), look == Look::Ad);
    // The crown and the level text read item_, so the item has to be assigned before Show is
    // called with Look::Item.
    Shown(goCrown.get(), look == Look::Item && AtLastValue(item_));
    if (txtLevel) {
        txtLevel->SetText(look == Look::Item ? fmt::format("Lv.{}", item_.Value) : "");
    }
}

void UIInventoryCell::SetInventoryItem(const InventoryItem& item) {
    item_ = item;
    if (imgItem) {
        imgItem->SetSprite(GameResLoader::BoardItem(item.Group, item.Value));
        imgItem->SetPreserveAspect(true);
    }
    Show(Look::Item);
}

void UIInventoryCell::SetEmpty() {
    Show(Look::Empty);
}

void UIInventoryCell::SetPaid() {
    Show(Look::Paid);
    UpdatePaidQty();
}

void UIInventoryCell::SetAd() {
    Show(Look::Ad);
    UpdateAdCount();
}

void UIInventoryCell::SetAddSlot() {
    Show(Look::Hidden);
}

void UIInventoryCell::UpdatePaidQty() {
    // Every enabled cell hears of a diamond change, but only the one offering the paid slot has a
    // price to redraw.
    if (!txtCost || manager_ == nullptr || look_ != Look::Paid) {
        return;
    }
    int32_t cost = manager_->GetUnlockCost();
    txtCost->SetText(StringUtil::ToCurrencyUnit(cost));
    // Having exactly the price is enough: at a cost of 50, 49 diamonds turn the price red and 50
    // leave it white. Before the save record is loaded there is no balance to compare, and the
    // price stays white.
    bool short_ = RecordView::IsLoaded() && RecordView::GetAssetData().Dia < cost;
    txtCost->SetColor(short_ ? engine::Color{1, 0, 0, 1} : engine::Color::White());
}

void UIInventoryCell::UpdateAdCount() {
    if (txtAd && manager_ != nullptr) {
        txtAd->SetText(fmt::format("{}/{}", manager_->ADCount(), manager_->GetUnlockAdCost()));
    }
}

void UIInventoryCell::OnEnable() {
    // Tied to being enabled, so a cell that is off misses changes; SetPaid writes the price afresh
    // when the cell is shown again.
    diaChanged_ = GameEvents::OnChangedDia().Subscribe([this](int64_t) { UpdatePaidQty(); });
}

void UIInventoryCell::OnDisable() {
    diaChanged_.Reset();
}

void UIInventoryCell::OnClick() {
    // A drag of the grid that began on the cell is no tap.
    if (manager_ == nullptr || UIScrollViewButtonEvent::scrolling()) {
        return;
    }
    auto* board = BoardController::Current();
    switch (look_) {
    case Look::Item: {
        // The target cell is found and booked at the tap, although the item flies only when the
        // screen closes. With no free cell the tap ends in a message and the item stays.
        BoardCellBehaviour* cell = board ? board->GetPutValidCell() : nullptr;
        if (cell == nullptr) {
            if (board != nullptr) {
                board->ShowMessage("game_msg_full", board->transform().position());
            }
            GameSound::PlayEffect("full", 0.5f);
            GameSound::Vibrate(GameSound::VibeOptions::Pop);
            return;
        }
        // Booked before onReturn, since OnReturn releases the booking itself when it turns the
        // item down.
        cell->Booking = true;
        GameSound::PlayEffect("spawn", 0.5f);
        GameSound::Vibrate(GameSound::VibeOptions::Pop);
        if (onReturn) {
            onReturn(item_, *cell);
        }
        return;
    }
    case Look::Paid:
        // When the purchase does not go through, nothing changes here and the cell keeps offering
        // the slot.
        if (manager_->BuySlotWithDia(index_)) {
            GameSound::PlayEffect("purchaseBuildDeco", 0.5f);
            GameSound::Vibrate(GameSound::VibeOptions::Peek);
            SetEmpty();
            if (onUnlock) {
                onUnlock();
            }
            // The slot number is padded to two digits: index 5 logs Quilly_bag_n05.
            IBoardServices::SendEvent(fmt::format("Quilly_bag_n{:02}", index_));
            IBoardServices::SendEvent("Quilly_bag_dia");
        }
        return;
    case Look::Ad:
        BuyWithAd();
        return;
    case Look::Empty:
    case Look::Hidden:
        return;
    }
}

void UIInventoryCell::BuyWithAd() {
    // One ad at a time: a second tap while the first ad shows starts nothing.
    if (adShowing_) {
        return;
    }
    adShowing_ = true;
    // The ad can outlast the screen, so the callbacks hold a Ref they can test instead of a bare
    // pointer. The index is copied for the log.
    engine::Ref<UIInventoryCell> self(this);
    int32_t index = index_;
    IBoardServices::RewardedAd(
        "inventory",
        [self, index] {
            // The ad was watched even if the cell is gone by now, so its progress is still
            // counted, through the manager's instance and with nothing to redraw.
            if (!self) {
                InventoryManager::Instance().AddSlotAdProgress();
                return;
            }
            self->adShowing_ = false;
            // One ad may not be enough for a slot. While more are needed only the count on the
            // cell moves; once the progress opens the slot, the cell turns empty and the grid is
            // refilled.
            if (!self->manager_->AddSlotAdProgress()) {
                self->UpdateAdCount();
                return;
            }
            self->SetEmpty();
            if (self->onUnlock) {
                self->onUnlock();
            }
            IBoardServices::SendEvent("Quilly_bag_ads");
            IBoardServices::SendEvent(fmt::format("Quilly_bag_n{:02}", index));
        },
        [self] {
            if (self) {
                self->adShowing_ = false;
            }
        });
}

UIInventoryCell* UIInventoryCell::Build(engine::Transform* parent) {
    auto* go = UIFactory::Rect("cell_0", parent, kCellSizes[0]);
    // The builder handed over here runs Build again for a further cell, so each gets its own parts
    // and its own click wiring.
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });
    auto* back = UIFactory::Panel(go, engine::Color::FromRgba8(232, 214, 188), BoardArt::kCell);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(back);
    go->AddComponent<UIScrollViewButtonEvent>();
    auto* cell = go->AddComponent<UIInventoryCell>();
    // The parts are laid out by fractions of the cell, so every column count fits them.
    auto part = [&](std::string name, engine::Vec2 min, engine::Vec2 max) {
        // With both offsets at zero the anchors alone give the part's rectangle. The crown, from
        // 0.68 to 0.98, is 30 units wide in a 100 cell and 21 in a 70 one.
        auto* go2 = engine::GameObject::CreateUI(std::move(name), &go->transform());
        auto& rt = *go2->transform().rectTransform();
        rt.SetAnchors(min, max);
        rt.SetOffsetMin({});
        rt.SetOffsetMax({});
        return go2;
    };
    auto label = [&](engine::GameObject* holder, int size, engine::Color color) {
        auto* text = holder->AddComponent<engine::Text>();
        text->SetFontSize(size);
        text->SetColor(color);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetRaycastTarget(false);
        // The cells shrink with more columns, so the text may shrink too, from the given size down
        // to 10.
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(10);
        text->SetResizeTextMaxSize(size);
        return text;
    };
    auto* item = part("imgItem", {0.1f, 0.12f}, {0.9f, 0.92f});
    cell->imgItem = item->AddComponent<engine::Image>();
    cell->imgItem->SetRaycastTarget(false);
    auto* crown = part("crown", {0.68f, 0.68f}, {0.98f, 0.98f});
    UIFactory::Panel(crown, engine::Color::White(), BoardArt::kLastValue)->SetRaycastTarget(false);
    cell->goCrown = crown;
    cell->txtLevel = label(part("txtLevel", {0, 0}, {1, 0.26f}), 18, kBrown);
    auto* plus = label(part("plus", {0, 0.34f}, {1, 1}), 40, kBrown);
    plus->SetText("+");
    cell->goPlus = &plus->gameObject();
    auto* cost = part("cost", {0.06f, 0.04f}, {0.94f, 0.34f});
    UIFactory::Panel(cost, engine::Color::FromRgba8(70, 130, 200), BoardArt::kPlain)
        ->SetRaycastTarget(false);
    cell->goCost = cost;
    auto* costText = engine::GameObject::CreateUI("txtCost", &cost->transform());
    costText->transform().rectTransform()->SetAnchors({0, 0}, {1, 1});
    costText->transform().rectTransform()->Stretch();
    cell->txtCost = label(costText, 20, engine::Color::White());
    auto* ad = part("ad", {0.06f, 0.04f}, {0.94f, 0.34f});
    UIFactory::Panel(ad, engine::Color::FromRgba8(120, 170, 90), BoardArt::kPlain)
        ->SetRaycastTarget(false);
    cell->goAd = ad;
    auto* adText = engine::GameObject::CreateUI("txtAd", &ad->transform());
    adText->transform().rectTransform()->SetAnchors({0, 0}, {1, 1});
    adText->transform().rectTransform()->Stretch();
    cell->txtAd = label(adText, 20, engine::Color::White());
    cell->click_ = UIFactory::OnClick(button, cell, &UIInventoryCell::OnClick);
    // The cell starts hidden and stays so until UpdateCells gives it a look.
    cell->SetAddSlot();
    return cell;
}

// --- the screen -----------------------------------------------------------------------------

UIInventory* UIInventory::Current() {
    return GameRun::Registered<UIInventory>();
}

void UIInventory::Awake() {
    GameRun::Replace(this);
}

void UIInventory::OnDestroy() {
    GameRun::Unregister(this);
    ViewController::OnDestroy();
}

void UIInventory::GenerateInventory() {
    // Each opening calls this, but the toggles must be subscribed only once, or one tap would be
    // handled several times.
    if (generated_) {
        return;
    }
    generated_ = true;
    // The saved numbers are taken as they are, the sort defaulting to 0 and the columns to 4.
    // UpdateSorting and UpdateLayout bring values out of range back to a valid one before they are
    // used as an index.
    int stored = engine::PlayerPrefs::GetInt(kSortingKey, 0);
    currentType_ = static_cast<SortingType>(stored);
    currentLayout_ = engine::PlayerPrefs::GetInt(kLayoutKey, 4);
    engine::Ref<UIInventory> self(this);
    for (int32_t i = 0; i < kSortCount; ++i) {
        if (auto& toggle = sortToggles[static_cast<size_t>(i)]) {
            toggles_ += toggle->onValueChanged.Subscribe([self, i](bool on) {
                if (self) {
                    self->OnToggleValueChanged(i, on);
                }
            });
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (auto& toggle = layoutToggles[static_cast<size_t>(i)]) {
            toggles_ += toggle->onValueChanged.Subscribe([self, i](bool on) {
                if (self) {
                    self->OnLayoutToggleChanged(i, on);
                }
            });
        }
    }
    engine::StartTask(*this, GenerateCells());
}

engine::Task<> UIInventory::GenerateCells() {
    auto fill = GenerateCellsFromData().AsyncGenerate(cellParent, InventoryManager::SLOT_FULL);
    co_await std::move(fill);
    // Cells made after the opening's own UpdateCells would have no content yet, so the grid is
    // filled again when the generation ends.
    UpdateCells();
}

void UIInventory::TakeCells() {
    // The list is rebuilt on each update. Without a parent it stays empty, and the loop in
    // UpdateCells then has nothing to do.
    cells.clear();
    if (!cellParent) {
        return;
    }
    for (auto* cell : GenerateCellsFromData().Generate(*cellParent, InventoryManager::SLOT_FULL)) {
        cells.emplace_back(cell->GetComponent<UIInventoryCell>());
    }
}

std::vector<InventoryItem> UIInventory::Sorted(std::vector<InventoryItem> items, SortingType type) {
    // The default is the stored order as it stands; it skips the reverse at the end as well.
    if (type == SortingType::Default) {
        return items;
    }
    auto byKind = [type](const InventoryItem& a, const InventoryItem& b) {
        MergeItemComparer comparer(type == SortingType::Origin
                                       ? MergeItemComparer::SortMode::OriginFirst
                                       : MergeItemComparer::SortMode::ObjectFirst);
        // A positive result puts a first here, so after the reverse the kind that the comparer
        // ranks lower leads the grid. Within a kind, 30/Lv1, 10/Lv2, 10/Lv5 is the sorted order of
        // groups 30 and 10, shown as 10/Lv5, 10/Lv2, 30/Lv1.
        int kind = comparer.Compare(Kind(a), Kind(b));
        if (kind != 0) {
            return kind > 0;
        }
        if (GroupKey(a.Group) != GroupKey(b.Group)) {
            return GroupKey(a.Group) > GroupKey(b.Group);
        }
        return a.Value < b.Value;
    };
    auto byLevel = [](const InventoryItem& a, const InventoryItem& b) {
        // Items at the end of their chain sort last and so are shown first. Levels 3 and 5 with a
        // finished item of level 4 sort as 3, 5, 4 and appear as 4, 5, 3.
        bool lastA = AtLastValue(a), lastB = AtLastValue(b);
        if (lastA != lastB) {
            return !lastA;
        }
        if (a.Value != b.Value) {
            return a.Value < b.Value;
        }
        return a.Group < b.Group;
    };
    if (type == SortingType::Level) {
        std::stable_sort(items.begin(), items.end(), byLevel);
    } else {
        std::stable_sort(items.begin(), items.end(), byKind);
    }
    // The sorted cells are put in front one after the other, so the grid shows the sort
    // backwards: the last of the sort (and of equal items the later stored) comes first.
    std::reverse(items.begin(), items.end());
    return items;
}

std::vector<InventoryItem> UIInventory::ShownItems() const {
    std::vector<InventoryItem> shown;
    for (const auto& item : InventoryManager::Instance().Items()) {
        // An item waiting to go back is still in the inventory's list; it is left out here so that
        // it cannot be chosen twice.
        if (!item.ReadyToReturn) {
            shown.push_back(item);
        }
    }
    return Sorted(std::move(shown), currentType_);
}

UIInventoryCell* UIInventory::Cell(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(cells.size())
               ? cells[static_cast<size_t>(index)].get()
               : nullptr;
}

void UIInventory::UpdateCells() {
    TakeCells();
    auto& manager = InventoryManager::Instance();
    GameEvents::OnChangedInventory().Raise(manager.Count(), manager.Capacity());
    // Must run before ShownItems, which sorts by currentType_, as this call replaces an invalid
    // saved type by the default.
    UpdateSorting();
    auto shown = ShownItems();
    // Counts the items on show, not the stored ones: with 5 items in 8 slots, choosing one to go
    // back changes the text to 4/8 at once.
    auto count = static_cast<int32_t>(shown.size());
    int32_t capacity = manager.Capacity();
    if (txtCount) {
        txtCount->SetText(fmt::format("{}/{}", count, capacity));
    }
    if (imgFill) {
        // A refill can come while the gauge is still moving, so the old tween is stopped before
        // the new one starts from the present fill.
        engine::Tweens::Kill(imgFill.get());
        engine::UITweens::FillAmount(*imgFill, static_cast<float>(count) / capacity, 0.3f)
            .SetEase(engine::Ease::OutQuad);
    }
    engine::Ref<UIInventory> self(this);
    for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i) {
        auto* cell = cells[static_cast<size_t>(i)].get();
        if (cell == nullptr) {
            continue;
        }
        cell->Initialize(i, manager);
        cell->onReturn = [self](const InventoryItem& item, BoardCellBehaviour& board) {
            if (self) {
                self->OnReturn(item, board);
            }
        };
        cell->onUnlock = [self] {
            if (self) {
                self->UpdateCells();
            }
        };
        // The order of the tests gives each index one look. With 3 items and a capacity of 8,
        // cells 0 to 2 hold items, 3 to 7 are empty, 8 is the paid slot, 9 the ad slot if
        // kLastAdSlotIndex reaches that far, and the others are hidden.
        if (i < count) {
            cell->SetInventoryItem(shown[static_cast<size_t>(i)]);
        } else if (i < capacity) {
            cell->SetEmpty();
        } else if (i == capacity) {
            cell->SetPaid();
        } else if (i == capacity + 1 && i <= InventoryManager::kLastAdSlotIndex) {
            cell->SetAd();
        } else {
            cell->SetAddSlot();
        }
    }
    // A generator kept in the bag goes on feeding the orders of its chain.
    if (auto* links = IBoardLinks::Current()) {
        for (const auto& item : shown) {
            // Only from level 3 up and with an OriginId. The loop walks the shown items, so one
            // already chosen to go back is not reported.
            if (item.Value >= 3 && item.OriginId >= 1) {
                links->AddOrderOrigin(item.Group);
            }
        }
    }
    UpdateLayout();
}

void UIInventory::UpdateSorting() {
    if (static_cast<int32_t>(currentType_) < 0 ||
        static_cast<int32_t>(currentType_) >= kSortCount) {
        currentType_ = SortingType::Default;
    }
    if (auto& toggle = sortToggles[static_cast<size_t>(currentType_)]) {
        // Set without notice, because a notified change would come back through
        // OnToggleValueChanged in the middle of an update.
        toggle->SetIsOnWithoutNotify(true);
    }
}

void UIInventory::UpdateLayout() {
    if (currentLayout_ > 6 || currentLayout_ < 4) {
        currentLayout_ = 4;
    }
    auto index = static_cast<size_t>(currentLayout_ - 4);
    if (auto& toggle = layoutToggles[index]) {
        toggle->SetIsOnWithoutNotify(true);
    }
    if (grid) {
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(currentLayout_);
        grid->SetCellSize(kCellSizes[index]);
        grid->SetSpacing(currentLayout_ == 6 ? kSpacingNarrow : kSpacingWide);
    }
}

void UIInventory::OnToggleValueChanged(int32_t index, bool isOn) {
    // Changing the sort makes the old toggle report off as well; only the one turned on counts.
    // Choosing the current type again needs no refill.
    if (!isOn || index == static_cast<int32_t>(currentType_)) {
        return;
    }
    engine::PlayerPrefs::SetInt(kSortingKey, index);
    currentType_ = static_cast<SortingType>(index);
    UpdateCells();
}

void UIInventory::OnLayoutToggleChanged(int32_t index, bool isOn) {
    if (!isOn) {
        return;
    }
    // The three toggles stand for 4, 5 and 6 columns, so index 2 gives 6.
    int32_t columns = index + 4;
    if (columns == currentLayout_) {
        return;
    }
    engine::PlayerPrefs::SetInt(kLayoutKey, columns);
    // Assigned before the animation starts, because the callback's UpdateLayout reads it to set
    // the columns.
    currentLayout_ = columns;
    // The animation runs only on a grid that is visible; otherwise the new columns are applied
    // directly.
    if (animatedGrid && animatedGrid->gameObject().activeInHierarchy()) {
        engine::Ref<UIInventory> self(this);
        auto glide = animatedGrid->ExecuteLayoutAnimation([self] {
            if (self) {
                self->UpdateLayout();
            }
        });
        StartTask(*this, std::move(glide));
        return;
    }
    UpdateLayout();
}

void UIInventory::OnReturn(const InventoryItem& item, BoardCellBehaviour& cell) {
    auto& manager = InventoryManager::Instance();
    const auto* stored = manager.FindById(item.uId);
    auto* icon = UIGameInventory::Current();
    // The cell already booked a place on the board. If the item is gone, is already chosen, or
    // there is no icon to queue it on, that booking is released here, since nobody else would hold
    // the cell for a later return.
    if (stored == nullptr || stored->ReadyToReturn || icon == nullptr) {
        cell.Booking = false;
        return;
    }
    // The flag is set before the refill so that UpdateCells finds the item as chosen and drops it
    // from the grid. The record itself is removed only after the item has landed on the board.
    manager.SetReadyToReturn(item.uId, true);
    icon->AddReturnItem(*stored, cell);
    UpdateCells();
}

void UIInventory::OnWillOpen() {
    // Comes first, as it loads the saved sort and column count that UpdateCells works with.
    GenerateInventory();
    if (auto* bottom = UIGameBottom::Current()) {
        bottom->DisposeAll();
    }
    GameLog::VisitContent("inven");
    IBoardServices::PreloadAd("inventory");
    UpdateCells();
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
}

void UIInventory::OnClose() {
    if (auto* icon = UIGameInventory::Current()) {
        // Items chosen while the screen was open leave for their booked cells only now. Without an
        // icon the call is skipped.
        icon->ReturnItems();
    }
}

void UIInventory::OnApplicationPause(bool paused) {
    // The icon has put the chosen items back by now; show them again.
    if (!paused && isOpen()) {
        UpdateCells();
    }
}

namespace {

engine::Toggle* MakeToggle(std::string name, engine::Transform* parent, engine::Vec2 size,
                           engine::Vec2 position, std::string_view stringId,
                           engine::ToggleGroup* group) {
    auto* go = UIFactory::Rect(std::move(name), parent, size, position);
    auto* back = UIFactory::Panel(go, kToggleOff, BoardArt::kPlain);
    auto* on = UIFactory::Fill("on", &go->transform());
    auto* onImage = UIFactory::Panel(on, kToggleOn, BoardArt::kPlain);
    onImage->SetRaycastTarget(false);
    // Build looks this child up by the name txtLabel to write the column number into it, so the
    // name must match there.
    UIFactory::Label("txtLabel", &go->transform(), size, {}, stringId, 24, engine::Color::White());
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(back);
    toggle->SetGraphic(onImage);
    toggle->SetGroup(group);
    // Every toggle starts off and silent; UpdateSorting and UpdateLayout later light the one that
    // matches the saved choice.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

} // namespace

UIInventory* UIInventory::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("inventory", parent);
    auto* view = root->AddComponent<UIInventory>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;

    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kCream, BoardArt::kPlain);
    auto& p = panel->transform();
    UIFactory::Label("txtTitle", &p, {400, 60}, {0, 450}, "inven_title", 40, kBrown);
    auto* close = UIFactory::Button("btnClose", &p, {70, 70}, {280, 450}, "",
                                    engine::Color::FromRgba8(200, 120, 110));
    close->GetComponent<engine::Image>()->SetSprite(engine::Resources::Load(BoardArt::kPlain));
    close->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>()->SetText("X");
    view->close_ = UIFactory::OnClick(close, view, &UIInventory::Close);

    auto* gauge = UIFactory::Rect("gauge", &p, {440, 30}, {-60, 385});
    UIFactory::Panel(gauge, engine::Color::FromRgba8(210, 196, 178), BoardArt::kPlain);
    auto* fill = UIFactory::Fill("imgFill", &gauge->transform(), {3, 3}, {-3, -3});
    view->imgFill =
        UIFactory::Panel(fill, engine::Color::FromRgba8(110, 170, 120), BoardArt::kPlain);
    view->imgFill->SetType(engine::Image::Type::Filled);
    view->imgFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->imgFill->SetFillAmount(0);
    view->txtCount = UIFactory::Label("txtCount", &p, {140, 40}, {230, 385}, "", 30, kBrown);

    auto* sorts = UIFactory::Rect("sorts", &p, {620, 56}, {0, 320});
    auto* sortGroup = sorts->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < kSortCount; ++i) {
        view->sortToggles[static_cast<size_t>(i)] =
            MakeToggle(fmt::format("sort{}", i), &sorts->transform(), {145, 52},
                       {-232.5f + 155.f * static_cast<float>(i), 0},
                       fmt::format("inven_sort_{}", i), sortGroup);
    }
    auto* layouts = UIFactory::Rect("layouts", &p, {620, 50}, {0, 256});
    auto* layoutGroup = layouts->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        auto* toggle = MakeToggle(fmt::format("layout{}", i + 4), &layouts->transform(), {90, 46},
                                  {-100.f + 100.f * static_cast<float>(i), 0}, "", layoutGroup);
        toggle->transform()
            .Find("txtLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->SetText(std::to_string(i + 4));
        view->layoutToggles[static_cast<size_t>(i)] = toggle;
    }

    auto* content =
        UIFactory::VerticalScrollList("scroll", &p, kViewport, {0, -110}, "cells").content;
    view->grid = content->AddComponent<engine::GridLayoutGroup>();
    view->grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The content grows with its rows, which gives the scroll view something to scroll once they
    // exceed the viewport.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    view->animatedGrid = content->AddComponent<AnimatedLayoutGroup>();
    // The template cell; the grid makes the rest like it when the board is first shown.
    view->cellParent = content;
    UIInventoryCell::Build(&content->transform());
    view->UpdateLayout();
    // Built switched off, so nothing shows until the screen is opened; OnWillOpen then loads the
    // settings and fills the cells.
    root->SetActive(false);
    return view;
}

} // namespace game
