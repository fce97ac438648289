#include "game/services/NPayAppealManager.h"

#include "game/services/SDKInitializer.h"

namespace game {

bool NPayAppealManager::CanShow() {
    return SDKInitializer::Instance().AdPopcornInitialize() && SDKInitializer::IsPayTarget();
}

} // namespace game
