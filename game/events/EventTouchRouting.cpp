/*
 * Turns presses on the event board into calls on its items. DoubleTapCheck pairs two presses by
 * time and selected item, then calls HandleDoubleClick. Route handles press, release and movement
 * in that order within one call, and keeps the touched item in focus_ between calls. The two share
 * no state: selected_ and lastClickTime_ serve the double tap, focus_ serves the hold.
 */
#include "game/events/EventTouchRouting.h"

#include <cmath>
#include <exception>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardTouchRouting.h"
#include "game/data/ExceptionLogger.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventItemBehaviour.h"
#include "game/ui/ViewController.h"

namespace game {

namespace {

constexpr const char* kSource = "GameController";

} // namespace

bool EventTouchRouting::Counts() {
    return ViewController::IsOpenedView() && EventBoardController::EventBoardActivate();
}

void EventTouchRouting::DoubleTapCheck() {
    if (!engine::Input::Get().GetMouseButtonDown()) {
        return;
    }
    auto* selected = EventItemBehaviour::SelectedItem();
    double now = engine::Time::Get().time;
    // A negative time means no first tap is waiting. Taps at 1.0 and 1.3 seconds pair up; with the
    // second at 1.5 it becomes a new first tap.
    if (lastClickTime_ >= 0 && now - lastClickTime_ < kDoubleTapSeconds) {
        if (selected_ && selected_.get() == selected) {
            auto touch = engine::Input::Get().mousePosition();
            // The item's width scales the reach: at kColliderSize it equals the main board's, at
            // half that width it is half.
            auto area = selected->transform().rectTransform()->worldRect();
            // The reach of the main board's double tap, in the event board's cell units.
            float reach =
                area.width * BoardTouchRouting::kDoubleTapReach / BoardItemBehaviour::kColliderSize;
            float dx = touch.x - (area.x + area.width / 2);
            float dy = touch.y - (area.y + area.height / 2);
            if (std::abs(dx) <= reach && std::abs(dy) <= reach) {
                selected->HandleDoubleClick();
            }
        } else {
            selected_ = selected;
        }
        // The pair is used up even when the item or the place did not match, so a third tap starts
        // afresh.
        lastClickTime_ = -1;
    } else {
        lastClickTime_ = now;
        selected_ = selected;
    }
}

void EventTouchRouting::Route() {
    auto& input = engine::Input::Get();
    auto* board = EventBoardController::Current();
    if (input.GetMouseButtonDown() && board) {
        try {
            auto* front = ViewController::GetFocusedView();
            bool boardInFront = front && board->transform().IsChildOf(front->transform());
            auto* item = boardInFront ? board->ItemAt(input.mousePosition()) : nullptr;
            focus_ = item;
            if (item) {
                item->OnPointerDown();
            }
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "Error in UpdateClick mouse down: {}", e.what());
            ExceptionLogger::LogException(e);
            // Without the focus, the item that failed gets no release or move.
            focus_.reset();
        }
    }
    if (input.GetMouseButtonUp() && focus_) {
        auto released = focus_;
        // The focus is dropped before the call, so Holding() is already false inside OnPointerUp
        // and the move step below is skipped.
        focus_.reset();
        released->OnPointerUp();
    }
    if (focus_) {
        try {
            focus_->OnPointerMove();
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "Error in UpdateClick mouse move: {}", e.what());
            ExceptionLogger::LogException(e);
            focus_.reset();
        }
    }
}

} // namespace game
