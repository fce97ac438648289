#include "game/passes/EventPassManager.h"

#include "game/data/UserAPI.h"

namespace game {

const EventPass* EventPassManager::GetEventPass(EventPassType type) const {
    const auto& sections = UserAPI::GetEventPass().eventPassData;
    auto passes = sections.find(kPassesKey);
    if (passes == sections.end()) {
        return nullptr;
    }
    auto it = passes->second.find(type);
    return it == passes->second.end() ? nullptr : &it->second;
}

bool EventPassManager::IsActive(EventPassType type, engine::DateTime now) const {
    const EventPass* pass = GetEventPass(type);
    return pass && pass->isProcessing && now < pass->endTime;
}

bool EventPassManager::TryGetActivate(EventPassType& type, engine::DateTime now) const {
    const auto& sections = UserAPI::GetEventPass().eventPassData;
    if (auto passes = sections.find(kPassesKey); passes != sections.end()) {
        for (const auto& [passType, pass] : passes->second) {
            if (pass.isProcessing && !(pass.endTime < now)) {
                type = passType;
                return true;
            }
        }
    }
    type = EventPassType::None;
    return false;
}

} // namespace game
