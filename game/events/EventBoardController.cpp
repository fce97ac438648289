/*
 * Builds a grid of cells as child objects, fills it from the save record and writes changed cells
 * back. CreateBoard comes first: it makes the cells and sets the manager and mission that later
 * calls use. A new item is built from the item table, pinned to a cell and then recorded under
 * that cell's key. The cells hold the item references, so board-wide searches walk the cells and
 * keep no item list of their own.
 */
#include "game/events/EventBoardController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/UserAPI.h"
#include "game/events/EventCellBehaviour.h"
#include "game/events/EventItemBehaviour.h"
#include "game/events/EventMission.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr const char* kSource = "EventBoardController";
// The gap counts in both the cell size and the step between cells, so the grid exactly fills the
// side it is given.
constexpr float kCellGap = 6;

// This text is the key of the saved records, such as "3,0" for x 3 and y 0. With another format,
// boards already saved would load as empty.
std::string CellKey(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

} // namespace

EventBoardController* EventBoardController::Current() {
    return GameRun::Registered<EventBoardController>();
}

// Being enabled is not enough: until CreateBoard has run there are no cells to touch.
bool EventBoardController::EventBoardActivate() {
    auto* board = Current();
    return board && board->active_ && board->isCreated_;
}

void EventBoardController::Awake() {
    GameRun::Replace(this);
}

void EventBoardController::OnEnable() {
    active_ = true;
}

// An item still in flight is saved too, because a throw pins it to its cell before it moves.
void EventBoardController::OnDisable() {
    active_ = false;
    if (isCreated_) {
        SaveData(0, 0, true);
    }
}

void EventBoardController::OnDestroy() {
    GameRun::Unregister(this);
}

// A second call changes nothing, even with another type or side. The manager and mission are
// stored before the load, which looks up items through one and may reset the other.
void EventBoardController::CreateBoard(ContentsType type, const std::string& firstOpenKey,
                                       BoardManager& mgr, EventMission& mission, float side) {
    if (isCreated_) {
        return;
    }
    isCreated_ = true;
    contentsType_ = type;
    mgr_ = &mgr;
    mission_ = &mission;
    // Five cells and four gaps share the side: 624 gives (624 - 24) / 5 = 120.
    cellSide_ = (side - kCellGap * (BOARD_X_LEN - 1)) / BOARD_X_LEN;
    CreateCells();
    LoadData(firstOpenKey);
}

void EventBoardController::CreateCells() {
    const float step = cellSide_ + kCellGap;
    // Centres the grid on the parent. With cells of 120 the step is 126 and the origin -252, so
    // the columns stand at -252, -126, 0, 126 and 252.
    const float origin = -step * (BOARD_X_LEN - 1) / 2.f;
    for (int y = 0; y < BOARD_Y_LEN; ++y) {
        for (int x = 0; x < BOARD_X_LEN; ++x) {
            auto* go = UIFactory::Rect("event_" + std::to_string(x) + "_" + std::to_string(y),
                                       &transform(), {cellSide_, cellSide_},
                                       {origin + step * x, origin + step * y});
            go->SetTag(EventCellBehaviour::kTag);
            auto* cell = go->AddComponent<EventCellBehaviour>();
            cell->board_ = this;
            // The running index gives a checkerboard only because the row length is odd: index 4
            // ends the first row as even and index 5 starts the next as odd. An even length would
            // give stripes.
            cell->sprCell = UIFactory::Panel(go, (y * BOARD_X_LEN + x) % 2 == 0
                                                     ? engine::Color::FromRgba8(236, 226, 246)
                                                     : engine::Color::FromRgba8(246, 240, 250));
            cell->sprCell->SetRaycastTarget(false);
            auto* glow = UIFactory::Fill("goMergeAvailableEff", &go->transform(), {-4, -4}, {4, 4});
            cell->goMergeAvailableEff =
                UIFactory::Panel(glow, engine::Color::FromRgba8(255, 214, 102, 150));
            cell->goMergeAvailableEff->SetRaycastTarget(false);
            glow->SetActive(false);
            cell->SetPos(x, y);
            cells_[x][y] = cell;
        }
    }
    // Neighbours need a second pass, since a cell's right and upper neighbours do not exist yet
    // when it is made. Past an edge GetCell gives nullptr, so cell 0,0 has no left or bottom
    // neighbour.
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        for (int y = 0; y < BOARD_Y_LEN; ++y) {
            cells_[x][y]->Nearby = {GetCell(x - 1, y), GetCell(x + 1, y), GetCell(x, y + 1),
                                    GetCell(x, y - 1)};
        }
    }
}

