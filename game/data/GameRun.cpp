#include "game/data/GameRun.h"

namespace game {

GameRun::~GameRun() {
    // Reverse order of making; each leaves the index first, so a late lookup from a destructor
    // finds nothing rather than a destroyed instance.
    while (!made_.empty()) {
        auto last = std::move(made_.back());
        made_.pop_back();
        index_.erase(last.first);
        last.second.reset();
    }
    registered_.clear();
}

GameRun& GameRun::Current() {
    if (auto* run = TryCurrent()) {
        return *run;
    }
    throw std::logic_error("no game run: make it with game::GameEntry first");
}

GameRun* GameRun::TryCurrent() {
    auto* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindModule<GameRun>() : nullptr;
}

} // namespace game
