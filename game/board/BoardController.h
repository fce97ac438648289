#pragma once
// The board grid: 7 columns by 9 rows of cells, row 0 being the expansion row. It builds and
// sizes the grid, owns the cells and the shared tap, drag and drop handlers, creates and places
// items, finds the free cell for a new item, runs the merge hint and writes and reads the
// board section of the save record cell by cell.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include <nlohmann/json.hpp>

#include "engine/render/SpriteRenderer.h"
#include "game/data/BoardData.h"

namespace game {

class InGameBubbleMessage;

class BoardCellBehaviour;
class BoardItemBehaviour;
class BoardItemClickHandler;
class BoardItemCollisionHandler;
class BoardItemDragHandler;
class BoardManager;
struct BoardItemProperty;

class BoardController : public engine::Component {
public:
    static constexpr int BOARD_X_LEN = 7;
    static constexpr int BOARD_Y_LEN = 9;
    static constexpr float MERGEABLE_CHECK_INTERVAL = 5;
    // Screen pixels at each side that the board leaves to the HUD's columns of side buttons.
    static constexpr float kSideColumnPixels = 96;

    // The free cells for a new item, with one of them at random.
    struct PutValidCellInfo {
        int len = 0;
        BoardCellBehaviour* randomEmptyCell = nullptr;
        std::vector<BoardCellBehaviour*> emptyCells;
    };

    // The product that opens the expansion row, and the item each of its cells receives.
    static constexpr const char* kExpandProduct = "qz_expand_board_2";
    static constexpr int32_t kExpandItemGroup = 601;
    static constexpr int32_t kExpandItemValue = 5;

    BoardController();
    ~BoardController() override;

    // The main board of the running game, or none.
    static BoardController* Current();
    // The player's level, as the locks read it.
    static int32_t PlayerLevel();

    // Builds the grid once, sized to the screen.
    void Init(BoardManager& mgr);
    BoardManager& Mgr() const { return *mgr_; }
    bool IsInitialized() const { return mgr_ != nullptr; }

    // Cells and items
    BoardCellBehaviour* GetCell(int x, int y) const;
    BoardItemBehaviour* CreateItem(int32_t groupId, int32_t value, int64_t originId = 0);
    BoardItemBehaviour* GenerateItemOnCell(int x, int y, int32_t group, int32_t value,
                                           bool saveData, int64_t originId = 0);
    // Throws a new item onto the next free cell (or the given one); none, with the "no empty
    // cell" message, when there is no room.
    BoardCellBehaviour* ThrowItem(int32_t group, int32_t value, int64_t originId,
                                  engine::Vec3 throwStartPos,
                                  BoardCellBehaviour* specificCell = nullptr);
    BoardCellBehaviour* GetPutValidCell() const;
    PutValidCellInfo GetPutValidCellInfos() const;
    BoardItemBehaviour* FindItem(int32_t group, int32_t value) const;
    std::vector<BoardCellBehaviour*> GetClearableCells(int32_t group, int32_t value) const;
    BoardCellBehaviour* GetClearableCell(int32_t group, int32_t value) const;
    std::vector<BoardItemBehaviour*> GetBoardItems() const;
    // Every cell in grid order: column by column, rows bottom to top.
    void ForEachCell(const std::function<void(BoardCellBehaviour&)>& visit) const;

    // Order highlights: whoever shows the orders tells the board which items they ask for
    // (none is asked until then); every cell re-checks on CheckOrderItems.
    void SetOrderAsks(std::function<bool(int32_t group, int32_t value)> asks) {
        orderAsks_ = std::move(asks);
    }
    bool IsAskedByOrder(int32_t group, int32_t value) const {
        return orderAsks_ && orderAsks_(group, value);
    }
    void CheckOrderItems();

    // While a magic tool is dragged: items passing the tool's test stay active with their level
    // label, the others grey; off, every item is active again.
    void MagicToolMode(bool value,
                       const std::function<bool(const BoardItemBehaviour&)>& validTarget);

    // The merge hint
    void FindMergeableItem();
    void StopMergeableItem();
    // Every item rolls its event-pass mark again (a run started or ended).
    void UpdateEventPass();
    bool ActivateMergeable() const { return activateMergeable_; }

    // The board section of the save record.
    void SaveData(int x, int y, bool saveAll);
    void LoadData();
    void LockAddedLine();
    void UnlockExpandLine();
    // The record of a cell, created empty when it is missing.
    BoardData::Data& CellRecord(int x, int y);
    static std::string CellKey(int x, int y);

    // What stands on each cell, by cell name "{x}_{y}": the item's identity "group_value" (null
    // when empty), its box, freeze and bubble states, and the cell's lock with its level.
    nlohmann::ordered_json Report() const;

    // The shared handlers of the board's items.
    BoardItemCollisionHandler& CollisionHandler() const { return *collision_; }
    BoardItemClickHandler& ClickHandler() const { return *click_; }
    BoardItemDragHandler& DragHandler() const { return *drag_; }
    // Replaces the drop resolver (a test uses it to make a drop fail).
    void SetCollisionHandler(std::unique_ptr<BoardItemCollisionHandler> handler);

    // The selected item of this board.
    BoardItemBehaviour* SelectedItem() const;
    void SetSelectedItem(BoardItemBehaviour* item);

    // The board's one-line floating message (a string id) at a world position.
    void ShowMessage(const std::string& stringId, engine::Vec3 worldPos);
    // Runs the action after `seconds` of game time, unless the board is gone by then.
    void StartDelayed(float seconds, std::function<void()> action);

    // Where the board sits: the grid's size and pitch in world units.
    float CellSize() const { return cellSize_; }
    float Pitch() const { return pitch_; }
    engine::Transform* CellRoot() const;

    // Shows the board's floating messages (set by the board screen).
    std::function<void(const std::string& stringId, engine::Vec3 worldPos)> onMessage;
    // The board's speech bubble, which a pressed item hides.
    engine::Ref<InGameBubbleMessage> bubbleMessage;

    // Describes the selected item on the bottom bar; none ends the description.
    std::function<void(BoardItemBehaviour* item)> onDescribe;

    // Views
    engine::Ref<engine::SpriteRenderer> panel;
    engine::Ref<engine::SpriteRenderer> bottomBackground;
    engine::Ref<engine::GameObject> expandButton;

protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void CreateCells();
    void LoadCell(BoardCellBehaviour& cell, const BoardData::Data& record, bool migrating);

    BoardManager* mgr_ = nullptr;
    std::array<std::array<engine::Ref<BoardCellBehaviour>, BOARD_Y_LEN>, BOARD_X_LEN> cells_{};
    engine::Ref<engine::GameObject> cellRoot_;
    std::unique_ptr<BoardItemCollisionHandler> collision_;
    std::unique_ptr<BoardItemClickHandler> click_;
    std::unique_ptr<BoardItemDragHandler> drag_;
    engine::Ref<BoardItemBehaviour> selected_;
    std::vector<std::pair<engine::Ref<BoardItemBehaviour>, engine::Ref<BoardItemBehaviour>>>
        pairItems_;
    bool activateMergeable_ = false;
    float checkTimer_ = 0;
    float cellSize_ = 0;
    std::function<bool(int32_t, int32_t)> orderAsks_;
    float pitch_ = 0;
    engine::Subscription selectItem_;
    engine::Subscription eventPass_;
    engine::Subscription report_;
};

} // namespace game
