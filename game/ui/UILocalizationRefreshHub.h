#pragma once
// Callbacks to run after a language change, for screens and cells that set their texts from
// code. A callback is keyed by its owner and operation, so registering the same pair twice
// keeps one; the hub listens to the localisation service from the first registration on.

#include <functional>
#include <map>

#include "engine/event/Event.h"

namespace game {

class UILocalizationRefreshHub {
public:
    using Callback = std::function<void()>;

    // The callbacks, one of the run's instances.
    struct RunState {
        std::map<const void*, Callback> subscribers;
        bool initialized = false;
        engine::Subscription localeChanged;
        void Raise();
    };

    // `key` names the owner and operation (usually the owner's address); an empty callback is
    // ignored.
    static void OnRegister(const void* key, Callback callback);
    static void OnUnregister(const void* key);
    static bool IsRegistered(const void* key);
};

} // namespace game
