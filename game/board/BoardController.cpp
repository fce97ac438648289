/*
 * Builds the board's grid of cells, creates items and finds cells for them, hints at possible
 * merges, and copies the board to and from the user's saved records. Init must run first: it
 * stores the manager that item creation reads and fills cells_, which the other parts walk through
 * GetCell and ForEachCell. LoadData then restores items and locks from records keyed by column and
 * row, and SaveData writes them back. FixedUpdate starts a merge hint after a wait, and the
 * SelectItem event, which ThrowItem raises too, ends it. The current selection steers where a new
 * item lands.
 */
#include "game/board/BoardController.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/StateReport.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardItemClickHandler.h"
#include "game/board/BoardItemCollisionHandler.h"
#include "game/board/BoardItemDragHandler.h"
#include "game/board/BoardManager.h"
#include "game/board/InGameBoardExpand.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/ScreenSize.h"
#include "game/data/SettingConfig.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

constexpr const char* kSource = "BoardController";

// Where a cell lies on the ring of cells at distance r around the selected one: 0 straight
// above, then clockwise.
int RingPosition(int dx, int dy) {
    // r is the larger of the two offsets, so a ring is a square with 8 * r cells, numbered 0 to 8
    // * r - 1. For r = 1, (0,1) gives 0, (1,1) gives 1, (1,0) gives 2, (0,-1) gives 4 and (-1,0)
    // gives 6.
    int r = std::max(std::abs(dx), std::abs(dy));
    if (r == 0) {
        return 0;
    }
    if (dy == r && dx >= 0) {
        return dx;
    }
    // The top right corner was taken by the branch above, so the right side goes on from r + 1
    // down to the lower right corner at 3 * r.
    if (dx == r && dy < r) {
        return 2 * r - dy;
    }
    if (dy == -r && dx < r) {
        return 4 * r - dx;
    }
    if (dx == -r && dy > -r) {
        return 6 * r + dy;
    }
    // What is left is the top side between the upper left corner and the middle, which exists only
    // from r = 2 on. There (-1,2) gives 15, the last place on the ring before it closes at 0.
    return 8 * r + dx;
}

} // namespace

BoardController::BoardController()
    : collision_(std::make_unique<BoardItemCollisionHandler>(*this)),
      click_(std::make_unique<BoardItemClickHandler>(*this)),
      drag_(std::make_unique<BoardItemDragHandler>()) {}

// Defaulted here, after the handler headers, because unique_ptr needs the complete handler types
// to delete them.
BoardController::~BoardController() = default;

BoardController* BoardController::Current() {
    return GameRun::Registered<BoardController>();
}

// Reads as level 0 until the user data is loaded, so a caller can't tell that state from a real
// level 0.
int32_t BoardController::PlayerLevel() {
    return UserAPI::IsLoaded() ? UserAPI::GetLevelData().Level : 0;
}

void BoardController::Awake() {
    GameRun::Replace(this);
}

void BoardController::OnDestroy() {
    GameRun::Unregister(this);
    selectItem_.Reset();
    report_.Reset();
}

// The handler held before is destroyed by the assignment, so no pointer to it may be kept across
// this call.
void BoardController::SetCollisionHandler(std::unique_ptr<BoardItemCollisionHandler> handler) {
    collision_ = std::move(handler);
}

BoardItemBehaviour* BoardController::SelectedItem() const {
    return selected_.get();
}

void BoardController::SetSelectedItem(BoardItemBehaviour* item) {
    selected_ = item;
}

// Null until CreateCells has made the root object.
engine::Transform* BoardController::CellRoot() const {
    return cellRoot_ ? &cellRoot_->transform() : nullptr;
}

// --- the grid ------------------------------------------------------------------------------

