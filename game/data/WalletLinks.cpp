/*
 * Looks up the current GameRun's WalletLinks, by reference or, in TryGet, as a pointer.
 */
#include "game/data/WalletLinks.h"

#include "game/data/GameRun.h"

namespace game {

WalletLinks& WalletLinks::Get() {
    return GameRun::Current().Get<WalletLinks>();
}

WalletLinks* WalletLinks::TryGet() {
    return GameRun::FindCurrent<WalletLinks>();
}

} // namespace game
