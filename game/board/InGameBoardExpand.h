#pragma once
// The board's button that offers its expansion row for sale. While the row is locked it stands
// over the row's middle cell, a little larger than a cell, shows from level 5 on (and again at
// every level-up while the row is not bought) and opens the row's purchase screen when tapped.
// The purchase screen opens the row and hides the button.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"

namespace game {

class BoardController;

class InGameBoardExpand : public engine::Component {
public:
    static constexpr const char* kName = "InGameBoardExpand";
    // The purchase screen it opens.
    static constexpr const char* kPurchaseScreen = "boardExpand";
    // The cell it stands on and its size in cells.
    static constexpr int kCellX = 3;
    static constexpr int kCellY = 0;
    static constexpr float kScale = 1.3f;
    // Shown to players above this level.
    static constexpr int32_t kShowAboveLevel = 4;

    // The player's level.
    int32_t level() const;
    // One frame later: over its cell at its size, shown above level 4; from then on every
    // level-up shows it exactly while the player is above level 4 and the row is not bought.
    void SetPos();
    // Opens the row's purchase screen through the screen queue.
    void OnClickBtn();

    engine::Ref<BoardController> board;

    // Builds the hidden button under the board.
    static InGameBoardExpand* Build(BoardController& board);

private:
    engine::Task<> PlaceNextFrame();
    void Place();
    static bool Bought();

    engine::Subscription levelUp_;
    bool listening_ = false;
};

} // namespace game