void BoardController::Init(BoardManager& mgr) {
    mgr_ = &mgr;
    // Must come before CreateCells, which takes limitSize, size and px from this object to work
    // out the cell size.
    ScreenSize::Get().Calc();
    CreateCells();
    // Selecting an item ends the running merge hint, which also lets FixedUpdate count towards the
    // next one.
    selectItem_ = GameEvents::SelectItem().Subscribe([this] { StopMergeableItem(); });
    eventPass_ = GameEvents::OnEventPassActivate().Subscribe([this] { UpdateEventPass(); });
    report_ = engine::StateReport::Add("board", [this] { return Report(); });
}

void BoardController::UpdateEventPass() {
    ForEachCell([](BoardCellBehaviour& cell) {
        if (auto* item = cell.Item()) {
            item->SetEventPass(false, true);
        }
    });
}

// Cells are listed under their object names, such as "3_0" for column 3 of the bottom row; the
// save records use "3,0" instead. An empty cell reports a null item and false for box, freeze and
// bubble. The selection is null as well when the selected item is in no cell.
nlohmann::ordered_json BoardController::Report() const {
    nlohmann::ordered_json cells = nlohmann::ordered_json::object();
    ForEachCell([&cells](BoardCellBehaviour& cell) {
        nlohmann::ordered_json entry;
        auto* item = cell.Item();
        entry["item"] =
            item ? nlohmann::ordered_json(ItemIdentity::Text(item->Group(), item->Value()))
                 : nlohmann::ordered_json();
        entry["box"] = item && item->IsBox;
        entry["freeze"] = item && item->IsFreeze;
        entry["bubble"] = item && item->IsBubble();
        entry["lock"] = cell.IsLock;
        entry["unlockLevel"] = cell.UnlockLevel;
        cells[cell.gameObject().name()] = std::move(entry);
    });
    nlohmann::ordered_json report;
    report["cells"] = std::move(cells);
    auto* selected = SelectedItem();
    report["selected"] = selected && selected->WrappedCell
                             ? nlohmann::ordered_json(selected->WrappedCell->gameObject().name())
                             : nlohmann::ordered_json();
    return report;
}

void BoardController::CreateCells() {
    auto& screen = ScreenSize::Get();
    float width = screen.limitSize.x > 0 ? screen.limitSize.x : 5.2f;
    // The HUD's side buttons stand in a column at each edge: the board keeps clear of them, so
    // no button covers a cell or takes a tap meant for it.
    if (screen.px > 0) {
        // Dividing by px turns the two button columns from pixels into board units. With px = 100,
        // a 60 pixel column on each side would take 1.2 units off the screen width.
        width = std::min(width, screen.size.x - 2 * kSideColumnPixels / screen.px);
    }
    // A margin of 0.2 is kept and the rest is shared among the columns, so the fallback width of
    // 5.2 leaves 5.0 to divide. The pitch then adds a gap of 0.02, and positions must use the
    // pitch while scales use the cell size.
    cellSize_ = (width - 0.2f) / BOARD_X_LEN;
    pitch_ = cellSize_ + 0.02f;
    const float c = cellSize_, p = pitch_;

    auto* root = engine::GameObject::Create("Cells", &transform());
    cellRoot_ = root;
    for (int y = 0; y < BOARD_Y_LEN; ++y) {
        for (int x = 0; x < BOARD_X_LEN; ++x) {
            auto* cell = BoardCellBehaviour::Build(*this, root->transform());
            auto& t = cell->transform();
            t.SetLocalPosition({p * static_cast<float>(x), p * static_cast<float>(y), 0});
            t.SetLocalScale({c, c, 1});
            cell->gameObject().SetName(std::to_string(x) + "_" + std::to_string(y));
            cells_[x][y] = cell;
            cell->SetCellType((BOARD_X_LEN * y + x) % 2);
        }
    }
    // A second pass is needed because a neighbour to the right or above doesn't exist yet while
    // the first pass is building. GetCell returns null beyond the edge, so border cells get null
    // neighbours there.
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        for (int y = 0; y < BOARD_Y_LEN; ++y) {
            auto* cell = cells_[x][y].get();
            cell->SetPos(x, y);
            cell->SetNearby({.left = GetCell(x - 1, y),
                             .right = GetCell(x + 1, y),
                             .top = GetCell(x, y + 1),
                             .bottom = GetCell(x, y - 1)});
        }
    }
    // Centres the grid on the controller. Children are placed by their centres, so the shift is
    // half the full span to the left and down, and then half a cell back.
    root->transform().SetLocalPosition(
        {c / 2 - BOARD_X_LEN * p / 2, c / 2 - BOARD_Y_LEN * p / 2, -1});
    expandButton = &InGameBoardExpand::Build(*this)->gameObject();

    auto* panelObject = engine::GameObject::Create("panel", &transform());
    panelObject->transform().SetLocalPosition({0, 0, -0.5f});
    auto* panelSprite = panelObject->AddComponent<engine::SpriteRenderer>(
        engine::Resources::Load(BoardArt::kPanel));
    panelSprite->SetSize({BOARD_X_LEN * p + 0.2f, BOARD_Y_LEN * p + 0.2f});
    panelSprite->SetSortingOrder(-1);
    panel = panelSprite;
    auto* bottom = engine::GameObject::Create("bottomBackground", &transform());
    bottom->transform().SetLocalPosition({0, -(BOARD_Y_LEN * p / 2 + 0.15f), -0.5f});
    auto* bottomSprite =
        bottom->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(BoardArt::kPanel));
    bottomSprite->SetSize({BOARD_X_LEN * p + 0.1f, 0.2f});
    bottomSprite->SetSortingOrder(-1);
    bottomBackground = bottomSprite;
}