// Starts a fresh board when there are no records or when this key has not been seen. The reset
// writes an empty record for each cell, so the map is no longer empty and the next load with the
// same key keeps the board.
void EventBoardController::LoadData(const std::string& firstOpenKey) {
    auto& board = UserAPI::GetBoardData();
    if (board.onEventBoardItem.empty() || !board.isInitEventBoard.contains(firstOpenKey)) {
        board.isInitEventBoard.insert_or_assign(firstOpenKey, true);
        ResetData();
        return;
    }
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        for (int y = 0; y < BOARD_Y_LEN; ++y) {
            auto it = board.onEventBoardItem.find(CellKey(x, y));
            // The id alone tells whether a cell is filled. An empty one may still carry the group
            // and value of its last item, so those are not read.
            if (it == board.onEventBoardItem.end() || !it->second.id || it->second.id->empty()) {
                continue;
            }
            // Only groups other than the event's own are looked up here. An own item that the
            // table lacks is caught when it is generated below.
            if (it->second.group != static_cast<int32_t>(contentsType_) &&
                mgr_->GetItemProp(it->second.group, it->second.value) == nullptr) {
                engine::Log::Warn(kSource, "cell {} holds an unknown item {}_{}; left empty",
                                  it->first, it->second.group, it->second.value);
                continue;
            }
            // Nothing is saved here, as the record just read already describes the item.
            if (!GenerateItemOnCell(*cells_[x][y], it->second.group, it->second.value, false)) {
                engine::Log::Warn(kSource, "cell {} holds an unknown item {}_{}; left empty",
                                  it->first, it->second.group, it->second.value);
            }
        }
    }
}

// Runs after the cells are made and before any item is placed, so the full save writes 25 empty
// records.
void EventBoardController::ResetData() {
    UserAPI::GetBoardData().onEventBoardItem.clear();
    SaveData(0, 0, true);
    if (mission_) {
        mission_->ResetKey();
    }
}

// With saveAll, x and y are ignored. A position off the board saves nothing, and cells that do not
// exist are skipped with their records left as they are.
void EventBoardController::SaveData(int x, int y, bool saveAll) {
    auto& records = UserAPI::GetBoardData().onEventBoardItem;
    auto save = [&records](const EventCellBehaviour& cell) {
        auto key = CellKey(cell.X(), cell.Y());
        auto& entry = records[key];
        if (auto* item = cell.Item()) {
            entry.id = key;
            entry.group = item->Group();
            entry.value = item->Value();
        } else {
            // Only the id is cleared; group and value stay behind, so readers must test the id
            // first.
            entry.id = std::string();
        }
    };
    if (saveAll) {
        for (int cx = 0; cx < BOARD_X_LEN; ++cx) {
            for (int cy = 0; cy < BOARD_Y_LEN; ++cy) {
                if (cells_[cx][cy]) {
                    save(*cells_[cx][cy]);
                }
            }
        }
    } else if (auto* cell = GetCell(x, y)) {
        save(*cell);
    }
}

EventCellBehaviour* EventBoardController::GetCell(int x, int y) const {
    if (x < 0 || y < 0 || x >= BOARD_X_LEN || y >= BOARD_Y_LEN) {
        return nullptr;
    }
    return cells_[x][y].get();
}

EventCellBehaviour* EventBoardController::GetPutValidCell() const {
    for (int y = 0; y < BOARD_Y_LEN; ++y) {
        for (int x = 0; x < BOARD_X_LEN; ++x) {
            if (auto* cell = cells_[x][y].get(); cell && cell->IsEmpty()) {
                return cell;
            }
        }
    }
    return nullptr;
}

// Gives nullptr before CreateBoard has set the manager, and for a table row whose group is 0. The
// new item belongs to no cell until the caller pins or throws it.
EventItemBehaviour* EventBoardController::CreateItem(int32_t group, int32_t level) {
    const auto* prop = mgr_ ? mgr_->GetItemProp(group, level) : nullptr;
    if (prop == nullptr || prop->group == 0) {
        return nullptr;
    }
    return EventItemBehaviour::Build(*this, *prop, {cellSide_, cellSide_});
}

