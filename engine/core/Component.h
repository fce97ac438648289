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
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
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
};

} // namespace engine