// Coordinates off the grid give null and not an error; the neighbour wiring, SaveData and
// GenerateItemOnCell count on this.
BoardCellBehaviour* BoardController::GetCell(int x, int y) const {
    if (x < 0 || y < 0 || x >= BOARD_X_LEN || y >= BOARD_Y_LEN) {
        return nullptr;
    }
    return cells_[x][y].get();
}

// Goes column by column from the left, and from the bottom up within a column. That order decides
// which cell GetClearableCell returns when several match. Cells that are null are skipped.
void BoardController::ForEachCell(const std::function<void(BoardCellBehaviour&)>& visit) const {
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        for (int y = 0; y < BOARD_Y_LEN; ++y) {
            if (auto* cell = cells_[x][y].get()) {
                visit(*cell);
            }
        }
    }
}

// --- items ---------------------------------------------------------------------------------

BoardItemBehaviour* BoardController::CreateItem(int32_t groupId, int32_t value, int64_t originId) {
    // Returns null when Init hasn't set the manager, when the item table has no such entry, or
    // when the entry's group is 0. Callers have to test the result.
    const BoardItemProperty* prop = mgr_ ? mgr_->GetItemProp(groupId, value) : nullptr;
    if (prop == nullptr || prop->group == 0) {
        return nullptr;
    }
    return BoardItemBehaviour::Build(*this, *prop, originId);
}

BoardItemBehaviour* BoardController::GenerateItemOnCell(int x, int y, int32_t group, int32_t value,
                                                        bool saveData, int64_t originId) {
    auto* cell = GetCell(x, y);
    if (cell == nullptr) {
        return nullptr;
    }
    auto* item = CreateItem(group, value, originId);
    if (item == nullptr) {
        return nullptr;
    }
    // The item appears without the tween. saveData decides whether the cell's record is written at
    // once; LoadCell passes false.
    cell->GenerateItem(item, false, saveData);
    return item;
}

BoardCellBehaviour* BoardController::ThrowItem(int32_t group, int32_t value, int64_t originId,
                                               engine::Vec3 throwStartPos,
                                               BoardCellBehaviour* specificCell) {
    BoardCellBehaviour* cell = specificCell;
    // A requested cell that is locked or occupied makes the throw fail with the message, and no
    // other cell is tried. The search for a free cell runs only when the caller named none.
    if (cell != nullptr && (cell->IsLock || !cell->IsEmpty())) {
        cell = nullptr;
    } else if (specificCell == nullptr) {
        cell = GetPutValidCell();
    }
    if (cell == nullptr) {
        ShowMessage("no_empty_cell", transform().position());
        GameSound::PlayEffect("full", 0.5f);
        return nullptr;
    }
    // The item is created only once a cell is certain, so a full board leaves no item without a
    // place. A null return means that nothing was thrown.
    auto* item = CreateItem(group, value, originId);
    if (item == nullptr) {
        return nullptr;
    }
    cell->ThrowItem(item, throwStartPos, 0, BoardItemBehaviour::kOrderRest);
    GameEvents::SelectItem().Raise();
    return cell;
}

