#pragma once
// The 5 by 5 board of a season event: its cells, the items on them, the throw of a stocked item
// onto the first free cell, and the record of every cell in the board section (one record per
// player, which a new event's first visit wipes). Drops are resolved by the shared drop rules;
// merges stop at the level that the current mission asks for.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/EventDropResolver.h"
#include "game/data/ContentsType.h"
#include "game/data/tables/ItemData.h"

namespace game {

class BoardManager;
class EventCellBehaviour;
class EventItemBehaviour;
class EventMission;

class EventBoardController : public engine::Component {
public:
    static constexpr int BOARD_X_LEN = 5;
    static constexpr int BOARD_Y_LEN = 5;

    // The board of the running game, or none; whether it is shown (touches then go to it).
    static EventBoardController* Current();
    static bool EventBoardActivate();

    // Builds the cells once and loads the saved board; the mission ladder is built before the
    // load, so a reset of the board (a new event) comes before the ladder reads its count.
    void CreateBoard(ContentsType type, const std::string& firstOpenKey, BoardManager& mgr,
                     EventMission& mission, float side);
    bool IsCreated() const { return isCreated_; }

    void SaveData(int x, int y, bool saveAll);
    EventCellBehaviour* GetCell(int x, int y) const;
    // The first empty cell, bottom row first and left to right; none when the board is full.
    EventCellBehaviour* GetPutValidCell() const;
    EventItemBehaviour* CreateItem(int32_t group, int32_t level);
    EventItemBehaviour* GenerateItemOnCell(EventCellBehaviour& cell, int32_t group, int32_t value,
                                           bool saveData);
    // Throws a new item from a screen point onto the first free cell; false when none is free
    // (the caller shows the board-full message) or the item table has no such item.
    bool ThrowItem(int32_t group, int32_t value, engine::Vec2 from, int tweenType = 1);
    std::vector<EventItemBehaviour*> GetBoardItems() const;

    // What the drop rules and the items use.
    void DestroyItem(EventItemBehaviour* item);
    void ThrowBonus(EventItemBehaviour& from, int32_t group, int32_t value, bool lucky);
    BoardManager& Mgr() const { return *mgr_; }
    EventMission* Mission() const { return mission_; }
    ContentsType GetContentsType() const { return contentsType_; }
    EventDropResolver<EventCellBehaviour>& DropRules() { return dropRules_; }
    EventItemBehaviour* Selected() const;
    void SetSelected(EventItemBehaviour* item);

    // The cell or the item under a screen point.
    EventCellBehaviour* CellAt(engine::Vec2 screen) const;
    EventItemBehaviour* ItemAt(engine::Vec2 screen) const;
    float CellSide() const { return cellSide_; }

    // Shows a floating text on the board's screen (a string id).
    std::function<void(const std::string&)> onMessage;

    // Every cell's item for the dump.
    nlohmann::ordered_json Report() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateCells();
    void LoadData(const std::string& firstOpenKey);
    void ResetData();

    ContentsType contentsType_ = ContentsType::None;
    BoardManager* mgr_ = nullptr;
    EventMission* mission_ = nullptr;
    std::array<std::array<engine::Ref<EventCellBehaviour>, BOARD_Y_LEN>, BOARD_X_LEN> cells_{};
    engine::Ref<EventItemBehaviour> selected_;
    EventDropResolver<EventCellBehaviour> dropRules_;
    float cellSide_ = 0;
    bool isCreated_ = false;
    bool active_ = false;
};

} // namespace game
