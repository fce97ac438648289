#include "game/data/WalletLinks.h"

namespace game {

WalletLinks& WalletLinks::Get() {
    return engine::Engine::Current().Module<WalletLinks>();
}

WalletLinks* WalletLinks::TryGet() {
    auto* engine = engine::Engine::TryCurrent();
    return engine ? &engine->Module<WalletLinks>() : nullptr;
}

} // namespace game