BoardCellBehaviour* BoardController::GetPutValidCell() const {
    std::vector<BoardCellBehaviour*> candidates;
    ForEachCell([&](BoardCellBehaviour& cell) {
        if (!cell.IsLock && cell.IsEmpty() && !cell.Booking) {
            candidates.push_back(&cell);
        }
    });
    // This return also guards the random pick below, where size() - 1 on an empty list would wrap
    // round to a huge upper bound.
    if (candidates.empty()) {
        return nullptr;
    }
    auto* selected = SelectedItem();
    BoardCellBehaviour* from = selected ? selected->WrappedCell.get() : nullptr;
    if (from == nullptr) {
        std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
        return candidates[pick(engine::Engine::Current().random())];
    }
    // Pairs compare by ring distance first and then by clockwise place on the ring. With the
    // selected item at (3,3) and free cells (4,3), (3,4) and (5,5), the keys are (1,2), (1,0) and
    // (2,1), so (3,4) wins. No two cells share a key, so the choice is the same each time.
    auto key = [from](const BoardCellBehaviour* c) {
        int dx = c->X() - from->X(), dy = c->Y() - from->Y();
        return std::pair{std::max(std::abs(dx), std::abs(dy)), RingPosition(dx, dy)};
    };
    return *std::min_element(candidates.begin(), candidates.end(),
                             [&](auto* a, auto* b) { return key(a) < key(b); });
}

// Collects the unlocked empty cells, booked ones included, which GetPutValidCell leaves out. On a
// full board len is 0 and no random cell is picked.
BoardController::PutValidCellInfo BoardController::GetPutValidCellInfos() const {
    PutValidCellInfo info;
    ForEachCell([&](BoardCellBehaviour& cell) {
        if (!cell.IsLock && cell.IsEmpty()) {
            info.emptyCells.push_back(&cell);
        }
    });
    info.len = static_cast<int>(info.emptyCells.size());
    if (!info.emptyCells.empty()) {
        std::uniform_int_distribution<size_t> pick(0, info.emptyCells.size() - 1);
        info.randomEmptyCell = info.emptyCells[pick(engine::Engine::Current().random())];
    }
    return info;
}

std::vector<BoardCellBehaviour*> BoardController::GetClearableCells(int32_t group,
                                                                    int32_t value) const {
    std::vector<BoardCellBehaviour*> out;
    ForEachCell([&](BoardCellBehaviour& cell) {
        auto* item = cell.Item();
        // Besides matching group and value, the item must be free to leave: draggable, not in a
        // bubble, and in a cell that is neither locked nor booked.
        if (item != nullptr && !cell.IsLock && !cell.Booking && item->IsDraggable() &&
            !item->IsBubble() && item->Group() == group && item->Value() == value) {
            out.push_back(&cell);
        }
    });
    return out;
}

void BoardController::CheckOrderItems() {
    ForEachCell([](BoardCellBehaviour& cell) { cell.CheckOrderItem(); });
}

void BoardController::MagicToolMode(
    bool value, const std::function<bool(const BoardItemBehaviour&)>& validTarget) {
    ForEachCell([&](BoardCellBehaviour& cell) {
        auto* item = cell.Item();
        if (item == nullptr) {
            return;
        }
        // Turning the mode off makes each item active again and hides its level. While it is on,
        // only items the test accepts stay active and show their level; without a test, no item is
        // accepted.
        bool valid = !value || (validTarget && validTarget(*item));
        item->SetItemActivate(valid);
        item->VisibleLevel(value && valid);
    });
}

