#pragma once
// The names of the screens a player has open, front last, as the game's screen registry knows
// them, for the test driver and its dump. The engine cannot see the game's registry, so the
// game hands in a provider at start-up.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"

namespace engine {

class OpenScreens : public EngineModule {
public:
    using Provider = std::function<std::vector<std::string>()>;

    explicit OpenScreens(Engine& engine);

    // Replaces the provider; it is removed when the returned subscription ends, so a registry
    // torn down before the engine leaves no dangling call behind.
    [[nodiscard]] Subscription SetProvider(Provider provider);
    // Front last; empty when no provider is set.
    std::vector<std::string> Names() const;

    static OpenScreens& Get() { return Engine::Current().Module<OpenScreens>(); }

private:
    // Shared with the subscriptions, which may outlive the module.
    struct Slot {
        Provider provider;
        uint64_t generation = 0;
    };
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

} // namespace engine