// The cell should be empty: pinning replaces its item reference without destroying the item that
// was there.
EventItemBehaviour* EventBoardController::GenerateItemOnCell(EventCellBehaviour& cell,
                                                             int32_t group, int32_t value,
                                                             bool saveData) {
    auto* item = CreateItem(group, value);
    if (item == nullptr) {
        return nullptr;
    }
    cell.PinItem(item);
    if (saveData) {
        SaveData(cell.X(), cell.Y(), false);
    }
    return item;
}

// The cell is sought first, so a full board builds no item. True means that the item is already
// pinned and saved, though its flight may still run.
bool EventBoardController::ThrowItem(int32_t group, int32_t value, engine::Vec2 from,
                                     int tweenType) {
    auto* cell = GetPutValidCell();
    auto* item = cell ? CreateItem(group, value) : nullptr;
    if (item == nullptr) {
        return false;
    }
    cell->ThrowItem(item, from, 0, tweenType);
    return true;
}

// Goes column by column, unlike the row order in which free cells are filled.
std::vector<EventItemBehaviour*> EventBoardController::GetBoardItems() const {
    std::vector<EventItemBehaviour*> items;
    for (const auto& column : cells_) {
        for (const auto& cell : column) {
            if (cell && cell->Item()) {
                items.push_back(cell->Item());
            }
        }
    }
    return items;
}

// Unlinks the item from its cell, but leaves the cell's own reference and saved record alone; the
// cell's ReleaseItem clears those. The selection is dropped without raising the selection event.
void EventBoardController::DestroyItem(EventItemBehaviour* item) {
    if (item == nullptr) {
        return;
    }
    if (selected_.get() == item) {
        selected_.reset();
    }
    item->WrappedCell.reset();
    engine::GameObject::Destroy(&item->gameObject());
}

// Starts 30% of the item's height above its centre: for y 100 and height 120, at 160 + 36 = 196.
// When nothing could be thrown, a lucky bonus makes no sound.
void EventBoardController::ThrowBonus(EventItemBehaviour& from, int32_t group, int32_t value,
                                      bool lucky) {
    auto area = from.transform().rectTransform()->worldRect();
    engine::Vec2 at{area.x + area.width / 2, area.y + area.height / 2 + area.height * 0.3f};
    if (ThrowItem(group, value, at, 0) && lucky) {
        GameSound::PlayEffect("spawn", 0.5f);
    }
}

EventItemBehaviour* EventBoardController::Selected() const {
    return selected_.get();
}

// Hides the cursor of the item selected before, but does not show one on the new item. Listeners
// get -1 when nothing is selected or the item is not of the Object type.
void EventBoardController::SetSelected(EventItemBehaviour* item) {
    if (auto* old = selected_.get(); old && old != item) {
        old->VisibleSelectedCursor(false);
    }
    selected_ = item;
    // The board screen's level strip marks the level of a selected event item.
    GameEvents::OnEventBoardSelected().Raise(
        item && item->Prop().mergeItemType == MergeItemType::Object ? item->Value() : -1);
}

// A point in the gap between two cells belongs to neither and gives nullptr.
EventCellBehaviour* EventBoardController::CellAt(engine::Vec2 screen) const {
    for (const auto& column : cells_) {
        for (const auto& cell : column) {
            if (cell && cell->transform().rectTransform()->worldRect().Contains(screen)) {
                return cell.get();
            }
        }
    }
    return nullptr;
}

// An item whose object carries another tag counts as no item here.
EventItemBehaviour* EventBoardController::ItemAt(engine::Vec2 screen) const {
    auto* cell = CellAt(screen);
    auto* item = cell ? cell->Item() : nullptr;
    return item && item->gameObject().CompareTag(EventItemBehaviour::kTag) ? item : nullptr;
}

// Rows come in order from y 0, and an empty cell is written as null, so all 25 keys are present.
nlohmann::ordered_json EventBoardController::Report() const {
    nlohmann::ordered_json cells = nlohmann::ordered_json::object();
    for (int y = 0; y < BOARD_Y_LEN; ++y) {
        for (int x = 0; x < BOARD_X_LEN; ++x) {
            auto* item = cells_[x][y] ? cells_[x][y]->Item() : nullptr;
            cells[CellKey(x, y)] =
                item ? nlohmann::ordered_json(ItemIdentity::Text(item->Group(), item->Value()))
                     : nlohmann::ordered_json();
        }
    }
    return cells;
}

} // namespace game