BoardCellBehaviour* BoardController::GetClearableCell(int32_t group, int32_t value) const {
    auto cells = GetClearableCells(group, value);
    return cells.empty() ? nullptr : cells.front();
}

BoardItemBehaviour* BoardController::FindItem(int32_t group, int32_t value) const {
    auto* cell = GetClearableCell(group, value);
    return cell ? cell->Item() : nullptr;
}

std::vector<BoardItemBehaviour*> BoardController::GetBoardItems() const {
    std::vector<BoardItemBehaviour*> out;
    ForEachCell([&](BoardCellBehaviour& cell) {
        // Origins and magic pots are left out, but items in boxes, bubbles or locked cells are
        // still returned.
        if (auto* item = cell.Item(); item && !item->IsOrigin() && !item->IsMagicPot()) {
            out.push_back(item);
        }
    });
    return out;
}

// --- the merge hint --------------------------------------------------------------------------

void BoardController::FixedUpdate() {
    // The player's merge-guide switch turns the hint off.
    if (activateMergeable_ || !SettingConfig::MergeGuide()) {
        return;
    }
    // The timer stands still while a hint is showing or the guide is switched off. It is reset
    // before each search, so a search that finds nothing is tried again only after another full
    // interval.
    checkTimer_ += engine::Time::Get().fixedDeltaTime;
    if (checkTimer_ >= MERGEABLE_CHECK_INTERVAL) {
        checkTimer_ = 0;
        FindMergeableItem();
    }
}

// Scans the whole board once for each candidate item, lists every usable pair and picks one at
// random. The first item of a pair must be draggable, while its partner need not be.
void BoardController::FindMergeableItem() {
    std::vector<std::pair<BoardItemBehaviour*, std::vector<BoardItemBehaviour*>>> matches;
    ForEachCell([&](BoardCellBehaviour& cell) {
        auto* item = cell.Item();
        if (item == nullptr || !item->IsDraggable() || cell.Booking || item->IsBubble() ||
            item->UnLocking || (item->IsOrigin() && !item->IsMergeable())) {
            return;
        }
        std::vector<BoardItemBehaviour*> same;
        ForEachCell([&](BoardCellBehaviour& other) {
            auto* o = other.Item();
            if (o == nullptr || o == item || other.Booking || o->IsBubble() ||
                o->Group() != item->Group() || o->Value() != item->Value() ||
                (o->IsOrigin() && (!o->IsMergeable() || o->UnLocking))) {
                return;
            }
            same.push_back(o);
        });
        if (!same.empty()) {
            matches.emplace_back(item, std::move(same));
        }
    });
    std::vector<std::pair<BoardItemBehaviour*, BoardItemBehaviour*>> pairs;
    // Pairs are kept in both orders, so the number of equal items weighs on the draw. If they all
    // pass the tests, three equal items give 6 pairs and two give 2, which makes the larger set
    // three times as likely to be hinted.
    for (auto& [item, list] : matches) {
        if (!item->IsUpgradePossible() || item->IsBox) {
            continue;
        }
        for (auto* match : list) {
            if (!match->IsBox) {
                pairs.emplace_back(item, match);
            }
        }
    }
    if (pairs.empty()) {
        return;
    }
    std::uniform_int_distribution<size_t> pick(0, pairs.size() - 1);
    auto [a, b] = pairs[pick(engine::Engine::Current().random())];
    // Set only when a pair was found, and it keeps FixedUpdate from searching again until
    // StopMergeableItem clears it.
    activateMergeable_ = true;
    a->StartMergeAlert(*b);
    b->StartMergeAlert(*a);
    pairItems_.emplace_back(a, b);
}

void BoardController::StopMergeableItem() {
    // Each side is tested by itself, so that one item being gone doesn't leave the other with its
    // alert running.
    for (auto& [a, b] : pairItems_) {
        if (a) {
            a->StopMergeAlert();
        }
        if (b) {
            b->StopMergeAlert();
        }
    }
    pairItems_.clear();
    activateMergeable_ = false;
}

