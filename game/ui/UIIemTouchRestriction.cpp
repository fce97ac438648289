#include "game/ui/UIIemTouchRestriction.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/ViewController.h"

namespace game {

namespace {

struct Restrictions : engine::EngineModule {
    explicit Restrictions(engine::Engine&) {}
    engine::Event<bool> boardItemInput{"UIIemTouchRestriction.boardItemInput"};
    int active = 0;
};

Restrictions* Current() {
    auto* engine = engine::Engine::TryCurrent();
    return engine ? &engine->Module<Restrictions>() : nullptr;
}

} // namespace

engine::Event<bool>& UIIemTouchRestriction::OnBoardItemInput() {
    return engine::Engine::Current().Module<Restrictions>().boardItemInput;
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
        if (!ViewController::IsOpenedView()) {
            r->boardItemInput.Raise(true);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("UIIemTouchRestriction", "UI Item Touch Restriction :: {}", e.what());
        r->boardItemInput.Raise(true);
    }
}

} // namespace game
