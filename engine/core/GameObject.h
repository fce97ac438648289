#pragma once
// An object of a scene: a name, a tag and a layer, an active flag, a transform in the hierarchy
// and the components attached to it. Parents own their children; scenes own the roots.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object under a parent, or as a root of the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Creates an object with a RectTransform, as UI objects are.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
    // Destroys at the end of the frame: OnDisable, then OnDestroy, children first.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(std::string_view name);
    // Bumped whenever an object or component comes or goes, an object changes parent, place
    // among its siblings or active state, or a component is enabled or disabled: caches of
    // what a hierarchy holds (a canvas's graphics) compare it to know they are still good.
    static uint64_t hierarchyVersion();
    static void NoteHierarchyChange();

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (auto* child : transform_.children_) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (auto* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The names from the scene root down to this object, joined with '/'.
    std::string path() const;

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class Component;

    GameObject(std::string name, Scene* scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (auto* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (auto* child : transform_.children_) {
            child->gameObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    // Runs the callbacks of this subtree after a change of the active state.
    void RefreshSubtree();
    // Deletes destroyed components and children; called by the engine at the end of a frame.
    void RunDestroy();
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> ownedChildren_;
};

} // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}
} // namespace engine