// --- the save record -------------------------------------------------------------------------

std::string BoardController::CellKey(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

BoardData::Data& BoardController::CellRecord(int x, int y) {
    // Indexing adds a blank record when the key is missing, so asking for a cell's record can make
    // the saved map grow.
    return UserAPI::GetBoardData().onBoardItem[CellKey(x, y)];
}

void BoardController::SaveData(int x, int y, bool saveAll) {
    if (!UserAPI::IsLoaded()) {
        return;
    }
    // With saveAll set, x and y are ignored and each cell is saved by its own call with the flag
    // off, which ends the recursion after one level.
    if (saveAll) {
        ForEachCell([this](BoardCellBehaviour& cell) { SaveData(cell.X(), cell.Y(), false); });
        return;
    }
    auto* cell = GetCell(x, y);
    if (cell == nullptr) {
        return;
    }
    auto& record = CellRecord(x, y);
    auto* item = cell->Item();
    // An empty cell leaves group, value, lockItem and isPassSetted as the last item set them, so
    // those fields mean nothing in a record without an item.
    if (item == nullptr) {
        record.id = "";
        record.originId = 0;
        record.isBox = false;
        record.isFreeze = false;
        record.finishUnLockTime = 0;
        record.bubbleFinishTime = 0;
        record.bubbleType = 0;
    } else {
        record.id = CellKey(x, y);
        record.group = item->Group();
        record.value = item->Value();
        record.isBox = item->IsBox;
        record.isFreeze = item->IsFreeze;
        record.bubbleFinishTime = item->BubbleFinishTime;
        record.bubbleType = item->BubbleType;
        record.isPassSetted = item->IsEventPassSetted();
        // Only origins keep their lock state and unlock time. A magic pot keeps just its origin
        // id, and for other items all three are reset so that nothing stays from an earlier item
        // in this cell.
        if (item->IsOrigin()) {
            record.originId = item->OriginId;
            record.lockItem = item->LockItem;
            record.finishUnLockTime = item->FinishUnLockTime;
        } else if (item->IsMagicPot()) {
            record.originId = item->OriginId;
            record.lockItem = false;
            record.finishUnLockTime = 0;
        } else {
            record.originId = 0;
            record.lockItem = false;
            record.finishUnLockTime = 0;
        }
    }
    record.isLock = cell->IsLock;
    record.unLockLevel = cell->UnlockLevel;
}

void BoardController::LoadData() {
    auto& board = UserAPI::GetBoardData();
    // The record of column 0 in row 8 tells whether the save already has the added row. A save
    // with no records at all lacks it too and takes the same path.
    const bool migrating = !board.onBoardItem.contains(CellKey(0, 8));
    if (migrating) {
        engine::Log::Error(kSource, "the saved board has {} row less than the grid; moving it up",
                           1);
    }
    const int shift = migrating ? 1 : 0;
    // The old board is read from a copy: opening a lock writes the record of the cell's new
    // key, which a migrating board has yet to read as the row below.
    std::map<std::string, BoardData::Data> old;
    if (migrating) {
        for (const auto& [key, record] : board.onBoardItem) {
            old.emplace(key, record);
        }
    }
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        for (int y = 0; y < BOARD_Y_LEN; ++y) {
            // While migrating, each cell reads the record one row below, so the item saved under
            // "3,0" lands in cell (3,1). Row 0 has nothing below it and loads no record.
            if (migrating && y == 0) {
                continue;
            }
            if (migrating && y == BOARD_Y_LEN - 1) {
                board.onBoardItem.insert_or_assign(CellKey(x, y), BoardData::Data{});
            }
            std::string key = CellKey(x, y - shift);
            // Kept as a local copy because LoadCell may cause this cell's entry in the map to be
            // rewritten while it is still reading the values.
            BoardData::Data record;
            if (migrating) {
                if (auto it = old.find(key); it != old.end()) {
                    record = it->second;
                } else {
                    board.onBoardItem.try_emplace(key);
                }
            } else {
                record = board.onBoardItem[key];
            }
            LoadCell(*cells_[x][y], record, migrating);
        }
    }
    if (migrating) {
        // Writes the moved board under its new keys, including "0,8", so that the next load
        // doesn't shift it again. It has to wait until the whole grid is loaded, and it runs
        // before the added row is locked.
        SaveData(0, 0, true);
    }
    LockAddedLine();
}

