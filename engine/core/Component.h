#pragma once
// The base of every behaviour attached to a GameObject, with the lifecycle callbacks the engine
// calls: Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, and the
// application's pause, focus and quit notifications.

#include <cstddef>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // The object was moved to another parent, or its rect changed size (UI layout uses these).
    virtual void OnTransformParentChanged() {}
    virtual void OnRectTransformDimensionsChange() {}
    // The object's children were added, removed or reordered.
    virtual void OnTransformChildrenChanged() {}

private:
    // A component whose class does not override one of these is dropped from that walk after
    // its first call, so idle components cost nothing per frame. Private, so that no override
    // can call these (that would drop it from the walk).
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }

    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend class RectTransform;

    // Brings the callbacks in line with the object's active state and the enabled flag.
    void Refresh();
    void RunDestroy();

    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // between OnEnable and OnDisable
    bool destroyed_ = false;
    // Where the engine keeps this component in its live and start lists (kNoSlot: in none).
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t liveSlot_ = kNoSlot;
    size_t startSlot_ = kNoSlot;
    // The per-frame walks (fixed update, update, late update): this component's slot in each,
    // and the walks its class leaves to the base's empty callback.
    static constexpr int kWalks = 3;
    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    size_t walkSlot_[kWalks] = {kNoSlot, kNoSlot, kNoSlot};
    unsigned char idlePhases_ = 0;
};

} // namespace engine
