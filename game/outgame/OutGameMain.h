#pragma once
// The root of the out-game view, the street: the row of shop floors the player scrolls
// through, and the play button back to the board. Each time the street is shown it waits a
// moment, opens a floor that is due and then raises `onEntered`, the point where whatever
// greets the player on the street (a due popup) starts. Hiding the street saves the record.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"

namespace game {

class MovingCart;
class OutGameController;
class OutGameUI;
class SnapScrollRect;

class OutGameMain : public engine::Component {
public:
    // How long the street waits after it shows before it looks for a due floor.
    static constexpr double kEntryDelay = 0.3;

    // Builds the view over the shop floors' model (loading it when start-up did not) and its
    // controller; once per run.
    void Init();
    bool initialized() const { return initialized_; }

    OutGameController* Ctr() const { return ctr_.get(); }
    SnapScrollRect* HorizontalScrollRect() const { return scroll_.get(); }
    OutGameUI* UI() const { return ui_.get(); }
    MovingCart* Cart() const { return cart_.get(); }
    // The play button: back to the board.
    void OnClickPlay();

    // Raised each time the street has been entered and its due floor (if any) opened.
    engine::Event<> onEntered{"OutGameMain.onEntered"};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> Enter(int entry);

    bool initialized_ = false;
    int entries_ = 0;
    engine::Ref<OutGameController> ctr_;
    engine::Ref<SnapScrollRect> scroll_;
    engine::Ref<OutGameUI> ui_;
    engine::Ref<MovingCart> cart_;
    engine::Subscription report_;
    engine::Subscription playClick_;
};

} // namespace game