void BoardController::LoadCell(BoardCellBehaviour& cell, const BoardData::Data& record,
                               bool migrating) {
    BoardItemBehaviour* item = nullptr;
    if (record.id && !record.id->empty()) {
        // Saving is off here because box, freeze and timers are set only further down; a save at
        // this point would put a half-restored item over the record.
        item = GenerateItemOnCell(cell.X(), cell.Y(), record.group, record.value, false,
                                  record.originId);
        if (item == nullptr) {
            engine::Log::Error(kSource,
                               "cell {} holds item {} that the item table does not know; the "
                               "cell stays empty",
                               cell.gameObject().name(),
                               ItemIdentity::Text(record.group, record.value));
        }
    }
    if (item != nullptr) {
        item->SetBox(record.isBox);
        item->SetFreezeItem(record.isFreeze);
        if (item->IsOrigin()) {
            item->FinishUnLockTime = record.finishUnLockTime;
            item->LockItem = record.lockItem;
        } else {
            item->SetEventPass(record.isPassSetted, false);
        }
    }
    // The lock is set after the item and its flags are in place, so a record written while the
    // lock opens already describes the restored item.
    cell.SetLock(record.isLock, true, record.unLockLevel);
    // A migrating board brings its items back without their bubbles.
    if (item != nullptr && !migrating && record.bubbleFinishTime > 0) {
        item->SetBubble(record.bubbleFinishTime, record.bubbleType);
    }
}

void BoardController::LockAddedLine() {
    // Once the expansion has been bought, row 0 keeps the locks that LoadCell gave it. Otherwise
    // the added lock is laid over them, which is why this runs last in LoadData.
    if (UserAPI::GetPurchase().PurchaseCountOf(kExpandProduct) > 0) {
        return;
    }
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        cells_[x][0]->SetAddedBoardLock(true);
    }
    if (auto* button = expandButton ? expandButton->GetComponent<InGameBoardExpand>() : nullptr) {
        button->SetPos();
    }
}

void BoardController::UnlockExpandLine() {
    for (int x = 0; x < BOARD_X_LEN; ++x) {
        auto* cell = cells_[x][0].get();
        auto* item = CreateItem(kExpandItemGroup, kExpandItemValue);
        // This gives the same type as CreateCells did, since its formula comes down to x % 2 in
        // row 0.
        cell->SetCellType(x % 2);
        // The cell is unlocked before the item is placed, so the record saved by GenerateItem
        // holds the open state. If the item can't be created, the cell is opened all the same and
        // gets no item.
        cell->SetLock(false, false, 0);
        cell->ShowUnlockEffect();
        if (item != nullptr) {
            cell->GenerateItem(item, true, true);
        }
    }
    GameSound::PlayEffect("unbox", 0.5f);
}

// --- messages and delays ---------------------------------------------------------------------

void BoardController::ShowMessage(const std::string& stringId, engine::Vec3 worldPos) {
    engine::Log::Info(kSource, "message {}", stringId);
    // The callback is optional; without one the message only reaches the log.
    if (onMessage) {
        onMessage(stringId, worldPos);
    }
}

void BoardController::StartDelayed(float seconds, std::function<void()> action) {
    // The lambda captures nothing on purpose. It is a coroutine that outlives this call, and
    // captures would live in the lambda object, which is gone once StartDelayed returns.
    // Parameters are copied or moved into the coroutine's own frame, so wait and then remain valid
    // after the delay.
    auto run = [](float wait, std::function<void()> then) -> engine::Task<> {
        auto delay = engine::Tasks::Delay(wait);
        co_await delay;
        then();
    };
    StartTask(*this, run(seconds, std::move(action)));
}

} // namespace game
