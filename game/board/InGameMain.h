#pragma once
// The root of the board screen: it builds the item data service, the grid, the floating message,
// the power-mode banner and the bottom bar when the game starts, then lays out a new player's board
// or rebuilds the saved one (moving an old 8-row board up by a row), keeps the expansion row locked
// until it is bought, and saves the whole record each time the board screen is hidden.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace engine {
class Camera;
}

namespace game {

class BoardController;
class BoardManager;
class InGameMessage;
class InGamePowerMode;
class UIGameBottom;

class InGameMain : public engine::Component {
public:
    // Where the board's centre sits in the world, below the screen's middle to leave the top
    // for the HUD and the order bar.
    static constexpr float kBoardY = -0.3f;
    static constexpr float kCameraSize = 5;

    InGameMain();
    ~InGameMain() override;

    // Builds the board; once per run.
    void Init();
    bool initialized() const { return mgr_ != nullptr; }

    BoardManager& Mgr() const { return *mgr_; }
    BoardController& Ctr() const { return *ctr_; }
    InGameMessage* Msg() const { return msg_.get(); }
    InGamePowerMode* PowerMode() const { return powerMode_.get(); }
    UIGameBottom* Bottom() const { return bottom_.get(); }

    // The new player's board, row by row from the bottom: a lock's unlock level, or an item.
    struct StartCell {
        int32_t lockLevel = 0;
        int32_t group = 0;
        int32_t value = 0;
        char state = '-'; // 'B' boxed, 'F' frozen, '-' free
    };
    static const StartCell& StartLayout(int x, int y);

    // The board screen's camera, made when the scene has none.
    static engine::Camera& EnsureCamera();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitCells();
    void LayOutNewBoard();

    std::unique_ptr<BoardManager> mgr_;
    engine::Ref<BoardController> ctr_;
    engine::Ref<InGameMessage> msg_;
    engine::Ref<InGamePowerMode> powerMode_;
    engine::Ref<UIGameBottom> bottom_;
    bool shownOnce_ = false;
};

} // namespace game
