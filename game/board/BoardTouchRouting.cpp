/*
 * Turns raw mouse state into calls on board objects, in two independent parts. Route handles
 * press, release and move in that order within a frame, and mainFocus_ carries the pressed item
 * from one frame to the next. DoubleTapCheck keeps its own memory, the last tap's time and the
 * item selected then, and reads the selection from BoardItemBehaviour instead of hit-testing.
 */
#include "game/board/BoardTouchRouting.h"

#include <cmath>
#include <exception>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/InGameBoardExpand.h"
#include "game/data/ExceptionLogger.h"
#include "game/ui/UIFocus.h"
#include "game/ui/ViewController.h"
#include "game/ui/library/UI_Controller.h"

namespace game {

namespace {

constexpr const char* kSource = "GameController";

} // namespace

void BoardTouchRouting::DoubleTapCheck() {
    auto& input = engine::Input::Get();
    if (!input.GetMouseButtonDown()) {
        return;
    }
    auto* selected = BoardItemBehaviour::SelectedItem();
    double now = engine::Time::Get().time;
    // A negative time means no first tap is waiting, so the tap after a completed pair starts a
    // new pair.
    if (lastClickTime_ >= 0 && now - lastClickTime_ < kDoubleTapSeconds) {
        auto* camera = engine::Camera::main();
        // Testing the remembered item first keeps two taps with nothing selected from matching as
        // null against null.
        if (selectedItem_ && selectedItem_.get() == selected && camera != nullptr) {
            auto touch = input.mousePosition();
            engine::Vec3 world = camera->ScreenToWorldPoint({touch.x, touch.y, 0});
            engine::Vec3 at = selected->transform().position();
            // The reach is a square around the item's centre: with the item at x 1.0, a tap at
            // 1.15 counts and one at 1.2 does not.
            if (std::abs(world.x - at.x) <= kDoubleTapReach &&
                std::abs(world.y - at.y) <= kDoubleTapReach) {
                selected->HandleDoubleClick();
            }
        } else {
            selectedItem_ = selected;
        }
        lastClickTime_ = -1;
    } else {
        lastClickTime_ = now;
        selectedItem_ = selected;
    }
}

// True only for an open overlay that does not claim the touch itself and has no other view focused
// in front of it.
bool BoardTouchRouting::FocusLetsTouchesThrough(const UIFocus* focus) {
    if (focus == nullptr || !focus->isOpen() || focus->FocusHit()) {
        return false;
    }
    auto* front = ViewController::GetFocusedView();
    return front == nullptr || front == focus;
}

void BoardTouchRouting::Route(engine::Camera& camera, const UIFocus* focus) {
    auto& input = engine::Input::Get();
    if (input.GetMouseButtonDown()) {
        if (ViewController::IsOpenedView() && !FocusLetsTouchesThrough(focus)) {
            return;
        }
        // The settings are a panel of the UI library, outside the screens' stack.
        if (UI_Controller::IsSettingOpen()) {
            return;
        }
        try {
            auto touch = input.mousePosition();
            engine::Vec3 world = camera.ScreenToWorldPoint({touch.x, touch.y, 0});
            // A ray without direction or length tests just the touched point.
            auto hit = engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0);
            if (hit) {
                auto& object = hit.collider->gameObject();
                if (auto* lock = object.GetComponent<BoardCellLockClickHandler>()) {
                    lock->OnPointerClick();
                } else if (auto* expand = object.GetComponent<InGameBoardExpand>()) {
                    expand->OnClickBtn();
                } else if (object.CompareTag(BoardItemBehaviour::kTag)) {
                    if (auto* item = object.GetComponent<BoardItemBehaviour>()) {
                        // The focus is set after the press handler returns, so an item whose
                        // handler throws gets no move or release.
                        item->OnPointerDown();
                        mainFocus_ = item;
                    }
                }
            }
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "Error in UpdateClick mouse down: {}", e.what());
            ExceptionLogger::LogException(e);
            mainFocus_.reset();
        }
    }
    if (input.GetMouseButtonUp() && mainFocus_) {
        // The focus is cleared before the handler runs, which also keeps the move step below from
        // running in the release frame.
        auto released = mainFocus_;
        mainFocus_.reset();
        try {
            released->OnPointerUp();
        } catch (const std::exception& e) {
            // The release failed; the focus is already clear, so the next touch starts clean.
            engine::Log::Error(kSource, "Error in UpdateClick mouse up: {}", e.what());
            ExceptionLogger::LogException(e);
        }
    }
    // This runs in the press frame too, right after OnPointerDown.
    if (mainFocus_) {
        try {
            mainFocus_->OnPointerMove();
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "Error in UpdateClick mouse move: {}", e.what());
            ExceptionLogger::LogException(e);
            mainFocus_.reset();
        }
    }
}

} // namespace game
