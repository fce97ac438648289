/*
 * Drives a component's lifecycle from its object's active state and its own enabled flag. Refresh
 * compares the state wanted with live_ and calls Awake, OnEnable or OnDisable to close the gap,
 * leaving Start to the engine's next pass. RunDestroy ends the life for good.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    GameObject::NoteHierarchyChange();
    if (live_) {
        if (auto* e = Engine::TryCurrent()) {
            e->UnregisterLive(this);
        }
    }
}

Transform& Component::transform() const {
    return go_->transform();
}

const std::string& Component::name() const {
    return go_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    GameObject::NoteHierarchyChange();
    Refresh();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && go_->activeInHierarchy();
}

void Component::Refresh() {
    if (destroyed_) {
        return;
    }
    bool active = go_->activeInHierarchy();
    // enabled_ is not consulted here, so a disabled component on an active object still gets its
    // one Awake.
    if (active && !awoken_) {
        awoken_ = true;
        Engine::Guard("Awake", [this] { Awake(); });
        if (destroyed_) {
            return;
        }
    }
    bool shouldLive = active && enabled_ && awoken_;
    if (shouldLive && !live_) {
        // Set before the callback, so a Refresh made from inside OnEnable sees it as live and does
        // not enter OnEnable again.
        live_ = true;
        Engine::Current().RegisterLive(this);
        Engine::Guard("OnEnable", [this] { OnEnable(); });
        if (!started_) {
            Engine::Current().ScheduleStart(this);
        }
    } else if (!shouldLive && live_) {
        live_ = false;
        Engine::Current().UnregisterLive(this);
        Engine::Guard("OnDisable", [this] { OnDisable(); });
    }
}

void Component::RunDestroy() {
    if (destroyed_) {
        return;
    }
    if (live_) {
        live_ = false;
        Engine::Current().UnregisterLive(this);
        Engine::Guard("OnDisable", [this] { OnDisable(); });
    }
    // From here Refresh does nothing, so OnDestroy cannot bring the component back to life.
    destroyed_ = true;
    if (awoken_) {
        Engine::Guard("OnDestroy", [this] { OnDestroy(); });
    }
}

} // namespace engine
