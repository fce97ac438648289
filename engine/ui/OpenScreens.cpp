/*
 * Keeps one replaceable callback in a shared slot and calls it when the names are asked for.
 */
#include "engine/ui/OpenScreens.h"

namespace engine {

OpenScreens::OpenScreens(Engine&) {}

Subscription OpenScreens::SetProvider(Provider provider) {
    slot_->provider = std::move(provider);
    // Setting A then B makes the generation 2, so ending A's subscription (1) leaves B in place.
    uint64_t generation = ++slot_->generation;
    std::weak_ptr<Slot> weak = slot_;
    return Subscription([weak, generation] {
        // A later provider stays when an earlier subscription ends.
        if (auto slot = weak.lock(); slot && slot->generation == generation) {
            slot->provider = nullptr;
        }
    });
}

std::vector<std::string> OpenScreens::Names() const {
    if (!slot_->provider) {
        return {};
    }
    std::vector<std::string> names;
    // If the provider throws, the assignment never happens and names stays empty.
    Engine::Guard("open screens provider", [&] { names = slot_->provider(); });
    return names;
}

} // namespace engine
