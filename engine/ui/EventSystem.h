#pragma once
// Turns the frame's pointer input into UI events: it finds the front-most raycast target
// under the pointer (canvases front to back, then the last drawn graphic), honouring canvas
// groups and masks, and sends enter, exit, down, up, click and the drag events to the
// handlers, bubbling up to the first parent that handles each. The raycast runs on frames
// with a press or a release, when the pointer moved, or when the hierarchy changed; a still
// pointer keeps what it was over while the UI only moves. One switch turns it off for all but
// the device's own sheets.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public EngineModule {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    static EventSystem& Get() { return Engine::Current().Module<EventSystem>(); }

    // The switch for the UI input. Turning it off cancels a press or drag in progress; while it
    // is off only canvases above the switch (the device's own sheets) take the pointer.
    bool inputEnabled() const { return enabled_; }
    void SetInputEnabled(bool enabled);

    // Pixels the pointer must travel from the press before a drag begins.
    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Whether the pointer was over a raycast target this frame.
    bool IsPointerOverGameObject() const { return overUI_; }
    // The pointer as the handlers last saw it.
    const PointerEventData& pointer() const { return data_; }

    // The selected object (the focused input field); selecting another deselects the old one.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // The front-most raycast target at a screen point, or nullptr.
    GameObject* Raycast(Vec2 screenPoint);

    // Sends to every enabled handler of T on the object; whether there was one.
    template <class T, class F>
    static bool Execute(GameObject* go, F&& call);
    // The object, from go up through its parents, that has an enabled handler of T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go);
    // Sends to the first object up the chain that handles T; that object, or nullptr.
    template <class T, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call);

    // Runs one frame of input; the engine's early hook calls it.
    void Process();

private:
    void ProcessPress(GameObject* hit);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit);
    void HandleEnterExit(GameObject* target);
    void Refresh();
    void Cancel();

    bool enabled_ = true;
    int dragThreshold_ = 10;
    bool overUI_ = false;
    bool held_ = false;
    Vec2 lastPosition_;
    PointerEventData data_;
    Ref<GameObject> press_, rawPress_, drag_, enter_, selected_;
    std::vector<Ref<GameObject>> hovered_;
    // The last raycast: where, at which hierarchy version, and what it hit.
    bool raycastValid_ = false;
    Vec2 raycastAt_;
    uint64_t raycastVersion_ = 0;
    Ref<GameObject> lastHit_;
    Subscription hook_;
};

template <class T, class F>
bool EventSystem::Execute(GameObject* go, F&& call) {
    if (!go) {
        return false;
    }
    // Handlers may add components; call from a snapshot.
    T* found[8];
    int n = 0;
    for (const auto& c : go->components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled() && n < 8) {
            found[n++] = t;
        }
    }
    for (int i = 0; i < n; ++i) {
        Engine::Guard("ui event", [&] { call(*found[i]); });
    }
    return n > 0;
}

template <class T>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) {
                return &t->gameObject();
            }
        }
    }
    return nullptr;
}

template <class T, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<T>(go);
    if (target) {
        Execute<T>(target, call);
    }
    return target;
}

} // namespace engine
