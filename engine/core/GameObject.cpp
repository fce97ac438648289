/*
 * Builds, links, switches and takes down scene objects. Ownership runs through unique_ptr lists, a
 * scene's roots_ or a parent's ownedChildren_, while the transforms keep a parallel tree of raw
 * pointers that the walks follow; linking a child has to update both. Destroy only marks and
 * queues with the engine, and RunDestroy later passes the teardown down the subtree. Changes to
 * the tree or to active state also raise one global version number.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Starts at 1, so a cache whose remembered version is 0 counts as stale on its first check.
std::atomic<uint64_t> gHierarchyVersion{1};
} // namespace

uint64_t GameObject::hierarchyVersion() {
    // Relaxed order is enough for a bare change counter; it does not publish the hierarchy's data
    // to other threads.
    return gHierarchyVersion.load(std::memory_order_relaxed);
}

void GameObject::NoteHierarchyChange() {
    gHierarchyVersion.fetch_add(1, std::memory_order_relaxed);
}

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    NoteHierarchyChange();
}

GameObject::~GameObject() {
    NoteHierarchyChange();
    // Children go first, then our own components, newest first.
    ownedChildren_.clear();
    transform_.children_.clear();
    // Popping from the back fixes the order, which destroying the vector as a whole would not
    // promise.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    if (parent) {
        GameObject* owner = &parent->gameObject();
        // The constructor is private, so make_unique cannot call it. The child takes its parent's
        // scene, which need not be the active one.
        auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), owner->scene_));
        GameObject* raw = owned.get();
        raw->transform_.parent_ = parent;
        owner->ownedChildren_.push_back(std::move(owned));
        parent->children_.push_back(&raw->transform_);
        // The constructor's bump came before the child was linked; this one marks the tree that
        // now contains it.
        NoteHierarchyChange();
        for (auto& c : owner->components_) {
            Engine::Guard("OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
        }
        return raw;
    }
    Scene& scene = engine.scenes().active();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
    GameObject* raw = owned.get();
    scene.roots_.push_back(std::move(owned));
    return raw;
}

// The parent's OnTransformChildrenChanged runs inside Create, so at that moment the new object has
// no RectTransform yet.
GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    GameObject* go = Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyPending()) {
        return;
    }
    // The mark turns a second Destroy into a no-op, so an object is queued once.
    object->MarkDestroyPending();
    NoteHierarchyChange();
    Engine::Current().ScheduleDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyPending()) {
        return;
    }
    component->MarkDestroyPending();
    NoteHierarchyChange();
    Engine::Current().ScheduleDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    if (object->transform_.parent_) {
        Log::Warn("GameObject", "DontDestroyOnLoad only works for root objects ({})",
                  object->name_);
        return;
    }
    Scene& persistent = Engine::Current().scenes().persistent();
    Scene* from = object->scene_;
    if (!from || from == &persistent) {
        return;
    }
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [object](auto& p) { return p.get() == object; });
    if (it == from->roots_.end()) {
        return;
    }
    // The two lists differ, as checked above, so this push leaves `it` valid; the erase then
    // removes the emptied slot. Children move along with the root that owns them.
    persistent.roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    object->SetSceneRecursive(&persistent);
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, so testing
// activeSelf at each level equals activeInHierarchy when the walk starts at a root.
GameObject* FindIn(GameObject& go, std::string_view name) {
    if (!go.activeSelf()) {
        return nullptr;
    }
    if (go.name() == name) {
        return &go;
    }
    for (int i = 0; i < go.transform().childCount(); ++i) {
        if (auto* hit = FindIn(go.transform().GetChild(i)->gameObject(), name)) {
            return hit;
        }
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : Engine::Current().scenes().loaded()) {
        for (GameObject* root : scene->roots()) {
            if (auto* hit = FindIn(*root, name)) {
                return hit;
            }
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Set before the refresh, so callbacks that ask for the active state see the new value.
    activeSelf_ = active;
    NoteHierarchyChange();
    RefreshSubtree();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent_) {
        if (!t->go_->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->go_ = this;
    if (auto* rt = dynamic_cast<RectTransform*>(raw)) {
        // A second RectTransform is still attached as a component, but rect_ keeps pointing at the
        // first.
        if (transform_.rect_) {
            Log::Warn("GameObject", "{} already has a RectTransform", name_);
        } else {
            Vec3 p = transform_.localPosition_;
            transform_.rect_ = rt;
            // Only depth survives the switch to a rect: (10, 20, 5) becomes (0, 0, 5).
            transform_.localPosition_ = {0, 0, p.z};
            transform_.Touch();
        }
    }
    components_.push_back(std::move(component));
    NoteHierarchyChange();
    // Comes last, so whatever the refresh calls finds the component already owned and linked to
    // its object.
    raw->Refresh();
}

void GameObject::RefreshSubtree() {
    // Copies guard against callbacks that add components or children meanwhile.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) {
        comps.push_back(c.get());
    }
    // A callback may delete this object and its components with it, so the handle is tested before
    // each raw pointer is used.
    Ref<GameObject> self(this);
    for (Component* c : comps) {
        if (!self) {
            return;
        }
        c->Refresh();
    }
    std::vector<Ref<GameObject>> kids;
    for (auto* t : transform_.children_) {
        kids.emplace_back(t->go_);
    }
    for (auto& k : kids) {
        if (k) {
            k->RefreshSubtree();
        }
    }
}

// Children finish before this object's own components. This walk erases nothing from components_
// or ownedChildren_.
void GameObject::RunDestroy() {
    std::vector<Ref<GameObject>> kids;
    for (auto* t : transform_.children_) {
        kids.emplace_back(t->go_);
    }
    for (auto& k : kids) {
        if (k) {
            k->RunDestroy();
        }
    }
    std::vector<Component*> comps;
    for (auto& c : components_) {
        comps.push_back(c.get());
    }
    for (Component* c : comps) {
        c->RunDestroy();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : ownedChildren_) {
        child->SetSceneRecursive(scene);
    }
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const Transform* t = transform_.parent_; t; t = t->parent_) {
        // Built from the leaf upwards: "Button", then "Panel/Button", then "Canvas/Panel/Button".
        out = t->go_->name_ + "/" + out;
    }
    return out;
}

} // namespace engine
