/*
 * Raises the board's input event with false on each enable, and with true on a disable that finds
 * no view open. The count and event live in the run's state; enabling or disabling without one
 * does nothing.
 */
#include "game/ui/UIIemTouchRestriction.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameRun.h"
#include "game/ui/ViewController.h"

namespace game {

namespace {

UIIemTouchRestriction::RunState* Current() {
    return GameRun::FindCurrent<UIIemTouchRestriction::RunState>();
}

} // namespace

engine::Event<bool>& UIIemTouchRestriction::OnBoardItemInput() {
    return GameRun::Current().Get<RunState>().boardItemInput;
}

int UIIemTouchRestriction::ActiveCount() {
    auto* r = Current();
    return r ? r->active : 0;
}

void UIIemTouchRestriction::OnEnable() {
    if (auto* r = Current()) {
        ++r->active;
        r->boardItemInput.Raise(false);
    }
}

void UIIemTouchRestriction::OnDisable() {
    auto* r = Current();
    if (!r) {
        return;
    }
    --r->active;
    try {
        // The open views decide, not the count: hiding a popup over a screen that is still open
        // leaves the board's input off.
        if (!ViewController::IsOpenedView()) {
            r->boardItemInput.Raise(true);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("UIIemTouchRestriction", "UI Item Touch Restriction :: {}", e.what());
        // Without this raise, a failed check would leave the items' input off.
        r->boardItemInput.Raise(true);
    }
}

} // namespace game
