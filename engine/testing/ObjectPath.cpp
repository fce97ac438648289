/*
 * Finds game objects by path or name and visits them all, going through the loaded scenes in the
 * order the engine lists them. Find passes a plain path to each scene until one has it, while a
 * leading "//" goes to the depth-first name search. ForEach walks the same scenes from their
 * roots.
 */
#include "engine/testing/ObjectPath.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {

namespace {

// With activeOnly an inactive object hides its whole subtree, so a hit has no inactive object
// between it and the root where the search began.
GameObject* FindByName(GameObject& go, std::string_view name, bool activeOnly) {
    if (activeOnly && !go.activeSelf()) {
        return nullptr;
    }
    if (go.name() == name) {
        return &go;
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (auto* hit = FindByName(t.GetChild(i)->gameObject(), name, activeOnly)) {
            return hit;
        }
    }
    return nullptr;
}

GameObject* FindAnywhere(std::string_view name) {
    auto scenes = Engine::Current().scenes().loaded();
    // Two full passes, so an active object in a later scene wins over an inactive one in an
    // earlier scene.
    for (bool activeOnly : {true, false}) {
        for (Scene* scene : scenes) {
            for (GameObject* root : scene->roots()) {
                if (auto* hit = FindByName(*root, name, activeOnly)) {
                    return hit;
                }
            }
        }
    }
    return nullptr;
}

void Walk(GameObject& go, const std::function<void(GameObject&)>& visit) {
    visit(go);
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Walk(t.GetChild(i)->gameObject(), visit);
    }
}

} // namespace

GameObject* ObjectPath::Find(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    if (path.starts_with("//")) {
        std::string_view rest = path.substr(2);
        size_t slash = rest.find('/');
        // For "//Panel/btnClose", rest is "Panel/btnClose" and slash is 5, so the head is "Panel"
        // and "btnClose" is looked up below it. Without a slash, substr takes the whole rest.
        GameObject* head = FindAnywhere(rest.substr(0, slash));
        if (!head || slash == std::string_view::npos) {
            return head;
        }
        Transform* below = head->transform().Find(rest.substr(slash + 1));
        return below ? &below->gameObject() : nullptr;
    }
    for (Scene* scene : Engine::Current().scenes().loaded()) {
        if (auto* hit = scene->FindByPath(path)) {
            return hit;
        }
    }
    return nullptr;
}

void ObjectPath::ForEach(const std::function<void(GameObject&)>& visit) {
    for (Scene* scene : Engine::Current().scenes().loaded()) {
        for (GameObject* root : scene->roots()) {
            Walk(*root, visit);
        }
    }
}

} // namespace engine::testing
